#!/usr/bin/env bash
# Starts `tally --windowed` on the example module under Xvfb, clicks its
# button `btnGo` with xdotool and checks on screenshots that the window drew
# and that the star `mcStar` changed. Then asks the program to quit with
# SIGTERM and expects a clean exit.
#
#   click_example.sh TALLY TALLY_BUILD CONTENT_SOURCES XWD_REGION
set -euo pipefail
tally=$1 builder=$2 sources=$3 xwd_region=$4

for tool in Xvfb xdotool xwd; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed (scripts/setup installs it)"
    exit 77
  fi
done

work=$(mktemp -d)
xvfb_pid="" tally_pid=""
cleanup() {
  [ -n "$tally_pid" ] && kill "$tally_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; [ -f "$work/log" ] && sed 's/^/  tally: /' "$work/log"; exit 1; }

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
# "bounds":{...} of the named object, as "x y width height" (any key order).
bounds() {
  local box
  box=$(grep "^dump .*\"name\":\"$1\"" <<<"$dump" | grep -o '"bounds":{[^}]*}') || return 1
  for key in x y width height; do
    grep -o "\"$key\":[-0-9.e]*" <<<"$box" | cut -d: -f2
  done | paste -sd' '
}
read -r bx by bw bh <<<"$(bounds btnGo)" || fail "no bounds of btnGo in: $dump"
read -r sx sy sw sh <<<"$(bounds mcStar)" || fail "no bounds of mcStar in: $dump"
[ -n "${bh:-}" ] && [ -n "${sh:-}" ] || fail "no bounds of btnGo and mcStar in: $dump"

# A display of our own; Xvfb picks a free number and tells it on fd 3.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n1 "$work/display")"
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
# In a sanitizer build: leaks inside system libraries are not ours.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(dirname "$0")/lsan.supp"

"$tally" --windowed --content "$work/content" --debug-log - "$module" >"$work/log" 2>&1 &
tally_pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$tally_pid" 2>/dev/null | head -n1) ||
  fail "no window appeared"
eval "$(xdotool getwindowgeometry --shell "$window")"  # X Y WIDTH HEIGHT
# The first frame is in the debug log once it is on screen.
for _ in $(seq 100); do grep -q "first frame" "$work/log" && break; sleep 0.05; done
sleep 0.3

# Stage point to screen pixel, through the letterbox of the window.
read -r scale ox oy <<<"$(awk -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN {
  sw = 1024; sh = 768; s = w / sw < h / sh ? w / sw : h / sh
  print s, (w - sw * s) / 2, (h - sh * s) / 2 }')"
to_screen() { awk -v s="$scale" -v ox="$ox" -v oy="$oy" -v X="$X" -v Y="$Y" -v x="$1" -v y="$2" -v w="$3" -v h="$4" \
  'BEGIN { printf "%d %d %d %d\n", X + ox + x * s, Y + oy + y * s, w * s, h * s }'; }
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
