# --batch runs each line of a list as a command line of its own, in one
# process, with its output, messages and status in files; the batch's own
# streams stay empty.
set -eu
. "$(dirname "$0")/check.bash"

printf 'hello' >sample.psd
printf '8BPS' >doc.psd
: >empty.psd
{
  printf '%s\t%s\t%s\n' "$T/raw" --raw sample.psd
  printf '\n'
  printf '%s\t%s\t%s\t%s\t%s\r\n' "$T/ja" --lang ja --raw empty.psd  # a CR LF line end
  printf '%s\t%s\n' "$T/usage" --bogus
  printf '%s\t%s\t%s\t%s\n' "$T/supported" --supported doc.psd missing.psd
} >list.txt

run --batch list.txt
expect_rc 0 "batch"
expect_bytes out "batch" ''
expect_bytes err "batch" ''

check_files() {  # NAME STATUS OUT-FORMAT ERR-FORMAT
  printf '%s\n' "$2" >want.status
  cmp -s "$1.status" want.status || fail "$1: status $(cat "$1.status"), expected $2"
  printf "$3" >want.out
  cmp -s "$1.out" want.out || fail "$1: out is $(od -An -c "$1.out")"
  printf "$4" >want.err
  cmp -s "$1.err" want.err || fail "$1: err is $(cat "$1.err")"
}
check_files raw 0 '\x0a\x50sample.psd' ''
check_files ja 1 '' '[ZUD_PLUGIN] 不正なファイルフォーマットです\n'
check_files usage 2 '' 'zudhost: unknown option --bogus (see --help)\n'
check_files supported 0 '1\n0\n' ''
[ ! -e .status ] || fail "the empty line ran"

# A list that cannot be read, and an output that cannot be written: status 1
# and the reason; the lines after the failing one do not run.
run --batch missing.txt
expect_rc 1 "missing list"
expect_bytes err "missing list" 'zudhost: cannot read the batch list missing.txt\n'
printf '%s\t%s\n%s\t%s\n' "$T/nodir/x" --info "$T/after" --info >bad.txt
run --batch bad.txt
expect_rc 1 "unwritable output"
expect_bytes err "unwritable output" 'zudhost: cannot write %s/nodir/x.out or .err: No such file or directory\n' "$T"
[ ! -e after.out ] || fail "a line after the failing one ran"
