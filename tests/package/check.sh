#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ruvelin authors
# SPDX-License-Identifier: MIT

# Checks the Debian package: builds it with dpkg-buildpackage from a clean
# copy of the tree (scripts/deb.sh), compares its files and control fields
# with what we ship, checks the hardening of its programs, unpacks it into a
# scratch root, runs the unpacked program once as an XScreenSaver display
# mode, runs the real XScreenSaver daemon on it (xscreensaver.sh) and runs
# lintian on the .changes and the .deb.
#
#   tests/package/check.sh [build-dir]      (default build/native)
#
# The build dir gives the version (its generated/ruvelin_version.h) and holds
# the results: the packages in <build-dir>/deb/, screenshots in
# <build-dir>/package-check/. Uses $DISPLAY when it answers, else starts its
# own Xvfb (-displayfd). Prints "N passed, N failed" last; exits nonzero on
# failure.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(realpath "${1:-$root/build/native}")
out=$build/package-check
mkdir -p "$out"
work=$(mktemp -d)
passed=0
failed=0
started=()
xvfb_pid=

pass() { passed=$((passed + 1)); echo "PASS $1"; }
fail() { failed=$((failed + 1)); echo "FAIL $1: $2"; }
check() { if [ "$2" = "$3" ]; then pass "$1"; else fail "$1" "got '$2', expected '$3'"; fi; }
# screenshot, count_pixels, wait_for_pixels; convert as ImageMagick 7 wants it.
source "$root/tests/support/pixels.bash"
source "$root/tests/support/display.bash"

cleanup() {
  local pid
  # Only those still our children: the number of one that ended long ago may
  # be another program's by now, on a busy machine a test's beside this one.
  for pid in "${started[@]}"; do
    [ "$(ps -o ppid= -p "$pid" 2>/dev/null | tr -d ' ')" = "$$" ] && kill -9 "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  done
  stop_x_server "$xvfb_pid"
  rm -rf "$work"
}
trap cleanup EXIT

summary() {
  echo "screenshots: $out"
  echo "$passed passed, $failed failed"
  [ $failed -eq 0 ]
  exit
}

version=$(sed -nE 's/^#define RUVELIN_VERSION "([^"]+)"/\1/p' "$build/generated/ruvelin_version.h" 2>/dev/null)
[ -n "$version" ] || { fail "version" "no generated/ruvelin_version.h in $build"; summary; }
arch=$(dpkg --print-architecture)
debian_version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
check "debian/changelog is for this version" "${debian_version%-*}" "$version"
debs=$build/deb
deb=$debs/ruvelin_${debian_version}_${arch}.deb
changes=$debs/ruvelin_${debian_version}_${arch}.changes

# ---- the package -------------------------------------------------------------------
rm -f "$debs"/ruvelin*_"$debian_version"_*
if bash "$root/scripts/deb.sh" "$debs" >"$work/package.log" 2>&1 && [ -f "$deb" ]; then
  pass "dpkg-buildpackage builds $(basename "$deb")"
else
  tail -n 30 "$work/package.log"
  fail "dpkg-buildpackage builds" "no $deb"
  summary
fi
cmp -s "$root/packaging/copyright" "$root/debian/copyright" && pass "debian/copyright is packaging/copyright" ||
  fail "debian/copyright" "differs from packaging/copyright"

# Files and links with their modes, directories left out.
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { line = $1 " " substr($6, 2); for (i = 7; i <= NF; ++i) line = line " " $i; print line }' |
  sort >"$work/files.txt"
sort "$here/files.txt" >"$work/expected.txt"
if diff -u "$work/expected.txt" "$work/files.txt" >"$work/files.diff"; then
  pass "file list"
else
  cat "$work/files.diff"
  fail "file list" "differs from tests/package/files.txt"
fi

