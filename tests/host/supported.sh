# --supported asks the plug-in by path whether it takes each file.
set -eu
. "$(dirname "$0")/check.bash"

printf '8BPS' >doc.bin          # the document signature, whatever the name
printf '8BPSxx' >doc.aco        # the signature wins over a side-file extension
printf 'abcd' >swatches.aco     # a side file by its extension
printf 'abcd' >CURVES.ACV       # the extension is compared in lower case
printf 'abcd' >other.txt
printf 'abc' >short.aco         # fewer than four bytes
: >empty.atn

run --supported doc.bin doc.aco swatches.aco CURVES.ACV other.txt short.aco empty.atn missing.psd
expect_rc 0 "supported"
expect_bytes out "supported" '1\n1\n2\n2\n0\n0\n0\n0\n'
expect_bytes err "supported" ''

# A relative path is made absolute first; the answer does not depend on it.
mkdir sub
printf 'abcd' >sub/x.ado
run --supported sub/x.ado "$T/sub/x.ado"
expect_bytes out "paths" '2\n2\n'
