# The tree of each file on stdout; a failing file is named on stderr and the
# run goes on with the next one. The support test comes first, as in a real
# host: a file the plug-in does not read shows no tree.
set -eu
. "$(dirname "$0")/check.bash"

"$B/make_fixtures" fixtures >/dev/null
printf 'hello' >sample.psd  # no document signature
printf 'hello' >other.dat
: >empty.psd

run sample.psd
expect_rc 1 "no signature"
expect_bytes out "no signature" ''
expect_bytes err "no signature" 'sample.psd: not a file the plug-in reads: it begins with 68 65 6C 6C ("hell"), not with the document signature 8BPS\n'

run empty.psd fixtures/sample_flat.psd missing.psd other.dat
expect_rc 1 "three of four fail"
"$HOST" fixtures/sample_flat.psd >flat.txt
cmp -s out flat.txt || fail "three of four fail: the one good tree is not all of stdout: $(head -3 out)"
expect_bytes err "three of four fail" '%s\n' 'empty.psd: not a file the plug-in reads: it is empty' \
  'missing.psd: cannot open it: No such file or directory' \
  "other.dat: not a file the plug-in reads: it begins with 68 65 6C 6C (\"hell\"), not with the document signature 8BPS, and its extension .dat is not a side file's (.atn .aco .act .acv .crv .ado)"

run --lang ja empty.psd
expect_rc 1 "Japanese message"
expect_bytes err "Japanese message" 'empty.psd: プラグインが読むファイルではありません: 空のファイルです\n'

# "--" ends the options: what follows is a file, however it looks.
run -- --raw
expect_rc 1 "file after --"
expect_bytes err "file after --" -- '--raw: cannot open it: No such file or directory\n'

# --report: the report after the tree, in UTF-8 with plain line ends.
cp fixtures/sample_flat.psd flat.psd
run --report flat.psd fixtures/sample.aco
expect_rc 0 "report"
printf -- 'flat.psd\n' >want
head -c "$(wc -c <want)" out >head
cmp -s head want || fail "report: stdout begins with"$'\n'"$(cat head)"
grep -qxF '   ZUD_KX3.zud file report' out || fail "report: no report heading: $(cat out)"
grep -qE '^File size *: [0-9]+ bytes$' out || fail "report: no file size line: $(cat out)"
grep -q $'\r' out && fail "report: a carriage return is left in"
grep -qE '^Image size *: [0-9]+ × [0-9]+$' out || fail "report: no image size line with ×: $(cat out)"
exit 0
