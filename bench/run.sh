#!/usr/bin/env bash
# The benchmark: the analysis, the report and the host views against a plain
# read of each file and against two peers, on large generated documents and
# on the documents of the shared corpus; then zudhost --diff on pairs of
# documents (one layer changed, one pixel changed) against printing both
# trees and reading both files. Prints the tables (Markdown) and keeps the
# measurements in build-bench/results/.
#
#   bench/run.sh            the whole comparison
#   bench/run.sh --micro    the Google Benchmark runs of the analysis alone
#
# Peers (for this script only; the plug-in and its tests never use them):
# psd-tools from Debian (python3-psd-tools) and ag-psd from npm, installed
# under bench/ from package-lock.json. Run with nothing else busy: times are
# medians within one process, but a shared machine still moves them.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build-bench/results
corpus=${ZUD_CORPUS:-$root/../shared/corpus}

cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DZUD_BENCH=ON -DZUD_TESTS=OFF >/dev/null
if [ "${1:-}" = --micro ]; then
  cmake --build build-bench -j2 --target analyze_bench
  exec build-bench/analyze_bench "${@:2}"
fi
cmake --build build-bench -j2 --target zudbench zudbench_heap zudhost images_bench >/dev/null

if ! /usr/bin/python3 -c 'import psd_tools' 2>/dev/null; then
  echo "installing python3-psd-tools" >&2
  apt-get install -y python3-psd-tools >/dev/null
fi
if [ ! -d bench/node_modules/ag-psd ]; then
  echo "installing ag-psd" >&2
  (cd bench && npm ci --no-audit --no-fund >/dev/null)
fi

mkdir -p "$out" build-bench/docs
build-bench/zudbench write build-bench/docs
files=(build-bench/docs/*.psd)
if [ -d "$corpus" ]; then
  while IFS= read -r f; do files+=("$f"); done < <(find "$corpus" -maxdepth 1 \( -name '*.psd' -o -name '*.psb' \) | sort)
fi

echo "timing ${#files[@]} files" >&2
build-bench/zudbench measure "${files[@]}" > "$out/zud.jsonl"
build-bench/zudbench_heap measure "${files[@]}" > "$out/heap.jsonl"
node bench/peers/ag_psd_read.js "${files[@]}" > "$out/ag_psd.jsonl"
/usr/bin/python3 bench/peers/psd_tools_walk.py "${files[@]}" > "$out/psd_tools.jsonl"
python3 bench/table.py "$out" | tee "$out/table.md"

# zudhost --diff on two layered documents that differ in one layer, at two
# sizes (for how time and memory grow), and on two 30 MB documents that differ
# in one pixel, against printing both trees and against reading both files.
d=build-bench/docs-diff
mkdir -p "$d"
build-bench/zudbench write-changed "$d"
echo >&2 "timing --diff"
python3 bench/diff_time.py build-bench/zudhost 7 "$d/layers-1000.psd" "$d/layers-1000-changed.psd" \
  "$d/layers-2000.psd" "$d/layers-2000-changed.psd" "$d/image-30mb.psd" "$d/image-30mb-pixel.psd" \
  2>"$out/diff.jsonl" | tee "$out/diff_table.md"

# The images: every corpus document's composite, layers and masks decoded, in
# process, against psd-tools decoding the same channels.
if [ -d "$corpus" ]; then
  corpus_files=()
  while IFS= read -r f; do corpus_files+=("$f"); done < <(find "$corpus" -maxdepth 1 \( -name '*.psd' -o -name '*.psb' \) | sort)
  build-bench/images_bench "${corpus_files[@]}" > "$out/images.jsonl"
  /usr/bin/python3 bench/peers/psd_tools_images.py "${corpus_files[@]}" > "$out/psd_tools_images.jsonl"
fi
# The pages of the generated documents, with the panels and without them.
if [ -x /usr/bin/chromium ]; then
  node bench/page_open.mjs build-bench/zudhost build-bench/docs/*.psd > "$out/page_open.jsonl"
fi
python3 bench/images_table.py "$out" | tee -a "$out/table.md"
