#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ruvelin authors
# SPDX-License-Identifier: MIT

# Checks the Windows installer under Wine, in fresh prefixes of its own (a
# 64-bit and a 32-bit one, under <win64-build-dir>/installer-wine/): after a
# silent install the .scr that fits the system is in System32, the uninstaller
# is registered and Ruvelin is the current saver; the installed `.scr /s` runs
# full screen and shows stars; after a silent uninstall all of it is gone and
# ScreenSaveActive is as the installer found it (a table of cases below).
#
#   tests/package/installer.sh [win32-build-dir] [win64-build-dir]   (default build/win32 build/win64)
#
# Starts its own Xvfb (-displayfd). Screenshots go to <win64-build-dir>/installer-check/.
# Prints "N passed, N failed" last.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
win32=$(realpath "${1:-$root/build/win32}")
win64=$(realpath "${2:-$root/build/win64}")
out=$win64/installer-check
mkdir -p "$out"
work=$(mktemp -d)
passed=0
failed=0
source "$here/../support/display.bash"
xvfb_pid=
pass() { passed=$((passed + 1)); echo "PASS $1"; }
fail() { failed=$((failed + 1)); echo "FAIL $1: $2"; }
check() { if [ "$2" = "$3" ]; then pass "$1"; else fail "$1" "got '$2', expected '$3'"; fi; }
cleanup() {
  [ -n "${WINEPREFIX:-}" ] && wineserver -k >/dev/null 2>&1
  stop_x_server "$xvfb_pid"
  rm -rf "$work"
}
trap cleanup EXIT
summary() { echo "screenshots: $out"; echo "$passed passed, $failed failed"; [ $failed -eq 0 ]; exit; }

version=$(sed -nE 's/^#define RUVELIN_VERSION "([^"]+)"/\1/p' "$win64/generated/ruvelin_version.h" 2>/dev/null)
setup=$win64/ruvelin-$version-setup.exe
rm -f "$setup"
if cmake -DRUVELIN_SCR32="$win32/ruvelin.scr" "$win64" >"$work/build.log" 2>&1 &&
   cmake --build "$win64" --target windows-installer >>"$work/build.log" 2>&1 && [ -f "$setup" ]; then
  pass "makensis builds $(basename "$setup") ($(stat -c %s "$setup") bytes)"
else
  tail -n 20 "$work/build.log"
  fail "windows-installer builds" "no $setup"
  summary
fi

source "$here/../support/pixels.bash"
start_x_server "$work/xvfb.log" Xvfb -screen 0 1024x768x24 || { fail "display" "Xvfb did not start"; summary; }
xvfb_pid=$x_server_pid
export DISPLAY=$x_display
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

# The value of one registry entry as reg.exe prints it, or nothing. /reg:64 reads
# the 64-bit view on 64-bit Windows, where the installer writes; 32-bit Windows has no other.
value() { wine reg query "$1" /v "$2" /reg:64 2>/dev/null | tr -d '\r' | sed -nE "s/^ +$2 +REG_[A-Z_]+ +//p"; }
# The same as "TYPE:DATA" (REG_DWORD data as reg.exe prints it, 0x...), or "none".
entry() {
  local typed
  typed=$(wine reg query "$1" /v "$2" /reg:64 2>/dev/null | tr -d '\r' | sed -nE "s/^ +$2 +(REG_[A-Z_]+) *(.*)$/\1:\2/p")
  echo "${typed:-none}"
}
key="HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Ruvelin"
desktop="HKCU\\Control Panel\\Desktop"
# Sets (or, for "none", deletes) the value $1 of $desktop to $2, "TYPE:DATA" as entry prints it.
set_entry() {
  wine reg delete "$desktop" /v "$1" /f /reg:64 >/dev/null 2>&1
  [ "$2" = none ] || wine reg add "$desktop" /v "$1" /t "${2%%:*}" /d "${2#*:}" /f /reg:64 >/dev/null 2>&1
}
program_files="C:\\Program Files"

