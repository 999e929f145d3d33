# The page's modules under Node's own test runner:  run.sh BUILD_DIR
# Skipped (status 77) only when node is not installed.
set -eu
DIR=$(cd "$(dirname "$0")" && pwd)
command -v node >/dev/null || { echo "SKIP: node is not installed; the page's modules were not tested"; exit 77; }
ZUD_BUILD_DIR=$(cd "$1" && pwd) exec node --test "$DIR"/*.test.mjs
