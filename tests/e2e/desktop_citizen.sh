#!/usr/bin/env bash
# The real `tally --windowed` as the desktop sees it, under Xvfb on a
# 1366 x 768 screen with a window manager (openbox):
# - the window's class is the desktop entry's StartupWMClass and the window
#   carries the program's icon;
# - the window with its frame fits the screen, keeping the stage's 4:3,
#   also after F11 twice (full screen and back);
# - the screen saver comes on while the course runs idle (a 3 s timeout);
# - in kiosk mode (TALLY_KIOSK=1) Ctrl+Q still quits, with exit code 0.
#
#   desktop_citizen.sh TALLY CONTENT DESKTOP_ENTRY SCREENSAVER_STATE
set -euo pipefail
tally=$1 content=$2 entry=$3 saver_state=$4

. "$(dirname "$0")/x_session.sh"
need_tools Xvfb xdotool xprop xset openbox
[ -f "$content/start.tmod" ] || fail "no $content/start.tmod (build the content first)"
wm_pid=""
trap 'cleanup; [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true' EXIT

start_xvfb 1366x768
screen_h=768
openbox --sm-disable >/dev/null 2>&1 &
wm_pid=$!
for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.05; done

"$tally" --windowed --content "$content" --debug-log - >"$work/log" 2>&1 &
tally_pid=$!
await_window

want_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
[ -n "$want_class" ] || fail "the desktop entry $entry names no StartupWMClass"
xprop -id "$window" WM_CLASS | grep -q "\"$want_class\"\$" ||
  fail "the window's class is $(xprop -id "$window" WM_CLASS), the desktop entry says $want_class"
icon=$(xprop -id "$window" _NET_WM_ICON)
grep -q 'Icon (64 x 64)' <<<"$icon" || fail "the window carries no 64 px icon: ${icon:0:80}"

# The window and the window manager's frame within the screen, at 4:3.
check_fit() {
  local extents left right top bottom w h
  for _ in $(seq 40); do
    eval "$(xdotool getwindowgeometry --shell "$window")"
    extents=$(xprop -id "$window" _NET_FRAME_EXTENTS | sed -n 's/.* = //p' | tr -d ' ')
    [ -n "$extents" ] && [ "$HEIGHT" -lt "$screen_h" ] && break
    sleep 0.05
  done
  IFS=, read -r left right top bottom <<<"$extents"
  w=$WIDTH h=$HEIGHT
  [ $((top + h + bottom)) -le "$screen_h" ] || fail "$1: window ${w}x${h} with a frame of $top+$bottom px is taller than the screen"
  [ $((w * 3 - h * 4)) -le 4 ] && [ $((h * 4 - w * 3)) -le 4 ] || fail "$1: window ${w}x${h} is not 4:3"
  echo "$1: window ${w}x${h}, frame $left/$right/$top/$bottom px"
}
check_fit "opened"
xdotool key --window "$window" F11
sleep 1
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$HEIGHT" -eq "$screen_h" ] || fail "F11 gave a window of ${WIDTH}x${HEIGHT}, not full screen"
xdotool key --window "$window" F11
sleep 1
check_fit "after F11 twice"

# Idle on the lesson browser: the screen saver must come on.
xset s 3 0
sleep 5
state=$("$saver_state") || fail "cannot read the screen saver's state"
[ "$state" = on ] || fail "the screen saver is $state after 5 s with a 3 s timeout while the course runs"
xset s off
kill "$tally_pid"
wait "$tally_pid" || true
tally_pid=""

TALLY_KIOSK=1 "$tally" --windowed --content "$content" --debug-log - >"$work/log" 2>&1 &
tally_pid=$!
await_window
xdotool key --window "$window" ctrl+q
for _ in $(seq 100); do kill -0 "$tally_pid" 2>/dev/null || break; sleep 0.05; done
kill -0 "$tally_pid" 2>/dev/null && fail "Ctrl+Q did not end the kiosk"
code=0
wait "$tally_pid" || code=$?
tally_pid=""
[ "$code" -eq 0 ] || fail "the kiosk ended with exit code $code after Ctrl+Q"
echo "ok: class $want_class, icon, fits 1366x768, screen saver on, kiosk quits with Ctrl+Q"
