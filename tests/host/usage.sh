# Usage errors: status 2 and one line on stderr, found before the plug-in is
# loaded; --help prints the usage.
set -eu
. "$(dirname "$0")/check.bash"

while IFS='|' read -r args reason; do
  run $args
  expect_rc 2 "'$args'"
  expect_bytes out "'$args'" ''
  [ "$(wc -l <err)" = 1 ] || fail "'$args': stderr is not one line: $(cat err)"
  grep -qF -- "$reason" err || fail "'$args': stderr '$(cat err)' does not say '$reason'"
done <<'CASES'
|missing file
--lang en|missing file
--raw|missing file
--supported|missing file
--bogus x.psd|unknown option --bogus
-x x.psd|unknown option -x
--raw a.psd b.psd|--raw takes one file
--raw-report a.psd b.psd|--raw-report takes one file
--lang|--lang needs a value
--plugin|--plugin needs a value
--lang de x.psd|--lang takes en or ja, not 'de'
--lang EN x.psd|--lang takes en or ja, not 'EN'
--info x.psd|--info takes no file
--about x.psd|--about takes no file
--raw --supported x.psd|--raw and --supported do not go together
--report --raw x.psd|--report does not go with --raw
--plugin /nonexistent/plugin.zud --bogus x.psd|unknown option --bogus
--json|missing file
--summary|missing file
--html|--html needs the name of the page to write
--html out.html|missing file
--html out.html a.psd b.psd|--html takes one file
--json --html out.html x.psd|--json and --html do not go together
--summary --json x.psd|--summary and --json do not go together
--report --json x.psd|--report does not go with --json
--partial --raw x.psd|--partial does not go with --raw
--partial --summary x.psd|--partial does not go with --summary
--partial --supported x.psd|--partial does not go with --supported
CASES

run --help
expect_rc 0 "help"
head -n 1 out | grep -q '^usage: zudhost' || fail "help: $(cat out)"
for option in --raw-report --json --html --partial --summary; do
  grep -q -- "$option" out || fail "help does not mention $option"
done
expect_bytes err "help" ''
