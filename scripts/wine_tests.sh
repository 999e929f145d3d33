#!/usr/bin/env bash
# The Windows build and its checks under Wine. Installs what a fresh machine
# lacks (mingw-w64 for i686, 32-bit Wine, a virtual display), builds the native
# build if needed and the Windows build, then checks:
#   - ZUD_KX3.zud is a PE32 DLL for i386 exporting exactly the six plain names,
#     and needs no DLL beyond the system's;
#   - under Wine: the exports remove their own arguments, the dialog and icon
#     resources are as the plug-in describes them;
#   - the Windows build hands out the same analyzed data, reports, statuses and
#     messages as the native build for every file the native tests analyse, the
#     sample files, some failing cases and every file of ../shared/corpus;
#   - the about dialog and the warning box on a virtual display.
# The checks that read the DLL file (its format, exports, imports, and the
# dialog and icon resources) need no 32-bit execution and run everywhere. The
# rest need 32-bit Wine, and so a machine that can execute i386 programs: a
# probe asks first, and where the kernel refuses them the Wine checks are
# skipped with one prominent line saying so, and the script passes.
# Screenshots and logs go to build-win/artifacts. Exit status 1 on any failure.
#
# ZUD_NATIVE_BUILD names the native build directory (default build-wnative).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
WIN_BUILD=$ROOT/build-win
NATIVE_BUILD=${ZUD_NATIVE_BUILD:-$ROOT/build-wnative}
ARTIFACTS=$WIN_BUILD/artifacts
WORK=$WIN_BUILD/wine-work
started=$SECONDS

# Runs a command with its output in a log that is shown when it fails.
quietly() {
  local log
  log=$(mktemp)
  if ! "$@" >"$log" 2>&1; then
    cat "$log"
    rm -f "$log"
    echo "FAIL: $*" >&2
    exit 1
  fi
  rm -f "$log"
}

# ---- Packages ----
packages=(cmake g++ make libgtest-dev nlohmann-json3-dev file locales g++-mingw-w64-i686-posix mingw-w64-i686-dev
  binutils-mingw-w64-i686 wine wine32:i386 xvfb xdotool imagemagick fonts-ipafont-gothic)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
  apt-get update -q
  quietly apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
# Wine takes its code page from the locale.
locale -a 2>/dev/null | grep -qix 'ja_JP.utf8' || localedef -i ja_JP -f UTF-8 ja_JP.UTF-8
echo "Packages ready after $((SECONDS - started)) s"

# ---- Builds ----
jobs=$(nproc)
quietly cmake -S . -B "$NATIVE_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo
quietly cmake --build "$NATIVE_BUILD" -j"$jobs"
quietly tests/wine/build_windows.sh "$WIN_BUILD"
quietly g++ -std=c++17 -O1 -Wall -Wextra -I"$ROOT" tests/wine/pe_resources.cpp -o "$WIN_BUILD/pe_resources"
echo "Builds ready after $((SECONDS - started)) s"

. tests/wine/common.bash
rm -rf "$WORK" "$ARTIFACTS"
mkdir -p "$WORK" "$ARTIFACTS"

passed=0
failed=0
# Runs one check, its output kept in artifacts/NAME.log and shown on failure.
check() {
  local name=$1
  shift
  local t=$SECONDS
  if ("$@") >"$ARTIFACTS/$name.log" 2>&1; then
    passed=$((passed + 1))
    echo "PASS $name ($((SECONDS - t)) s): $(tail -n 1 "$ARTIFACTS/$name.log")"
  else
    failed=$((failed + 1))
    echo "FAIL $name ($((SECONDS - t)) s):"
    sed 's/^/    /' "$ARTIFACTS/$name.log"
  fi
}

dll=$WIN_BUILD/ZUD_KX3.zud

dll_format() {
  local kind
  kind=$(file -b "$dll")
  echo "$kind"
  [[ $kind == "PE32 executable (DLL)"*"Intel 80386"* ]]
}

dll_exports() {
  local table names want dlls fn
  table=$(objdump -p "$dll")
  names=$(sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$table" |
    awk '/^[[:space:]]+\[ *[0-9]+\]/ { print $NF }' | sort)
  want=$(printf '%s\n' ZUD_GetHeadAnalyzedData ZUD_GetLastErrMsg ZUD_GetPluginInfo ZUD_IsSupported \
    ZUD_SetLanguage ZUD_ShowVer | sort)
  dlls=$(awk '/DLL Name:/ { print toupper($3) }' <<<"$table" | sort | tr '\n' ' ')
  echo "exports: $(tr '\n' ' ' <<<"$names")"
  echo "imports from: $dlls"
  [ "$names" = "$want" ] || { echo "the exports are not exactly the six plain names"; return 1; }
  [ "$dlls" = "KERNEL32.DLL MSVCRT.DLL USER32.DLL " ] || { echo "unexpected imports"; return 1; }
  # The system's own movable memory, dialog box and message box.
  for fn in LocalAlloc LocalLock LocalUnlock LocalFree DialogBoxParamA EndDialog GetDesktopWindow \
    GetWindowRect SetWindowPos MessageBoxA; do
    grep -qE "^[[:space:]]+[0-9a-f]+[[:space:]]+[0-9]+[[:space:]]+$fn\$" <<<"$table" ||
      { echo "$fn is not imported"; return 1; }
  done
  echo "exactly the six plain exports; system DLLs only, their memory, dialog and message box functions"
}

