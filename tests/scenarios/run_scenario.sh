#!/usr/bin/env bash
# Runs one scenario: `tally --headless --content CONTENT --script NAME.script`
# with the arguments of the script's "# tally: ARGS" line (default: the
# example module), in a fresh working folder (screenshots land there), and
# compares its standard output, followed by a line "exit CODE", with
# NAME.expected. A mismatch prints the diff and fails. Screenshots that the
# script saves are copied to screenshots/ beside the content root (in the
# build folder) for review.
#
#   run_scenario.sh TALLY CONTENT NAME.script
set -uo pipefail
tally=$1 content=$2 script=$3
expected=${script%.script}.expected
[ -f "$expected" ] || { echo "FAIL: no $expected"; exit 1; }

args=$(sed -n 's/^# tally: //p' "$script" | head -n 1)
[ -n "$args" ] || args="examples/example.tmod"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck disable=SC2086  # the arguments are words by design
(cd "$work" && "$tally" --headless --content "$content" --script "$script" $args >"$work/out" 2>"$work/err")
echo "exit $?" >>"$work/out"

shopt -s nullglob
shots=("$work"/*.png)
if [ ${#shots[@]} -gt 0 ]; then
  mkdir -p "$(dirname "$content")/screenshots" && cp "${shots[@]}" "$(dirname "$content")/screenshots/"
fi

if ! diff -u "$expected" "$work/out" >"$work/diff"; then
  echo "FAIL: output of $(basename "$script") differs from $(basename "$expected"):"
  cat "$work/diff"
  if [ -s "$work/err" ]; then
    echo "standard error:"
    cat "$work/err"
  fi
  exit 1
fi
echo "ok: $(basename "$script")"
