#!/usr/bin/env bash
# Starts `tally --windowed` on the example module under Xvfb, clicks its
# button `btnGo` with xdotool and checks on screenshots that the window drew
# and that the star `mcStar` changed. Then asks the program to quit with
# SIGTERM and expects a clean exit.
#
#   click_example.sh TALLY TALLY_BUILD CONTENT_SOURCES XWD_REGION
set -euo pipefail
tally=$1 builder=$2 sources=$3 xwd_region=$4

. "$(dirname "$0")/x_session.sh"
need_tools Xvfb xdotool xwd

# The sounds come from the build folder's content cache when it has one, so the
# course's narration is not spoken again for this test.
cache=$(cd "$(dirname "$tally")/.." && pwd)/content/.tally-cache/sounds
cache_args=()
[ -d "$cache" ] && cache_args=(--sound-cache "$cache")
"$builder" "${cache_args[@]}" "$sources" "$work/content" >"$work/build.log" 2>&1 ||
  { cat "$work/build.log"; fail "tally-build failed"; }
module=examples/example.tmod
[ -f "$work/content/$module" ] || fail "tally-build made no $module"

# Where btnGo and mcStar are on the stage, from a headless run.
dump=$(printf 'tick\ndump @**/btnGo\ndump @**/mcStar\n' |
  "$tally" --headless --content "$work/content" --script - "$module") || fail "headless dump failed: $dump"
read -r bx by bw bh <<<"$(bounds_of btnGo "$dump")" || fail "no bounds of btnGo in: $dump"
read -r sx sy sw sh <<<"$(bounds_of mcStar "$dump")" || fail "no bounds of mcStar in: $dump"
[ -n "${bh:-}" ] && [ -n "${sh:-}" ] || fail "no bounds of btnGo and mcStar in: $dump"

start_xvfb 1280x1024

"$tally" --windowed --content "$work/content" --debug-log - "$module" >"$work/log" 2>&1 &
tally_pid=$!
await_window
sleep 0.3

read -r px py pw ph <<<"$(to_screen "$bx" "$by" "$bw" "$bh")"
read -r qx qy qw qh <<<"$(to_screen "$sx" "$sy" "$sw" "$sh")"

xwd -root -silent >"$work/before.xwd"
read -r _ _ _ drawn <<<"$("$xwd_region" "$work/before.xwd" "$work/before.xwd" "$X" "$Y" "$WIDTH" "$HEIGHT")"
[ "$drawn" -gt $((WIDTH * HEIGHT / 4)) ] || fail "the window shows almost nothing ($drawn pixels drawn)"

xdotool mousemove "$((px + pw / 2))" "$((py + ph / 2))"
sleep 0.2
xdotool click 1
sleep 1.5
xwd -root -silent >"$work/after.xwd"
read -r _ changed _ _ <<<"$("$xwd_region" "$work/before.xwd" "$work/after.xwd" "$qx" "$qy" "$qw" "$qh")"
[ "$changed" -gt $((qw * qh / 50)) ] || fail "the star did not change after the click ($changed pixels changed)"
echo "star: $changed of $((qw * qh)) pixels changed"

kill -TERM "$tally_pid"
for _ in $(seq 100); do kill -0 "$tally_pid" 2>/dev/null || break; sleep 0.05; done
kill -0 "$tally_pid" 2>/dev/null && fail "tally did not quit on SIGTERM"
status=0
wait "$tally_pid" || status=$?
tally_pid=""
[ "$status" -eq 0 ] || fail "tally exited with $status after SIGTERM"
echo "PASS"
