# Shared by the host's command-line checks: sourced with the build directory
# as $1. Runs zudhost in a scratch directory and compares what it wrote.
B=$(cd "$1" && pwd)
HOST="$B/zudhost"
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
cd "$T"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# run ARGS...: runs zudhost; stdout in $T/out, stderr in $T/err, status in $rc.
run() {
  rc=0
  "$HOST" "$@" </dev/null >"$T/out" 2>"$T/err" || rc=$?
}

expect_rc() {
  [ "$rc" = "$1" ] || fail "$2: exit status $rc, expected $1; stderr: $(cat "$T/err")"
}

# expect_bytes out|err WHAT FORMAT [ARGS...]: the stream holds exactly the
# bytes printf makes of FORMAT and ARGS.
expect_bytes() {
  local stream=$1 what=$2
  shift 2
  printf "$@" >"$T/want"
  cmp -s "$T/$stream" "$T/want" ||
    fail "$what: $stream is"$'\n'"$(od -An -c "$T/$stream")"$'\n'"expected"$'\n'"$(od -An -c "$T/want")"
}
