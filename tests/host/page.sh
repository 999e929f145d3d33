# The --html page in headless Chromium, driven by tests/host/page_check.mjs;
# its screenshot lands in BUILD/artifacts/zudhost_page.png. Chromium comes
# from Debian's packages and is installed here when missing; the test is
# skipped (status 77) only when it cannot be had.
set -eu
DIR=$(cd "$(dirname "$0")" && pwd)
B=$(cd "$1" && pwd)

install_package() {
  [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null || return 1
  local apt=(apt-get -o DPkg::Lock::Timeout=300 install -y -q --no-install-recommends "$@")
  DEBIAN_FRONTEND=noninteractive "${apt[@]}" >/dev/null 2>&1 ||
    { apt-get -o DPkg::Lock::Timeout=300 update -q >/dev/null 2>&1 && DEBIAN_FRONTEND=noninteractive "${apt[@]}" >/dev/null 2>&1; }
}

[ -x /usr/bin/chromium ] || install_package chromium || true
if [ ! -x /usr/bin/chromium ]; then
  echo "SKIP: chromium is not installed and could not be installed; the page was not checked in a browser"
  exit 77
fi
command -v node >/dev/null || install_package nodejs || { echo "FAIL: node is needed to drive chromium" >&2; exit 1; }
node "$DIR/page_check.mjs" "$B" "$B/artifacts"
