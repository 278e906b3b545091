#!/usr/bin/env bash
# What a person sees on the terminal when the machine lacks something:
# - with a content folder that holds no course, one line naming the folder
#   and what it lacks, and exit status 1;
# - with no display, one line saying so and a non-zero exit, at once;
# - under Xvfb on a machine without a sound card, the course starts and
#   the only line about sound is the program's own (no lines of the sound
#   library). Skips the second part (exit 77) when Xvfb is not installed.
#
#   quiet_start.sh TALLY CONTENT
set -uo pipefail
tally=$1 content=$2
# The sanitizer build's leak checker lists its suppressions at exit; only
# the program's own lines are looked at here.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0"
work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/empty"
timeout 10 "$tally" --windowed --content "$work/empty" >"$work/out" 2>"$work/err"
code=$?
[ "$code" -eq 1 ] || { echo "FAIL: exit $code with an empty content folder"; cat "$work/err"; exit 1; }
[ "$(cat "$work/err")" = "tally: the content folder $work/empty holds no course: it lacks start.tmod, the course's start module" ] ||
  { echo "FAIL: with an empty content folder stderr said:"; cat "$work/err"; exit 1; }

env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 10 "$tally" --windowed --content "$content" \
  >"$work/out" 2>"$work/err"
code=$?
[ "$code" -ne 0 ] && [ "$code" -ne 124 ] || { echo "FAIL: exit $code without a display"; exit 1; }
[ "$(cat "$work/err")" = "tally: no display found (neither DISPLAY nor WAYLAND_DISPLAY names one)" ] ||
  { echo "FAIL: without a display stderr said:"; cat "$work/err"; exit 1; }

command -v Xvfb >/dev/null || { echo "SKIP: Xvfb is not installed"; exit 77; }
display=:$((80 + RANDOM % 100))
Xvfb "$display" -screen 0 1024x768x24 >/dev/null 2>&1 &
xvfb_pid=$!
sleep 1
DISPLAY=$display SDL_AUDIODRIVER= timeout 3 "$tally" --windowed --content "$content" >"$work/out" 2>"$work/err"
if grep -q '^ALSA lib' "$work/err"; then
  echo "FAIL: the sound library's own lines reached stderr:"
  cat "$work/err"
  exit 1
fi
echo "ok: $(wc -l <"$work/err") line(s) on stderr: $(cat "$work/err")"
