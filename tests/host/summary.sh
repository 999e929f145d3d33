# --summary: one row per file of the folders and files named, a total line,
# status 1 when a file failed; a progress bar only on a terminal.
set -eu
. "$(dirname "$0")/check.bash"

"$B/make_fixtures" fixtures >/dev/null
mkdir -p dir/sub
cp fixtures/sample.psd dir/
head -c 40 fixtures/sample.psd >dir/cut.psd
printf 'hello\n' >dir/readme.txt
printf '\0\1\0\0' >dir/sub/x.aco

COLUMNS=300 run --summary dir missing.psd
expect_rc 1 "summary"
expect_bytes err "summary" ''  # no progress bar when standard error is not a terminal
# The item count of a file that analyses is the number of its tree's lines
# below the root; the counts and times are taken out before comparing.
items=$(($("$HOST" dir/sample.psd | wc -l) - 1))
aco_items=$(($("$HOST" dir/sub/x.aco | wc -l) - 1))
grep -qE "^dir/sample\.psd +document +ok +$items items +[0-9]+\.[0-9] ms\$" out || fail "sample.psd row: $(cat out)"
grep -qE "^dir/sub/x\.aco +swatches +ok +$aco_items items? +[0-9]+\.[0-9] ms\$" out || fail "x.aco row: $(cat out)"
sed -E 's/[0-9]+\.[0-9] ms/T ms/; s/ok( +)[0-9]+ items?/ok\1N items/' out | sed -E 's/  +/  /g' >got
cat >want <<'TABLE'
File  Kind  Result  Message  Time
dir/cut.psd  document  failed  [ZUD_PLUGIN] Wrong image resource section block! (the file ends at 40 bytes, inside Image resources section; --partial shows what was read)  T ms
dir/readme.txt  -  skipped  not a file the plug-in reads: it begins with 68 65 6C 6C ("hell"), not with the document signature 8BPS, and its extension .txt is not a side file's (.atn .aco .act .acv .crv .ado)  -
dir/sample.psd  document  ok  N items  T ms
dir/sub/x.aco  swatches  ok  N items  T ms
missing.psd  -  failed  No such file or directory  -
5 files: 2 ok, 0 with warnings, 2 failed, 1 skipped; T ms in analyses
TABLE
cmp -s got want || fail "summary table:"$'\n'"$(cat out)"
# Columns line up: every row is as wide as the header.
[ "$(head -n 6 out | awk '{ print length($0) }' | sort -u | wc -l)" = 1 ] || fail "ragged columns: $(cat out)"

# Into a file or a pipe, and no COLUMNS, the rows are whole however long.
run --summary dir
expect_rc 1 "summary into a file"
grep -qF 'dir/readme.txt  -         skipped  not a file the plug-in reads: it begins with 68 65 6C 6C ("hell"), not with the document signature 8BPS, and its extension .txt is not a side file'"'"'s (.atn .aco .act .acv .crv .ado) ' out ||
  fail "summary into a file: a message is cut: $(cat out)"
"$HOST" --summary dir | grep -qF '; --partial shows what was read)  ' || fail "summary into a pipe: a message is cut"

run --summary fixtures
expect_rc 0 "all ok"
n=$(ls fixtures | wc -l)
grep -q "^$n files: $n ok, 0 with warnings, 0 failed, 0 skipped;" out || fail "all ok: $(cat out)"

# On a terminal the bar runs on standard error and is wiped before the table.
if command -v script >/dev/null; then
  script -qec "'$HOST' --summary dir" /dev/null </dev/null >tty.txt || true
  grep -qF '[###############...............] 2/4 dir/sample.psd' tty.txt || fail "no progress bar: $(od -c tty.txt | head)"
  grep -qF $'\r\033[KFile' tty.txt || fail "the bar is not wiped before the table"
fi
