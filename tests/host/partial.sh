# --partial: a failed analysis still shows its tree as far as the analyzers
# got, closed by the offset reached and the message; without it the failure
# shows nothing but the message. Cut documents are made from the sample
# files and, when the shared corpus is present, from its documents.
set -eu
CORPUS=$(cd "$(dirname "$0")/../../.." && pwd)/shared/corpus
. "$(dirname "$0")/check.bash"

"$B/make_fixtures" fixtures >/dev/null
size=$(wc -c <fixtures/sample.psd)

# check_cut FILE: a file the analysis fails on. Without --partial only the
# message; with it the tree as far as it got, which is the whole file's tree
# up to its last item (that one may be cut short), and the stop line with
# the same message under the node that was open.
check_cut() {
  local file=$1 whole=$2
  run "$file"
  expect_rc 1 "$file without --partial"
  expect_bytes out "$file without --partial" ''
  # Where the file ends inside the analysis, the message says so and points
  # at --partial, which then says the rest.
  sed 's/; --partial shows what was read)$/)/' err >message.err
  # a message of two lines stays on one
  message=$(sed -e "s|^$file: ||" -e 's/ (the file ends at [0-9]* bytes, inside .*)$//' message.err | tr '\n' ' ' | sed 's/ $//')
  run --partial "$file"
  expect_rc 1 "--partial $file"
  # Beside the message, the tree shown may bring the guard's rollbacks.
  grep -vE '^[^:]*: [0-9]+ descriptor block\(s\) not dissected' err >message.partial || true
  cmp -s message.partial message.err || fail "--partial $file: stderr $(cat err), expected $(cat message.err)"
  [ "$(grep -c '' out)" -gt 2 ] || fail "--partial $file: no tree beyond the root: $(cat out)"
  local last
  last=$(tail -n 1 out)
  # A stop at or past the end of the file says so after the message.
  case "$last" in
    *" -- stopped at @"*" (0x"*"): $message") ;;
    *" -- stopped at @"*" (0x"*"): $message (the file ends at "*" bytes, inside "*")") ;;
    *) fail "--partial $file: last line '$last', message '$message'" ;;
  esac
  if [ -n "$whole" ]; then
    # The root line names the file; the items after it match the whole tree.
    head -n -2 out | tail -n +2 >got.txt
    head -n "$(grep -c '' got.txt)" "$whole" >want.txt
    cmp -s got.txt want.txt || fail "--partial $file: the tree differs from the whole file's:"$'\n'"$(diff got.txt want.txt | head)"
    # The stop line stands one level below the deepest node still open:
    # no deeper than the line before it, a field's indentation at most.
    local before stop
    before=$(tail -n 2 out | head -n 1 | sed -E 's/^( *).*/\1/' | wc -c)
    stop=$(printf '%s' "$last" | sed -E 's/^( *).*/\1/' | wc -c)
    [ "$stop" -le $((before + 2)) ] || fail "--partial $file: stop line indented too deep"
  fi
}

"$HOST" fixtures/sample.psd | tail -n +2 >whole.txt
cuts=0
for cut in 20 40 $((size / 4)) $((size / 3)) $((size / 2)); do
  head -c "$cut" fixtures/sample.psd >cut$cut.psd
  run cut$cut.psd
  [ "$rc" = 0 ] && continue  # a cut in the image data is a warning, not a failure
  check_cut cut$cut.psd whole.txt
  cuts=$((cuts + 1))
done
[ "$cuts" -ge 3 ] || fail "only $cuts cuts of the sample fail"

# Exactly: a header cut short stops under the header node.
run --partial cut20.psd
grep -qxF '    -- stopped at @20 (0x14): [ZUD_PLUGIN] Wrong file header section block! (the file ends at 20 bytes, inside File header section)' out ||
  fail "cut20: $(tail -n 2 out)"

# Several files: each failing one ends with its stop line, a whole one has none.
run --partial cut20.psd fixtures/sample_flat.psd cut40.psd
expect_rc 1 "several files"
[ "$(grep -c -- '-- stopped' out)" = 2 ] || fail "several files: not two stop lines"
"$HOST" fixtures/sample_flat.psd >flat.txt
grep -qxF "$(cat flat.txt | tail -n 1)" out || fail "several files: the whole file is missing"

# The same in JSON and on the page.
run --json --partial cut20.psd
expect_rc 1 "--json --partial"
grep -qF '{"zudhost":2,"file":"cut20.psd","fileSize":20,"ok":false,"reason":"failed","message":"[ZUD_PLUGIN] Wrong file header section block!","complete":false,"stop":{"offset":20,"message":"[ZUD_PLUGIN] Wrong file header section block!","fileEnds":20,"reading":"File header section"},"report":null,"warnings":[],"tree":{"kind":"root"' out ||
  fail "--json --partial: $(head -c 300 out)"
grep -qF '"label":"Channels","offset":12,"size":2' out || fail "--json --partial: no Channels field"
run --json cut20.psd
expect_rc 1 "--json alone"
expect_bytes out "--json alone" '%s\n' '{"zudhost":2,"file":"cut20.psd","fileSize":20,"ok":false,"reason":"failed","message":"[ZUD_PLUGIN] Wrong file header section block! (the file ends at 20 bytes, inside File header section; --partial shows what was read)"}'
run --html page.html --partial cut20.psd
expect_rc 1 "--html --partial"
grep -qF '"complete":false,"stop":{"offset":20,' page.html || fail "--html --partial: no stop in the page"

# A file that cannot be opened has nothing to show, --partial or not.
run --partial missing.psd
expect_rc 1 "missing"
expect_bytes out "missing" ''
expect_bytes err "missing" 'missing.psd: cannot open it: No such file or directory\n'

# The corpus: every document that fails, and every document cut in half
# that fails, shows a tree beyond its root and a stop line with its message.
checked=0
if [ -d "$CORPUS" ]; then
  for f in "$CORPUS"/*.psd; do
    head -c $(($(wc -c <"$f") / 2)) "$f" >half.psd
    for file in "$f" half.psd; do
      run "$file"
      [ "$rc" = 0 ] && continue
      check_cut "$file" ""
      checked=$((checked + 1))
    done
  done
  [ "$checked" -gt 5 ] || fail "only $checked failing corpus files"
fi
echo "checked $checked failing corpus files"
