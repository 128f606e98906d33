#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ruvelin authors
# SPDX-License-Identifier: MIT

# End-to-end tests of /s on the X desktops it meets: an X screen of two
# Xinerama heads that SDL sees as one display (Xephyr nested in Xvfb), no
# window manager, openbox (EWMH full screen) and twm (none), the names of its
# windows, and a display server that goes away under it (the X server, weston).
#
#   tests/e2e/desktops.sh <native|win32|win64> <path-to-program>
#
# Native only; every X server here is its own (-displayfd). Prints
# "N passed, N failed" last; exits nonzero on failure.
set -uo pipefail
case ${1:-} in
  win32 | win64) echo "SKIP desktops: X11 desktops are for the native program"; exit 77 ;;
esac
source "$(dirname "$0")/common.bash" "$@"

source "$(dirname "$0")/xdesktop.bash"

# ---- two Xinerama heads that SDL sees as one display -------------------------------

if command -v Xephyr >/dev/null; then
  if start_server Xvfb -screen 0 1700x700x24 -nolisten tcp &&
    start_server env DISPLAY="$server" Xephyr -screen 800x600+0+0 -screen 800x600+800+0 +xinerama -nolisten tcp; then
    export DISPLAY=$server
    # A window on the second head that the saver must hide.
    xlogo -geometry 300x300+1100+150 >/dev/null 2>&1 &
    started+=("$!")
    for _ in $(seq 100); do xdotool search --class xlogo >/dev/null 2>&1 && break; sleep 0.1; done
    launch /s
    window=$(saver_window)
    if [ -n "$window" ]; then
      check "xinerama: the saver window covers both heads" "$(geometry_of "$window")" 1600x600+0+0
      shot=$out/desktops-xinerama.png
      if wait_for_stars_in "$shot" 800x600+0+0 800x600+800+0; then
        pass "xinerama: stars on both heads"
      else
        fail "xinerama: stars on both heads" "yellow pixels $(count_pixels "$shot" 800x600+0+0) and $(count_pixels "$shot" 800x600+800+0)"
      fi
      lit=$(lit_share "$shot" 300x300+1100+150)
      less_than "$lit" 0.3 && pass "xinerama: the window on the second head is covered" ||
        fail "xinerama: the window on the second head is covered" "lit share $lit"
      xdotool key Escape
      wait_exit "$pid" 10
    else
      describe_program
      fail "xinerama: the saver window" "none mapped ($seen)"
      wait_exit "$pid" 1
    fi
    ends_on "xinerama, second head" mousemove 1200 300 sleep 0.2 mousemove 1300 400
    ends_on "xinerama, first head" mousemove 200 300 sleep 0.2 mousemove 300 400
    ends_on "xinerama" key a
  else
    fail "xinerama: Xephyr with two heads" "$(tail -n 2 "$work/server-$servers_made.log")"
  fi
else
  skip xinerama "no Xephyr"
fi

# ---- two X screens on one display (:N.0 and :N.1) ------------------------------------

if start_server Xvfb -screen 0 800x600x24 -screen 1 640x480x24 -nolisten tcp; then
  export DISPLAY=$server
  # A window on the second screen that the saver must hide, and the pointer
  # there, so that only the second screen can see it move.
  DISPLAY=$server.1 xlogo -geometry 640x480+0+0 >/dev/null 2>&1 &
  started+=("$!")
  for _ in $(seq 100); do DISPLAY=$server.1 xdotool search --class xlogo >/dev/null 2>&1 && break; sleep 0.1; done
  xdotool mousemove --screen 1 200 200
  launch /s
  if [ -n "$(saver_window)" ]; then
    shot=$out/desktops-second-screen.png
    lit=1
    for _ in $(seq 20); do
      sleep 0.5
      xwd -display "$server.1" -root -silent | convert xwd:- "png:$shot"
      lit=$(lit_share "$shot" 640x480+0+0)
      less_than "$lit" 0.01 && break
    done
    less_than "$lit" 0.01 && pass "two screens: the second screen is black" ||
      fail "two screens: the second screen is black" "lit share $lit"
    kill -0 "$pid" 2>/dev/null && pass "two screens: /s runs with the pointer on the second screen" ||
      fail "two screens: /s runs with the pointer on the second screen" "it ended"
    xdotool mousemove --screen 1 260 260 sleep 0.2 mousemove --screen 1 330 330
    wait_exit "$pid" 10
    check "two screens: /s ends with 0 on a mouse move on the second screen" "$status" 0
    children=$(xwininfo -display "$server.1" -root -children 2>/dev/null | awk '/ child(ren)?[:.]/ { print $1 }')
    check "two screens: the second screen's cover goes with the saver" "$children" 1
  else
    describe_program
    fail "two screens: the saver window" "none mapped ($seen)"
    wait_exit "$pid" 1
  fi
