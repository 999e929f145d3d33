# --info shows the plug-in information record, --about the about dialog's result.
set -eu
. "$(dirname "$0")/check.bash"

run --info
expect_rc 0 "info"
expect_bytes err "info" ''
while IFS= read -r line; do
  grep -qxF -- "$line" out || fail "info lacks the line '$line':"$'\n'"$(cat out)"
done <<'LINES'
Interface id: ZUD00001
File type:    Photoshop file(*.psd;*.atn;*.aco;*.act;*.acv;*.ado;*.crv)
Patterns:     *.psd;*.atn;*.aco;*.act;*.acv;*.ado;*.crv
LINES
# The first line of the description ends in a blank.
grep -qxF 'Description:  ZUD_KX3.zud ver. 0.01β Photoshop file analyze Plug-In ' out ||
  fail "info: description: $(cat out)"
grep -qxE 'Key:          .{16}' out || fail "info: no key of 16 characters: $(cat out)"
[ "$(wc -l <out)" = 6 ] || fail "info: expected six lines (two of description): $(cat out)"

run --about
expect_rc 0 "about"
[ "$(tail -n 1 out)" = 1 ] || fail "about: the last line is not the result 1: $(cat out)"

# In Japanese the field names are zudhost's own Japanese, the values lined up
# in one column though the names are of wide characters.
run --lang ja --info
expect_rc 0 "info in Japanese"
grep -q 'Interface\|Description\|Patterns' out && fail "info in Japanese shows English field names: $(cat out)"
while IFS= read -r line; do
  grep -qxF -- "$line" out || fail "info in Japanese lacks the line '$line':"$'\n'"$(cat out)"
done <<'LINES'
インターフェース ID: ZUD00001
ファイルの種類:      Photoshop file(*.psd;*.atn;*.aco;*.act;*.acv;*.ado;*.crv)
パターン:            *.psd;*.atn;*.aco;*.act;*.acv;*.ado;*.crv
                     Documents, actions, swatches, color tables, curves and duotone options.
LINES
[ "$(wc -l <out)" = 6 ] || fail "info in Japanese: expected six lines: $(cat out)"
