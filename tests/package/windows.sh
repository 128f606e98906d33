#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ruvelin authors
# SPDX-License-Identifier: MIT

# Checks the Windows release files: builds the zip in the 64-bit build (with
# the 32-bit build's .scr), lists it, and checks each .scr in it: no debug
# sections or symbols, only system DLLs imported, the resources it had, and
# the version resource as Windows reads it (GetFileVersionInfo under Wine,
# $WINEPREFIX, default build/e2e-wine).
#
#   tests/package/windows.sh [win32-build-dir] [win64-build-dir]   (default build/win32 build/win64)
#
# Prints "N passed, N failed" last.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
win32=$(realpath "${1:-$root/build/win32}")
win64=$(realpath "${2:-$root/build/win64}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0
failed=0
pass() { passed=$((passed + 1)); echo "PASS $1"; }
fail() { failed=$((failed + 1)); echo "FAIL $1: $2"; }
check() { if [ "$2" = "$3" ]; then pass "$1"; else fail "$1" "got '$2', expected '$3'"; fi; }

version=$(sed -nE 's/^#define RUVELIN_VERSION "([^"]+)"/\1/p' "$win64/generated/ruvelin_version.h" 2>/dev/null)
short=$(sed -nE 's/^#define RUVELIN_VERSION_SHORT "([^"]+)"/\1/p' "$win64/generated/ruvelin_version.h" 2>/dev/null)
zip=$win64/ruvelin-$version-windows.zip
rm -f "$zip"
if cmake -DRUVELIN_SCR32="$win32/ruvelin.scr" "$win64" >"$work/build.log" 2>&1 &&
   cmake --build "$win64" --target windows-zip >>"$work/build.log" 2>&1 && [ -f "$zip" ]; then
  pass "windows-zip builds $(basename "$zip")"
else
  tail -n 20 "$work/build.log"
  fail "windows-zip builds" "no $zip"
  echo "$passed passed, $failed failed"
  exit 1
fi
check "zip entries" "$(cmake -E tar tf "$zip" | sort | tr '\n' ' ')" "32-bit/ruvelin.scr 64-bit/ruvelin.scr INSTALL.txt "
(cd "$work" && cmake -E tar xf "$zip")

export WINEPREFIX=${WINEPREFIX:-$root/build/e2e-wine} WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
if [ ! -d "$WINEPREFIX" ]; then
  wineboot -i >"$work/wineboot.log" 2>&1
  wineserver -w
fi
x86_64-w64-mingw32-gcc -O2 -o "$work/fileversion.exe" "$root/tests/package/fileversion.c" -lversion ||
  fail "fileversion.exe" "does not build"

for bits in 32 64; do
  scr=$work/$bits-bit/ruvelin.scr
  case $bits in 32) tools=i686-w64-mingw32 ;; 64) tools=x86_64-w64-mingw32 ;; esac
  [ "$bits" = 32 ] && from=$win32 || from=$win64
  cmp -s "$scr" "$from/ruvelin.scr" && pass "$bits-bit: the build's ruvelin.scr" || fail "$bits-bit: the build's ruvelin.scr" "differs"
  "$tools-objdump" -h "$scr" >"$work/sections.txt"
  sections=$(grep -cE '^ +[0-9]+ ' "$work/sections.txt")
  echo "$bits-bit ruvelin.scr: $(stat -c %s "$scr") bytes, $sections sections"
  check "$bits-bit: no debug sections" "$(grep -c ' \.debug' "$work/sections.txt")" 0
  # A static build grows by whatever one call drags in (the C++ file-system
  # library alone triples it); the stars and the layer need under half a MB.
  size=$(stat -c %s "$scr")
  [ "$size" -le $((640 * 1024)) ] && pass "$bits-bit: $size bytes, within 640 KiB" ||
    fail "$bits-bit: within 640 KiB" "$size bytes"
  # ASLR and DEP on both, high-entropy addresses where there are 64 bits; no time stamp.
  "$tools-objdump" -p "$scr" >"$work/headers.txt"
  [ "$bits" = 64 ] && wanted="DYNAMIC_BASE HIGH_ENTROPY_VA NX_COMPAT " || wanted="DYNAMIC_BASE NX_COMPAT "
  check "$bits-bit: DllCharacteristics" \
    "$(sed -n '/^DllCharacteristics/,/^SizeOfStackReserve/p' "$work/headers.txt" | grep -oE 'DYNAMIC_BASE|HIGH_ENTROPY_VA|NX_COMPAT' | sort | tr '\n' ' ')" \
    "$wanted"
  check "$bits-bit: no time stamp" "$(sed -n 's/^Time\/Date\t*//p' "$work/headers.txt")" "Thu Jan  1 00:00:00 1970"
  check "$bits-bit: names no build folder" "$(strings "$scr" | grep -c "$root")" 0
  check "$bits-bit: no symbols" "$("$tools-nm" "$scr" 2>&1 | grep -vc 'no symbols')" 0
  check "$bits-bit: imports" "$("$tools-objdump" -p "$scr" | sed -n 's/^\tDLL Name: //p' | sort -f | tr '\n' ' ')" \
    "GDI32.dll KERNEL32.dll msvcrt.dll USER32.dll "
  (cd "$work" && timeout 120 wine fileversion.exe "$bits-bit/ruvelin.scr") 2>&1 | tr -d '\r' >"$work/version.txt"
  for value in "FILEVERSION=$version.0" "ProductName=Ruvelin" "ProductVersion=$short" "FileVersion=$version.0" \
               "FileDescription=Ruvelin screen saver" "OriginalFilename=ruvelin.scr"; do
    grep -qxF "$value" "$work/version.txt" && pass "$bits-bit: version resource $value" ||
      fail "$bits-bit: version resource $value" "read: $(tr '\n' ' ' <"$work/version.txt")"
  done
  "$tools-windres" -i "$scr" -O rc -o "$work/resources.rc" 2>"$work/windres.log"
  # The resources the program had before stay: the sheets, the icon, the dialog and the string.
  grep -qE '^1 24 ' "$work/resources.rc" && pass "$bits-bit: resource 1 24 (the manifest)" || fail "$bits-bit: manifest" "no RT_MANIFEST 1"
  for resource in 'Name: "SPPAT_R0"' 'Name: "SPPAT_R1"' 'Name: "SPPAT_R2"' 'Type: group icon' '2003 DIALOG' \
                  'STRINGTABLE'; do
    grep -qF "$resource" "$work/resources.rc" && pass "$bits-bit: resource $resource" ||
      fail "$bits-bit: resource $resource" "missing"
  done
  # The application manifest (RT_MANIFEST 1) declares per-monitor DPI awareness.
  sed -n '/^1 24 /,/^END/p' "$work/resources.rc" | sed -E 's/^ *"//; s/\\n"$//; s/""/"/g' >"$work/manifest.xml"
  for element in '>true/pm</dpiAware>' '>PerMonitorV2, PerMonitor</dpiAwareness>'; do
    grep -qF "$element" "$work/manifest.xml" && pass "$bits-bit: manifest $element" ||
      fail "$bits-bit: manifest $element" "read: $(tr '\n' ' ' <"$work/manifest.xml" | cut -c1-300)"
  done
done
grep -q $'\r$' "$work/INSTALL.txt" && pass "INSTALL.txt has CRLF lines" || fail "INSTALL.txt" "no CRLF lines"
grep -q 'SysWOW64' "$work/INSTALL.txt" && grep -q 'System32' "$work/INSTALL.txt" && pass "INSTALL.txt names the folders" ||
  fail "INSTALL.txt" "does not name System32 and SysWOW64"

echo "$passed passed, $failed failed"
[ $failed -eq 0 ]
