#!/usr/bin/env python3
"""Monkey test: seeded random presses, drags, releases, waits and clicks on
the named buttons of every built module, driven through the headless program
(`tally --headless --script -`, docs/automation.md), with invariants checked
after each run:

  - the program exits 0, with no sanitizer report on standard error;
  - no `error` line (a script error: something the run expected was gone);
  - where a press of `btnCheck` gave a verdict at the start (a cheer or fail
    clip of Shared/Swfs, or the drawn star or cloud), a last press still does;
  - once the module is unloaded, no sound starts and none of the module's own
    sounds plays on to its end.

Usage:
  monkey.py --tally BIN --content DIR [--events N] [--seed S] [--jobs J]
            [--only TEXT] [--out DIR] [--timeout SECONDS]

Each module gets its own seed (the base seed and its name), so a module keeps
its run when others are added. A failing run writes its whole script to the
--out folder and prints the command that replays it. Exit 0 when every
module kept the invariants, 1 otherwise.
"""
import argparse
import concurrent.futures
import json
import os
import queue
import random
import re
import subprocess
import sys
import threading
import time
import zlib

# Buttons that leave an activity; the monkey stays inside the module it tests
# (the shell and the lesson menus are left free to navigate).
LEAVING = {"btnReturn", "btnNext", "btnPrev", "btnHome", "btnBack", "btnExit", "btnClose", "btnQuit"}
STAGE_W, STAGE_H = 1024, 768
SANITIZER = re.compile(r"Sanitizer|runtime error:|LeakSanitizer")
VERDICT = re.compile(r"Swfs/(dui|cuo)\d|^log feedback .* cannot be shown: a drawn")


class Run:
    """One headless process fed line by line; its output is read on a thread."""

    def __init__(self, args, module, seed):
        self.script = []
        self.lines = []
        self.queue = queue.Queue()
        self.err_path = os.path.join(args.out, "stderr-%d-%d.txt" % (os.getpid(), zlib.crc32(module.encode())))
        self.err = open(self.err_path, "w+", encoding="utf-8", errors="replace")
        env = dict(os.environ)
        env.setdefault("ASAN_OPTIONS", "detect_leaks=1:abort_on_error=1")
        env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1")
        self.proc = subprocess.Popen(
            [args.tally, "--headless", "--content", args.content, "--seed", str(seed), "--script", "-", module],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.err, text=True, encoding="utf-8",
            errors="replace", bufsize=1, env=env)
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()
        self.open = True
        self.ended = False  # the end of the output was read

    def _read(self):
        for line in self.proc.stdout:
            self.queue.put(line.rstrip("\n"))
        self.queue.put(None)

    def send(self, *commands):
        self.script.extend(commands)
        if not self.open:
            return
        try:
            self.proc.stdin.write("".join(c + "\n" for c in commands))
            self.proc.stdin.flush()
        except (BrokenPipeError, OSError):
            self.open = False

    def until(self, marker, deadline):
        """Output up to the line `echo MARKER`; None when the run ended first."""
        self.send("echo " + marker)
        got = []
        while True:
            try:
                line = self.queue.get(timeout=max(0.1, deadline - time.monotonic()))
            except queue.Empty:
                raise TimeoutError("no answer by the time limit (a hang?)")
            if line is None:
                self.open = False
                self.ended = True
                self.lines.extend(got)
                return None
            if line == "echo " + marker:
                self.lines.extend(got)
                return got
            got.append(line)

    def finish(self, deadline):
        if self.open:
            try:
                self.proc.stdin.close()
            except OSError:
                pass
        try:
            code = self.proc.wait(timeout=max(1, deadline - time.monotonic()))
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
            raise TimeoutError("the program did not end by the time limit")
        while not self.ended:
            try:
                line = self.queue.get(timeout=5)
            except queue.Empty:
                break
            if line is None:
                break
            self.lines.append(line)
        self.err.seek(0)
        stderr = self.err.read()
        self.err.close()
        os.remove(self.err_path)
        return code, stderr


def parse_tree(lines):
    """Paths of the named nodes of a `tree` listing, with their classes."""
    nodes, stack = [], []
    for line in lines:
        if line == "tree" or not line.startswith("  "):
            continue
        depth = (len(line) - len(line.lstrip(" "))) // 2
        words = line.strip().split(" ")
        if len(words) < 2:
            continue
        del stack[depth - 1:]
        stack.append(words[0])
        nodes.append(("/".join(stack), words[1]))
    return nodes


def inside(p, rect):
    x, y, w, h = rect
    return x <= p[0] <= x + w and y <= p[1] <= y + h


