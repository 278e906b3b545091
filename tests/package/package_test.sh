#!/usr/bin/env bash
# Builds the Debian packages (scripts/package: dpkg-buildpackage, lintian
# --pedantic -I clean), unpacks them into a scratch root (no root rights
# needed) and runs the installed program there, headless, on the installed
# content: lesson 1's walk must give exactly the output of the same walk on
# the build folder's content. Checks the split (tally: the program, of the
# machine's architecture, needing tally-data of its own version; tally-data:
# the content, narration and icons, for all architectures), the hardening
# of the program, the desktop entry and the AppStream metadata, that the
# packages hold nothing the program does not read, and that scripts/run
# installs everything the build needs. With "twice" it builds a second time
# in another folder and compares: the .deb files must be byte-identical.
# "auto" builds twice on machines of 4 cores or more (on 2 cores a build
# takes about 2.5 min); TALLY_PACKAGE_TWICE=1 or 0 decides instead.
#
#   package_test.sh SOURCE_ROOT PACKAGE_DIR [twice|auto]
set -uo pipefail
src=$1 out=$2 twice=${3:-}
if [ "$twice" = auto ]; then
  case "${TALLY_PACKAGE_TWICE:-}" in
    1) twice=twice ;;
    0) twice="" ;;
    *) [ "$(nproc)" -ge 4 ] && twice=twice || twice="" ;;
  esac
fi
fail() { echo "FAIL: $*"; exit 1; }

rm -rf "$out" && mkdir -p "$out"
log=$("$src/scripts/package" "$out/first" 2>&1) || { echo "$log"; fail "scripts/package failed"; }
echo "$log" | grep -E '^package: '
version=$(sed -n 's/^project(Tally VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")
[ "$(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)" = "$version" ] ||
  fail "debian/changelog's version is not the program's ($version)"
arch=$(dpkg --print-architecture)
program="$out/first/tally_${version}_${arch}.deb" data="$out/first/tally-data_${version}_all.deb"
[ -f "$program" ] && [ -f "$data" ] || fail "no tally_${version}_${arch}.deb and tally-data_${version}_all.deb in $out/first"

field() { dpkg-deb -f "$1" "$2"; }
[ "$(field "$data" Architecture)" = all ] || fail "tally-data is not Architecture: all"
[ "$(field "$program" Architecture)" = "$arch" ] || fail "tally is not of the architecture $arch"
field "$program" Depends | tr ',' '\n' | grep -qx " *tally-data (= $version)" ||
  fail "tally does not depend on tally-data (= $version): $(field "$program" Depends)"

root=$(mktemp -d)
work=$(mktemp -d)
trap 'rm -rf "$root" "$work"' EXIT
dpkg-deb -x "$program" "$root" && dpkg-deb -x "$data" "$root" || fail "dpkg-deb could not unpack the packages"

dpkg-deb -c "$program" >"$work/program.list" && dpkg-deb -c "$data" >"$work/data.list" || fail "dpkg-deb could not list the packages"
for f in usr/bin/tally usr/share/applications/org.tallycourse.Tally.desktop \
         usr/share/metainfo/org.tallycourse.Tally.metainfo.xml usr/share/man/man6/tally.6.gz \
         usr/share/doc/tally/copyright; do
  grep -q " \./$f\$" "$work/program.list" || fail "tally lacks $f"
done
for f in usr/share/tally/content/start.tmod usr/share/icons/hicolor/scalable/apps/org.tallycourse.Tally.svg \
         usr/share/icons/hicolor/48x48/apps/org.tallycourse.Tally.png usr/share/doc/tally-data/copyright; do
  grep -q " \./$f\$" "$work/data.list" || fail "tally-data lacks $f"
done
grep -q ' \./usr/share/tally/' "$work/program.list" && fail "tally holds course content"
grep -q ' \./usr/bin/' "$work/data.list" && fail "tally-data holds a program"
stray=$(cat "$work/program.list" "$work/data.list" | grep -E '\.tally-cache|\.tsrc$|\.say$|/tests?/|\.a$' | head -3)
[ -z "$stray" ] || fail "the packages hold what the program never reads: $stray"

if command -v hardening-check >/dev/null; then
  hardening-check "$root/usr/bin/tally" >"$work/hardening" || { cat "$work/hardening"; fail "hardening-check"; }
fi

"$root/usr/bin/tally" --version | grep -q "^tally $version\$" || fail "the installed program has no --version $version"
help=$("$root/usr/bin/tally" --help)
grep -qx "    /usr/share/tally/content" <<<"$help" ||
  fail "--help does not say where the course is installed"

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
metainfo="$root/usr/share/metainfo/org.tallycourse.Tally.metainfo.xml"
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$metainfo" >"$work/as.log" 2>&1 || { cat "$work/as.log"; fail "AppStream metadata"; }
fi
if command -v appstream-util >/dev/null; then
  # Debian 12's appstream-util (0.8.2) predates the <supports> element and
  # calls it an unknown tag: the metadata without it must pass the strict
  # check, and with it fail on nothing else.
  mkdir -p "$work/as" && sed '/<supports>/,/<\/supports>/d' "$metainfo" >"$work/as/org.tallycourse.Tally.metainfo.xml"
  appstream-util validate-strict --nonet "$work/as/org.tallycourse.Tally.metainfo.xml" >"$work/asu" 2>&1 ||
    { cat "$work/asu"; fail "AppStream metadata (appstream-util validate-strict)"; }
  appstream-util validate-strict --nonet "$metainfo" >"$work/asu" 2>&1 ||
    [ "$(grep '^•' "$work/asu")" = "• tag-invalid           : XML data contains unknown tag" ] ||
    { cat "$work/asu"; fail "AppStream metadata (appstream-util validate-strict)"; }
fi
# The screenshots the metadata shows are the ones a scenario takes.
for shot in $(grep -o 'screenshots/[^<]*\.png' "$metainfo" | sed 's|screenshots/||'); do
  grep -hqx "screenshot $shot" "$src"/tests/scenarios/*.script || fail "no scenario takes the screenshot $shot"
done

# scripts/run (scripts/packages.txt) installs everything the package build needs.
build_deps=$(sed -n '/^Build-Depends:/,/^[A-Z][A-Za-z-]*:/{s/^Build-Depends://;/^[A-Z]/d;p}' "$src/debian/control" |
  tr ',' '\n' | sed 's/([^)]*)//; s/[[:space:]]//g' | grep -v -e '^$' -e '^debhelper-compat$')
[ -n "$build_deps" ] || fail "no Build-Depends read from debian/control"
for dep in $build_deps; do
  grep -qx "$dep" "$src/scripts/packages.txt" || fail "the build needs $dep, which scripts/packages.txt lacks"
done

echo "ok: $(basename "$program") and $(basename "$data") install and walk lesson 1"
[ "$twice" = twice ] || { echo "(built once: the reproducibility check needs 4 cores or TALLY_PACKAGE_TWICE=1)"; exit 0; }

log=$("$src/scripts/package" "$out/second" 2>&1) || { echo "$log"; fail "the second scripts/package failed"; }
for deb in "$out"/first/*.deb; do
  cmp -s "$deb" "$out/second/$(basename "$deb")" ||
    fail "two builds of one source give different $(basename "$deb") (compare with diffoscope)"
done
echo "ok: two builds give byte-identical packages"
