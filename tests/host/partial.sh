# --partial: a failed analysis still shows its tree as far as the analyzers
# got, closed by the offset reached and the message; without it the failure
# shows nothing but the message. Cut documents are made from the sample
# files and, when the shared corpus is present, from its documents.
set -eu
CORPUS=$(cd "$(dirname "$0")/../../.." && pwd)/shared/corpus
. "$(dirname "$0")/check.bash"

"$B/make_fixtures" fixtures >/dev/null
head -c 40 fixtures/sample.psd >cut40.psd    # inside the image resources
head -c 300 fixtures/sample.psd >cut300.psd  # inside the layer records

run cut40.psd
expect_rc 1 "no --partial"
expect_bytes out "no --partial" ''
expect_bytes err "no --partial" 'cut40.psd: [ZUD_PLUGIN] Wrong image resource section block!\n'

run --partial cut40.psd cut300.psd fixtures/sample_flat.psd
expect_rc 1 "--partial"
expect_bytes err "--partial" 'cut40.psd: [ZUD_PLUGIN] Wrong image resource section block!\ncut300.psd: [ZUD_PLUGIN] Wrong layer records block!\n'
# The first tree up to the failure, the stop line under the node still open.
printf 'cut40.psd\n  File header section\n' >want
head -c "$(wc -c <want)" out | cmp -s - want || fail "--partial: stdout begins with $(head -n 3 out)"
grep -qxF '  Image resources section  @30 (0x1E) size 208 (0xD0)' out || fail "--partial: no resources node"
grep -qxF '    -- stopped at @40 (0x28): [ZUD_PLUGIN] Wrong image resource section block!' out ||
  fail "--partial: no stop line for cut40.psd: $(cat out)"
grep -qxF '        -- stopped at @302 (0x12E): [ZUD_PLUGIN] Wrong layer records block!' out ||
  fail "--partial: no stop line for cut300.psd"
grep -qF 'Image resource block[5]' out || fail "--partial: the resources before the layer records are missing"
# A file that analyses is shown whole, with no stop line.
[ "$(grep -c -- '-- stopped' out)" = 2 ] || fail "--partial: a stop line too many"
"$HOST" fixtures/sample_flat.psd >whole.txt
tail -n "$(wc -l <whole.txt)" out | cmp -s - whole.txt || fail "--partial: the whole file's tree differs"

# The same in JSON and on the page.
run --json --partial cut40.psd
expect_rc 1 "--json --partial"
grep -qF '{"zudhost":1,"file":"cut40.psd","fileSize":40,"complete":false,"stop":{"offset":40,"message":"[ZUD_PLUGIN] Wrong image resource section block!"},"report":null,"tree":{"kind":"root"' out ||
  fail "--json --partial: $(head -c 300 out)"
grep -qF '"label":"Image resources section","offset":30,"size":208' out || fail "--json --partial: no resources node"
run --json cut40.psd
expect_rc 1 "--json alone"
expect_bytes out "--json alone" ''
run --html page.html --partial cut300.psd
expect_rc 1 "--html --partial"
grep -qF '"complete":false,"stop":{"offset":302,' page.html || fail "--html --partial: no stop in the page"

# A file that cannot be opened has nothing to show, --partial or not.
run --partial missing.psd
expect_rc 1 "missing"
expect_bytes out "missing" ''
expect_bytes err "missing" 'missing.psd: [ZUD_PLUGIN] File open error!\n'

# The corpus: every document that fails shows a tree beyond its root and a
# stop line with the same message; documents cut in the middle as well.
checked=0
if [ -d "$CORPUS" ]; then
  for f in "$CORPUS"/*.psd; do
    size=$(wc -c <"$f")
    head -c $((size / 2)) "$f" >half.psd
    for file in "$f" half.psd; do
      run "$file"
      [ "$rc" = 0 ] && continue
      message=$(sed "s|^$file: ||" err)
      run --partial "$file"
      expect_rc 1 "--partial $file"
      [ "$(grep -c '' out)" -gt 2 ] || fail "--partial $file: no tree beyond the root"
      tail -n 1 out | grep -qE -- "^ +-- stopped at @[0-9]+ \(0x[0-9A-F]+\): $(printf '%s' "$message" | sed 's/[][\.*^$()|+?{}]/\\&/g')\$" ||
        fail "--partial $file: last line $(tail -n 1 out), message $message"
      checked=$((checked + 1))
    done
  done
  [ "$checked" -gt 5 ] || fail "only $checked failing corpus files"
fi
echo "checked $checked failing corpus files"
