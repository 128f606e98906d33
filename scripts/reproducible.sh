#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ruvelin authors
# SPDX-License-Identifier: MIT

# Builds the release files twice, from two copies of the tree in different
# folders and one after the other, and compares them byte for byte: the
# Debian packages (scripts/deb.sh) and both ruvelin.scr files. A difference
# is named, and diffoscope's account of it is kept in <out>/<file>.diffoscope.txt.
#
#   bash scripts/reproducible.sh [--first DIR] [out-dir]      (default build/reproducible)
#
# --first DIR takes files already built (by the test command: the packages
# of tests/package/check.sh and the .scr files of the Windows builds, as
# ruvelin-32-bit.scr and ruvelin-64-bit.scr) as the first build, and only the
# second is made here, before those are taken: they are read once the file
# DIR/.ready exists. When DIR lacks any of them, the first is made here too. No compiler
# cache serves these builds. SOURCE_DATE_EPOCH is the time of the last commit.
# Prints each file's SHA-256 and "N passed, N failed" last.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
given=
if [ "${1:-}" = --first ]; then
  given=$(realpath -m "${2:?--first needs a folder}")
  shift 2
fi
out=$(realpath -m "${1:-$root/build/reproducible}")
export CCACHE_DISABLE=1
unset CMAKE_C_COMPILER_LAUNCHER CMAKE_CXX_COMPILER_LAUNCHER
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct)}
passed=0
failed=0
pass() { passed=$((passed + 1)); echo "PASS $1"; }
fail() { failed=$((failed + 1)); echo "FAIL $1: $2"; }

# The files git tracks (as they are now) and new ones it does not ignore.
copy_tree() {
  rm -rf "$1" && mkdir -p "$1"
  (cd "$root" && git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' f; do [ -e "$f" ] || [ -L "$f" ] && printf '%s\0' "$f"; done |
    tar --null -T - -cf -) | tar -xf - -C "$1"
}

# build <folder>: the packages and both .scr files into <folder>/result.
build() {
  local dir=$1 bits preset
  mkdir -p "$dir/result"
  bash "$root/scripts/deb.sh" "$dir/deb" >"$dir/deb.log" 2>&1 || { tail -n 20 "$dir/deb.log"; return 1; }
  cp "$dir"/deb/*.deb "$dir/result/"
  copy_tree "$dir/source"
  for bits in 32 64; do
    [ "$bits" = 32 ] && preset=mingw-i686 || preset=mingw-x86_64
    { cmake -S "$dir/source" -B "$dir/win$bits" -G Ninja --toolchain "$dir/source/cmake/$preset.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DRUVELIN_TESTS=OFF -DRUVELIN_BENCHMARKS=OFF &&
      cmake --build "$dir/win$bits" --target ruvelin; } >"$dir/win$bits.log" 2>&1 ||
      { tail -n 20 "$dir/win$bits.log"; return 1; }
    cp "$dir/win$bits/ruvelin.scr" "$dir/result/ruvelin-$bits-bit.scr"
  done
}

rm -rf "$out"
mkdir -p "$out"
first=$out/first
second=$out/second-build-folder
# The second build comes first: it needs nothing of the first, whose given
# files may still be in the making.
build "$second" && pass "second build in $second" || fail "second build" "see $second/*.log"
if [ -n "$given" ]; then
  while [ ! -e "$given/.ready" ]; do sleep 1; done
fi
# The files of the first build that are given, when all of them are.
if [ -n "$given" ] && ls "$given"/ruvelin_*.deb >/dev/null 2>&1 &&
   [ -f "$given/ruvelin-32-bit.scr" ] && [ -f "$given/ruvelin-64-bit.scr" ]; then
  mkdir -p "$first/result"
  cp "$given"/*.deb "$given"/ruvelin-*-bit.scr "$first/result/"
  pass "first build: the files in $given"
else
  [ -n "$given" ] && echo "$given lacks some of the files: building the first build too"
  build "$first" && pass "first build in $first" || fail "first build" "see $first/*.log"
fi

for file in "$first"/result/*; do
  name=$(basename "$file")
  echo "$(sha256sum <"$file" | cut -d' ' -f1)  $name (first)"
  if [ ! -f "$second/result/$name" ]; then
    fail "$name" "missing from the second build"
  elif cmp -s "$file" "$second/result/$name"; then
    pass "$name is byte for byte the same in both builds"
  else
    echo "$(sha256sum <"$second/result/$name" | cut -d' ' -f1)  $name (second)"
    diffoscope --text "$out/$name.diffoscope.txt" "$file" "$second/result/$name" >/dev/null 2>&1
    head -n 40 "$out/$name.diffoscope.txt"
    fail "$name" "differs between the builds ($out/$name.diffoscope.txt)"
  fi
done
[ -n "$(ls "$first/result" 2>/dev/null)" ] || fail "results" "nothing was built"
# The build trees are large; the results and logs stay.
rm -rf "$first"/{source,win32,win64,deb/*.deb} "$second"/{source,win32,win64,deb/*.deb}

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
