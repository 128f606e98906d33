#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ruvelin authors
# SPDX-License-Identifier: MIT

# End-to-end tests of the real program on an X display.
#
#   tests/e2e/run.sh <native|win32|win64> <path-to-program>
#
# Uses $DISPLAY when it answers, else starts its own Xvfb. Windows builds run
# under wine with $WINEPREFIX (default build/e2e-wine). Screenshots go to
# e2e-<target>/ beside the program (or $E2E_OUTPUT), so runs against different
# builds never share a folder. Prints "N passed, N failed" last; exits nonzero
# on failure.
set -uo pipefail
source "$(dirname "$0")/common.bash" "$@"

# A profile of our own (the default count).
export XDG_CONFIG_HOME=$work/config
mkdir -p "$XDG_CONFIG_HOME"

# ---- helpers ---------------------------------------------------------------------

# Runs the program to its end (at most 30 s); sets $status.
run_to_end() {
  launch "$@"
  wait_exit "$pid" 30
}

# The share (0..1) of pixels that are not black.
lit_share() {
  local crop=()
  [ -n "${2:-}" ] && crop=(-crop "$2" +repage)
  convert "$1" "${crop[@]}" -colorspace gray -threshold 2% -format '%[fx:mean]' info:
}

# Takes screenshots to $1 until one shows stars (in region $2) or $3 seconds pass.
wait_for_stars() { wait_for_pixels "$1" 200 "$3" "$2"; }

# True when $1 is a number below $2 (false for an empty or failed measurement).
less_than() { [[ $1 =~ ^[0-9.e+-]+$ ]] && awk -v a="$1" -v b="$2" 'BEGIN { exit !(a < b) }'; }

timeout_stars=$([ $windows = 1 ] && echo 40 || echo 15)

# ---- full screen -----------------------------------------------------------------

# /s shows stars over the whole screen and ends with 0 on each kind of input.
full_screen_closes_on() {
  local name=$1
  shift
  launch /s
  local shot=$out/fullscreen-$name.png
  if ! wait_for_stars "$shot" "" "$timeout_stars"; then
    fail "/s shows stars ($name)" "no yellow pixels on screen"
    wait_exit "$pid" 1
    return
  fi
  local lit
  lit=$(lit_share "$shot")
  if less_than "$lit" 0.3; then
    pass "/s covers the screen in black with stars ($name; lit share $lit)"
  else
    fail "/s covers the screen in black with stars ($name)" "lit share $lit"
  fi
  xdotool "$@"
  wait_exit "$pid" 15
  [ "$status" = 0 ] && pass "/s ends with 0 on xdotool $*" || fail "/s ends with 0 on xdotool $*" "status $status"
}

# Blue under the saver and around the preview windows, so that a screenshot
# shows what the saver covers.
make_x11_window 0 0 "$screen_width" "$screen_height" || fail "backdrop" "no test window"
backdrop_pid=$helper_pid

full_screen_closes_on key key space
full_screen_closes_on click click 1
full_screen_closes_on move mousemove_relative -- 40 30

# A second /s while one runs brings that one to the front and ends with 0.
launch /s
first=$pid
if wait_for_stars "$out/fullscreen-second.png" "" "$timeout_stars"; then
  run_to_end /s
  if [ "$status" = 0 ] && kill -0 "$first" 2>/dev/null; then
    pass "a second /s ends with 0 and leaves the first running"
  else
    fail "a second /s ends with 0 and leaves the first running" "status $status"
  fi
  pid=$first
  xdotool key Escape
  wait_exit "$first" 15
  [ "$status" = 0 ] || fail "the first /s ends with 0 after the second" "status $status"
else
  fail "a second /s" "the first shows no stars"
  wait_exit "$first" 1
fi

if [ $windows = 0 ]; then
  for signal in TERM INT; do
    launch /s
    if wait_for_stars "$out/fullscreen-sig$signal.png" "" "$timeout_stars"; then
      kill -"$signal" "$pid"
      wait_exit "$pid" 15
      [ "$status" = 0 ] && pass "SIG$signal closes /s with 0" || fail "SIG$signal closes /s with 0" "status $status"
    else
      fail "SIG$signal closes /s with 0" "no stars"
      wait_exit "$pid" 1
    fi
  done
fi

