#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ruvelin authors
# SPDX-License-Identifier: MIT

# End-to-end test of one saver at a time on Wayland, where no X11 property marks
# the running saver: in weston nested in the X display, a second /s finds the
# first through its socket in $XDG_RUNTIME_DIR, asks it to come forward and ends
# with 0, and the first runs on; the socket goes with the first. Then, on an
# output of scale 2, the stars are twice their size in device pixels and every
# 2 x 2 block of the screen is one colour (the compositor smooths nothing).
#
#   tests/e2e/wayland-single.sh <native|win32|win64> <path-to-program>
#
# Native only (Wine has no Wayland driver). Uses $DISPLAY when it answers, else
# starts its own Xvfb. Prints "N passed, N failed" last; exits nonzero on failure.
set -uo pipefail
case ${1:-} in
  win32 | win64) echo "SKIP one saver at a time on Wayland: Wine has no Wayland driver"; exit 77 ;;
esac
source "$(dirname "$0")/common.bash" "$@"

if ! command -v weston >/dev/null; then
  fail "weston" "not installed (scripts/deps.sh installs it)"
  e2e_summary
  exit
fi

export XDG_CONFIG_HOME=$work/config
export XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

weston_pid=
stop_weston() {
  [ -n "$weston_pid" ] || return 0
  kill "$weston_pid" 2>/dev/null
  wait "$weston_pid" 2>/dev/null
  weston_pid=
}
cleanup_hooks+=(stop_weston)
# Starts weston with one output, $1 x $2 in its own units (its window that
# many times its scale), with the weston.ini options given after them.
start_weston() {
  local width=$1 height=$2
  shift 2
  printf '[core]\nidle-time=0\n%s\n' "$*" >"$work/weston.ini"
  weston --backend=x11-backend.so --use-pixman --socket=wayland-e2e --width="$width" --height="$height" \
    --config="$work/weston.ini" >"$work/weston.log" 2>&1 &
  weston_pid=$!
  for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/wayland-e2e" ] && break; sleep 0.1; done
  if [ ! -S "$XDG_RUNTIME_DIR/wayland-e2e" ]; then
    fail "weston starts" "no socket wayland-e2e"
    tail -n 5 "$work/weston.log"
    return 1
  fi
  sleep 1 # its shell and its output window
}
start_weston 1024 768 || { e2e_summary; exit; }
launch_env=(WAYLAND_DISPLAY=wayland-e2e SDL_VIDEODRIVER=wayland)

# Screenshots until one shows stars, at most $2 seconds.
wait_for_stars() { wait_for_pixels "$1" 200 "$2"; }

socket=$XDG_RUNTIME_DIR/ruvelin-window-windowsscreensaverclass

launch /s
first=$pid
if wait_for_stars "$out/wayland-first.png" 15; then
  pass "/s shows stars on Wayland"
  # Its pixels reach weston through wl_shm buffers: nothing loads EGL, GL or
  # a DRI driver (SDL's own link to libwayland-egl and libgbm aside).
  check "/s on Wayland maps no EGL, GL or DRI library" \
    "$(awk '$6 ~ /\.so/ { n = split($6, part, "/"); print part[n] }' "/proc/$first/maps" | sort -u |
       grep -E '^lib(EGL|GL|GLX|GLES|LLVM|vulkan)|_dri\.so' | tr '\n' ' ')" ""
  check "the running saver's socket is the user's alone" "$(stat -c '%F %a %u' "$socket" 2>/dev/null)" \
    "socket 600 $(id -u)"
  launch /s
  # Its whole start-up comes first: on a loaded machine, under the
  # sanitizers, that is seconds.
  wait_exit "$pid" $((10 * wait_scale))
  check "a second /s ends with 0 (in $waited_ms ms)" "$status" 0
  # That the first runs on is a while's worth of not ending, not a state to wait for.
  sleep 2
  pid=$first
  if kill -0 "$first" 2>/dev/null && wait_for_stars "$out/wayland-after-second.png" 5; then
    pass "the first /s runs on and shows stars after the second"
  else
    fail "the first /s runs on and shows stars after the second" "it ended or shows nothing"
  fi
  kill -TERM "$first"
  wait_exit "$first" 15
  check "the first /s ends with 0" "$status" 0
  [ -e "$socket" ] && fail "the socket goes with the saver" "$socket is still there" ||
    pass "the socket goes with the saver"
else
  fail "/s shows stars on Wayland" "no yellow pixels"
  wait_exit "$first" 1
fi

# ---- an output of scale 2 ---------------------------------------------------------

# Pixels that differ from their 2 x 2 block's top-left one: 0 when every block
# is one colour.
off_block_pixels() {
  convert "$1" \( +clone -sample 50% -sample 200% \) -compose difference -composite -threshold 0 \
    -format '%[fx:round(mean*w*h)]' info:
}
# The larger side of the largest star wholly on the 1024x768 screen (touching
# no edge), in pixels; 0 when none is.
largest_star() {
  convert "$1" -channel B -negate +channel -separate -evaluate-sequence min -threshold 28% \
    -define connected-components:verbose=true -define connected-components:area-threshold=30 \
    -connected-components 8 null: 2>/dev/null |
    awk '$NF ~ /255,255,255|gray\(255\)|white/ && split($2, g, /[x+]/) == 4 &&
         g[3] > 0 && g[4] > 0 && g[3] + g[1] < 1024 && g[4] + g[2] < 768 {
           side = g[1] > g[2] ? g[1] : g[2]; if (side > most) most = side }
         END { print most + 0 }'
}

stop_weston
rm -f "$XDG_RUNTIME_DIR/wayland-e2e"
# 512x384 at scale 2: a window of 1024x768 device pixels, the whole screen.
# One star, so that no two can touch and pass for a larger one.
if start_weston 512 384 "$(printf '[shell]\npanel-position=none\n[output]\nname=X1\nscale=2')"; then
  mkdir -p "$XDG_CONFIG_HOME/ruvelin"
  printf '[Screen Saver.Ruvelin]\r\nEVENT_FREQ=1\r\n' >"$XDG_CONFIG_HOME/ruvelin/CONTROL.INI"
  launch /s
  shot=$out/wayland-scale-2.png
  if wait_for_stars "$shot" 15; then
    check "scale 2: every 2x2 block one colour" "$(off_block_pixels "$shot")" 0
    # A star is at most about 64 pixels at scale 1; its largest side lies
    # between 60 and 64 when it faces the screen, less when it turns away or
    # is partly off the screen.
    size=0
    for _ in $(seq 20); do
      screenshot "$shot"
      n=$(largest_star "$shot")
      [ "$n" -gt "$size" ] && size=$n
      [ "$size" -ge 100 ] && break
      sleep 0.5
    done
    [ "$size" -ge 100 ] && [ "$size" -le 136 ] && pass "scale 2: the stars are twice their size ($size pixels)" ||
      fail "scale 2: the stars are twice their size" "the largest is $size pixels"
  else
    fail "scale 2: /s shows stars" "no yellow pixels"
  fi
  kill -TERM "$pid" 2>/dev/null
  wait_exit "$pid" 15
  check "scale 2: /s ends with 0" "$status" 0
fi

e2e_summary
