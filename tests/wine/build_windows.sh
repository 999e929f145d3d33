#!/usr/bin/env bash
# Cross-builds the plug-in, the stand-in host and the Windows check program
# for 32-bit Windows with mingw-w64:  build_windows.sh [BUILD_DIR]
set -euo pipefail
ROOT=$(realpath "$(dirname "$0")/../..")
BUILD=${1:-$ROOT/build-win}
cmake -S "$ROOT" -B "$BUILD" \
  -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/toolchain-mingw-i686.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DZUD_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target ZUD_KX3 zudhost zud_ui_check
