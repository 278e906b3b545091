#!/usr/bin/env python3
"""The shell's and the lesson menus' module sources are what
tools/gen-shell-sources.py writes today from content/course/lessons.tsv:
an edit to a generated file, or to the table or the generator without
running it again, fails here.

Usage: generated_test.py REPO_ROOT
"""
import pathlib
import shutil
import subprocess
import sys
import tempfile


def main():
    root = pathlib.Path(sys.argv[1]).resolve()
    with tempfile.TemporaryDirectory() as scratch:
        fresh = pathlib.Path(scratch)
        (fresh / "content/course").mkdir(parents=True)
        shutil.copy(root / "content/course/lessons.tsv", fresh / "content/course/lessons.tsv")
        subprocess.run([sys.executable, str(root / "tools/gen-shell-sources.py"), str(fresh)], check=True)
        written = sorted(p for p in fresh.rglob("*.tsrc"))
        stale = []
        for made in written:
            rel = made.relative_to(fresh)
            kept = root / rel
            if not kept.exists() or kept.read_text(encoding="utf-8") != made.read_text(encoding="utf-8"):
                stale.append(str(rel))
    for rel in stale:
        print(f"{rel} differs from what tools/gen-shell-sources.py writes: run it again")
    print(f"{len(written)} generated sources compared, {len(stale)} stale")
    return 1 if stale or not written else 0


if __name__ == "__main__":
    sys.exit(main())