field() { dpkg-deb -f "$deb" "$1"; }
check "Package" "$(field Package)" ruvelin
check "Version" "$(field Version)" "$debian_version"
check "Section" "$(field Section)" x11
check "Architecture" "$(field Architecture)" "$arch"
depends=$(field Depends)
echo "Depends: $depends"
case $depends in
  *libc6*libsdl2-2.0-0*) pass "Depends computed from the binaries" ;;
  *) fail "Depends computed from the binaries" "'$depends'" ;;
esac
[ -n "$(field Maintainer)" ] && [ -n "$(field Description)" ] && pass "Maintainer and Description" ||
  fail "Maintainer and Description" "missing"

# ---- the unpacked tree -------------------------------------------------------------
scratch=$work/root
mkdir -p "$scratch"
chmod 755 "$work" "$scratch"
dpkg -x "$deb" "$scratch" || { fail "dpkg -x" "cannot unpack"; summary; }
program=$scratch/usr/libexec/xscreensaver/ruvelin

check "bin/ruvelin is the program" "$(realpath "$scratch/usr/bin/ruvelin")" "$(realpath "$program")"
for binary in "$program" "$scratch/usr/bin/ruvelin-record"; do
  name=$(basename "$binary")
  file "$binary" | grep -q ', stripped' && pass "$name stripped" || fail "$name stripped" "$(file -b "$binary")"
  # PIE, full RELRO (a RELRO segment, bound now), fortified calls, stack protector.
  symbols=$(nm -D "$binary")
  check "$name hardening" \
    "$(readelf -d "$binary" | grep -o 'Flags: NOW PIE') $(readelf -lW "$binary" | grep -c GNU_RELRO) \
$(grep -qE ' U __[a-z]+_chk(@|$)' <<<"$symbols" && echo fortified) \
$(grep -q ' U __stack_chk_fail' <<<"$symbols" && echo stack-protector)" "Flags: NOW PIE 1 fortified stack-protector"
  check "$name names no build folder" "$(strings "$binary" | grep -c "$root")" 0
done
check "ruvelin-record --version" "$("$scratch/usr/bin/ruvelin-record" --version 2>&1)" "ruvelin-record $version"
line=$(SDL_VIDEODRIVER=dummy XDG_CONFIG_HOME=$work/config timeout 10 "$program" --version 2>&1 | head -n 1)
case $line in
  *"$version"*) pass "ruvelin --version: $line" ;;
  *) fail "ruvelin --version" "got '$line'" ;;
esac

desktop=$scratch/usr/share/applications/screensavers/ruvelin.desktop
check "desktop Exec" "$(sed -n 's/^Exec=//p' "$desktop")" "/usr/libexec/xscreensaver/ruvelin --root"
check "desktop TryExec" "$(sed -n 's/^TryExec=//p' "$desktop")" "/usr/libexec/xscreensaver/ruvelin"
check "desktop keys" "$(grep -cxE 'Type=Application|Categories=Screensaver;|OnlyShowIn=MATE;|Name=.+|Comment=.+' "$desktop")" 5
# The idle watcher's autostart entry: installed off, for a user to turn on.
autostart=$scratch/etc/xdg/autostart/ruvelin-when-idle.desktop
check "autostart Exec" "$(sed -n 's/^Exec=//p' "$autostart")" "/usr/libexec/xscreensaver/ruvelin --when-idle 10"
check "autostart is off as installed" "$(grep -cx 'Hidden=true' "$autostart")" 1
for entry in "$desktop" "$autostart"; do
  if desktop-file-validate "$entry" >"$work/desktop-file-validate.log" 2>&1; then
    pass "desktop-file-validate $(basename "$entry")"
  else
    fail "desktop-file-validate $(basename "$entry")" "$(tr '\n' ' ' <"$work/desktop-file-validate.log")"
  fi
done

xml=$scratch/usr/share/xscreensaver/config/ruvelin.xml
if xmllint --noout "$xml" 2>"$work/xmllint.log"; then pass "ruvelin.xml parses"; else cat "$work/xmllint.log"; fail "ruvelin.xml parses" "xmllint"; fi
check "ruvelin.xml names the mode and its slider" \
  "$(xmllint --xpath 'concat(/screensaver/@name, " ", /screensaver/command/@arg, " ", //number[@id="count"]/@arg, " ", //number[@id="count"]/@low, "-", //number[@id="count"]/@high, " ", //number[@id="count"]/@default)' "$xml" 2>&1)" \
  "ruvelin --root --count % 1-64 10"

