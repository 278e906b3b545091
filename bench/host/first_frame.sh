#!/usr/bin/env bash
# The program's first frame beside the floor under it: `tally` full screen
# on its start module, and bench_trivial_window (bench/host/floor/), which
# opens the same kind of window with Cairo, Pango and the sound mixer and
# puts one painted picture. Both under Xvfb without a window manager, turn
# about, RUNS runs each at each size; printed as median [min-max] of the
# time from exec to the log line "first frame after" (polled every 2 ms)
# and of the line's own figure (timed from main).
#
#   bench/host/first_frame.sh [BUILD_DIR]
# Settings (environment): RUNS=9 SIZES="1280x800 1920x1080"
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
runs=${RUNS:-9} sizes=${SIZES:-1280x800 1920x1080}
tally=$build/app/tally floor=$build/bench/bench_trivial_window
for p in "$tally" "$floor"; do [ -x "$p" ] || { echo "no $p: build the benchmarks first" >&2; exit 1; }; done
command -v Xvfb >/dev/null || { echo "needs Xvfb" >&2; exit 1; }
export SDL_AUDIODRIVER=dummy
[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || export DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent
. "$(dirname "$0")/process_kit.sh"

# One start: appends "exec MS" and "main MS" to $2.
start_once() {
  local name=$1 out=$2 log=$work/log t0 t1 main_ms
  : >"$log"
  t0=$(now_ns)
  if [ "$name" = tally ]; then
    "$tally" --content "$build/content" --debug-log "$log" 2>/dev/null &
  else
    "$floor" "$log" 2>/dev/null &
  fi
  pid=$!
  main_ms=$(wait_line "$log" "first frame")
  t1=$(now_ns)
  echo "exec $(((t1 - t0) / 1000000))" >>"$out"
  echo "main $main_ms" >>"$out"
  stop "$pid"; pid=""
}

for size in $sizes; do
  start_screen "$size"
  start_once tally "$work/warm"; start_once floor "$work/warm"
  for _ in $(seq "$runs"); do
    start_once tally "$work/$size.tally"
    start_once floor "$work/$size.floor"
  done
  for name in tally floor; do
    echo "== $size, $name: first frame $(summary exec "$work/$size.$name") ms from exec, $(summary main "$work/$size.$name") ms from main"
  done
  stop "$xvfb_pid"; xvfb_pid=""
done
