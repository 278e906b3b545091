# Shared by the end-to-end scripts that drive the real program under Xvfb
# (sourced, not run): the tools they need, a work folder and the processes
# to stop, a display of their own, and the way from stage points to screen
# pixels.

# Skips the test (exit 77) when one of the tools is missing.
need_tools() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIP: $tool is not installed (scripts/setup --tests installs it)"
      exit 77
    fi
  done
}

work=$(mktemp -d)
xvfb_pid="" tally_pid=""
cleanup() {
  [ -n "$tally_pid" ] && kill "$tally_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; [ -f "$work/log" ] && sed 's/^/  tally: /' "$work/log"; exit 1; }

# "x y width height" of the object NAME in the `dump` lines of a headless run.
bounds_of() {
  local name=$1 dump=$2 box
  box=$(grep "^dump .*\"name\":\"$name\"" <<<"$dump" | grep -o '"bounds":{[^}]*}') || return 1
  for key in x y width height; do
    grep -o "\"$key\":[-0-9.e]*" <<<"$box" | cut -d: -f2
  done | paste -sd' '
}

# A display of its own (Xvfb picks a free number and tells it on fd 3) of
# SIZE (WxH), with the program's video on X11 and its sound silent.
start_xvfb() {
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  exec 3>&-
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
  [ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=":$(head -n1 "$work/display")"
  export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
  # In a sanitizer build: leaks inside system libraries are not ours.
  export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(dirname "${BASH_SOURCE[0]}")/lsan.supp"
}

# Waits for the window of `tally_pid` and its first frame; sets X Y WIDTH
# HEIGHT (the window on the screen) and the letterbox of the stage in it.
await_window() {
  window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$tally_pid" 2>/dev/null | head -n1) ||
    fail "no window appeared"
  # The first frame is in the debug log once it is on screen.
  for _ in $(seq 200); do grep -q "first frame" "$work/log" && break; sleep 0.05; done
  eval "$(xdotool getwindowgeometry --shell "$window")"
  read -r scale ox oy <<<"$(awk -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN {
    sw = 1024; sh = 768; s = w / sw < h / sh ? w / sw : h / sh
    print s, (w - sw * s) / 2, (h - sh * s) / 2 }')"
}

# A stage box (x y width height) as a screen box, through the window's letterbox.
to_screen() {
  awk -v s="$scale" -v ox="$ox" -v oy="$oy" -v X="$X" -v Y="$Y" -v x="$1" -v y="$2" -v w="${3:-0}" -v h="${4:-0}" \
    'BEGIN { printf "%d %d %d %d\n", X + ox + x * s, Y + oy + y * s, w * s, h * s }'
}
