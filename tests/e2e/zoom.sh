#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ruvelin authors
# SPDX-License-Identifier: MIT

# End-to-end test of the zoom on a 3840 x 2160 screen: at 192 dots per inch
# (Xft.dpi natively, the LogPixels setting under Wine) /s draws every star pixel
# as a 2 x 2 block and the stars come out about 128 pixels across; at 96, and
# natively without Xft.dpi, the picture is the unzoomed one, stars about 64
# across. Natively also --zoom 3 (3 x 3 blocks whatever the DPI) and --root.
#
#   tests/e2e/zoom.sh <native|win32|win64> <path-to-program>
#
# Starts an Xvfb of its own at that size (the resource database must outlive
# the clients, hence -noreset). Under Wine it sets LogPixels in $WINEPREFIX
# and puts the old value back at the end. Prints "N passed, N failed" last;
# exits nonzero on failure.
set -uo pipefail

zoom_work=$(mktemp -d)
Xvfb -displayfd 7 -screen 0 3840x2160x24 -nolisten tcp -noreset 7>"$zoom_work/display" >/dev/null 2>&1 &
zoom_xvfb=$!
trap 'kill "$zoom_xvfb" 2>/dev/null; rm -rf "$zoom_work"' EXIT
for _ in $(seq 100); do [ -s "$zoom_work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(head -n 1 "$zoom_work/display")

source "$(dirname "$0")/common.bash" "$@"
stop_zoom_display() {
  kill "$zoom_xvfb" 2>/dev/null
  rm -rf "$zoom_work"
}
cleanup_hooks+=(stop_zoom_display)

if [ "$screen_width" != 3840 ] || [ "$screen_height" != 2160 ]; then
  fail "a 3840x2160 screen" "got ${screen_width}x$screen_height"
  e2e_summary
  exit
fi

export XDG_CONFIG_HOME=$work/config
mkdir -p "$XDG_CONFIG_HOME"

# ---- helpers ---------------------------------------------------------------------

# Window pixels that differ from the picture made of one pixel of each $2 x $2
# block, enlarged again: 0 when every block is one colour.
off_block_pixels() {
  local side=$1 zoom=$2
  convert "$side" \( +clone -sample "$((3840 / zoom))x$((2160 / zoom))!" -sample 3840x2160! \) \
    -compose difference -composite -threshold 0 -format '%[fx:round(mean*w*h)]' info:
}

# The median of the larger side of the stars wholly on the screen, in pixels
# (0 when there are none), measured on the screenshot halved, which is ample
# for a size and four times quicker.
star_size() {
  convert "$1" -sample 50% -channel B -negate +channel -separate -evaluate-sequence min -threshold 28% \
    -define connected-components:verbose=true -define connected-components:area-threshold=15 \
    -connected-components 8 null: 2>/dev/null |
    awk '$NF ~ /255,255,255|gray\(255\)|white/ && split($2, g, /[x+]/) == 4 {
           if (g[3] > 0 && g[4] > 0 && g[3] + g[1] < 1920 && g[4] + g[2] < 1080) print 2 * (g[1] > g[2] ? g[1] : g[2])
         }' | sort -n | awk '{ v[NR] = $1 } END { print NR ? v[int((NR + 1) / 2)] : 0 }'
}

# Runs the program with the arguments given until a screenshot to $1 shows
# stars, and leaves it running; false (the program ended) when none came.
shoot() {
  local shot=$1
  shift
  launch "$@"
  wait_for_pixels "$shot" 2000 "$timeout_stars" && return 0
  end_program
  return 1
}
# Ends the program; what a --root run drew stays on the root window until
# something is shown over it, and would be taken for the next run's stars:
# xrefresh has the server paint the screen afresh.
end_program() {
  kill "$pid" 2>/dev/null
  wait_exit "$pid" 20
  xrefresh
}

# One case: $1 a name, $2 the zoom expected, then the program's arguments.
expect_zoom() {
  local name=$1 zoom=$2 shot=$out/zoom-$1.png off size low high
  shift 2
  if ! shoot "$shot" "$@"; then
    fail "$name: stars" "none on screen"
    return
  fi
  size=$(star_size "$shot")
  # The star pictures are up to 64 pixels across, most of them 56 or more.
  low=$((48 * zoom))
  high=$((66 * zoom))
  if [ "$size" -ge $low ] && [ "$size" -le $high ]; then
    pass "$name: stars about $((64 * zoom)) pixels across (median $size)"
  else
    fail "$name: stars about $((64 * zoom)) pixels across" "median $size"
  fi
  if [ "$zoom" -gt 1 ]; then
    # A screenshot can catch a copy to the window half done (Wine puts a large
    # image in bands, which need not end on a block's edge): a few more
    # screenshots are taken, and one whole frame in them is the proof.
    local offs
    off=$(off_block_pixels "$shot" "$zoom")
    offs=$off
    for _ in 1 2 3; do
      [ "$off" = 0 ] && break
      screenshot "$work/again.png"
      off=$(off_block_pixels "$work/again.png" "$zoom")
      offs+=" $off"
    done
    if [ "$off" = 0 ]; then
      pass "$name: every ${zoom}x$zoom block one colour"
    else
      fail "$name: every ${zoom}x$zoom block one colour" "pixels off their block in each screenshot: $offs"
    fi
  else
    off=$(off_block_pixels "$shot" 2)
    if [[ $off =~ ^[0-9]+$ ]] && [ "$off" -gt 0 ]; then
      pass "$name: not enlarged ($off pixels differ from their 2x2 block)"
    else
      fail "$name: not enlarged" "every 2x2 block one colour ($off)"
    fi
  fi
  end_program
}

timeout_stars=$([ $windows = 1 ] && echo 60 || echo 20)

# ---- cases -----------------------------------------------------------------------

if [ $windows = 1 ]; then
  desktop='HKCU\Control Panel\Desktop'
  old_dpi=$(wine reg query "$desktop" /v LogPixels 2>/dev/null | tr -d '\r' | awk '$1 == "LogPixels" { print $3 }')
  restore_dpi() {
    if [ -n "$old_dpi" ]; then
      wine reg add "$desktop" /v LogPixels /t REG_DWORD /d "$((old_dpi))" /f >/dev/null 2>&1
    else
      wine reg delete "$desktop" /v LogPixels /f >/dev/null 2>&1
    fi
  }
  cleanup_hooks=(restore_dpi "${cleanup_hooks[@]}")
  for dpi in 192 96; do
    wine reg add "$desktop" /v LogPixels /t REG_DWORD /d $dpi /f >/dev/null 2>&1
    expect_zoom "logpixels-$dpi" $((dpi / 96)) /s
  done
else
  echo "Xft.dpi: 192" | xrdb -nocpp -merge
  expect_zoom xft-192 2 /s
  expect_zoom xft-192-root 2 --root
  expect_zoom xft-192-zoom-3 3 /s --zoom 3
  echo "Xft.dpi: 96" | xrdb -nocpp -merge
  expect_zoom xft-96 1 /s
  # A value no screen has counts as none.
  echo "Xft.dpi: 1e300" | xrdb -nocpp -merge
  expect_zoom xft-1e300 1 /s
  xrdb -remove
  expect_zoom no-xft 1 /s
  expect_zoom no-xft-zoom-2 2 --root --zoom=2
fi

e2e_summary
