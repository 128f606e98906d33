#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ruvelin authors
# SPDX-License-Identifier: MIT

# End-to-end tests of /s in the corners of X11: DISPLAY naming the second
# screen of a display (:N.1), the check window of a window manager that was
# killed (-9) left behind on the root, and the keyboard focus, which must be
# where it was once the saver has ended.
#
#   tests/e2e/x11-corners.sh <native|win32|win64> <path-to-program>
#
# Native only; every X server here is its own (-displayfd). Prints
# "N passed, N failed" last; exits nonzero on failure.
set -uo pipefail
case ${1:-} in
  win32 | win64) echo "SKIP x11-corners: X11 screens and window managers are for the native program"; exit 77 ;;
esac
source "$(dirname "$0")/common.bash" "$@"

source "$(dirname "$0")/xdesktop.bash"

# The window with the keyboard focus on $DISPLAY, in decimal: 1 is PointerRoot,
# 0 None.
focus_of() { xdotool getwindowfocus -f 2>/dev/null; }

# The id of the root window of window $1 (or, without one, of $DISPLAY's
# screen), in hex.
root_of() {
  if [ -n "${1:-}" ]; then
    xwininfo -tree -id "$1" | sed -nE 's/^ *Root window id: (0x[0-9a-f]+).*/\1/p'
  else
    xwininfo -root | sed -nE 's/.*Window id: (0x[0-9a-f]+).*/\1/p'
  fi
}

override_redirect_of() { xwininfo -id "$1" | awk '/Override Redirect State/ { print $NF }'; }

# ---- DISPLAY=:N.1: the second screen ---------------------------------------------------

if start_server Xvfb -screen 0 800x600x24 -screen 1 640x480x24 -nolisten tcp; then
  first=$server.0
  export DISPLAY=$server.1
  # Something light on the first screen, which the saver must cover.
  DISPLAY=$first xlogo -geometry 800x600+0+0 >/dev/null 2>&1 &
  started+=("$!")
  for _ in $(seq 100); do DISPLAY=$first xdotool search --class xlogo >/dev/null 2>&1 && break; sleep 0.1; done
  launch /s
  window=$(saver_window)
  if [ -n "$window" ]; then
    check ":N.1: the saver window is on the second screen" "$(root_of "$window")" "$(root_of)"
    check ":N.1: it covers that screen exactly" "$(geometry_of "$window")" 640x480+0+0
    shot=$out/x11-corners-second-screen.png
    if wait_for_stars_in "$shot" 640x480+0+0; then
      pass ":N.1: stars on the second screen"
    else
      fail ":N.1: stars on the second screen" "yellow pixels ${count:-none}"
    fi
    lit=1
    for _ in $(seq 20); do
      xwd -display "$first" -root -silent | convert xwd:- "png:$out/x11-corners-first-screen.png"
      lit=$(lit_share "$out/x11-corners-first-screen.png" 800x600+0+0)
      less_than "$lit" 0.01 && break
      sleep 0.5
    done
    less_than "$lit" 0.01 && pass ":N.1: the first screen is covered black" ||
      fail ":N.1: the first screen is covered black" "lit share $lit"
    settle
    xdotool key a
    wait_exit "$pid" 10
    check ":N.1: /s ends with 0 on a key" "$status" 0
    # (D-Bus's autolaunch, which SDL may start, leaves a window of its own
    # there: the picture tells.)
    xwd -display "$first" -root -silent | convert xwd:- "png:$out/x11-corners-first-screen-after.png"
    lit=$(lit_share "$out/x11-corners-first-screen-after.png" 800x600+0+0)
    less_than 0.5 "$lit" && pass ":N.1: the first screen's cover goes with the saver" ||
      fail ":N.1: the first screen's cover goes with the saver" "lit share $lit"
  else
    describe_program
    fail ":N.1: the saver window" "none mapped ($seen)"
    wait_exit "$pid" 1
  fi
else
  fail ":N.1: an X server of two screens" "$(tail -n 2 "$work/server-$servers_made.log")"
fi

# ---- a window manager killed: its check window left on the root ------------------------

if ! command -v openbox >/dev/null; then
  skip "stale check window" "no openbox"
