#!/bin/sh
# Builds the browser version of zudhost: build-web/zudhost.html, one file that
# opens from disk and analyses the files dropped on it with the plug-in
# compiled to WebAssembly (docs/web.md). Installs emscripten from Debian when
# it is missing.
#   scripts/build_web.sh [BUILD_DIR]     (default build-web)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build-web}
if ! command -v emcc >/dev/null 2>&1; then
  echo "build_web: installing emscripten" >&2
  if [ "$(id -u)" = 0 ]; then sudo=""; else sudo=sudo; fi
  $sudo apt-get install -y emscripten >/dev/null || { $sudo apt-get update >/dev/null && $sudo apt-get install -y emscripten >/dev/null; }
fi
# Debian's emscripten finds its JavaScript tools there when the node on PATH
# is not Debian's.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
mkdir -p "$out/native"
# The Shift-JIS tables, made from this system's conversion by a native program.
c++ -O1 -std=c++17 -I"$root" "$root/web/cp932_table_maker.cpp" "$root/platform/codepage.cpp" -o "$out/native/cp932_table_maker"
"$out/native/cp932_table_maker" "$out/native/cp932_table.h.new"
if ! cmp -s "$out/native/cp932_table.h.new" "$out/native/cp932_table.h" 2>/dev/null; then
  mv "$out/native/cp932_table.h.new" "$out/native/cp932_table.h"
else
  rm "$out/native/cp932_table.h.new"
fi
emcmake cmake -S "$root" -B "$out" -DCMAKE_BUILD_TYPE=Release -DZUD_TESTS=OFF -DZUD_CP932_TABLE_DIR="$out/native" >/dev/null
cmake --build "$out" -j4
echo "build_web: $out/zudhost.html"
