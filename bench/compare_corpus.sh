#!/usr/bin/env bash
# Compares the analyzed data, the report, the tree, the JSON and the HTML page
# of every corpus file
# with a saved set:  bench/compare_corpus.sh save DIR | bench/compare_corpus.sh check DIR
# (uses build/zudhost; a speed-up must leave every byte as it was).
set -euo pipefail
cd "$(dirname "$0")/.."
mode=$1 dir=$2
corpus=${ZUD_CORPUS:-../shared/corpus}
mkdir -p "$dir"
differ=0 files=0
for f in "$corpus"/*; do
  [ "$(basename "$f")" = manifest.json ] && continue
  b=$(basename "$f")
  files=$((files + 1))
  for kind in raw rep tree json html; do
    case $kind in
      raw) out=$(build/zudhost --raw "$f" 2>/dev/null | base64 -w0 || true) ;;
      rep) out=$(build/zudhost --raw-report "$f" 2>/dev/null | base64 -w0 || true) ;;
      tree) out=$(build/zudhost --report "$f" 2>&1 | sha256sum || true) ;;
      json) out=$(build/zudhost --json "$f" 2>&1 | sha256sum || true) ;;
      html) rm -f "$dir/page.html"
            build/zudhost --html "$dir/page.html" "$f" >/dev/null 2>&1 || true
            out=$(sha256sum < "$dir/page.html" 2>/dev/null || true) ;;
    esac
    if [ "$mode" = save ]; then
      printf '%s' "$out" > "$dir/$b.$kind"
    elif [ "$out" != "$(cat "$dir/$b.$kind")" ]; then
      echo "differs: $b ($kind)"
      differ=$((differ + 1))
    fi
  done
done
[ "$mode" = save ] && echo "saved $files files" || echo "$files files, $differ differences"
[ "$differ" = 0 ]
