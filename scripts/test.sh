#!/usr/bin/env bash
# Installs what a fresh machine lacks, then builds and runs every test twice:
# a normal build (with the browser build checked against it), and one with
# AddressSanitizer and UndefinedBehaviorSanitizer; then a short fuzzing run with a fixed seed, and the Windows build's checks.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install_deps.sh --tests

jobs=$(nproc)
run_suite() {
  local dir=$1
  shift
  cmake -S . -B "$dir" "$@"
  cmake --build "$dir" -j"$jobs"
  ctest --test-dir "$dir" --output-on-failure -j"$jobs"
}

run_suite build -DCMAKE_BUILD_TYPE=RelWithDebInfo
# The browser build, against the native one and in headless Chromium.
tests/web/web.sh build
run_suite build-asan -DCMAKE_BUILD_TYPE=Debug -DZUD_SANITIZE=ON

# A short fuzzing run over every kind of file (fuzz/run.sh SECONDS for long ones).
ZUD_FUZZ_SEED=1 fuzz/run.sh 90

if [ -x scripts/wine_tests.sh ]; then
  ZUD_NATIVE_BUILD="$PWD/build" scripts/wine_tests.sh
fi
echo "All tests passed."
