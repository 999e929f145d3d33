# Whether this machine can execute 32-bit i386 programs, which 32-bit Wine
# needs. Some kernels refuse them outright ("Exec format error"); there no
# Wine check can run, and emulating i386 is far too slow to be a way out.
#
#   can_run_i386        status 0 when it can; otherwise status 1 and the
#                       reason in I386_PROBE_REASON
#
# The probe runs the i386 dynamic loader that the 32-bit C library brings;
# ZUD_I386_PROBE names another program to run instead (the tests point it at
# programs that fail the way such a kernel makes them fail).
can_run_i386() {
  local probe=${ZUD_I386_PROBE:-/lib/ld-linux.so.2} out
  I386_PROBE_REASON=
  if [ ! -e "$probe" ]; then
    I386_PROBE_REASON="$probe is missing"
    return 1
  fi
  # Through bash's exec, which reports a refused binary as such; timeout's own
  # exec would hand it to the shell as a script.
  local status=0
  out=$(timeout 20 bash -c 'exec "$0" --version' "$probe" 2>&1 </dev/null) || status=$?
  [ "$status" = 0 ] && return 0
  out=$(head -n 1 <<<"$out")
  if [ "$status" = 124 ]; then
    I386_PROBE_REASON="$probe --version did not end within 20 s"
  else
    I386_PROBE_REASON="$probe --version failed with status $status${out:+: $out}"
  fi
  return 1
}