# ---- preview and XScreenSaver modes (native: the window ids are X11 ids) ---------

# Runs the program inside a window of its own making; $1 names the case, $2 how it
# ends (helper: the window goes; term: SIGTERM), the rest is the command line.
embedded() {
  local name=$1 ending=$2
  shift 2
  if ! make_x11_window 100 80 400 300; then
    fail "$name" "no test window"
    return
  fi
  local args=("${@//@ID@/$window_id}")
  local hex
  hex=$(printf '0x%x' "$window_id")
  args=("${args[@]//@HEX@/$hex}")
  # XScreenSaver names its window in hex; decimal works as well.
  local env_id=$hex
  [ "${ENV_DECIMAL:-0}" = 1 ] && env_id=$window_id
  XSCREENSAVER_WINDOW=$env_id launch "${args[@]}"
  local shot=$out/$name.png
  if ! wait_for_stars "$shot" "$window_geometry" "$timeout_stars"; then
    fail "$name shows stars in the window" "no yellow pixels in $window_geometry"
    kill_child KILL "$helper_pid"
    wait_exit "$pid" 1
    return
  fi
  local inside all lit
  inside=$(count_pixels "$shot" "$window_geometry")
  all=$(count_pixels "$shot")
  lit=$(lit_share "$shot" "$window_geometry")
  if [ -n "$inside" ] && [ "$inside" = "$all" ] && less_than "$lit" 0.3; then
    pass "$name fills the window with black and stars ($inside yellow pixels, lit share $lit)"
  else
    fail "$name fills the window with black and stars" "$inside of $all yellow pixels inside, lit share $lit"
  fi
  if [ "$ending" = helper ]; then
    kill "$helper_pid"
    wait "$helper_pid" 2>/dev/null
    wait_exit "$pid" 15
    [ "$status" = 0 ] && pass "$name ends with 0 when its window goes" ||
      fail "$name ends with 0 when its window goes" "status $status"
  else
    kill -TERM "$pid"
    wait_exit "$pid" 15
    [ "$status" = 0 ] && pass "$name ends with 0 on SIGTERM" || fail "$name ends with 0 on SIGTERM" "status $status"
    kill "$helper_pid" 2>/dev/null
    wait "$helper_pid" 2>/dev/null
  fi
}

if [ $windows = 0 ]; then
  embedded preview helper /p @ID@
  embedded preview-l helper /l:@ID@
  embedded root term --root
  ENV_DECIMAL=1 embedded root-decimal term -root
  embedded window-id helper -window-id @HEX@
  embedded window-id-decimal helper --window-id @ID@
else
  # Wine shows nothing that one process draws into another's window, so only
  # the life of the preview is checked here: it runs while its window lives and
  # ends with 0 when the window's process goes. The helper reports the preview's
  # window inside its own ("child WxH"; the growth it is asked for, to the same
  # size an hour later, never comes).
  if make_windows_window 100 80 400 300 400 300 3600; then
    launch /p "$window_id"
    wait_for_line "$window_log" '^child ' "$timeout_stars"
    screenshot "$out/preview.png"
    if kill -0 "$pid" 2>/dev/null; then
      pass "/p runs inside a Windows window"
      kill "$helper_pid"
      wait "$helper_pid" 2>/dev/null
      wait_exit "$pid" 15
      [ "$status" = 0 ] && pass "/p ends with 0 when its window goes" ||
        fail "/p ends with 0 when its window goes" "status $status"
    else
      wait_exit "$pid" 1
      fail "/p runs inside a Windows window" "ended at once with $status"
    fi
  else
    skip "/p into a window" "no Windows window helper (tests/e2e/e2e_makewindow.exe) beside the program"
  fi
  skip "/p pixels" "Wine does not show one process's drawing in another's window"
fi

kill "$backdrop_pid" 2>/dev/null
wait "$backdrop_pid" 2>/dev/null

# ---- command lines that end at once ----------------------------------------------

bad() {
  local want=$1
  shift
  run_to_end "$@"
  [ "$status" = "$want" ] && pass "'$*' ends with $want" || fail "'$*' ends with $want" "status $status"
}
bad 255 /x
bad 255 /p 12345
bad 255 /p
bad 255 /a 0

# ---- summary ---------------------------------------------------------------------

e2e_summary
