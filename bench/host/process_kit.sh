# Shared pieces of the whole-process benchmarks (measure_process.sh,
# first_frame.sh): a scratch folder, process figures, the debug log's
# timing lines, an Xvfb screen and the summary of runs. Sourced; the caller
# sets `pid` to the program it runs.
work=$(mktemp -d)
xvfb_pid="" wm_pid="" pid=""
stop() { [ -n "$1" ] && kill "$1" 2>/dev/null && wait "$1" 2>/dev/null || true; }
cleanup() { stop "$pid"; stop "$wm_pid"; stop "$xvfb_pid"; rm -rf "$work"; }
trap cleanup EXIT

now_ns() { date +%s%N; }
run_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%d", s}'; }
rss_mb() { awk '/^VmRSS/ {printf "%.1f", $2 / 1024}' "/proc/$1/status"; }
# Waits (up to 20 s) for a line of the debug log; prints its figure.
wait_line() {
  local log=$1 what=$2 text
  for _ in $(seq 10000); do
    text=$(<"$log")
    if [[ $text == *"$what after "* ]]; then
      text=${text#*"$what after "}
      echo "${text%% *}"
      return
    fi
    kill -0 "$pid" 2>/dev/null || { echo "tally ended early" >&2; cat "$log" >&2; exit 1; }
    sleep 0.002
  done
  echo "-"
}
# Waits for the stage to settle; a program that does not say so gets
# SECONDS seconds (and prints "-").
settle() {
  local program=$1 log=$2 seconds=$3
  if grep -q "settled after" "$program"; then
    wait_line "$log" "settled"
  else
    sleep "$seconds"
    echo "-"
  fi
}
# "median [min-max]" of a key over a config's runs.
summary() {
  local key=$1; shift
  cat "$@" | awk -v k="$key" '$1 == k {print $2}' | sort -n | awk '
    $1 == "-" {next} {a[++n] = $1}
    END { if (!n) {print "-"; exit} printf "%.4g [%.4g-%.4g]", a[int((n + 1) / 2)], a[1], a[n] }'
}

# Starts Xvfb at W x H (from "WxH") and points DISPLAY at it.
start_screen() {
  W=${1%x*} H=${1#*x}
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 "${W}x${H}x24" -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  exec 3>&-
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
  export DISPLAY=":$(head -n1 "$work/display")"
}
