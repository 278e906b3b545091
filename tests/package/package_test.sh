#!/usr/bin/env bash
# Builds the Debian package, unpacks it into a scratch root (no root rights
# needed) and runs the installed program there, headless, on the installed
# content: lesson 1's walk must give exactly the output of the same walk on
# the build folder's content. Checks the desktop entry and the AppStream
# metadata where their validators are installed, and that the package holds
# nothing the program does not read.
#
#   package_test.sh SOURCE_ROOT PACKAGE_DIR
set -uo pipefail
src=$1 out=$2
fail() { echo "FAIL: $*"; exit 1; }

log=$("$src/scripts/package" "$out" 2>&1) || { echo "$log"; fail "scripts/package failed"; }
echo "$log" | grep -E '^package: ' | head -3
deb=$(ls "$out"/tally_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "no package in $out"

root=$(mktemp -d)
work=$(mktemp -d)
trap 'rm -rf "$root" "$work"' EXIT
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb could not unpack $deb"

for f in usr/bin/tally usr/share/tally/content/start.tmod usr/share/applications/org.tallycourse.Tally.desktop \
         usr/share/metainfo/org.tallycourse.Tally.metainfo.xml usr/share/man/man6/tally.6.gz \
         usr/share/icons/hicolor/scalable/apps/org.tallycourse.Tally.svg \
         usr/share/icons/hicolor/48x48/apps/org.tallycourse.Tally.png usr/share/doc/tally/copyright; do
  [ -f "$root/$f" ] || fail "the package lacks $f"
done
stray=$(dpkg-deb -c "$deb" | grep -E '\.tally-cache|\.tsrc$|\.say$|/tests?/|\.a$' | head -3)
[ -z "$stray" ] || fail "the package holds what the program never reads: $stray"

"$root/usr/bin/tally" --version | grep -q '^tally ' || fail "the installed program has no --version"

# Lesson 1's walk on the installed content, found without --content.
script="$src/tests/scenarios/lesson1_walk.script"
args=$(sed -n 's/^# tally: //p' "$script" | head -n 1)
# shellcheck disable=SC2086  # the arguments are words by design
(cd "$work" && env -u TALLY_CONTENT "$root/usr/bin/tally" --headless --script "$script" $args >out 2>err)
echo "exit $?" >>"$work/out"
diff -u "$src/tests/scenarios/lesson1_walk.expected" "$work/out" >"$work/diff" ||
  { cat "$work/diff" "$work/err"; fail "the installed program walks lesson 1 differently"; }

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/usr/share/applications/org.tallycourse.Tally.desktop" || fail "desktop entry"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$root/usr/share/metainfo/org.tallycourse.Tally.metainfo.xml" >"$work/as" 2>&1 ||
    { cat "$work/as"; fail "AppStream metadata"; }
fi
echo "ok: $(basename "$deb") installs and walks lesson 1"