# A silent install in the current prefix; $1 begins the checks' names.
install_silently() {
  timeout 300 wine "$setup" /S >"$work/setup-$bits.log" 2>&1
  local status=$?
  check "$1: setup /S exit code" "$status" 0
  [ "$status" = 0 ] || tail -n 5 "$work/setup-$bits.log"
  wineserver -w
}

# A silent uninstall, and the wait until it has removed the files.
uninstall_silently() {
  timeout 300 wine "$program_files\\Ruvelin\\uninstall.exe" /S >"$work/uninstall-$bits.log" 2>&1
  check "$1: uninstall /S exit code" "$?" 0
  wineserver -w
  # The uninstaller runs on from a copy of itself in the temporary folder,
  # which removes the installation folder once the first has gone: on a busy
  # machine that can come a moment after the rest.
  for _ in $(seq 100); do
    [ -e "$system32/ruvelin.scr" ] || [ -e "$WINEPREFIX/drive_c/Program Files/Ruvelin" ] || break
    sleep 0.3
  done
}

# A new prefix for $bits that runs programs: Wine starts a program given by its
# Unix path (the installer's) through the prefix's Z: drive, and exits with 53
# (bad network path) when that is missing. A prefix that cannot is made again
# once; what wineboot said is printed.
make_prefix() {
  local attempt
  for attempt in 1 2; do
    wineserver -k >/dev/null 2>&1
    wineserver -w
    rm -rf "$WINEPREFIX"
    mkdir -p "$(dirname "$WINEPREFIX")"
    wineboot -i >"$work/wineboot-$bits.log" 2>&1
    wineserver -w
    [ -d "$WINEPREFIX/drive_c/windows/system32" ] && [ -e "$WINEPREFIX/dosdevices/z:" ] &&
      wine cmd /c exit 0 >/dev/null 2>&1 && return 0
    echo "the $bits-bit prefix runs no program (attempt $attempt); dosdevices: $(ls "$WINEPREFIX/dosdevices" 2>&1 | tr '\n' ' ')"
    tail -n 5 "$work/wineboot-$bits.log"
  done
  return 1
}

