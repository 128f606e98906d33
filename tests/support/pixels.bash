# SPDX-FileCopyrightText: 2026 The Ruvelin authors
# SPDX-License-Identifier: MIT

# Screenshots and the counting of their coloured pixels, for the scripts that
# look at the screen; sourced (tests/e2e/common.bash sources it for the
# end-to-end scripts). Wants $work, a private folder of the script's, where the
# counter is built on first use.
#
#   screenshot <file.png>                      the root window of $DISPLAY
#   count_pixels <picture> [WxH+X+Y] [colour]  pixels of the colour (yellow)
#   wait_for_pixels <file> <more> <seconds> [WxH+X+Y] [colour]

# ImageMagick 7 (Debian 13) still answers to `convert`, but there -fx prints a
# stray "list" line before the result; under its own name `magick` it does not.
if command -v magick >/dev/null; then convert() { magick "$@"; }; fi

screenshot() { xwd -root -silent | convert xwd:- "png:$1"; }

# The pixels of a picture (or of its part WxH+X+Y) that have the colour named:
#   yellow  the stars: red and green bright, blue well below them
#           (-fx 'r>0.4 && g>0.3 && b<0.6*g')
#   red     a red star: (-fx 'r>0.8 && g<0.2 && b<0.2')
#   blue    the test windows' 0x305080: (-fx 'b>0.4 && b>r+0.2 && g<0.45')
# ImageMagick hands the picture over as raw 16-bit RGB and pixelcount.c tests
# each pixel as -fx would, with the same result to the pixel, at a fraction of
# the time. Prints nothing, and is false, when the picture cannot be read.
count_pixels() {
  local - crop=() n
  set -o pipefail
  [ -n "${2:-}" ] && crop=(-crop "$2" +repage)
  if [ ! -x "$work/pixelcount" ]; then
    cc -O2 -o "$work/pixelcount.$BASHPID" "$(dirname "${BASH_SOURCE[0]}")/pixelcount.c" &&
      mv "$work/pixelcount.$BASHPID" "$work/pixelcount" || return 1
  fi
  n=$(convert "$1" "${crop[@]}" -endian MSB -depth 16 rgb:- | "$work/pixelcount" "${3:-yellow}") || return 1
  echo "$n"
}

# Takes screenshots to <file> until one has more than <more> pixels of the
# colour (default yellow) in the part WxH+X+Y (default all), for up to
# <seconds>; false when none had, or when process $pid (if set) ended. Sets
# $count to the last count. The screenshots are taken by the command in
# $pixels_screenshot (default screenshot), given the file.
#
# The limits here are what a quiet machine needs; they are stretched
# $RUVELIN_WAIT_SCALE times (default 3), as the test command runs everything at
# once and a large screenshot of a busy two-core machine takes seconds. A wait
# that succeeds ends as soon as it does, so only a failure takes longer.
wait_scale=${RUVELIN_WAIT_SCALE:-3}
wait_for_pixels() {
  local file=$1 more=$2 limit
  limit=$(($(date +%s%N) / 1000000 + $3 * 1000 * wait_scale))
  count=
  while :; do
    if [ -n "${pid:-}" ] && ! kill -0 "$pid" 2>/dev/null; then return 1; fi
    ${pixels_screenshot:-screenshot} "$file"
    count=$(count_pixels "$file" "${4:-}" "${5:-yellow}")
    [[ $count =~ ^[0-9]+$ ]] && [ "$count" -gt "$more" ] && return 0
    [ $(($(date +%s%N) / 1000000)) -lt $limit ] || return 1
    sleep 0.2
  done
}

# Waits up to <seconds> for a line of <file> to match the extended regular
# expression (a window helper's report, say); false when none came, or when
# process $pid (if set) ended first.
wait_for_line() {
  local limit
  limit=$(($(date +%s%N) / 1000000 + $3 * 1000 * wait_scale))
  until grep -qE "$2" "$1" 2>/dev/null; do
    if [ -n "${pid:-}" ] && ! kill -0 "$pid" 2>/dev/null; then return 1; fi
    [ $(($(date +%s%N) / 1000000)) -lt $limit ] || return 1
    sleep 0.1
  done
}
