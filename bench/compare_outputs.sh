#!/usr/bin/env bash
# Saves or checks the analyzed data (--raw) and the report (--raw-report), and
# zudhost's views of them (the tree with the report, the JSON document, the
# data the page carries, the diff with the file before it in JSON and as
# text, and the summary of them all with its times left out; the page's data
# without zudhost's texts, and those texts apart), each with its
# exit status and its error output, of every corpus file, every benchmark
# document and every sample file of the tests, as SHA-256 sums in DIR. A
# change that must not change behaviour leaves every sum as it was:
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
page=$(mktemp --suffix=.html)
# The data object of the page (the line of its data element) without zudhost's
# texts, and those texts.
page_data() { "$build/zudhost" --html "$page" "$@" && grep -a '<script id="zud-data"' "$page" | sed -E 's/,"texts":.*,"doc":/,"doc":/'; }
page_texts() { "$build/zudhost" --html "$page" "$@" && grep -a '<script id="zud-data"' "$page" | sed -E 's/.*,"texts":(.*),"doc":.*/\1/'; }
# One view of one file: its sum, exit status and error output.
sum() {
  local name=$1 kind=$2 err
  shift 2
  err=$(mktemp)
  out=$("$@" 2>"$err" | sha256sum | cut -c1-64; echo "exit ${PIPESTATUS[0]}")
  echo "$name $kind $(echo $out) stderr $(sha256sum < "$err" | cut -c1-16)" >> "$sums"
  rm -f "$err"
}
previous=
for f in "${files[@]}"; do
  n=$(basename "$f")
  for kind in raw raw-report; do sum "$n" $kind "$build/zudhost" --$kind "$f"; done
  sum "$n" tree "$build/zudhost" --report "$f"
  sum "$n" json "$build/zudhost" --json "$f"
  sum "$n" page-data page_data "$f"
  sum "$n" page-texts page_texts "$f"
  if [ -n "$previous" ]; then
    sum "$n" diff "$build/zudhost" --diff "$previous" "$f"
    sum "$n" diff-json "$build/zudhost" --diff --json "$previous" "$f"
  fi
  previous=$f
done
summary() { "$build/zudhost" --summary "${files[@]}" | sed -E 's/[0-9]+\.[0-9] ms//g'; }
sum all summary summary
rm -f "$page"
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
