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
# The chroot's base (debootstrap from Debian's archive, then every package that
# scripts/deps.sh --chroot installs) is made once and kept on the machine,
# outside the tree, in $RUVELIN_CHROOT_CACHE (default ~/.cache/ruvelin) under a
# name made of what it installs (the suite, scripts/deps.sh and debian/control),
# so that a change there makes a new one. Each tree runs in an overlay over that
# base whose changes (the sources, the native build) stay in build/debian13/, so
# that later runs only copy the sources in and build what changed; the compiler
# cache of the chroot is kept beside the base. Prints the inner run's lines and
# ends with its "N passed, N failed".
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
suite=trixie
mirror=${RUVELIN_DEBIAN_MIRROR:-http://deb.debian.org/debian}
cache_root=${RUVELIN_CHROOT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/ruvelin}
here=$root/build/debian13
chroot_dir=$here/root

die() {
  echo "debian 13: $*" >&2
  echo "0 passed, 1 failed"
  exit 1
}
[ "$(id -u)" -eq 0 ] || die "needs root (debootstrap and chroot)"
command -v debootstrap >/dev/null || die "debootstrap is missing (scripts/deps.sh installs it)"

key=$(cat <(echo "$suite $mirror") scripts/deps.sh debian/control | sha256sum | cut -c1-16)
base=$cache_root/debian13-$key
mkdir -p "$cache_root" "$here"

mounted=()
cleanup() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; --i)); do
    umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}" 2>/dev/null
  done
  mounted=()
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The file systems a chroot at $1 needs. /tmp is the host's, so that X displays
# started inside and outside see each other, and so are the locks there.
mount_system() {
  local target=$1 dir
  mount -t proc proc "$target/proc" || die "cannot mount /proc in $target"
  mounted+=("$target/proc")
  for dir in /dev /dev/pts /dev/shm /tmp; do
    mkdir -p "$target$dir"
    mount --bind "$dir" "$target$dir" || die "cannot bind $dir"
    mounted+=("$target$dir")
  done
  cp /etc/resolv.conf "$target/etc/resolv.conf" 2>/dev/null
}

# The base, made beside its final name and renamed when complete, so that a
# run stopped half-way is never taken for one; one run makes it while others
# wait for it.
exec 8>"$cache_root/debian13.lock"
flock 8
if [ ! -e "$base/.ruvelin-ready" ]; then
  partial=$base.partial
  rm -rf --one-file-system "$partial"
  echo "debootstrap $suite into $base"
  debootstrap --variant=minbase "$suite" "$partial" "$mirror" >"$cache_root/debootstrap.log" 2>&1 ||
    { tail -n 20 "$cache_root/debootstrap.log"; die "debootstrap failed"; }
  mkdir -p "$partial/src/scripts"
  cp scripts/deps.sh "$partial/src/scripts/"
  mount_system "$partial"
  env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
    chroot "$partial" /bin/bash /src/scripts/deps.sh --chroot >"$cache_root/debian13-deps.log" 2>&1 ||
    { tail -n 20 "$cache_root/debian13-deps.log"; die "installing the packages in the chroot failed"; }
  cleanup
  rm -rf --one-file-system "$partial/src" "$partial"/var/cache/apt/archives/*.deb
  touch "$partial/.ruvelin-ready"
  mv "$partial" "$base"
fi
# A base is never changed under a running overlay: every run holds its base's
# lock shared, and bases made for what the scripts installed before are
# removed only when no run holds theirs.
exec 7>"$base.lock"
flock -s 7
for old in "$cache_root"/debian13-*.lock; do
  old=${old%.lock}
  [ "$old" = "$base" ] && continue
  if (flock -n -x 9 || exit 1; rm -rf --one-file-system "$old" "$old.partial" "$old.lock") 9>"$old.lock"; then
    echo "removed the older base $old"
  fi
done
flock -u 8

# This tree's layer over the base. Its changes are kept for a base of the same
# name only: over another base they would be the wrong ones.
[ "$(cat "$here/base" 2>/dev/null)" = "$key" ] || rm -rf --one-file-system "$here/upper" "$here/work"
mountpoint -q "$chroot_dir" && umount -l "$chroot_dir"
[ -d "$chroot_dir" ] && [ -n "$(ls -A "$chroot_dir" 2>/dev/null)" ] && rm -rf --one-file-system "$chroot_dir"
mkdir -p "$here/upper" "$here/work" "$chroot_dir"
echo "$key" >"$here/base"
mount -t overlay overlay -o "lowerdir=$base,upperdir=$here/upper,workdir=$here/work" "$chroot_dir" ||
  die "cannot mount the overlay over $base"
mounted+=("$chroot_dir")
mount_system "$chroot_dir"
mkdir -p "$cache_root/debian13-ccache" "$chroot_dir/var/cache/ccache"
mount --bind "$cache_root/debian13-ccache" "$chroot_dir/var/cache/ccache" || die "cannot bind the compiler cache"
mounted+=("$chroot_dir/var/cache/ccache")

# The sources as they are now, without the host's builds; the chroot keeps its own
# build/. Only files whose contents differ are written, and they get the time of
# writing, so that the kept build rebuilds exactly what changed (a file's own
# time may be older than the chroot's build of its previous contents).
src=$chroot_dir/src
stage=$chroot_dir/src.new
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
  RUVELIN_WERROR="${RUVELIN_WERROR:-OFF}" RUVELIN_CCACHE="${RUVELIN_CCACHE:-ON}" CCACHE_DIR=/var/cache/ccache \
  SOURCE_DATE_EPOCH="${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct 2>/dev/null || date +%s)}" \
  chroot "$chroot_dir" /bin/bash -c \
    'cd /src && bash scripts/test.sh --native'
