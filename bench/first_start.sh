#!/usr/bin/env bash
# The first start of a fresh clone, as the README promises it: `git clone`
# of this repository's last commit into a scratch folder, then the clone's
# `scripts/run --windowed`, timed from its start until the debug log's
# "first frame" line (the window shows the course), under Xvfb, without
# ccache, so the program is compiled and every narration sound is spoken.
# Prints the wall time and the processor time of the whole run. The Debian
# packages must be installed already (scripts/setup).
#
#   bench/first_start.sh [CPUS]      CPUS: a taskset list, e.g. 0,1 for two cores
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cpus=${1:-}
work=$(mktemp -d)
xvfb_pid="" run_pid=""
cleanup() {
  [ -n "$run_pid" ] && kill "$run_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
git clone -q "$root" "$work/tally"
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$work/display")" SDL_AUDIODRIVER=dummy CCACHE_DISABLE=1
pin=()
[ -n "$cpus" ] && pin=(taskset -c "$cpus")
start=$(date +%s.%N)
/usr/bin/time -f "%e %U %S" -o "$work/time" "${pin[@]}" "$work/tally/scripts/run" --windowed --debug-log "$work/log" \
  >"$work/out" 2>&1 &
run_pid=$!
until grep -q "first frame" "$work/log" 2>/dev/null; do
  kill -0 "$run_pid" 2>/dev/null || { cat "$work/out"; echo "first_start: scripts/run ended without a window" >&2; exit 1; }
  sleep 0.1
done
end=$(date +%s.%N)
# scripts/run ends in the program: ending it ends the timed run.
tally=$(pgrep -P "$run_pid" || true)
[ -n "$tally" ] && kill "$tally"
wait "$run_pid" || true
run_pid=""
read -r _ user sys <"$work/time"
awk -v s="$start" -v e="$end" -v u="$user" -v y="$sys" -v c="${cpus:-all}" -v n="$(${pin[@]+"${pin[@]}"} nproc)" \
  'BEGIN { printf "first start of a fresh clone (cores %s, nproc %d): %.0f s to the window, %.0f s of processor time\n", c, n, e - s, u + y }'
