#!/usr/bin/env bash
# Builds the benchmark in an optimised build of its own and runs it.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DZUD_BENCH=ON -DZUD_TESTS=OFF >/dev/null
cmake --build build-bench -j"$(nproc)" --target analyze_bench
build-bench/analyze_bench "$@"