icon=$scratch/usr/share/icons/hicolor/32x32/apps/ruvelin.png
check "icon is the program's icon" "$(convert "$icon" -depth 8 rgb:- | md5sum)" \
  "$(convert "$root/art/ruvelin.ico" -depth 8 rgb:- | md5sum)"

for page in man6/ruvelin.6.gz man1/ruvelin-record.1.gz; do
  warnings=$(MANWIDTH=80 man --warnings -l "$scratch/usr/share/man/$page" 2>&1 >/dev/null)
  check "man page $page without warnings" "$warnings" ""
done

# ---- the unpacked program as a display mode ------------------------------------------
if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
  start_x_server "$work/xvfb.log" Xvfb -screen 0 1024x768x24 || { fail "display" "no Xvfb"; summary; }
  xvfb_pid=$x_server_pid
  export DISPLAY=$x_display
fi

makewindow=$build/tests/e2e/e2e_makewindow
if [ ! -x "$makewindow" ]; then
  makewindow=$work/makewindow
  cc -O2 -o "$makewindow" "$root/tests/e2e/makewindow.c" -lX11
fi
"$makewindow" 100 80 400 300 >"$work/window-id" &
started+=($!)
for _ in $(seq 100); do [ -s "$work/window-id" ] && break; sleep 0.1; done
window_id=$(head -n 1 "$work/window-id")
if [ -z "$window_id" ]; then
  fail "--root" "no window to draw into"
else
  mkdir -p "$work/config"
  XSCREENSAVER_WINDOW=$window_id XDG_CONFIG_HOME=$work/config RUVELIN_SEED=20240601 \
    "$program" --root >"$work/root.log" 2>&1 &
  pid=$!
  started+=("$pid")
  wait_for_pixels "$out/root.png" 200 30 400x300+100+80
  yellow=$count
  if kill -0 "$pid" 2>/dev/null; then
    kill -TERM "$pid"
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$pid" 2>/dev/null; then
      fail "--root ends on SIGTERM" "still running after 10 s"
    else
      wait "$pid"
      check "--root ends on SIGTERM with exit code" "$?" 0
    fi
  else
    wait "$pid"
    fail "--root runs until SIGTERM" "ended by itself with $?"
    tail -n 20 "$work/root.log"
  fi
  [[ $yellow =~ ^[0-9]+$ ]] && [ "$yellow" -gt 200 ] && pass "--root drew stars ($yellow yellow pixels)" ||
    fail "--root drew stars" "$yellow yellow pixels in the window"
fi

# ---- the real XScreenSaver daemon --------------------------------------------------
bash "$here/xscreensaver.sh" "$program" "$out" >"$work/xscreensaver.log" 2>&1
cat "$work/xscreensaver.log"
line=$(grep -E '^[0-9]+ passed, [0-9]+ failed' "$work/xscreensaver.log" | tail -n 1)
if [ -n "$line" ]; then
  passed=$((passed + $(sed -E 's/^([0-9]+) passed.*/\1/' <<<"$line")))
  failed=$((failed + $(sed -E 's/.* ([0-9]+) failed.*/\1/' <<<"$line")))
else
  fail "xscreensaver.sh" "no summary"
fi

# ---- lintian -----------------------------------------------------------------------
# Every tag, info and pedantic ones too, on the upload and the package; the only
# ones allowed are those the package overrides, each with its reason.
lintian -I --pedantic "$changes" "$deb" >"$work/lintian.log" 2>&1
grep -v 'running with root privileges' "$work/lintian.log" | sed 's/^/lintian: /'
check "lintian tags (errors, warnings, info, pedantic)" "$(grep -cE '^[EWIPX]: ' "$work/lintian.log")" 0

summary
