#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ruvelin authors
# SPDX-License-Identifier: MIT

# Builds the Debian package with dpkg-buildpackage from a clean copy of the
# tree: the files git tracks (as they are now) and new ones it does not
# ignore, nothing of build/. dpkg-buildpackage writes beside the source, so
# the copy lives in the output folder and the packages land there:
#
#   bash scripts/deb.sh [out-dir]     (default build/deb)
#   -> out-dir/ruvelin_<version>_<arch>.deb, its -dbgsym package, .changes, .buildinfo
#
# SOURCE_DATE_EPOCH defaults to the time of the last commit, so that every
# build of one commit stamps its files alike.
set -euo pipefail
# What is shipped is compiled afresh: a compiler cache that the test command
# set up would put its own build paths into the debug information.
export CCACHE_DISABLE=1
unset CMAKE_C_COMPILER_LAUNCHER CMAKE_CXX_COMPILER_LAUNCHER
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$root/build/deb}")
version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
upstream=${version%-*}
src=$out/ruvelin-$upstream

if git -C "$root" rev-parse --git-dir >/dev/null 2>&1; then
  export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct)}
  sources() { git ls-files -z --cached --others --exclude-standard; }
else
  # A copy of the tree without its history (as in the Debian 13 chroot): the
  # changelog's date, and every file but the builds.
  export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(dpkg-parsechangelog -l "$root/debian/changelog" -S Timestamp)}
  sources() { find . -path ./build -prune -o \( -type f -o -type l \) -printf '%P\0'; }
fi
rm -rf "$src"
mkdir -p "$src"
(cd "$root" && sources |
  while IFS= read -r -d '' f; do [ -e "$f" ] || [ -L "$f" ] && printf '%s\0' "$f"; done |
  tar --null -T - -cf -) | tar -xf - -C "$src"
(cd "$src" && dpkg-buildpackage -us -uc -b)
rm -rf "$src"
ls "$out"/*"_${version}_"*.deb
