# With a plug-in that hands back each file's bytes as its analyzed data (and
# FILE.report as its report), the host's own handling shows: the tree of a
# given stream, a malformed stream, the report's conversion, the path it passes.
set -eu
. "$(dirname "$0")/check.bash"
ECHO="$B/echo_plugin.zud"
[ -f "$ECHO" ] || fail "$ECHO is not built (target echo_plugin)"

# root "r.bin"; node "Header" @0 +4 at level 1; field "Sig" @0 +4 0x38425053
# (format 2) with text "8BPS"; level end 1; field "Tail" @4 +1 u8 7 with the
# Shift-JIS text 0x95 0x5C.
printf '\x05\x50r.bin''\x06\x51Header\x04\x0f\x00\x00\x00\x00\x04\x1f\x04\x00\x00\x00''\x03\x5eSig\x04\x0f\x00\x00\x00\x00\x04\x1f\x04\x00\x00\x00\x04\x4f\x53\x50\x42\x38\x04\x6f8BPS''\x00\xe1''\x04\x5eTail\x04\x0f\x04\x00\x00\x00\x04\x1f\x01\x00\x00\x00\x01\x2f\x07\x02\x6f\x95\x5c' >good.bin
# A root and an offset record cut short.
printf '\x05\x50b.bin\x04\x0f\x01\x00' >cut.bin
# A record of an unknown kind.
printf '\x05\x50b.bin\x00\xd5' >kind.bin
: >empty.bin

run --plugin "$ECHO" good.bin
expect_rc 0 "tree"
expect_bytes out "tree" '%s\n' 'r.bin' \
  '  Header  @0 (0x0) size 4 (0x4)' \
  "    Sig  @0 (0x0) size 4 (0x4)  0x38425053 '8BPS' = 8BPS" \
  '  Tail  @4 (0x4) size 1 (0x1)  7 = 表'

run --plugin "$ECHO" cut.bin good.bin kind.bin empty.bin
expect_rc 1 "malformed streams"
expect_bytes err "malformed streams" '%s\n' \
  'cut.bin: malformed analyzed data at byte 7: a record is cut short in its payload' \
  'kind.bin: malformed analyzed data at byte 7: an unknown kind byte' \
  'empty.bin: [ECHO] Nothing to hand over!'
head -n 1 out | grep -qx 'r.bin' || fail "the good file between bad ones: $(cat out)"
# Nothing of a malformed stream is shown, not even the blank line before it.
expect_bytes out "the good file alone" '%s\n' 'r.bin' \
  '  Header  @0 (0x0) size 4 (0x4)' \
  "    Sig  @0 (0x0) size 4 (0x4)  0x38425053 '8BPS' = 8BPS" \
  '  Tail  @4 (0x4) size 1 (0x1)  7 = 表'
run --plugin "$ECHO" --json good.bin kind.bin cut.bin
expect_rc 1 "malformed streams as JSON"
# One line per input, in order; a malformed stream's says so.
[ "$(wc -l <out)" = 3 ] && head -n 1 out | grep -q '^{"zudhost":2,"file":"good.bin","fileSize":[0-9]*,"ok":true,' ||
  fail "malformed streams as JSON: $(cat out)"
tail -n 2 out >bad.json
expect_bytes err "malformed streams as JSON" '%s\n' \
  'kind.bin: malformed analyzed data at byte 7: an unknown kind byte' \
  'cut.bin: malformed analyzed data at byte 7: a record is cut short in its payload'
printf '%s\n' \
  "{\"zudhost\":2,\"file\":\"kind.bin\",\"fileSize\":$(wc -c <kind.bin),\"ok\":false,\"reason\":\"malformed\",\"message\":\"malformed analyzed data at byte 7: an unknown kind byte\"}" \
  "{\"zudhost\":2,\"file\":\"cut.bin\",\"fileSize\":$(wc -c <cut.bin),\"ok\":false,\"reason\":\"malformed\",\"message\":\"malformed analyzed data at byte 7: a record is cut short in its payload\"}" >want.json
cmp -s bad.json want.json || fail "malformed streams as JSON: $(cat bad.json)"

# --raw does not decode: a malformed stream comes out as it is.
run --plugin "$ECHO" --raw cut.bin
expect_rc 0 "raw of a malformed stream"
cmp -s out cut.bin || fail "raw of a malformed stream: $(od -An -tx1 out)"

# The path reaches the plug-in absolute even when given relative (it refuses others).
mkdir sub
cp good.bin sub/
run --plugin "$ECHO" --raw sub/good.bin
expect_rc 0 "relative path"
cmp -s out good.bin || fail "relative path: $(cat err)"

# The report: Shift-JIS to UTF-8, CR LF to LF, after the tree; --raw-report unchanged.
printf 'Size: 2 \x81\x7e 3\r\nTab\there\r\n' >good.bin.report
run --plugin "$ECHO" --report good.bin
expect_rc 0 "report"
tail -n 2 out >tail
expect_bytes tail "report" 'Size: 2 × 3\nTab\\x09here\n'
run --plugin "$ECHO" --raw-report good.bin
cmp -s out good.bin.report || fail "raw report: $(od -An -c out)"

# Text fields of the information record are read within their width only.
run --plugin "$ECHO" --info
expect_rc 0 "info"
expect_bytes out "info" '%s\n' 'Interface id: ECHO0001' 'Key:          0123456789ABCDEFG' \
  'Description:  Echo 表' '              second line' 'File type:    Any file(*.*)' 'Patterns:     *.*'
