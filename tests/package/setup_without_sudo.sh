#!/usr/bin/env bash
# scripts/setup run by an ordinary user on a machine without sudo, with a
# package missing: it must name the missing package, say how to get it
# installed (as root once, or sudo, or the apt-get line) and exit 1, not
# stop at "sudo: command not found". Runs as the user nobody with a PATH
# that lacks sudo; skips (77) when it cannot change user.
#
#   setup_without_sudo.sh SOURCE_ROOT
set -uo pipefail
src=$1
fail() { echo "FAIL: $*"; exit 1; }
[ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null || { echo "SKIP: needs root and setpriv to become another user"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
# A copy of the set-up with one package that no machine has installed.
mkdir -p "$work/scripts" "$work/bin"
cp "$src/scripts/setup" "$work/scripts/"
printf 'bash\ntally-no-such-package\n' >"$work/scripts/packages.txt"
for tool in /usr/bin/* /bin/*; do
  name=${tool##*/}
  [ "$name" = sudo ] || [ -e "$work/bin/$name" ] || ln -s "$tool" "$work/bin/$name"
done
setpriv --reuid=nobody --regid=nogroup --clear-groups env -i PATH="$work/bin" HOME=/nonexistent \
  bash "$work/scripts/setup" >"$work/out" 2>"$work/err"
code=$?
[ "$code" -eq 1 ] || { cat "$work/err"; fail "exit $code, not 1"; }
grep -q 'missing Debian packages: tally-no-such-package$' "$work/err" || { cat "$work/err"; fail "the missing package is not named"; }
grep -q 'run scripts/setup once' "$work/err" && grep -q 'install sudo' "$work/err" &&
  grep -q 'apt-get install --no-install-recommends tally-no-such-package' "$work/err" ||
  { cat "$work/err"; fail "it does not say what to do"; }
grep -q 'command not found' "$work/err" && { cat "$work/err"; fail "a command was missing"; }
echo "ok: $(head -n1 "$work/err")"