# The about dialog's texts in the resource script are those the native
# stand-in shows.
about_texts() {
  local rc=plugin/resources/ZUD_KX3.utf8.rc native script
  native=$("$NATIVE_BUILD/zudhost" --about | head -n 4 | sort)
  script=$(sed -n -e 's/^CAPTION *"\(.*\)"$/\1/p' -e 's/^ *[LC]TEXT *"\([^"]*\)".*/\1/p' "$rc" | sort)
  echo "$script"
  [ "$native" = "$script" ] || { printf 'the native stand-in shows:\n%s\n' "$native"; return 1; }
  echo "the resource script and the native stand-in agree"
}

# The files the native tests analyse through the export, kept by the harness.
collect_fixtures() {
  rm -rf "$WORK/fixtures"
  mkdir -p "$WORK/fixtures/tests" "$WORK/fixtures/samples" "$WORK/fixtures/cases"
  # A failing native test is the native suite's to report; its files count here all the same.
  # The sweeps' thousands of damaged corpus copies stay out: the corpus itself is compared.
  ZUD_FIXTURE_COPY_DIR="$WORK/fixtures/tests" ctest --test-dir "$NATIVE_BUILD" -j"$jobs" -E '^(host_|scripts_)|^Sweep\.' >/dev/null ||
    echo "(some native tests fail)"
  "$NATIVE_BUILD/make_fixtures" "$WORK/fixtures/samples"
  local c=$WORK/fixtures/cases
  : >"$c/empty.psd"
  printf 'no signature here' >"$c/nosignature.psd"
  printf '8BP' >"$c/three.psd"
  for f in "$WORK"/fixtures/samples/*.psd; do
    local name
    name=$(basename "$f" .psd)
    head -c $(($(stat -c %s "$f") - 10)) "$f" >"$c/${name}_short.psd"  # image data cut short
    cp "$f" "$c/${name}_noext"
    cp "$f" "$c/${name}.ACO"
  done
  echo "$(find "$WORK/fixtures/tests" -type f | wc -l) files from the tests, $(find "$WORK/fixtures/samples" "$c" -type f | wc -l) samples and cases"
}

corpus=()
[ -d "$ROOT/../shared/corpus" ] && corpus=("$ROOT/../shared/corpus")

check dll_format dll_format
check dll_exports dll_exports
check about_texts about_texts
check resources_in_file "$WIN_BUILD/pe_resources" "$dll"

. scripts/i386_probe.bash
if ! can_run_i386; then
  echo
  echo "################################################################################"
  echo "## SKIPPED: the Wine checks (exports and resources under Wine, byte-for-byte"
  echo "## comparison with the native build, about dialog and warning box): this machine"
  echo "## cannot execute 32-bit i386 programs, so 32-bit Wine cannot start here."
  echo "## Probe: $I386_PROBE_REASON"
  echo "################################################################################"
  echo
  echo "Windows checks took $((SECONDS - started)) s; artifacts in $ARTIFACTS"
  echo "wine: $passed passed, $failed failed, the Wine checks skipped"
  [ "$failed" = 0 ]
  exit
fi

start_display
check wine_prefix prepare_prefix
check exports timeout 300 wine "$WIN_BUILD/zud_ui_check.exe" exports "$(winpath "$dll")"
check resources timeout 300 wine "$WIN_BUILD/zud_ui_check.exe" resources "$(winpath "$dll")"
check fixtures collect_fixtures
check compare tests/wine/compare.sh "$NATIVE_BUILD" "$WIN_BUILD" "$WORK/compare" \
  "$WORK/fixtures" "$WORK/fixtures/cases/missing.psd" "${corpus[@]}"
check dialogs tests/wine/dialog_test.sh "$NATIVE_BUILD" "$WIN_BUILD" "$WORK/dialogs" "$ARTIFACTS"
stop_display

echo "Wine checks took $((SECONDS - started)) s; artifacts in $ARTIFACTS"
echo "wine: $passed passed, $failed failed"
[ "$failed" = 0 ]
