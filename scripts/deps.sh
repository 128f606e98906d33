#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ruvelin authors
# SPDX-License-Identifier: MIT

# Installs what building, testing and measuring Ruvelin needs on Debian 12 or 13.
# Safe to run again: it only asks apt for packages that are missing.
#
#   scripts/deps.sh            everything
#   scripts/deps.sh --native   only what scripts/test.sh --native needs: not the Windows
#                              builds' compilers and Wine (nor the i386 architecture),
#                              clang (the fuzzers, the format check), the benchmarks'
#                              extras or debootstrap
#   scripts/deps.sh --chroot   --native and the desktops the Debian 13 chroot tests
#                              besides (KWin, labwc, Mutter, xfce4-screensaver)
set -euo pipefail
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
native_only=0
chroot_desktops=0
case ${1:-} in
  --native) native_only=1 ;;
  --chroot) native_only=1; chroot_desktops=1 ;;
  "") ;;
  *) echo "usage: scripts/deps.sh [--native|--chroot]" >&2; exit 2 ;;
esac

# Unversioned names only, so that one list serves both releases: libclang-rt-dev
# follows the release's default clang.
pkgs=(build-essential cmake ninja-build pkg-config ccache
      libsdl2-dev libsdl2-ttf-dev libfontconfig-dev libfreetype-dev libxkbcommon-dev libwayland-dev wayland-protocols plasma-wayland-protocols libdbus-1-dev fonts-ipafont-gothic
      libgif-dev libpng-dev googletest libgtest-dev libbenchmark-dev
      binutils-mingw-w64
      xvfb xauth x11-apps x11-utils xdotool imagemagick weston locales
      lintian dpkg-dev libxml2-utils file procps xscreensaver xscreensaver-data
      libx11-dev libxext-dev libxdamage-dev
      twm openbox xserver-xephyr x11-xserver-utils mate-screensaver dbus dbus-x11 desktop-file-utils sway swayidle xwayland grim
      time python3 iproute2 debhelper gcc-mingw-w64-x86-64 autopkgtest)
[ $native_only = 1 ] || pkgs+=(clang libclang-rt-dev clang-format linux-perf xscreensaver-data-extra debootstrap
                               mingw-w64 wine wine64 wine32:i386 reuse diffoscope-minimal nsis
                               emscripten chromium nodejs)

[ $chroot_desktops = 0 ] || pkgs+=(kwin-wayland labwc mutter xfce4-screensaver dbus-user-session)

if [ $native_only = 0 ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  $SUDO dpkg --add-architecture i386
fi
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get -o DPkg::Lock::Timeout=600 update -qq
  $SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
fi

# The locales the dialog's tests run in: a Western one and a Japanese one.
for locale in en_US ja_JP; do
  if ! locale -a 2>/dev/null | grep -qix "$locale.utf-\?8"; then
    $SUDO localedef -i "$locale" -f UTF-8 "$locale.UTF-8"
  fi
done
