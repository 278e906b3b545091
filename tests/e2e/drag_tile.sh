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

for tool in Xvfb xdotool xwd; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed (scripts/setup --tests installs it)"
    exit 77
  fi
done
[ -f "$content/$module" ] || { echo "FAIL: no $content/$module (build the content first)"; exit 1; }

work=$(mktemp -d)
xvfb_pid="" tally_pid=""
cleanup() {
  [ -n "$tally_pid" ] && kill "$tally_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; [ -f "$work/log" ] && sed 's/^/  tally: /' "$work/log"; exit 1; }

# Where the tile "15" (btn0) lies on the stage, from a headless run.
dump=$(printf 'tick\ndump @**/btn0\n' | "$tally" --headless --content "$content" --script - "$module") ||
  fail "headless dump failed: $dump"
box=$(grep -o '"bounds":{[^}]*}' <<<"$dump") || fail "no bounds of btn0 in: $dump"
read -r tx ty tw th <<<"$(for key in x y width height; do grep -o "\"$key\":[-0-9.e]*" <<<"$box" | cut -d: -f2; done |
  paste -sd' ')"
[ -n "${th:-}" ] || fail "no bounds of btn0 in: $dump"

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n1 "$work/display")"
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(dirname "$0")/lsan.supp"

"$tally" --windowed --content "$content" --debug-log - "$module" >"$work/log" 2>&1 &
tally_pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$tally_pid" 2>/dev/null | head -n1) ||
  fail "no window appeared"
for _ in $(seq 200); do grep -q "first frame" "$work/log" && break; sleep 0.05; done
sleep 1
eval "$(xdotool getwindowgeometry --shell "$window")"  # X Y WIDTH HEIGHT
x0=$X y0=$Y w0=$WIDTH h0=$HEIGHT
read -r scale ox oy <<<"$(awk -v w="$w0" -v h="$h0" 'BEGIN {
  s = w / 1024 < h / 768 ? w / 1024 : h / 768; print s, (w - 1024 * s) / 2, (h - 768 * s) / 2 }')"
to_screen() { awk -v s="$scale" -v ox="$ox" -v oy="$oy" -v X="$x0" -v Y="$y0" -v x="$1" -v y="$2" \
  'BEGIN { printf "%d %d\n", X + ox + x * s, Y + oy + y * s }'; }

xwd -root -silent >"$work/before.xwd"
read -r px py <<<"$(to_screen "$(awk -v x="$tx" -v w="$tw" 'BEGIN {print x + w / 2}')" \
  "$(awk -v y="$ty" -v h="$th" 'BEGIN {print y + h / 2}')")"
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
read -r sx sy <<<"$(to_screen "$tx" "$ty")"
tile_px=$(awk -v s="$scale" -v w="$tw" -v h="$th" 'BEGIN {printf "%d %d", w * s, h * s}')
read -r _ moved _ _ <<<"$("$xwd_region" "$work/before.xwd" "$work/dropped.xwd" "$sx" "$sy" $tile_px)"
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
echo "tile: $moved pixels changed where it lay; after the drag the window equals a full redraw"
echo "PASS"
