#!/usr/bin/env bash
# Saves a screenshot of every activity module that the built content holds:
# each lesson's scenario, explorations, games and baobao, started on its own
# by `tally --headless`, after its first second and a half. The shots land
# in OUT as lesson<N>_<kind>_v<variant>.png (the variant from the course
# map). A module that does not start or cannot be shot fails the test.
#
#   shoot_modules.sh TALLY CONTENT MAP OUT
set -uo pipefail
tally=$1 content=$2 map=$3 out=$4
rm -rf "$out" && mkdir -p "$out"
script=$(mktemp)
trap 'rm -f "$script"' EXIT
printf 'tick\nwait 1500\nscreenshot shot.png\n' >"$script"

# LESSON KIND VARIANT for every module in the map that was built.
jobs=$(awk -F'\t' '!/^#/ && NF >= 3 && $2 != "caidan" { print $1, $2, $3 }' "$map" |
  while read -r lesson kind variant; do
    [ -f "$content/Volume6/lession$lesson/$kind.tmod" ] && echo "$lesson $kind $variant"
  done)
[ -n "$jobs" ] || { echo "FAIL: no activity module in $content"; exit 1; }

shoot() {
  local lesson=$1 kind=$2 variant=$3 work
  work=$(mktemp -d)
  if (cd "$work" && "$tally" --headless --content "$content" --script "$script" \
        "Volume6/lession$lesson/$kind.tmod" >/dev/null 2>"$work/err") && [ -f "$work/shot.png" ]; then
    mv "$work/shot.png" "$out/lesson${lesson}_${kind}_v${variant}.png"
  else
    echo "FAIL: lesson $lesson $kind: $(head -c 300 "$work/err")"
  fi
  rm -rf "$work"
}
export -f shoot
export tally content script out
failures=$(echo "$jobs" | xargs -P "$(nproc)" -L 1 bash -c 'shoot "$@"' _)
count=$(echo "$jobs" | wc -l)
if [ -n "$failures" ]; then
  echo "$failures"
  exit 1
fi
echo "$count modules shot into $out"
