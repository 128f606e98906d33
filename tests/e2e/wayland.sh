#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ruvelin authors
# SPDX-License-Identifier: MIT

# End-to-end test of full screen on Wayland with two monitors: weston nested in
# a private Xvfb with two outputs side by side (pixman renderer), and the
# native program's /s on it. Weston offers no layer shell: the saver shows a
# full-screen xdg-shell toplevel with app_id "ruvelin" on each output (its
# requests, from WAYLAND_DEBUG) and stars on both; moving the mouse on either
# output, or a key, ends it with 0.
#
#   tests/e2e/wayland.sh <native|win32|win64> <path-to-program>
#
# Native only. Prints "N passed, N failed" last; exits nonzero on failure.
set -uo pipefail
case ${1:-} in
  win32 | win64) echo "SKIP wayland: Wayland is for the native program"; exit 77 ;;
esac
source "$(dirname "$0")/common.bash" "$@"

for tool in weston Xvfb xwd xdotool convert; do
  if ! command -v $tool >/dev/null; then
    skip wayland "no $tool"
    e2e_summary
    exit
  fi
done

output_width=1280
output_height=720

# ---- the nested compositor -------------------------------------------------------

# An X display of its own for weston's two output windows, side by side.
# Weston and that Xvfb end with SIGTERM, so that the Xvfb removes its lock.
wl_x=
wl_pids=()
wl_cleanup() {
  local p
  for p in "${wl_pids[@]}"; do kill "$p" 2>/dev/null; done
  for p in "${wl_pids[@]}"; do wait "$p" 2>/dev/null; done
}
cleanup_hooks+=(wl_cleanup)
if start_x_server "$work/wl-xvfb.log" Xvfb -screen 0 $((2 * output_width))x${output_height}x24; then
  wl_pids+=("$x_server_pid")
  wl_x=$x_display
fi
if [ -z "$wl_x" ] || ! DISPLAY=$wl_x xdpyinfo >/dev/null 2>&1; then
  fail "wayland: an X display for weston" "none started"
  e2e_summary
  exit
fi

export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 -p "$XDG_RUNTIME_DIR"
socket=ruvelin-e2e
DISPLAY=$wl_x weston --backend=x11-backend.so --use-pixman --width=$output_width --height=$output_height \
  --output-count=2 --socket=$socket --idle-time=0 >"$work/weston.log" 2>&1 &
wl_pids=("$!" "${wl_pids[@]}")
for _ in $(seq 100); do
  [ -S "$XDG_RUNTIME_DIR/$socket" ] && DISPLAY=$wl_x xwininfo -root -children 2>/dev/null | grep -q screen1 && break
  sleep 0.1
done
second=$(DISPLAY=$wl_x xwininfo -root -children 2>/dev/null | awk '/"Weston Compositor - screen1"/ { print $1; exit }')
if [ -z "$second" ]; then
  fail "wayland: weston with two outputs" "$(tail -n 3 "$work/weston.log")"
  e2e_summary
  exit
fi
# Weston opens both output windows at the origin: the second goes to the right.
DISPLAY=$wl_x timeout 10 xdotool windowmove --sync "$second" $output_width 0

export XDG_CONFIG_HOME=$work/config
mkdir -p "$XDG_CONFIG_HOME/ruvelin"
printf '[Screen Saver.Ruvelin]\r\nEVENT_FREQ=20\r\n' >"$XDG_CONFIG_HOME/ruvelin/CONTROL.INI"
launch_env=(SDL_VIDEODRIVER=wayland WAYLAND_DISPLAY=$socket)

wl_screenshot() { DISPLAY=$wl_x screenshot "$1"; }
pointer() { DISPLAY=$wl_x xdotool mousemove "$1" "$2"; }

left="${output_width}x${output_height}+0+0"
right="${output_width}x${output_height}+${output_width}+0"

# Starts /s with the pointer resting at x y; true when it still runs once it
# shows stars on both outputs, in screenshot $3, or 20 s have passed.
start_saver() {
  pointer "$1" "$2"
  # Weston takes the pointer's move from its X window in its own time, and a
  # move it passes on after the saver started would end the saver: a pause.
  sleep 0.3
  launch /s
  pixels_screenshot=wl_screenshot wait_for_pixels "$3" 200 20 "$left" &&
    pixels_screenshot=wl_screenshot wait_for_pixels "$3" 200 20 "$right"
  kill -0 "$pid" 2>/dev/null
}

# ---- cases -------------------------------------------------------------------------

shot=$out/wayland-two-outputs.png
# The first run logs its requests too.
plain_env=("${launch_env[@]}")
launch_env+=(WAYLAND_DEBUG=client)
if start_saver 100 100 "$shot"; then
  pass "/s keeps running on two outputs without input"
  check "/s: a full-screen toplevel with app_id \"ruvelin\" on each output" \
    "$(grep -acE -- '-> xdg_toplevel[@#][0-9]+\.set_app_id\("ruvelin"\)' "$work/program.log")/$(grep -acE -- '-> xdg_toplevel[@#][0-9]+\.set_fullscreen\(' "$work/program.log")" \
    2/2
  first_stars=$(count_pixels "$shot" "$left")
  second_stars=$(count_pixels "$shot" "$right")
  [ "$first_stars" -gt 200 ] && pass "/s shows stars on the first output" ||
    fail "/s shows stars on the first output" "$first_stars yellow pixels"
  [ "$second_stars" -gt 200 ] && pass "/s shows stars on the second output" ||
    fail "/s shows stars on the second output" "$second_stars yellow pixels"
  # A key weston takes before it gives the keyboard to the saver (a loaded
  # machine) ends nothing: it is pressed again while /s runs, a few times.
  for _ in 1 2 3 4 5; do
    DISPLAY=$wl_x xdotool key space
    for _ in $(seq $((20 * wait_scale))); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null || break
  done
  wait_exit "$pid" 5
  check "/s ends with 0 on a key" "$status" 0
else
  wait_exit "$pid" 1
  fail "/s keeps running on two outputs without input" "ended with $status"
fi

launch_env=("${plain_env[@]}")
for case in "first 300" "second $((output_width + 300))"; do
  read -r name x <<<"$case"
  if start_saver "$x" 300 "$work/wayland-$name.png"; then
    # As with the key: moves that weston passes on before the saver has the
    # pointer (the first of them only tells it where the pointer is) end
    # nothing, so the pointer goes on moving a few times.
    for step in 1 2 3 4 5; do
      pointer $((x + 60 * step)) $((300 + 60 * step))
      sleep 0.2
      pointer $((x + 60 * step + 30)) $((330 + 60 * step))
      for _ in $(seq $((20 * wait_scale))); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
      kill -0 "$pid" 2>/dev/null || break
    done
    wait_exit "$pid" 5
    check "/s ends with 0 when the mouse moves on the $name output" "$status" 0
  else
    wait_exit "$pid" 1
    fail "/s ends with 0 when the mouse moves on the $name output" "ended before the move with $status"
  fi
done

e2e_summary
