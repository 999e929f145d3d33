# --raw and --raw-report hand out the plug-in's bytes unchanged, or its
# last-error message.
set -eu
. "$(dirname "$0")/check.bash"

printf 'hello' >sample.psd  # no document signature: the data is the name record alone
printf 'hello' >sample.dat
mkdir sub
printf 'hello' >sub/inner.psd
: >empty.psd

run --raw sample.psd
expect_rc 0 "raw data"
expect_bytes out "raw data" '\x0a\x50sample.psd'
expect_bytes err "raw data" ''

# The plug-in names the root after the last part of the path, however the path is given.
run --raw sub/inner.psd
expect_bytes out "relative path" '\x09\x50inner.psd'
run --raw "$T/sub/./inner.psd"
expect_bytes out "absolute path" '\x09\x50inner.psd'

run --raw --lang ja sample.psd
expect_bytes out "language does not change the data" '\x0a\x50sample.psd'

# The report: CR LF lines, handed out without the terminating zero.
run --raw-report sample.psd
expect_rc 0 "raw report"
printf -- '----------------------------------------\r\n   ZUD_KX3.zud file report\r\n----------------------------------------\r\nFile name          : sample.psd\r\n' >want
head -c "$(wc -c <want)" out >head
cmp -s head want || fail "raw report begins with: $(od -An -c head | head -5)"
[ "$(tail -c 2 out | od -An -tx1 | tr -d ' ')" = 0d0a ] || fail "raw report does not end in CR LF: $(tail -c 4 out | od -An -tx1)"

run --raw-report sample.dat  # an extension without a report
expect_rc 0 "no report"
expect_bytes out "no report" ''

# Failures: status 1, the message and a line feed on stderr, nothing on stdout.
while IFS='|' read -r args message; do
  run $args
  expect_rc 1 "$args"
  expect_bytes out "$args" ''
  expect_bytes err "$args" '%s\n' "$message"
done <<'CASES'
--raw empty.psd|[ZUD_PLUGIN] Wrong file format!
--raw --lang en empty.psd|[ZUD_PLUGIN] Wrong file format!
--lang ja --raw empty.psd|[ZUD_PLUGIN] 不正なファイルフォーマットです
--raw-report empty.psd|[ZUD_PLUGIN] Wrong file format!
--raw missing.psd|[ZUD_PLUGIN] File open error!
CASES
