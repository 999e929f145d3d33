# Shared by the scripts in tests/wine: the Wine environment, a virtual
# display, and Windows paths. Source it after setting ROOT (the source tree)
# and WIN_BUILD (the Windows build directory).

: "${ROOT:?}" "${WIN_BUILD:?}"

# One prefix per Windows build, made on first use: 32-bit, no runtime
# installers asking questions, and the Japanese code page, which Wine takes
# from the character type of the locale (the plug-in's texts are Shift-JIS,
# and Windows shows them through it).
export WINEPREFIX="$WIN_BUILD/wineprefix"
export WINEARCH=win32
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export LC_CTYPE=ja_JP.UTF-8
unset LC_ALL

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Waits up to $2 seconds for the child process $1 to end and returns its exit
# status; ends it and returns 124 when it takes longer.
wait_for_exit() {
  local pid=$1 seconds=$2 i
  for ((i = 0; i < seconds * 10; i++)); do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid"
      return
    fi
    sleep 0.1
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  return 124
}

# Windows path of a local file, through the drive Wine maps to the root.
winpath() {
  local p
  p=$(realpath -m -- "$1")
  printf 'Z:%s' "${p//\//\\}"
}

# Starts Xvfb on a free display for the windows of the tests; it stops when
# the calling script exits.
XVFB_PID=
start_display() {
  local fifo
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  XVFB_PID=$!
  local number
  read -r -t 30 number <"$fifo" || true
  rm -f "$fifo"
  [ -n "$number" ] || fail "Xvfb did not start"
  export DISPLAY=":$number"
  trap stop_display EXIT
}
stop_display() {
  if [ -n "$XVFB_PID" ]; then
    wineserver -k >/dev/null 2>&1 || true
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=
  fi
}

# Makes the prefix once: Wine draws the window frames itself (there is no
# window manager on the virtual display), and the dialog's font name maps to
# a Japanese font that is installed.
prepare_prefix() {
  if [ ! -f "$WINEPREFIX/.zud-ready" ]; then
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    timeout 600 wineboot -i >/dev/null 2>&1 || fail "wineboot failed"
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 ||
      fail "cannot set the X11 driver options"
    wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' \
      /v 'ＭＳ Ｐゴシック' /d IPAPGothic /f >/dev/null 2>&1 || fail "cannot set the font substitute"
    wineserver -w
    touch "$WINEPREFIX/.zud-ready"
    echo "made the Wine prefix $WINEPREFIX"
  else
    echo "the Wine prefix $WINEPREFIX is ready"
  fi
}
