#!/usr/bin/env bash
# Builds the fuzzer with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs it, seeded with the project's own sample
# files and the shared corpus when present, with a dictionary of the formats'
# signatures, keys and type codes.
#
#   fuzz/run.sh [SECONDS] [JOBS]
#   fuzz/run.sh --images [SECONDS] [JOBS]   the image decoder alone, for all of SECONDS
#
# SECONDS defaults to 60; JOBS (default 1) runs that many fuzzing processes side
# by side. ZUD_FUZZ_SEED fixes the random seed (the test command uses 1). What
# the fuzzer learns is kept in build-fuzz/fuzz-work for the next run; a failing
# input lands in build-fuzz/fuzz-found/ and the script exits with 1.
set -euo pipefail
cd "$(dirname "$0")/.."
images_only=
if [ "${1:-}" = --images ]; then
  images_only=1
  shift
fi
seconds=${1:-60}
jobs=${2:-1}
build=build-fuzz
cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZUD_FUZZ=ON -DZUD_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target fuzz_analyze fuzz_images make_fixtures >/dev/null
seeds=$build/fuzz-seeds
rm -rf "$seeds" && mkdir -p "$seeds" "$build/fuzz-found" "$build/fuzz-work"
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
args=(-max_total_time="$seconds" -max_len=300000 -timeout=10 -rss_limit_mb=4096 -dict=fuzz/formats.dict
  -artifact_prefix="$build/fuzz-found/" -print_final_stats=1)
[ -n "${ZUD_FUZZ_SEED:-}" ] && args+=(-seed="$ZUD_FUZZ_SEED")
if [ "$jobs" -gt 1 ]; then
  args+=(-fork="$jobs" -ignore_crashes=0)
fi
log=$build/fuzz.log
if [ -z "$images_only" ]; then
if ! "$build/fuzz_analyze" "${args[@]}" "$build/fuzz-work" "$seeds" >"$log" 2>&1; then
  tail -n 40 "$log"
  echo "the fuzzer found a failure: $(ls "$build/fuzz-found")"
  exit 1
fi
grep -E '^(#[0-9]+.*DONE|#[0-9]+: cov|stat::number_of_executed_units|stat::peak_rss_mb|Done [0-9]+ runs|INFO: .*corp|INFO: fuzzed for)' "$log" | tail -n 6 || true
echo "fuzzing ran $seconds s without a finding"
fi

# The image decoder of --images, briefly: a sixth of the time (10 s at
# least), seeded with the documents (first byte 0: a document); with
# --images all of the time, in JOBS processes.
image_seconds=$((seconds / 6 > 10 ? seconds / 6 : 10))
[ -n "$images_only" ] && image_seconds=$seconds
image_seeds=$build/fuzz-image-seeds
rm -rf "$image_seeds" && mkdir -p "$image_seeds" "$build/fuzz-image-work"
for f in "$seeds"/*.seed; do
  case "$f" in *.psd.seed|*.psb.seed) cp "$f" "$image_seeds/" ;; esac
done
image_args=(-max_total_time="$image_seconds" -max_len=300000 -timeout=10 -rss_limit_mb=4096
  -artifact_prefix="$build/fuzz-found/image-" -print_final_stats=1)
[ -n "${ZUD_FUZZ_SEED:-}" ] && image_args+=(-seed="$ZUD_FUZZ_SEED")
if [ -n "$images_only" ] && [ "$jobs" -gt 1 ]; then
  image_args+=(-fork="$jobs" -ignore_crashes=0)
fi
image_log=$build/fuzz-images.log
if ! "$build/fuzz_images" "${image_args[@]}" "$build/fuzz-image-work" "$image_seeds" >"$image_log" 2>&1; then
  tail -n 40 "$image_log"
  echo "the image fuzzer found a failure: $(ls "$build/fuzz-found")"
  exit 1
fi
# The figures: single-process runs end with their stats, forked ones with
# their last progress line (executions, coverage, corpus).
grep -E '^(#[0-9]+.*DONE|#[0-9]+: cov|stat::number_of_executed_units|stat::peak_rss_mb|Done [0-9]+ runs|INFO: .*corp|INFO: fuzzed for)' "$image_log" | tail -n 6 || true
echo "image fuzzing ran $image_seconds s without a finding"
