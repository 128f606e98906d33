#!/usr/bin/env bash
# Installs what building and testing Ruvelin needs on Debian 12. Safe to run again:
# it only asks apt for packages that are missing.
set -euo pipefail
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"

pkgs=(build-essential cmake ninja-build pkg-config
      libsdl2-dev libsdl2-ttf-dev libfontconfig-dev libwayland-dev fonts-ipafont-gothic
      libgif-dev googletest libgtest-dev libbenchmark-dev
      clang libclang-rt-14-dev clang-format
      mingw-w64 binutils-mingw-w64 wine wine64 wine32:i386
      xvfb xauth x11-apps x11-utils xdotool imagemagick weston locales
      lintian dpkg-dev libxml2-utils file procps xscreensaver xscreensaver-data
      twm openbox xserver-xephyr x11-xserver-utils mate-screensaver dbus dbus-x11 desktop-file-utils
      time python3 iproute2
      debhelper autopkgtest reuse diffoscope-minimal nsis)


if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $SUDO dpkg --add-architecture i386
  NEED_UPDATE=1
fi
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The locales the dialog's tests run in: a Western one and a Japanese one.
for locale in en_US ja_JP; do
  if ! locale -a 2>/dev/null | grep -qix "$locale.utf-\?8"; then
    $SUDO localedef -i "$locale" -f UTF-8 "$locale.UTF-8"
  fi
done