def monkey(args, module, index_seed):
    rng = random.Random(index_seed)
    deadline = time.monotonic() + args.timeout
    activity = "/lession" in module and not module.endswith("caidan.tmod")
    run = Run(args, module, index_seed)
    problems, warnings = [], []
    checked = False
    try:
        run.send("tick 2", "tree")
        listing = run.until("monkey-probe", deadline)
        if listing is None:
            raise RuntimeError("the run ended during the first frames")
        nodes = [(p, c) for p, c in parse_tree(listing) if c not in ("TextField", "Shape")]
        # Every button, and a sample of the rest (tiles, pictures, slots).
        has_check = any(p.split("/")[-1] == "btnCheck" for p, _ in nodes)
        standard = [n for n in nodes if n[0].split("/")[-1] in LEAVING | {"btnCheck", "btnRestart", "btnIntro"}]
        buttons = [n for n in nodes if n[0].split("/")[-1].startswith("btn") and n not in standard]
        others = [n for n in nodes if n not in buttons and n not in standard]
        rng.shuffle(buttons)
        rng.shuffle(others)
        nodes = standard + buttons[:50] + others[:max(20, 70 - len(buttons))]
        run.send(*("dump @" + p for p, _ in nodes))
        dumps = run.until("monkey-dumps", deadline) or []
        targets, avoid = [], []
        for line in dumps:
            if not line.startswith("dump "):
                continue
            info = json.loads(line.split(" ", 2)[2])
            b = info["bounds"]
            if b["width"] <= 0 or b["height"] <= 0:
                continue
            rect = (b["x"], b["y"], b["width"], b["height"])
            if activity and info["name"] in LEAVING:
                avoid.append((rect[0] - 8, rect[1] - 8, rect[2] + 16, rect[3] + 16))
            elif info["visible"]:
                targets.append((rect[0] + rect[2] / 2, rect[1] + rect[3] / 2))

        def point(around=None):
            for _ in range(30):
                if around and rng.random() < 0.7:
                    p = (around[0] + rng.uniform(-12, 12), around[1] + rng.uniform(-12, 12))
                else:
                    p = (rng.uniform(-20, STAGE_W + 20), rng.uniform(-20, STAGE_H + 20))
                if not any(inside(p, r) for r in avoid):
                    return "%.1f %.1f" % p
            return "%d %d" % (STAGE_W // 2, STAGE_H // 2)

        def target():
            return point(rng.choice(targets)) if targets else point()

        verdict_at_start = False
        if activity and has_check:
            run.send("click @btnCheck", "wait 4000")
            got = run.until("monkey-base", deadline)
            verdict_at_start = bool(got) and any(VERDICT.search(l) for l in got)
        if args.verbose:
            sys.stdout.write("%s: %d targets, %d kept clear, btnCheck %s" % (module, len(targets), len(avoid),
                  "gives a verdict" if verdict_at_start else "gives none" if has_check else "absent") + "\n")

        sent = 0
        while sent < args.events and run.open:
            batch = []
            for _ in range(min(200, args.events - sent)):
                r = rng.random()
                if r < 0.30:
                    batch.append("click " + target())
                elif r < 0.55:  # a drag from a target (or anywhere) to anywhere (or a target)
                    batch += ["move " + target(), "down"]
                    batch += ["move " + point() for _ in range(rng.randint(1, 4))]
                    batch += ["tick %d" % rng.randint(0, 3), "move " + (target() if rng.random() < 0.5 else point()), "up"]
                elif r < 0.70:
                    batch.append("click " + point())
                elif r < 0.80:  # a press and a release far apart in time and place
                    batch += ["move " + point(), "down", "tick %d" % rng.randint(1, 30), "move " + point(), "up"]
                elif r < 0.90:
                    batch.append("wait %d" % rng.randint(20, 2000))
                else:
                    batch.append("tick %d" % rng.randint(1, 12))
                sent += 1
            run.send(*batch)
            run.until("monkey-%d" % sent, deadline)

        if run.open and verdict_at_start:
            # The button where it stands now; a dragged item may lie on part
            # of it, so its centre first, then points near its corners.
            run.send("up", "wait 4000", "dump @btnCheck")
            got = run.until("monkey-check", deadline) or []
            dumped = [l for l in got if l.startswith("dump btnCheck ")]
            b = json.loads(dumped[-1].split(" ", 2)[2])["bounds"] if dumped else None
            spots = [(0.5, 0.5), (0.25, 0.25), (0.75, 0.25), (0.25, 0.75), (0.75, 0.75)] if b else []
            for n, (fx, fy) in enumerate(spots):
                run.send("click %.1f %.1f" % (b["x"] + fx * b["width"], b["y"] + fy * b["height"]), "wait 3000")
                got = run.until("monkey-checked-%d" % n, deadline)
                if got is None:
                    break
                if any(VERDICT.search(l) for l in got):
                    checked = True
                    if n > 0:
                        warnings.append("something left on btnCheck caught the press at its centre")
                    break
            if run.open and not checked:
                problems.append("the last press of btnCheck gave no verdict (no cheer or fail clip)")
        if run.open:
            run.send("unload", "wait 8000", "tick 5")
            got = run.until("monkey-end", deadline)
            if got is not None:
                # Nothing may start, and no sound of the module may play on.
                # The narration of the shared service belongs to no module
                # (the menu stops it when the child leaves an activity), so
                # a narration file may still run to its end.
                late = [l for l in got if l.startswith("sound play") or (l.startswith("sound end") and "#" in l)]
                if late:
                    problems.append("sound after the module was unloaded: " + "; ".join(late[:3]))
        code, stderr = run.finish(deadline)
    except TimeoutError as e:
        run.proc.kill()
        code, stderr = run.finish(time.monotonic() + 10)
        problems.append(str(e))
    except RuntimeError as e:
        code, stderr = run.finish(deadline)
        problems.append(str(e))
    if code != 0:
        problems.append("exit code %d" % code)
    errors = [l for l in run.lines if l.startswith("error ")]
    if errors:
        problems.append(errors[0])
    if SANITIZER.search(stderr):
        first = next(l for l in stderr.splitlines() if SANITIZER.search(l))
        problems.append("sanitizer: " + first.strip())
    return problems, warnings, run.script, stderr, len(run.script), checked


def modules_of(content, only):
    found = []
    for folder, dirs, files in os.walk(content):
        dirs[:] = sorted(d for d in dirs if not d.startswith("."))
        for f in sorted(files):
            if f.endswith(".tmod"):
                name = os.path.relpath(os.path.join(folder, f), content)
                if not only or any(o in name for o in only):
                    found.append(name)
    return sorted(found)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--tally", required=True)
    ap.add_argument("--content", required=True)
    ap.add_argument("--events", type=int, default=2000, help="random events per module")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    ap.add_argument("--only", action="append", help="modules whose name holds TEXT (repeatable)")
    ap.add_argument("--out", default="monkey-out", help="where failing scripts are written")
    ap.add_argument("--timeout", type=float, default=600, help="seconds one module may take")
    ap.add_argument("--verbose", action="store_true", help="a line per module: its targets and check")
    args = ap.parse_args()
    args.tally = os.path.abspath(args.tally)
    args.content = os.path.abspath(args.content)
    os.makedirs(args.out, exist_ok=True)
    modules = modules_of(args.content, args.only)
    if not modules:
        print("monkey: no modules under " + args.content)
        return 1
    started = time.monotonic()
    failures, lines, checks = 0, 0, 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        jobs = {pool.submit(monkey, args, m, (args.seed * 1000003) ^ zlib.crc32(m.encode())): m for m in modules}
        for job in concurrent.futures.as_completed(jobs):
            module = jobs[job]
            seed = (args.seed * 1000003) ^ zlib.crc32(module.encode())
            problems, warnings, script, stderr, count, checked = job.result()
            lines += count
            checks += checked
            for w in warnings:
                print("warning %s (seed %d): %s" % (module, seed, w))
            if not problems:
                continue
            failures += 1
            path = os.path.join(args.out, module.replace("/", "_").replace(".tmod", "") + "-%d.script" % seed)
            with open(path, "w", encoding="utf-8") as f:
                f.write("# Monkey run of %s, seed %d: %s\n" % (module, seed, problems[0]))
                f.write("# tally: --seed %d %s\n" % (seed, module))
                f.write("\n".join(script) + "\n")
            print("FAIL %s (seed %d):" % (module, seed))
            for p in problems:
                print("  " + p)
            tail = [l for l in stderr.splitlines() if l.strip()][-6:]
            for l in tail:
                print("  stderr: " + l)
            print("  replay: %s --headless --content %s --seed %d --script %s %s"
                  % (args.tally, args.content, seed, os.path.abspath(path), module))
            print("  again:  %s --tally %s --content %s --events %d --seed %d --only %s"
                  % (os.path.abspath(__file__), args.tally, args.content, args.events, args.seed, module))
            print("  the script's last lines:")
            for l in script[-12:]:
                print("    " + l)
            sys.stdout.flush()
    took = time.monotonic() - started
    print("monkey: %d modules, %d random events each (%d script lines in all; %d ended with a check), "
          "seed %d, %d jobs, %.0f s: %s"
          % (len(modules), args.events, lines, checks, args.seed, args.jobs, took,
             "%d failed" % failures if failures else "all kept the invariants"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