fi

# ---- window managers ---------------------------------------------------------------

# $1: none, or the window manager's command.
for wm in none openbox twm; do
  if [ $wm != none ] && ! command -v $wm >/dev/null; then
    skip "$wm" "not installed"
    continue
  fi
  start_server Xvfb -screen 0 1024x768x24 -nolisten tcp || { fail "$wm: an X server" "none answers"; continue; }
  export DISPLAY=$server
  xlogo -geometry 300x300+600+300 >/dev/null 2>&1 &
  started+=("$!")
  [ $wm != none ] && start_wm $wm "$work/$wm.log"
  launch /s
  window=$(saver_window)
  if [ -n "$window" ]; then
    check "$wm: the saver window covers the screen exactly" "$(geometry_of "$window")" 1024x768+0+0
    check "$wm: WM_NAME" "$(xprop -id "$window" WM_NAME)" 'WM_NAME(STRING) = "Ruvelin"'
    check "$wm: _NET_WM_NAME" "$(xprop -id "$window" _NET_WM_NAME)" '_NET_WM_NAME(UTF8_STRING) = "Ruvelin"'
    shot=$out/desktops-$wm.png
    if wait_for_stars_in "$shot" 1024x768+0+0; then
      # A frame or a title bar shows as light pixels along the top edge.
      lit=$(lit_share "$shot" 1024x768+0+0)
      top=$(lit_share "$shot" 1024x30+0+0)
      less_than "$lit" 0.3 && less_than "$top" 0.3 && pass "$wm: black with stars, no frame" ||
        fail "$wm: black with stars, no frame" "lit share $lit, top rows $top"
    else
      fail "$wm: stars" "none on the screen"
    fi
    xdotool key Escape
    wait_exit "$pid" 10
  else
    describe_program
    fail "$wm: the saver window" "none mapped ($seen)"
    wait_exit "$pid" 1
  fi
  ends_on "$wm" key a
  ends_on "$wm" mousemove 100 100 sleep 0.2 mousemove 300 300

  # The dialog's title, typed as each property wants it.
  if [ $wm = twm ]; then
    launch_env=(LANG=ja_JP.UTF-8)
    launch /c
    launch_env=()
    dialog=
    for _ in $(seq 200); do
      dialog=$(xdotool search --name '設定' 2>/dev/null | head -n 1)
      [ -n "$dialog" ] && break
      sleep 0.1
    done
    if [ -n "$dialog" ]; then
      check "dialog: _NET_WM_NAME" "$(LANG=ja_JP.UTF-8 xprop -id "$dialog" _NET_WM_NAME)" \
        '_NET_WM_NAME(UTF8_STRING) = "設定"'
      check "dialog: WM_NAME" "$(LANG=ja_JP.UTF-8 xprop -id "$dialog" WM_NAME)" 'WM_NAME(COMPOUND_TEXT) = "設定"'
      settle
      screenshot "$out/desktops-twm-dialog.png"
    else
      fail "dialog: its window" "none named 設定"
    fi
    kill "$pid" 2>/dev/null
    wait_exit "$pid" 10
  fi
done

# ---- the X screen changes its size under /s ------------------------------------------

