#!/usr/bin/env bash
# Whole-process figures of `tally` full screen under Xvfb, at each screen
# size, with no window manager and with one (openbox), RUNS runs each,
# printed as median [min-max]:
#   first frame  exec to the debug log's "first frame after" line (polled
#                every 2 ms), and the line's own figure (timed from main);
#   settled      the start screen's "settled after" line: the cover and the
#                start animation are over, the lesson browser waits for input;
#   idle CPU     the settled start screen over IDLE seconds, QUIET seconds
#                after it settled (the sound device, quiet by then, has
#                closed: a thread that ends inside the window would take its
#                run time out of the sum), all threads, from
#                /proc/PID/task/*/schedstat (ns of run time);
#   RSS          VmRSS at rest (the settled start screen) and in an activity
#                (ACTIVITY, after DRAG seconds of dragging);
#   drag CPU     while a tile of ACTIVITY is dragged back and forth by xdotool
#                at MOVES pointer moves a second (the rate reached is shown).
# With BASE=path/to/another/tally the other program is measured in the same
# runs, turn about, so the two can be compared on a shared machine.
#
#   bench/host/measure_process.sh [BUILD_DIR]
# Settings (environment): RUNS=5 SIZES="1280x800 1920x1080" WMS="none openbox"
#   IDLE=5 QUIET=5 DRAG=5 MOVES=37 ACTIVITY=Volume6/lession1/game2.tmod
#   TILE="139 559" (stage point of the dragged tile) STAGE="1024 768" BASE=
#   PROGRAM=BUILD_DIR/app/tally
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
runs=${RUNS:-5} sizes=${SIZES:-1280x800 1920x1080} wms=${WMS:-none openbox}
idle=${IDLE:-5} quiet=${QUIET:-5} drag=${DRAG:-5} moves=${MOVES:-37}
activity=${ACTIVITY:-Volume6/lession1/game2.tmod}
read -r tile_x tile_y <<<"${TILE:-139 559}"
read -r stage_w stage_h <<<"${STAGE:-1024 768}"
content=$build/content
programs=("${PROGRAM:-$build/app/tally}")
[ -n "${BASE:-}" ] && programs+=("$BASE")
for p in "${programs[@]}"; do [ -x "$p" ] || { echo "no $p: build first" >&2; exit 1; }; done
for tool in Xvfb xdotool; do command -v $tool >/dev/null || { echo "needs $tool" >&2; exit 1; }; done
[[ " $wms " == *" openbox "* ]] && ! command -v openbox >/dev/null && { echo "needs openbox" >&2; exit 1; }
export SDL_AUDIODRIVER=dummy
# Without a D-Bus session bus SDL's video start spawns dbus-launch to look
# for one (about 40 ms); a bus address that answers at once stands for the
# desktop's bus.
[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || export DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent

. "$(dirname "$0")/process_kit.sh"

# Stage point to screen pixel under the letterbox of a W x H screen.
to_screen() {
  awk -v x="$1" -v y="$2" -v sw="$stage_w" -v sh="$stage_h" -v w="$W" -v h="$H" 'BEGIN {
    s = w / sw < h / sh ? w / sw : h / sh
    printf "%d %d", (w - sw * s) / 2 + x * s, (h - sh * s) / 2 + y * s }'
}

# One run of a program: appends "key value" lines to $work/<config>.<index>.
measure() {
  local program=$1 out=$2 log=$work/log t0 t1 r0 r1
  # The start screen: first frame, settled, idle CPU, RSS at rest.
  : >"$log"
  t0=$(now_ns)
  "$program" --content "$content" --debug-log "$log" 2>/dev/null &
  pid=$!
  local main_ms
  main_ms=$(wait_line "$log" "first frame")
  t1=$(now_ns)
  echo "first_exec $(((t1 - t0) / 1000000))" >>"$out"
  echo "first_main $main_ms" >>"$out"
  echo "settled $(settle "$program" "$log" 4)" >>"$out"
  sleep "$quiet"
  r0=$(run_ns "$pid") t0=$(now_ns)
  sleep "$idle"
  r1=$(run_ns "$pid") t1=$(now_ns)
  echo "idle_cpu $(awk -v r=$((r1 - r0)) -v t=$((t1 - t0)) 'BEGIN {printf "%.3f", 100 * r / t}')" >>"$out"
  echo "rss_rest $(rss_mb "$pid")" >>"$out"
  stop "$pid"; pid=""

  # The activity: a tile dragged back and forth.
  : >"$log"
  "$program" --content "$content" --debug-log "$log" "$activity" 2>/dev/null &
  pid=$!
  settle "$program" "$log" 2 >/dev/null
  sleep 1
  local from to chain=() i n=$((drag * moves)) dx dy
  from=$(to_screen "$tile_x" "$tile_y")
  xdotool mousemove $from mousedown 1
  # A path of 8-stage-pixel steps, out 25 steps and back.
  for ((i = 1; i <= n; i++)); do
    local k=$((i % 50)); ((k > 25)) && k=$((50 - k))
    to=$(to_screen $((tile_x + 8 * k)) $((tile_y - 5 * k)))
    chain+=(mousemove $to sleep "$(awk -v m="$moves" 'BEGIN {printf "%.4f", 1 / m}')")
  done
  r0=$(run_ns "$pid") t0=$(now_ns)
  xdotool "${chain[@]}"
  r1=$(run_ns "$pid") t1=$(now_ns)
  xdotool mouseup 1
  echo "drag_cpu $(awk -v r=$((r1 - r0)) -v t=$((t1 - t0)) 'BEGIN {printf "%.3f", 100 * r / t}')" >>"$out"
  echo "moves_per_s $(awk -v n="$n" -v t=$((t1 - t0)) 'BEGIN {printf "%.1f", n / (t / 1e9)}')" >>"$out"
  echo "rss_activity $(rss_mb "$pid")" >>"$out"
  stop "$pid"; pid=""
}

for size in $sizes; do
  start_screen "$size"
  for wm in $wms; do
    if [ "$wm" = openbox ]; then
      openbox --sm-disable >/dev/null 2>&1 &
      wm_pid=$!
      sleep 1
    fi
    for p in "${!programs[@]}"; do measure "${programs[$p]}" "$work/warm.$p" >/dev/null; done  # warm caches
    for r in $(seq "$runs"); do
      for p in "${!programs[@]}"; do measure "${programs[$p]}" "$work/$size.$wm.$p.$r"; done
    done
    for p in "${!programs[@]}"; do
      files=("$work/$size.$wm.$p".*)
      echo "== ${size}, window manager: ${wm}, ${programs[$p]} (median [min-max] of $runs)"
      echo "  first frame:  $(summary first_exec "${files[@]}") ms from exec, $(summary first_main "${files[@]}") ms from main"
      echo "  settled:      $(summary settled "${files[@]}") ms from main"
      echo "  idle CPU:     $(summary idle_cpu "${files[@]}") % of a core over ${idle} s"
      echo "  RSS:          $(summary rss_rest "${files[@]}") MB at rest, $(summary rss_activity "${files[@]}") MB in the activity"
      echo "  drag CPU:     $(summary drag_cpu "${files[@]}") % of a core at $(summary moves_per_s "${files[@]}") moves/s"
    done
    stop "$wm_pid"; wm_pid=""
  done
  stop "$xvfb_pid"; xvfb_pid=""
done
