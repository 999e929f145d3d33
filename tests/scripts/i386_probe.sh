#!/usr/bin/env bash
# The probe that decides whether the Wine checks can run: it says yes for a
# program that runs, and no, with the reason, for one the kernel refuses to
# execute, one that is missing, and one that fails.
set -euo pipefail
ROOT=$(realpath "$(dirname "$0")/../..")
. "$ROOT/scripts/i386_probe.bash"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
expect() {  # expect yes|no PROBE [REASON-PATTERN]
  local want=$1 probe=$2 pattern=${3:-} got=yes
  ZUD_I386_PROBE=$probe can_run_i386 || got=no
  if [ "$got" != "$want" ] || { [ -n "$pattern" ] && ! grep -qE "$pattern" <<<"$I386_PROBE_REASON"; }; then
    echo "FAIL: probe $probe: expected $want${pattern:+ ($pattern)}, got $got: $I386_PROBE_REASON"
    failures=$((failures + 1))
  else
    echo "ok: probe $probe: $got${I386_PROBE_REASON:+ ($I386_PROBE_REASON)}"
  fi
}

# An ELF program for a machine this kernel does not know: execve refuses it
# with ENOEXEC, exactly as a kernel without i386 support refuses an i386 one.
cp /bin/true "$work/foreign"
printf '\xef\xbe' | dd of="$work/foreign" bs=1 seek=18 conv=notrunc status=none  # e_machine
chmod +x "$work/foreign"
expect no "$work/foreign" 'Exec format error|cannot execute'

expect yes /bin/true
expect no "$work/missing" 'missing'
printf '#!/bin/sh\necho "no such loader" >&2\nexit 3\n' >"$work/failing"
chmod +x "$work/failing"
expect no "$work/failing" 'status 3: no such loader'

[ "$failures" = 0 ]
echo "the probe tells runnable from refused programs"
