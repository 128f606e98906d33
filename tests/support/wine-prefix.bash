# SPDX-FileCopyrightText: 2026 The Ruvelin authors
# SPDX-License-Identifier: MIT

# A Wine prefix of one's own, made from a booted one, so that tests run side by
# side without sharing a wineserver, a desktop or a registry:
#
#   source tests/support/wine-prefix.bash
#   own_wine_prefix BOOTED DIR    # exports WINEPREFIX=DIR/prefix
#   end_wine_prefix               # ends its wineserver and lets go of DIR/prefix
#
# A booted prefix holds over a gigabyte of DLLs that nobody writes, so as root
# the copy is an overlay over the booted one (what the tests write goes to
# DIR/upper); otherwise, or when the overlay cannot be mounted, it is copied.
# The overlay has a device of its own, so Wine gives it a wineserver of its own.

own_prefix_dir=
own_prefix_mounted=0

own_wine_prefix() {
  local booted=$1 dir=$2
  own_prefix_dir=$dir/prefix
  own_prefix_mounted=0
  mkdir -p "$own_prefix_dir"
  if [ "$(id -u)" -eq 0 ] && mkdir -p "$dir/upper" "$dir/overlay-work" &&
     mount -t overlay overlay -o "lowerdir=$booted,upperdir=$dir/upper,workdir=$dir/overlay-work" \
       "$own_prefix_dir" 2>/dev/null; then
    own_prefix_mounted=1
  else
    rm -rf "$own_prefix_dir"
    cp -a "$booted" "$own_prefix_dir" || return 1
  fi
  export WINEPREFIX=$own_prefix_dir
}

end_wine_prefix() {
  [ -n "$own_prefix_dir" ] || return 0
  WINEPREFIX=$own_prefix_dir wineserver -k >/dev/null 2>&1
  WINEPREFIX=$own_prefix_dir wineserver -w
  if [ $own_prefix_mounted = 1 ]; then
    umount "$own_prefix_dir" 2>/dev/null || umount -l "$own_prefix_dir"
  fi
  own_prefix_dir=
  own_prefix_mounted=0
}
