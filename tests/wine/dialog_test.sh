#!/usr/bin/env bash
# The windows of the Windows build, on a virtual display, driven as a user
# would: the about dialog (centred, closed with a click on OK, with Escape and
# with Return through ZUD_ShowVer) and the image data warning box (shown once,
# the analysis waits for it and goes on when it is closed). Screenshots go to
# ARTIFACTS.
#
#   dialog_test.sh NATIVE_BUILD WIN_BUILD WORK ARTIFACTS
#
# Needs DISPLAY and the Wine prefix of common.bash.
set -euo pipefail
NATIVE_BUILD=$(realpath "$1")
WIN_BUILD=$(realpath "$2")
WORK=$3
ARTIFACTS=$4
ROOT=$(realpath "$(dirname "$0")/../..")
. "$ROOT/tests/wine/common.bash"

rm -rf "$WORK"
mkdir -p "$WORK" "$ARTIFACTS"
WORK=$(realpath "$WORK")

# Waits up to $2 seconds for a line matching $1 in file $3; prints it.
wait_line() {
  local pattern=$1 seconds=$2 file=$3 i
  for ((i = 0; i < seconds * 10; i++)); do
    if grep -m1 -E "$pattern" "$file" 2>/dev/null; then return 0; fi
    sleep 0.1
  done
  return 1
}

# The ids of the visible windows titled exactly $1.
windows_named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true; }

# Saves the screen area of window $1, with a margin, as $2.
screenshot() {
  # shellcheck disable=SC2034  # all set by the eval, SCREEN and WINDOW unused
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  import -window root -crop "$((WIDTH + 16))x$((HEIGHT + 16))+$((X - 8))+$((Y - 8))" +repage "$2"
}

# ---- The about dialog ----
log="$WORK/dialog.log"
wine "$WIN_BUILD/zud_ui_check.exe" dialog "$(winpath "$WIN_BUILD/ZUD_KX3.zud")" >"$log" 2>&1 &
check_pid=$!
for run in 1 2 3; do
  shown=$(wait_line "^shown $run " 60 "$log") || {
    cat "$log"
    fail "dialog $run did not show"
  }
  read -r _ _ _ bx by <<<"$shown"
  window=$(windows_named 'ZUD_KX3.zud Infomation' | head -n 1)
  [ -n "$window" ] || fail "dialog $run: no window on the display"
  case $run in
    1)
      screenshot "$window" "$ARTIFACTS/about_dialog.png"
      xdotool mousemove "$bx" "$by" click 1
      ;;
    2) xdotool key Escape ;;
    3) xdotool key Return ;;
  esac
  wait_line "^(ok|FAIL) dialog $run: (closed|ZUD_ShowVer)" 30 "$log" >/dev/null || {
    cat "$log"
    fail "dialog $run did not close"
  }
done
status=0
wait_for_exit "$check_pid" 60 || status=$?
cat "$log"
[ "$status" = 0 ] || fail "the about dialog checks failed"
[ -s "$ARTIFACTS/about_dialog.png" ] || fail "no screenshot of the about dialog"

# ---- The warning box ----
# A document whose raw image data is cut short: the sample with its last ten
# bytes missing.
"$NATIVE_BUILD/make_fixtures" "$WORK" >/dev/null
sample="$WORK/sample.psd"
[ -f "$sample" ] || fail "make_fixtures wrote no sample.psd"
short="$WORK/short.psd"
head -c $(($(stat -c %s "$sample") - 10)) "$sample" >"$short"
"$NATIVE_BUILD/zudhost" --lang ja --raw "$short" >"$WORK/native.out" 2>"$WORK/native.err"
[ "$(grep -c '^\[Warning Dialog\]' "$WORK/native.err")" = 1 ] ||
  fail "the native stand-in does not warn once about the short sample: $(cat "$WORK/native.err")"

wine "$WIN_BUILD/zudhost.exe" --lang ja --raw "$(winpath "$short")" >"$WORK/windows.out" 2>"$WORK/windows.err" &
host_pid=$!
box=
for ((i = 0; i < 600; i++)); do
  box=$(windows_named 'Warning Dialog')
  [ -z "$box" ] || break
  sleep 0.1
done
[ -n "$box" ] || fail "no warning box appeared"
sleep 0.5
[ "$(windows_named 'Warning Dialog' | wc -l)" = 1 ] || fail "more than one warning box at once"
kill -0 "$host_pid" 2>/dev/null || fail "the analysis did not wait for the warning box"
[ ! -s "$WORK/windows.out" ] || fail "the analysis handed out data before the box was closed"
screenshot "$box" "$ARTIFACTS/warning_box.png"
xdotool key Return
# The analysis goes on; no second box comes up.
for ((i = 0; i < 600; i++)); do
  kill -0 "$host_pid" 2>/dev/null || break
  if [ -n "$(windows_named 'Warning Dialog')" ]; then
    xdotool key Return
    fail "a second warning box appeared"
  fi
  sleep 0.1
done
status=0
wait_for_exit "$host_pid" 10 || status=$?
[ "$status" = 0 ] || fail "the analysis after the warning box ended with status $status: $(cat "$WORK/windows.err")"
cmp -s "$WORK/native.out" "$WORK/windows.out" ||
  fail "the analyzed data after the warning box differs from the native build's"
[ ! -s "$WORK/windows.err" ] || fail "unexpected messages: $(cat "$WORK/windows.err")"
[ -s "$ARTIFACTS/warning_box.png" ] || fail "no screenshot of the warning box"
echo "ok warning box: shown once, the analysis waited for it and went on to the native build's data"
echo "Screenshots: $ARTIFACTS/about_dialog.png $ARTIFACTS/warning_box.png"
