#!/usr/bin/env bash
# Builds the fuzzer with clang and runs it for a while (default 60 seconds),
# seeded with the project's own sample files and the shared corpus when present.
#   fuzz/run.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=build-fuzz
cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZUD_FUZZ=ON -DZUD_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target fuzz_analyze make_fixtures
seeds=$build/fuzz-seeds
rm -rf "$seeds" && mkdir -p "$seeds" "$build/fuzz-found"
"$build/make_fixtures" "$build/fixtures" >/dev/null
add_seed() {  # the first byte selects the extension
  local file=$1 sel
  case "${file,,}" in
    *.atn) sel=1 ;; *.aco) sel=2 ;; *.act) sel=3 ;; *.acv) sel=4 ;; *.crv) sel=5 ;; *.ado) sel=6 ;; *) sel=0 ;;
  esac
  { printf "\\x0$sel"; head -c 200000 "$file"; } >"$seeds/$(basename "$file").seed"
}
for f in "$build"/fixtures/*; do [ -f "$f" ] && add_seed "$f"; done
if [ -d ../shared/corpus ]; then
  for f in ../shared/corpus/*; do case "$f" in *.json) ;; *) add_seed "$f" ;; esac; done
fi
mkdir -p "$build/fuzz-work"
"$build/fuzz_analyze" -max_total_time="$seconds" -max_len=300000 -timeout=10 -rss_limit_mb=4096 \
  -artifact_prefix="$build/fuzz-found/" "$build/fuzz-work" "$seeds" 2>&1 | tail -n 5 || { echo "fuzzer found a failure"; exit 1; }