# Xephyr's screen takes the sizes xrandr asks for (Xvfb's keeps its one mode).
for wm in none openbox; do
  [ $wm != none ] && ! command -v $wm >/dev/null && continue
  command -v xrandr >/dev/null && command -v Xephyr >/dev/null || { skip "layout" "no xrandr or Xephyr"; break; }
  start_server Xvfb -screen 0 1100x800x24 -nolisten tcp || continue
  start_server env DISPLAY="$server" Xephyr -screen 1024x768 -resizeable -nolisten tcp || continue
  export DISPLAY=$server
  if [ $wm != none ]; then
    xlogo -geometry 200x200+500+300 >/dev/null 2>&1 &
    logo_pid=$!
    started+=("$logo_pid")
    start_wm $wm "$work/$wm-layout.log"
    kill "$logo_pid" 2>/dev/null
  fi
  launch /s
  window=$(saver_window)
  if [ -z "$window" ]; then
    describe_program
    [ $wm != none ] && seen+="; $wm $(kill -0 "$wm_pid" 2>/dev/null && echo running || echo ended)" &&
      seen+=", its output: $(tail -n 3 "$work/$wm-layout.log" | tr '\n' '|')"
    fail "layout ($wm): the saver window" "none mapped ($seen)"
    wait_exit "$pid" 1
    continue
  fi
  for size in 800x600 1024x768; do
    xrandr -s $size 2>/dev/null
    got=
    for _ in $(seq 100); do
      got=$(geometry_of "$window")
      [ "$got" = "$size+0+0" ] && break
      sleep 0.1
    done
    check "layout ($wm): after xrandr -s $size the saver covers the screen" "$got" "$size+0+0"
    if wait_for_stars_in "$out/desktops-layout-$wm-$size.png" "$size+0+0"; then
      lit=$(lit_share "$out/desktops-layout-$wm-$size.png" "$size+0+0")
      less_than "$lit" 0.3 && pass "layout ($wm): black with stars at $size" ||
        fail "layout ($wm): black with stars at $size" "lit share $lit"
    else
      fail "layout ($wm): stars at $size" "none"
    fi
  done
  xdotool key a
  wait_exit "$pid" 10
  check "layout ($wm): a key still ends /s with 0" "$status" 0
done

# ---- an 8-bit display: SDL has no window surface for it ------------------------------

if start_server Xvfb -screen 0 640x480x8 -nolisten tcp; then
  export DISPLAY=$server
  for mode in /s /c --root; do
    : >"$work/program.log"
    launch $mode
    wait_exit "$pid" 20
    check "8-bit display: $mode ends with 255" "$status" 255
    check "8-bit display: $mode says why, in one line" \
      "$(sed -E 's/ \(.*\)//' "$work/program.log")" \
      "ruvelin: DISPLAY=$server: no window surface on this display; it needs a display of at least 15 bits a pixel"
  done
fi

# ---- a display that goes away ------------------------------------------------------

# The X server ends under /s: one line naming the display, exit code 1.
if start_server Xvfb -screen 0 640x480x24 -nolisten tcp; then
  export DISPLAY=$server
  : >"$work/program.log"
  launch /s
  if [ -n "$(saver_window)" ]; then
    before=$(wc -l <"$work/program.log")
    kill "$server_pid"
    wait_exit "$pid" 5
    check "X server gone: /s ends with 1" "$status" 1
    check "X server gone: one line naming the display" "$(tail -n +$((before + 1)) "$work/program.log")" \
      "ruvelin: the display went away: DISPLAY=$server"
  else
    fail "X server gone" "no saver window"
    wait_exit "$pid" 1
  fi
fi

# Weston ends under /s: the same, naming the Wayland display.
if command -v weston >/dev/null && start_server Xvfb -screen 0 800x600x24 -nolisten tcp; then
  # Weston's X display, for the screenshots (the last case's server is gone).
  export DISPLAY=$server
  runtime=$work/runtime
  mkdir -m 700 -p "$runtime"
  socket=ruvelin-desktops-$$
  DISPLAY=$server XDG_RUNTIME_DIR=$runtime weston --backend=x11-backend.so --use-pixman --width=640 --height=480 \
    --socket=$socket --idle-time=0 >"$work/weston.log" 2>&1 &
  weston_pid=$!
  started+=("$weston_pid")
  for _ in $(seq 100); do [ -S "$runtime/$socket" ] && break; sleep 0.1; done
  : >"$work/program.log"
  launch_env=(-u DISPLAY XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=$socket)
  launch /s
  launch_env=()
  # Stars in weston's output window show that the saver runs.
  if wait_for_stars_in "$out/desktops-weston.png" 640x480+0+0; then
    # (libdecor may have said something when the window was made.)
    before=$(wc -l <"$work/program.log")
    kill -9 "$weston_pid"
    wait "$weston_pid" 2>/dev/null
    wait_exit "$pid" 5
    check "weston gone: /s ends with 1" "$status" 1
    check "weston gone: one line naming the display" "$(tail -n +$((before + 1)) "$work/program.log")" \
      "ruvelin: the display went away: WAYLAND_DISPLAY=$socket"
  else
    fail "weston gone" "no stars under weston: $(tail -n 2 "$work/program.log")"
    wait_exit "$pid" 1
  fi
fi

e2e_summary