for bits in 64 32; do
  export WINEPREFIX=$win64/installer-wine/win$bits
  [ "$bits" = 32 ] && export WINEARCH=win32 || export WINEARCH=win64
  make_prefix || { fail "$bits-bit prefix" "wineboot made none that runs a program"; continue; }
  system32=$WINEPREFIX/drive_c/windows/system32
  [ "$bits" = 32 ] && expected=$win32/ruvelin.scr || expected=$win64/ruvelin.scr

  check "$bits-bit: ScreenSaveActive in the fresh prefix" "$(entry "$desktop" ScreenSaveActive)" none
  install_silently "$bits-bit"
  cmp -s "$system32/ruvelin.scr" "$expected" && pass "$bits-bit: System32\\ruvelin.scr is the $bits-bit build" ||
    fail "$bits-bit: System32\\ruvelin.scr" "missing or not the $bits-bit build"
  [ "$bits" = 64 ] && { [ -e "$WINEPREFIX/drive_c/windows/syswow64/ruvelin.scr" ] &&
    fail "64-bit: SysWOW64" "holds a ruvelin.scr" || pass "64-bit: nothing in SysWOW64"; }
  # A 32-bit process sees SysWOW64 as System32, so the 64-bit saver needs the 64-bit loader.
  loader=wine
  [ "$bits" = 64 ] && [ -x /usr/lib/wine/wine64 ] && loader=/usr/lib/wine/wine64
  check "$bits-bit: DisplayName" "$(value "$key" DisplayName)" "Ruvelin screen saver"
  check "$bits-bit: DisplayVersion" "$(value "$key" DisplayVersion)" "$version"
  check "$bits-bit: Publisher" "$(value "$key" Publisher)" "The Ruvelin project"
  check "$bits-bit: UninstallString" "$(value "$key" UninstallString)" "\"$program_files\\Ruvelin\\uninstall.exe\""
  size=$(value "$key" EstimatedSize)
  scr_kib=$(( ($(stat -c %s "$expected") + 1023) / 1024 ))
  [[ $size =~ ^0x[0-9a-f]+$ ]] && [ $((size)) -ge "$scr_kib" ] && [ $((size)) -le $((scr_kib + 256)) ] &&
    pass "$bits-bit: EstimatedSize $((size)) KiB" || fail "$bits-bit: EstimatedSize" "'$size', the .scr is $scr_kib KiB"
  check "$bits-bit: the current saver" "$(value "$desktop" SCRNSAVE.EXE)" "C:\\windows\\System32\\ruvelin.scr"
  check "$bits-bit: ScreenSaveActive" "$(entry "$desktop" ScreenSaveActive)" REG_SZ:1

  # The installed saver, as Windows starts it.
  RUVELIN_SEED=7 "$loader" "C:\\windows\\system32\\ruvelin.scr" /s >"$work/run-$bits.log" 2>&1 &
  pid=$!
  shown=0
  pid= wait_for_pixels "$out/installed-$bits.png" 200 60 2>/dev/null && shown=$count
  [ "$shown" -gt 0 ] && pass "$bits-bit: the installed .scr /s shows stars ($shown yellow pixels)" ||
    fail "$bits-bit: the installed .scr /s shows stars" "none on the screen ($out/installed-$bits.png)"
  xdotool key space 2>/dev/null
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then
    kill "$pid"; wait "$pid" 2>/dev/null
    fail "$bits-bit: the installed .scr ends on a key" "still running"
  else
    wait "$pid"
    check "$bits-bit: the installed .scr ends on a key with exit code" "$?" 0
  fi

  uninstall_silently "$bits-bit"
  [ -e "$system32/ruvelin.scr" ] && fail "$bits-bit: uninstalled" "System32\\ruvelin.scr is still there" ||
    pass "$bits-bit: System32\\ruvelin.scr removed"
  [ -e "$WINEPREFIX/drive_c/Program Files/Ruvelin" ] && fail "$bits-bit: uninstalled" "Program Files\\Ruvelin is still there" ||
    pass "$bits-bit: Program Files\\Ruvelin removed"
  wine reg query "$key" /reg:64 >/dev/null 2>&1 && fail "$bits-bit: uninstalled" "the Uninstall key is still there" ||
    pass "$bits-bit: the Uninstall key removed"
  check "$bits-bit: the current saver after uninstalling" "$(value "$desktop" SCRNSAVE.EXE)" ""
  check "$bits-bit: ScreenSaveActive after uninstalling" "$(entry "$desktop" ScreenSaveActive)" none

  # ScreenSaveActive over an install and an uninstall, in the same prefix:
  # what it is before the install, what happens in between (steps joined by
  # "+": "reinstall" runs the installer again, "other-saver" chooses another
  # saver as the user would), and what it and the current saver (none, or
  # other: the one chosen) must be after the uninstall.
  other='C:\windows\system32\other.scr'
  while read -r before between after saver <&3; do
    name="$bits-bit, ScreenSaveActive $before, $between"
    set_entry SCRNSAVE.EXE none
    set_entry ScreenSaveActive "$before"
    check "$name: ScreenSaveActive before installing" "$(entry "$desktop" ScreenSaveActive)" "$before"
    install_silently "$name"
    for step in ${between//+/ }; do
      case $step in
        reinstall) install_silently "$name, again" ;;
        other-saver) set_entry SCRNSAVE.EXE "REG_SZ:$other" ;;
      esac
    done
    uninstall_silently "$name"
    check "$name: ScreenSaveActive after uninstalling" "$(entry "$desktop" ScreenSaveActive)" "$after"
    [ "$saver" = other ] && saver=REG_SZ:$other
    check "$name: the current saver after uninstalling" "$(entry "$desktop" SCRNSAVE.EXE)" "$saver"
  done 3<<'EOF'
REG_SZ:0       -                      REG_SZ:0       none
REG_SZ:        -                      REG_SZ:        none
REG_DWORD:0x0  -                      REG_DWORD:0x0  none
none           reinstall              none           none
REG_SZ:0       reinstall              REG_SZ:0       none
REG_SZ:0       other-saver            REG_SZ:1       other
REG_SZ:0       other-saver+reinstall  REG_SZ:1       none
EOF
  wineserver -k >/dev/null 2>&1
done
unset WINEARCH

summary
