#!/usr/bin/env bash
# Runs the native and the Windows build of the stand-in host over the same
# files and compares what they hand out byte for byte: the analyzed data
# (--raw), the report (--raw-report), the exit status and standard error, in
# English and in Japanese; and once, the support test of every file (--supported)
# and the information record (--info).
#
#   compare.sh NATIVE_BUILD WIN_BUILD WORK INPUT...
#
# An INPUT is a file or a directory whose files are all taken. The native host
# runs once per command; the Windows host runs all commands in one Wine
# process (zudhost --batch), which closes the warning box by itself and writes
# it to standard error as the native stand-in does. Needs DISPLAY and the Wine
# prefix of common.bash. Exit status 1 when anything differs.
set -euo pipefail
NATIVE_BUILD=$(realpath "$1")
WIN_BUILD=$(realpath "$2")
WORK=$3
shift 3
ROOT=$(realpath "$(dirname "$0")/../..")
. "$ROOT/tests/wine/common.bash"

rm -rf "$WORK"
mkdir -p "$WORK/native" "$WORK/windows"
WORK=$(realpath "$WORK")

files=()
for input in "$@"; do
  if [ -d "$input" ]; then
    while IFS= read -r -d '' f; do files+=("$(realpath "$f")"); done < <(find "$input" -type f -print0 | sort -z)
  else
    files+=("$(realpath -m "$input")")  # a missing file is a case of its own
  fi
done
((${#files[@]})) || fail "no input files"
# A file met twice under the same name (a test that analyses a corpus file) is taken once.
declare -A seen
unique=()
for f in "${files[@]}"; do
  key=$(basename "$f")
  [ -f "$f" ] && key+=" $(sha1sum <"$f" | cut -c1-40)"
  [ -z "${seen[$key]:-}" ] || continue
  seen[$key]=1
  unique+=("$f")
done
files=("${unique[@]}")

# The commands: one line each, "ID<TAB>ARG...", with FILE standing for the path.
commands="$WORK/commands.txt"
: >"$commands"
n=0
for f in "${files[@]}"; do
  for lang in en ja; do
    for mode in --raw --raw-report; do
      n=$((n + 1))
      printf '%s\t--lang\t%s\t%s\t%s\n' "$n" "$lang" "$mode" "$f" >>"$commands"
    done
  done
done
for lang in en ja; do
  n=$((n + 1))
  printf '%s\t--lang\t%s\t--info\n' "$n" "$lang" >>"$commands"
done
n=$((n + 1))
{
  printf '%s\t--supported' "$n"
  printf '\t%s' "${files[@]}"
  printf '\n'
} >>"$commands"

# Native: one process per command.
while IFS=$'\t' read -r -a args; do
  id=${args[0]}
  status=0
  "$NATIVE_BUILD/zudhost" "${args[@]:1}" >"$WORK/native/$id.out" 2>"$WORK/native/$id.err" || status=$?
  echo "$status" >"$WORK/native/$id.status"
done <"$commands"

# Windows: the same commands as a batch, with Windows paths.
list="$WORK/batch.txt"
: >"$list"
while IFS=$'\t' read -r -a args; do
  line=$(winpath "$WORK/windows/${args[0]}")
  for a in "${args[@]:1}"; do
    case $a in
      /*) line+=$'\t'$(winpath "$a") ;;
      *) line+=$'\t'$a ;;
    esac
  done
  printf '%s\n' "$line" >>"$list"
done <"$commands"
started=$SECONDS
timeout 1800 wine "$WIN_BUILD/zudhost.exe" --batch "$(winpath "$list")" ||
  fail "the Windows batch run failed (status $?)"
echo "Windows batch: $n commands over ${#files[@]} files in $((SECONDS - started)) s"

# Compare.
differ=0
while IFS=$'\t' read -r -a args; do
  id=${args[0]}
  for part in status err out; do
    nat="$WORK/native/$id.$part"
    win="$WORK/windows/$id.$part"
    if [ ! -f "$win" ] || ! cmp -s "$nat" "$win"; then
      differ=$((differ + 1))
      if ((differ <= 20)); then
        echo "DIFFERS: ${args[*]:1} ($part)"
        if [ -f "$win" ]; then
          cmp "$nat" "$win" 2>&1 | sed 's/^/  /' || true
          if [ "$part" != out ]; then
            echo "  native:  $(head -c 300 "$nat" | od -An -c | head -4 | tr -s ' ')"
            echo "  windows: $(head -c 300 "$win" | od -An -c | head -4 | tr -s ' ')"
          fi
        else
          echo "  the Windows run wrote no $part"
        fi
      fi
    fi
  done
done <"$commands"

warnings=$(cat "$WORK"/native/*.err | grep -c '^\[Warning Dialog\]' || true)
echo "Compared $n commands over ${#files[@]} files (${warnings} warning boxes among them): $differ differences"
[ "$differ" = 0 ]
