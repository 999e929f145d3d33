#!/usr/bin/env bash
# Saves or checks the analyzed data (--raw) and the report (--raw-report), each
# with its exit status and its error output, of every corpus file, every
# benchmark document and every sample file of the tests, as SHA-256 sums in
# DIR. A change that must not change behaviour leaves every sum as it was:
#   bench/compare_outputs.sh save DIR    (before)
#   bench/compare_outputs.sh check DIR   (after; lists what differs)
# Uses BUILD/zudhost, BUILD/make_fixtures and BUILD/zudbench (BUILD defaults
# to build; configure it with -DZUD_BENCH=ON for the benchmark documents).
set -euo pipefail
cd "${ROOT:-$(dirname "$0")/..}"
mode=$1 dir=$2
build=${BUILD:-build}
corpus=${ZUD_CORPUS:-../shared/corpus}
mkdir -p "$dir/docs" "$dir/fixtures"
files=()
if [ -x "$build/zudbench" ]; then
  "$build/zudbench" write "$dir/docs" >/dev/null
  files+=("$dir"/docs/*)
else
  echo "no $build/zudbench: benchmark documents left out" >&2
fi
if [ -x "$build/make_fixtures" ]; then
  "$build/make_fixtures" "$dir/fixtures" >/dev/null
  files+=("$dir"/fixtures/*)
else
  echo "no $build/make_fixtures: sample files left out" >&2
fi
if [ -d "$corpus" ]; then
  for f in "$corpus"/*; do [ "$(basename "$f")" = manifest.json ] || files+=("$f"); done
fi
sums=$(mktemp)
for f in "${files[@]}"; do
  for kind in raw raw-report; do
    err=$(mktemp)
    out=$("$build/zudhost" --$kind "$f" 2>"$err" | sha256sum | cut -c1-64; echo "exit ${PIPESTATUS[0]}")
    echo "$(basename "$f") $kind $(echo $out) stderr $(sha256sum < "$err" | cut -c1-16)" >> "$sums"
    rm -f "$err"
  done
done
if [ "$mode" = save ]; then
  mv "$sums" "$dir/sums.txt"
  echo "saved ${#files[@]} files"
else
  if diff "$dir/sums.txt" "$sums" > "$dir/diff.txt"; then
    echo "${#files[@]} files, identical"; rm -f "$sums"
  else
    echo "DIFFERS:"; grep '^[<>]' "$dir/diff.txt" | head -40; rm -f "$sums"; exit 1
  fi
fi
