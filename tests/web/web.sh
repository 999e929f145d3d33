#!/usr/bin/env bash
# The browser build, checked: scripts/build_web.sh makes build-web/zudhost.html,
# node_compare.mjs holds its WebAssembly to the native zudhost over the corpus
# under Node, and web_check.mjs opens the page from disk in headless Chromium.
#   tests/web/web.sh NATIVE_BUILD [WEB_BUILD]
# Emscripten and Chromium come from Debian's packages and are installed here
# when missing; the checks are skipped, and say so, only when they cannot be had.
set -euo pipefail
DIR=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$DIR/../.." && pwd)
NATIVE=$(cd "$1" && pwd)
WEB=${2:-$ROOT/build-web}
CORPUS="$ROOT/../shared/corpus"

install_package() {
  [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null || return 1
  local apt=(apt-get -o DPkg::Lock::Timeout=300 install -y -q --no-install-recommends "$@")
  DEBIAN_FRONTEND=noninteractive "${apt[@]}" >/dev/null 2>&1 ||
    { apt-get -o DPkg::Lock::Timeout=300 update -q >/dev/null 2>&1 && DEBIAN_FRONTEND=noninteractive "${apt[@]}" >/dev/null 2>&1; }
}

command -v emcc >/dev/null || install_package emscripten || true
if ! command -v emcc >/dev/null; then
  echo "SKIP: emscripten is not installed and could not be installed; the browser build was not made or checked"
  exit 0
fi
[ -x /usr/bin/chromium ] || install_package chromium || true
"$ROOT/scripts/build_web.sh" "$WEB"
if [ -d "$CORPUS" ]; then
  node "$DIR/node_compare.mjs" "$WEB" "$NATIVE" "$CORPUS"
else
  echo "SKIP: no corpus at $CORPUS; the WebAssembly build was not compared with the native one under Node"
fi
if [ ! -x /usr/bin/chromium ]; then
  echo "SKIP: chromium is not installed and could not be installed; the page was not checked in a browser"
  exit 0
fi
node "$DIR/web_check.mjs" "$WEB" "$NATIVE" "${CORPUS}" "$WEB/artifacts"
