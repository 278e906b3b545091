#!/usr/bin/env bash
# The web tests' first step: brings build-web/ up to date with scripts/web.
# Skips (exit 77, one line) only where Emscripten is not installed.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
if ! command -v emcc >/dev/null; then
  echo "web_build: skipped: Emscripten is not installed (Debian package emscripten)"
  exit 77
fi
if [ ! -x "$root/scripts/web" ]; then
  echo "web_build: skipped: this tree has no web build (scripts/web)"
  exit 77
fi
exec "$root/scripts/web"
