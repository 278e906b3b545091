#!/usr/bin/env bash
# Drags a number tile of lesson 1's number game about in the real
# `tally --windowed` under Xvfb (xdotool, whole screen pixels, over cards,
# slots and the other tiles), lets it go on free ground, and checks on
# screenshots that the tile moved and that the window then shows exactly
# the picture a redraw from scratch gives (the window is resized and
# resized back, which draws everything again): frames drawn over the art
# kept under a dragged tile leave no trace.
#
#   drag_tile.sh TALLY CONTENT XWD_REGION
set -euo pipefail
tally=$1 content=$2 xwd_region=$3
module=Volume6/lession1/game2.tmod

. "$(dirname "$0")/x_session.sh"
need_tools Xvfb xdotool xwd
[ -f "$content/$module" ] || fail "no $content/$module (build the content first)"

# Where the tile "15" (btn0) lies on the stage, from a headless run.
dump=$(printf 'tick\ndump @**/btn0\n' | "$tally" --headless --content "$content" --script - "$module") ||
  fail "headless dump failed: $dump"
read -r tx ty tw th <<<"$(bounds_of btn0 "$dump")" || fail "no bounds of btn0 in: $dump"
[ -n "${th:-}" ] || fail "no bounds of btn0 in: $dump"

start_xvfb 1280x1024

"$tally" --windowed --content "$content" --debug-log - "$module" >"$work/log" 2>&1 &
tally_pid=$!
await_window
sleep 1
x0=$X y0=$Y w0=$WIDTH h0=$HEIGHT

xwd -root -silent >"$work/before.xwd"
read -r sx sy sw sh <<<"$(to_screen "$tx" "$ty" "$tw" "$th")"
px=$((sx + sw / 2)) py=$((sy + sh / 2))
# Up over the cards and the slots, right along the other tiles, and down to
# free ground between the slots and the tiles.
xdotool mousemove "$px" "$py" mousedown 1
for step in "0 -40" "7 -30" "5 -31" "13 -24" "20 -2" "23 3" "31 11" "17 20" "25 29" "-9 17" "-33 5" "-11 8"; do
  read -r dx dy <<<"$step"
  for _ in 1 2 3 4 5 6; do
    px=$((px + dx)) py=$((py + dy))
    xdotool mousemove "$px" "$py"
    sleep 0.03
  done
done
xdotool mouseup 1
sleep 0.5
xwd -root -silent >"$work/dropped.xwd"

# The tile left its place.
read -r _ moved _ _ <<<"$("$xwd_region" "$work/before.xwd" "$work/dropped.xwd" "$sx" "$sy" "$sw" "$sh")"
[ "$moved" -gt 100 ] || fail "the tile did not move ($moved pixels changed where it lay)"

# Drawn again from scratch at another size and back at this one.
xdotool windowsize "$window" $((w0 + 96)) $((h0 + 64))
sleep 0.5
xdotool windowsize "$window" "$w0" "$h0"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$X $Y $WIDTH $HEIGHT" = "$x0 $y0 $w0 $h0" ] || fail "the window did not come back to ${w0}x${h0} at $x0,$y0"
xwd -root -silent >"$work/redrawn.xwd"
# Anti-aliased edges inside a smaller clip may differ by a few levels.
read -r _ differ _ _ <<<"$("$xwd_region" "$work/dropped.xwd" "$work/redrawn.xwd" "$x0" "$y0" "$w0" "$h0" 12)"
if [ "$differ" -ne 0 ]; then
  fail "after the drag, $differ pixels differ from a redraw from scratch"
fi
# On X11 the pictures go through the host's own shared-memory put.
grep -q "put through X shared memory" "$work/log" || fail "the window's pixels did not go through X shared memory: $(grep 'window pixels' "$work/log")"
echo "tile: $moved pixels changed where it lay; after the drag the window equals a full redraw"
echo "PASS"
