#!/usr/bin/env bash
# Whole-process figures of the SDL host:
#   - start-up to the first drawn frame (the debug log's "first frame after
#     N ms", timed from main), median of RUNS starts, under SDL's dummy video
#     driver and under Xvfb; the wall time from exec to that line is given too;
#   - idle CPU of `tally --windowed` under Xvfb over SECONDS seconds, after a
#     settling second: the run time of all its threads in ns from
#     /proc/PID/task/*/schedstat (utime + stime of /proc/PID/stat counts
#     whole 10 ms ticks, too coarse for a program that sleeps 99.8 % of the
#     time; given too), and of the main thread alone;
#   - resident memory (VmRSS, VmHWM) of that process.
#
#   bench/host/measure_host.sh [BUILD_DIR] [MODULE] [SECONDS] [RUNS] [SETTLE]
# SETTLE: seconds to let the start-up animations end before idle is measured (default 1;
# the course's start screen needs about 4: the cover, then the start animation).
# MODULE is relative to the built content (BUILD_DIR/content); default
# examples/example.tmod. The fonts are warm: a first start is made and thrown away.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
module=${2:-examples/example.tmod}
seconds=${3:-30}
runs=${4:-9}
settle=${5:-1}
tally=$build/app/tally
content=$build/content
[ -x "$tally" ] || { echo "no $tally: build first" >&2; exit 1; }
if [ -x "$build/tools/tally-build" ]; then "$build/tools/tally-build" "$root/content" "$content" >/dev/null; fi
args=("$module")
# A desktop session has a D-Bus session bus. Without one, SDL's X11 video
# start spawns dbus-launch to look for it (about 40 ms); a bus address that
# answers at once stands for the desktop.
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
  export DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent
  echo "(no D-Bus session bus: DBUS_SESSION_BUS_ADDRESS set to an unreachable address)"
fi
work=$(mktemp -d)
xvfb_pid="" pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# One start: prints "IN_PROCESS_MS WALL_MS" once the first frame is drawn.
start_once() {
  local log=$work/start.log t0 t1
  : >"$log"
  t0=$(date +%s%N)
  "$tally" --windowed --content "$content" --debug-log - "${args[@]}" 2>"$log" &
  pid=$!
  until grep -q "first frame after" "$log"; do
    kill -0 "$pid" 2>/dev/null || { echo "tally ended before its first frame" >&2; cat "$log" >&2; exit 1; }
    sleep 0.002
  done
  t1=$(date +%s%N)
  kill -TERM "$pid"; wait "$pid" || true; pid=""
  echo "$(grep -o 'first frame after [0-9.]*' "$log" | awk '{print $4}') $(((t1 - t0) / 1000000))"
}

median() { sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }

startup() {
  start_once >/dev/null  # warms the font cache and the page cache
  local all=$work/starts
  : >"$all"
  for _ in $(seq "$runs"); do start_once >>"$all"; done
  echo "$1: first frame after $(cut -d' ' -f1 "$all" | median) ms in the process," \
       "$(cut -d' ' -f2 "$all" | median) ms from exec (median of $runs)"
}

SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy startup "dummy video driver"

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$work/display")" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
startup "Xvfb"

"$tally" --windowed --content "$content" "${args[@]}" 2>/dev/null &
pid=$!
sleep "$settle"
ticks=$(getconf CLK_TCK)
cpu() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
run_ns() { cat /proc/"$pid"/task/*/schedstat | awk '{s += $1} END {printf "%d", s}'; }
main_ns() { awk '{print $1}' "/proc/$pid/task/$pid/schedstat"; }
c0=$(cpu) r0=$(run_ns) m0=$(main_ns) t0=$(date +%s%N)
sleep "$seconds"
c1=$(cpu) r1=$(run_ns) m1=$(main_ns) t1=$(date +%s%N)
awk -v r="$((r1 - r0))" -v m="$((m1 - m0))" -v c="$((c1 - c0))" -v hz="$ticks" -v ns="$((t1 - t0))" 'BEGIN {
  printf "idle CPU: %.3f %% of one core over %.0f s (main thread %.3f %%; %d ticks of 1/%d s in /proc/PID/stat)\n",
         100 * r / ns, ns / 1e9, 100 * m / ns, c, hz }'
grep -E '^(VmRSS|VmHWM)' "/proc/$pid/status" | awk '{printf "%s %.1f MB\n", $1, $2 / 1024}'
