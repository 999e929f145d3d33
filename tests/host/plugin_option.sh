# The plug-in is loaded from zudhost's own directory unless --plugin names one.
set -eu
. "$(dirname "$0")/check.bash"

printf '8BPS' >doc.psd
mkdir alone together
cp "$HOST" alone/zudhost
cp "$HOST" "$B/ZUD_KX3.zud" together/

# Not from the working directory: from next to the executable.
HOST="$T/alone/zudhost"
cp "$B/ZUD_KX3.zud" .
run --supported doc.psd
expect_rc 1 "no plug-in beside zudhost"
expect_bytes out "no plug-in beside zudhost" ''
grep -q "^zudhost: cannot load the plug-in $T/alone/ZUD_KX3.zud: " err || fail "no plug-in: $(cat err)"
[ "$(wc -l <err)" = 1 ] || fail "no plug-in: more than one line: $(cat err)"

run --plugin "$B/ZUD_KX3.zud" --supported doc.psd
expect_rc 0 "absolute --plugin"
expect_bytes out "absolute --plugin" '1\n'

# A bare file name is a file in the working directory, not a library search.
run --supported --plugin ZUD_KX3.zud doc.psd
expect_rc 0 "relative --plugin"
expect_bytes out "relative --plugin" '1\n'

run --plugin "$T/doc.psd" --supported doc.psd
expect_rc 1 "not a library"
grep -q "^zudhost: cannot load the plug-in $T/doc.psd: " err || fail "not a library: $(cat err)"

HOST="$T/together/zudhost"
cd alone
run --supported ../doc.psd
expect_rc 0 "plug-in beside zudhost"
expect_bytes out "plug-in beside zudhost" '1\n'