elif start_server Xvfb -screen 0 1024x768x24 -nolisten tcp; then
  export DISPLAY=$server
  # A client that stays connected while the window manager goes.
  xlogo -geometry 300x300+600+300 >/dev/null 2>&1 &
  started+=("$!")
  start_wm openbox "$work/openbox.log"
  check_window=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | awk '/window id/ { print $NF }')
  kill -9 "$wm_pid"
  wait "$wm_pid" 2>/dev/null
  for _ in $(seq 100); do xwininfo -id "$check_window" >/dev/null 2>&1 || break; sleep 0.1; done
  if [ -n "$check_window" ] && ! xwininfo -id "$check_window" >/dev/null 2>&1 &&
    xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "$check_window"; then
    pass "stale check window: the root still names openbox's check window, which is gone"
  else
    fail "stale check window: the root still names openbox's check window, which is gone" \
      "check window '$check_window', root: $(xprop -root _NET_SUPPORTING_WM_CHECK 2>&1)"
  fi
  logo=$(xdotool search --class xlogo | head -n 1)

  # The focus as it was (PointerRoot once openbox went; then the logo's
  # window) is where it is after the saver ended on a key.
  for focus in pointer-root logo; do
    [ $focus = logo ] && xdotool windowfocus --sync "$logo"
    before=$(focus_of)
    [ $focus = pointer-root ] && check "stale check window: the focus is PointerRoot before /s" "$before" 1
    launch /s
    window=$(saver_window)
    if [ -z "$window" ]; then
      describe_program
      fail "stale check window: the saver window ($focus)" "none mapped ($seen)"
      wait_exit "$pid" 1
      continue
    fi
    if [ $focus = pointer-root ]; then
      check "stale check window: no window manager, so override-redirect" "$(override_redirect_of "$window")" yes
      check "stale check window: the saver window covers the screen" "$(geometry_of "$window")" 1024x768+0+0
    fi
    settle
    xdotool key a
    wait_exit "$pid" 10
    check "stale check window: /s ends with 0 on a key (focus on $focus before)" "$status" 0
    check "stale check window: the focus goes back to $focus" "$(focus_of)" "$before"
  done

  # twm announces no EWMH: the saver must not be framed by it.
  if command -v twm >/dev/null; then
    start_wm twm "$work/twm.log"
    launch /s
    window=$(saver_window)
    if [ -n "$window" ]; then
      check "stale check window, then twm: override-redirect" "$(override_redirect_of "$window")" yes
      check "stale check window, then twm: not framed, the whole screen" "$(geometry_of "$window")" 1024x768+0+0
      settle
      xdotool key a
      wait_exit "$pid" 10
      check "stale check window, then twm: /s ends with 0 on a key" "$status" 0
    else
      describe_program
      fail "stale check window, then twm: the saver window" "none mapped ($seen)"
      wait_exit "$pid" 1
    fi
  else
    skip "stale check window, then twm" "no twm"
  fi
fi

# ---- modes that draw into an X11 window, with X11 gone and Wayland there ---------------

# --root, --window-id and /p name X11 windows: with DISPLAY's server gone (or
# DISPLAY unset) and a Wayland compositor beside it, the one line says that
# the X11 display is missing, naming it.
if ! command -v weston >/dev/null; then
  skip "no X11 beside Wayland" "no weston"
elif start_server Xvfb -screen 0 640x480x24 -nolisten tcp && weston_display=$server; then
  # A display nobody serves: far above the numbers the X servers of the
  # scripts beside this one take (-displayfd counts up from 0), which a
  # display just ended here would soon be again.
  for n in $(seq 399 -1 330); do [ -e "/tmp/.X11-unix/X$n" ] || break; done
  gone=:$n
  runtime=$work/runtime
  mkdir -m 700 -p "$runtime"
  socket=ruvelin-corners-$$
  DISPLAY=$weston_display XDG_RUNTIME_DIR=$runtime weston --backend=x11-backend.so --use-pixman --width=640 \
    --height=480 --socket=$socket --idle-time=0 >"$work/weston.log" 2>&1 &
  weston_pid=$!
  started+=("$weston_pid")
  for _ in $(seq 100); do [ -S "$runtime/$socket" ] && break; sleep 0.1; done
  for case in "--root" "--window-id 0x400001" "/p 4194305" "unset --window-id 0x400001"; do
    read -ra words <<<"$case"
    if [ "${words[0]}" = unset ]; then
      launch_env=(-u DISPLAY XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=$socket)
      words=("${words[@]:1}")
      want="DISPLAY is not set"
    else
      launch_env=(DISPLAY="$gone" XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=$socket)
      want="DISPLAY=$gone"
    fi
    : >"$work/program.log"
    launch "${words[@]}"
    launch_env=()
    wait_exit "$pid" 20
    said=$(grep '^ruvelin: ' "$work/program.log")
    check "no X11 beside Wayland: $case ends with 255" "$status" 255
    if [ "$(grep -c '^ruvelin: ' "$work/program.log")" = 1 ] && [[ $said == *"$want"* ]] &&
      [[ $said != *"not a window"* ]]; then
      pass "no X11 beside Wayland: $case says the X11 display is missing"
    else
      fail "no X11 beside Wayland: $case says the X11 display is missing" "it said: $(cat "$work/program.log")"
    fi
  done
  kill "$weston_pid"
  wait "$weston_pid" 2>/dev/null
fi

e2e_summary
