#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ruvelin authors
# SPDX-License-Identifier: MIT

# Runs the parts of the test command that need no Wine (scripts/test.sh --native:
# the native build, its tests, the native end-to-end scripts, the package and
# its check) in a Debian 13 chroot, so that the current stable release builds and
# passes as Debian 12 does. Needs root and debootstrap.
#
#   scripts/debian13.sh
#
# The chroot is made once with debootstrap from Debian's archive and kept in
# $RUVELIN_CHROOT_CACHE (default build/debian13/root), packages and native build
# included, so later runs only copy the sources in and build what changed.
# Prints the inner run's lines and ends with its "N passed, N failed".
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
cache=${RUVELIN_CHROOT_CACHE:-$root/build/debian13/root}
suite=trixie
mirror=${RUVELIN_DEBIAN_MIRROR:-http://deb.debian.org/debian}

die() {
  echo "debian 13: $*" >&2
  echo "0 passed, 1 failed"
  exit 1
}
[ "$(id -u)" -eq 0 ] || die "needs root (debootstrap and chroot)"
command -v debootstrap >/dev/null || die "debootstrap is missing (scripts/deps.sh installs it)"

mkdir -p "$(dirname "$cache")"
if [ ! -e "$cache/.ruvelin-ready" ]; then
  # Made beside the cache and renamed when complete, so that a run stopped
  # half-way is never taken for a chroot.
  partial=$cache.partial
  rm -rf --one-file-system "$partial"
  echo "debootstrap $suite into $cache"
  debootstrap --variant=minbase "$suite" "$partial" "$mirror" >"$(dirname "$cache")/debootstrap.log" 2>&1 ||
    { tail -n 20 "$(dirname "$cache")/debootstrap.log"; die "debootstrap failed"; }
  touch "$partial/.ruvelin-ready"
  rm -rf --one-file-system "$cache"
  mv "$partial" "$cache"
fi

mounted=()
cleanup() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; --i)); do
    umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}" 2>/dev/null
  done
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# /tmp is the host's, so that X displays started inside and outside see each other.
bind() {
  mkdir -p "$cache$2"
  mount --bind "$1" "$cache$2" || die "cannot bind $1"
  mounted+=("$cache$2")
}
mount -t proc proc "$cache/proc" || die "cannot mount /proc"
mounted+=("$cache/proc")
bind /dev /dev
bind /dev/pts /dev/pts
bind /dev/shm /dev/shm
bind /tmp /tmp
cp /etc/resolv.conf "$cache/etc/resolv.conf" 2>/dev/null

# The sources as they are now, without the host's builds; the chroot keeps its own
# build/. Only files whose contents differ are written, and they get the time of
# writing, so that the kept build rebuilds exactly what changed (a file's own
# time may be older than the chroot's build of its previous contents).
src=$cache/src
stage=$cache/src.new
rm -rf --one-file-system "$stage"
mkdir -p "$src" "$stage"
tar -C "$root" --exclude=./build --exclude=./.git -cf - . | tar -C "$stage" -xf - || die "cannot copy the sources"
(cd "$src" && find . -path ./build -prune -o ! -type d -print) | while IFS= read -r f; do
  [ -e "$stage/$f" ] || [ -L "$stage/$f" ] || rm -f "$src/$f"
done
(cd "$stage" && find . ! -type d) | while IFS= read -r f; do
  if ! cmp -s "$stage/$f" "$src/$f"; then
    mkdir -p "$(dirname "$src/$f")"
    rm -f "$src/$f"
    cp -P --preserve=mode "$stage/$f" "$src/$f"
  fi
done
rm -rf --one-file-system "$stage"

env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
  RUVELIN_WERROR="${RUVELIN_WERROR:-OFF}" \
  SOURCE_DATE_EPOCH="${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct 2>/dev/null || date +%s)}" \
  chroot "$cache" /bin/bash -c \
    'cd /src && bash scripts/test.sh --native'
