#!/usr/bin/env bash
# Without the course's font the program says so once on standard error,
# naming the package to install, and still runs; with it, it says nothing.
#   missing_font.sh TALLY CONTENT
set -uo pipefail
tally=$1 content=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A fontconfig configuration that knows no font folder at all.
cat >"$work/fonts.conf" <<'CONF'
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig><cachedir>CACHE</cachedir></fontconfig>
CONF
sed -i "s|CACHE|$work/cache|" "$work/fonts.conf"
script=$'tick 3\necho ran'
fail=0
FONTCONFIG_FILE="$work/fonts.conf" "$tally" --headless --content "$content" --script - \
  examples/example.tmod <<<"$script" >"$work/out" 2>"$work/err"
code=$?
lines=$(grep -c "fonts-noto-cjk" "$work/err")
if [ "$code" -ne 0 ] || [ "$lines" -ne 1 ] || ! grep -q "^echo ran$" "$work/out" ||
  ! grep -q 'font "Noto Sans CJK SC" is not installed' "$work/err"; then
  echo "FAIL: without fonts: exit $code, $lines warning lines"; cat "$work/err"; fail=1
fi
"$tally" --headless --content "$content" --script - examples/example.tmod <<<"$script" >"$work/out" 2>"$work/err"
if grep -q "fonts-noto-cjk" "$work/err"; then
  echo "FAIL: the warning shows with the font installed"; cat "$work/err"; fail=1
fi
[ "$fail" -eq 0 ] && echo "ok: a missing font is reported once"
exit "$fail"
