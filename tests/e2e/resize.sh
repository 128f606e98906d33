#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ruvelin authors
# SPDX-License-Identifier: MIT

# End-to-end test of a saver window whose window changes size: the program runs
# inside a 400 x 300 window (--window-id, /p, --root with XSCREENSAVER_WINDOW),
# the window grows to 1000 x 700, and the star field then fills the new area
# while nothing of the window's own background or of the old field is left.
#
#   tests/e2e/resize.sh <native|win32|win64> <path-to-program>
#
# Under Wine one process's drawing in another's window does not reach the
# screen, so there the window's own program reports the size of the saver's
# child window after the growth. Uses $DISPLAY when it answers, else starts its
# own Xvfb. Prints "N passed, N failed" last; exits nonzero on failure.
set -uo pipefail
source "$(dirname "$0")/common.bash" "$@"

export XDG_CONFIG_HOME=$work/config
mkdir -p "$XDG_CONFIG_HOME"

# ---- helpers ---------------------------------------------------------------------

x=10 y=20

# ---- natively: the pixels --------------------------------------------------------

grows_with_window() {
  local name=$1
  shift
  if ! make_window $x $y 400 300; then
    fail "$name" "no test window"
    return
  fi
  local args=("${@//@ID@/$window_id}")
  XSCREENSAVER_WINDOW=$(printf '0x%x' "$window_id") launch "${args[@]}"
  if ! wait_for_pixels "$out/resize-$name-before.png" 199 15 "400x300+$x+$y"; then
    fail "$name shows stars before the growth" "no yellow pixels in the window"
    wait_exit "$pid" 1
    kill "$helper_pid" 2>/dev/null
    return
  fi
  xdotool windowsize "$window_id" 1000 700
  # Stars somewhere in the new part: right of or below the old 400 x 300.
  local shot=$out/resize-$name-after.png right below
  local seen=0 limit=$(($(now_ms) + 10000))
  while [ $seen = 0 ] && [ "$(now_ms)" -lt $limit ]; do
    sleep 0.2
    screenshot "$shot"
    right=$(count_pixels "$shot" "600x700+$((x + 400))+$y")
    below=$(count_pixels "$shot" "400x400+$x+$((y + 300))")
    [ $((right + below)) -gt 200 ] && seen=1
  done
  [ $seen = 1 ] && pass "$name: stars in the grown part ($right right of, $below below the old area)" ||
    fail "$name: stars in the grown part" "none right of or below the old 400x300"
  local stale outside
  stale=$(count_pixels "$shot" "1000x700+$x+$y" blue)
  check "$name: nothing of the window's background is left in 1000x700" "$stale" 0
  outside=$(( $(count_pixels "$shot") - $(count_pixels "$shot" "1000x700+$x+$y") ))
  check "$name: no star outside the window" "$outside" 0
  kill "$helper_pid"
  wait "$helper_pid" 2>/dev/null
  wait_exit "$pid" 15
  check "$name ends with 0 when its window goes" "$status" 0
}

# ---- under Wine: the saver's child follows its parent ------------------------------

child_follows_parent() {
  # The window grows to 1000 x 700 after 6 seconds and reports its child's size.
  if ! make_window $x $y 400 300 1000 700 6; then
    skip "/p follows its window" "no Windows window helper (tests/e2e/e2e_makewindow.exe) beside the program"
    return
  fi
  launch /p "$window_id"
  local waited=0
  while [ $waited -lt 300 ] && ! grep -q '^child 1000x700' "$window_log"; do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
    waited=$((waited + 1))
  done
  screenshot "$out/resize-preview.png"
  local sizes
  sizes=$(grep '^child' "$window_log" | tr -d '\r' | sort -u | tr '\n' ' ')
  grep -q '^child 400x300' "$window_log" && pass "/p: the saver's window starts at 400x300" ||
    fail "/p: the saver's window starts at 400x300" "sizes seen: $sizes"
  grep -q '^child 1000x700' "$window_log" && pass "/p: the saver's window grows with its parent to 1000x700" ||
    fail "/p: the saver's window grows with its parent to 1000x700" "sizes seen: $sizes"
  kill -0 "$pid" 2>/dev/null && pass "/p runs on after the growth" || fail "/p runs on after the growth" "it ended"
  kill "$helper_pid"
  wait "$helper_pid" 2>/dev/null
  wait_exit "$pid" 15
  check "/p ends with 0 when its window goes" "$status" 0
}

if [ $windows = 0 ]; then
  grows_with_window window-id --window-id @ID@
  grows_with_window preview /p @ID@
  grows_with_window root --root
else
  child_follows_parent
fi

e2e_summary
