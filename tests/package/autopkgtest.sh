#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ruvelin authors
# SPDX-License-Identifier: MIT

# Runs the package's autopkgtest (debian/tests) with the null runner: the .deb
# that tests/package/check.sh built (<build-dir>/deb/) is installed on this
# machine, tested, and removed again when it was not installed before. Needs
# root, as installing does.
#
#   tests/package/autopkgtest.sh [build-dir]      (default build/native)
#
# Prints "N passed, N failed" last.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath "${1:-$root/build/native}")
version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
deb=$build/deb/ruvelin_${version}_$(dpkg --print-architecture).deb
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0
failed=0

[ "$(id -u)" -eq 0 ] || { echo "FAIL autopkgtest: the null runner installs the package, which needs root"; echo "0 passed, 1 failed"; exit 1; }
if [ ! -f "$deb" ]; then
  bash "$root/scripts/deb.sh" "$build/deb" >"$work/deb.log" 2>&1 || { tail -n 20 "$work/deb.log"; }
fi
[ -f "$deb" ] || { echo "FAIL autopkgtest: no $deb"; echo "0 passed, 1 failed"; exit 1; }

# The null runner installs into this very system: runs of the test command at
# the same moment take turns, from the install to the removal.
mkdir -p /run/lock
exec 9>/run/lock/ruvelin-autopkgtest.lock
flock 9
was_installed=0
dpkg-query -W -f '${Status}' ruvelin 2>/dev/null | grep -q 'install ok installed' && was_installed=1
# The tests' source tree without the builds, which autopkgtest would copy whole.
mkdir -p "$work/src"
tar -C "$root" --exclude=./build --exclude=./.git -cf - . | tar -C "$work/src" -xf -
autopkgtest --output-dir "$work/out" "$deb" "$work/src" -- null >"$work/autopkgtest.log" 2>&1
status=$?
sed -n '/^ok: /p;/^FAIL: /p' "$work/out/log" 2>/dev/null | sed 's/^/autopkgtest: /'
[ $was_installed = 1 ] || dpkg -r ruvelin >/dev/null 2>&1
flock -u 9

# The summary's lines are "test result [detail]"; a package that did not
# install adds lines of another kind, which count as no result.
while read -r name result detail; do
  case $result in
    PASS) passed=$((passed + 1)); echo "PASS autopkgtest $name" ;;
    FAIL | FLAKY) failed=$((failed + 1)); echo "FAIL autopkgtest $name: $result $detail" ;;
  esac
done <"$work/out/summary" 2>/dev/null
if [ $((passed + failed)) -eq 0 ]; then
  tail -n 30 "$work/autopkgtest.log"
  failed=1
  echo "FAIL autopkgtest: no result (exit code $status)"
fi
echo "$passed passed, $failed failed"
[ $failed -eq 0 ]
