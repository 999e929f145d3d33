# The tree of each file on stdout; a failing file is named on stderr and the
# run goes on with the next one.
set -eu
. "$(dirname "$0")/check.bash"

printf 'hello' >sample.psd  # no document signature: the tree is the root alone
printf 'hello' >other.dat
: >empty.psd

run sample.psd
expect_rc 0 "one file"
expect_bytes out "one file" 'sample.psd\n'
expect_bytes err "one file" ''

run empty.psd sample.psd missing.psd other.dat
expect_rc 1 "two of four fail"
expect_bytes out "two of four fail" 'sample.psd\n\nother.dat\n'
expect_bytes err "two of four fail" 'empty.psd: [ZUD_PLUGIN] Wrong file format!\nmissing.psd: [ZUD_PLUGIN] File open error!\n'

run --lang ja empty.psd
expect_rc 1 "Japanese message"
expect_bytes err "Japanese message" 'empty.psd: [ZUD_PLUGIN] 不正なファイルフォーマットです\n'

# "--" ends the options: what follows is a file, however it looks.
run -- --raw
expect_rc 1 "file after --"
expect_bytes err "file after --" -- '--raw: [ZUD_PLUGIN] File open error!\n'

# --report: the report after the tree, in UTF-8 with plain line ends.
run --report sample.psd other.dat
expect_rc 0 "report"
printf -- 'sample.psd\n----------------------------------------\n   ZUD_KX3.zud file report\n----------------------------------------\nFile name          : sample.psd\nFile size          : 5 bytes\nFile format        : Adobe Photoshop PSD image file format\n' >want
head -c "$(wc -c <want)" out >head
cmp -s head want || fail "report: stdout begins with"$'\n'"$(cat head)"
grep -q $'\r' out && fail "report: a carriage return is left in"
grep -qE '^Image size *: [0-9]+ × [0-9]+$' out || fail "report: no image size line with ×: $(cat out)"
[ "$(tail -n 2 out)" = $'\nother.dat' ] || fail "report: a file without a report ends with $(tail -n 2 out)"
exit 0
