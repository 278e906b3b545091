#!/usr/bin/env bash
# Installs the web tests' one npm package (playwright-core, at the version in
# package-lock.json) into tests/web/node_modules; silent when it is there.
# Debian's npm is installed first where the machine's Node.js has none.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
want=$(sed -n '/"node_modules\/playwright-core"/,/}/s/.*"version": "\(.*\)".*/\1/p' "$here/package-lock.json")
have=$(sed -n 's/^  "version": "\(.*\)".*/\1/p' "$here/node_modules/playwright-core/package.json" 2>/dev/null || true)
[ -n "$want" ] && [ "$want" = "$have" ] && exit 0
if ! command -v npm >/dev/null; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "setup: installing npm" >&2
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends npm >/dev/null
fi
echo "setup: installing playwright-core $want into tests/web/node_modules" >&2
(cd "$here" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
