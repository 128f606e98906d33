#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ruvelin authors
# SPDX-License-Identifier: MIT

# End-to-end test of a Wayland layout that changes while /s runs: in sway
# (headless, drawing with pixman), an output is added under a running /s and
# later removed. After each change the saver covers exactly the outputs there
# are, with one overlay-layer surface of the output's size on each, shows stars on each
# (grim) and runs on; it ends with 0 on SIGTERM.
#
#   tests/e2e/wayland-layout.sh <native|win32|win64> <path-to-program>
#
# Native only (Wine has no Wayland driver). sway refuses to run as root, so as
# root sway and the program run as an ordinary user ($RUVELIN_TEST_USER,
# default ruvelin-test, made when missing). sway before 1.8 cannot remove an
# output: there the removal is skipped. Prints "N passed, N failed" last;
# exits nonzero on failure.
set -uo pipefail
case ${1:-} in
  win32 | win64) echo "SKIP a Wayland layout that changes: Wine has no Wayland driver"; exit 77 ;;
esac
source "$(dirname "$0")/common.bash" "$@"

require_tools sway grim python3

source "$(dirname "$0")/sway.bash"
printf 'output HEADLESS-1 resolution 800x600 position 0 0\n' >"$user_work/sway.config"
start_sway "$user_work/sway.config" || { e2e_summary; exit; }

# The saver's surfaces, "WxH" each, sorted: overlay-layer surfaces, which
# sway 1.7 lists nowhere, as its WAYLAND_DEBUG log leaves them.
windows_of() { layer_surfaces "$work/program.log" | sed 's/ruvelin://g'; }
# Waits up to $2 seconds for the saver's surfaces to be $1; sets $seen.
wait_for_windows() {
  for _ in $(seq $(($2 * 10))); do
    seen=$(windows_of)
    [ "$seen" = "$1" ] && return 0
    sleep 0.1
  done
  return 1
}
stars_on() {
  if wait_for_stars_on "$2" "$out/wayland-layout-$3.png" 20; then pass "$1"; else fail "$1" "no stars on $2"; fi
}
still_runs() {
  if kill -0 "$runner" 2>/dev/null; then pass "$1"; else fail "$1" "it ended: $(tail -n 2 "$work/program.log")"; fi
}

start_as_user "$user_work/ruvelin /s" env WAYLAND_DISPLAY="$socket" SDL_VIDEODRIVER=wayland WAYLAND_DEBUG=client \
  "$user_work/ruvelin" /s
saver=$user_pid

if wait_for_windows "800x600" 15; then
  pass "one output: one overlay-layer surface on it"
  stars_on "one output: stars on it" HEADLESS-1 one
  # A second output right of the first.
  sway_ipc create_output >/dev/null
  sway_ipc output HEADLESS-2 resolution 640x480 position 800 0 >/dev/null
  wait_for_windows "640x480 800x600" 15
  check "an output added: an overlay-layer surface on each" "$seen" "640x480 800x600"
  stars_on "an output added: stars on the new one" HEADLESS-2 added-new
  stars_on "an output added: stars on the first" HEADLESS-1 added-first
  still_runs "an output added: /s runs on"
  as env WAYLAND_DISPLAY="$socket" grim - >"$out/wayland-layout-added.png" 2>/dev/null
  if sway_ipc output HEADLESS-2 unplug >/dev/null 2>&1; then
    wait_for_windows "800x600" 15
    check "an output removed: one overlay-layer surface, on the one left" "$seen" "800x600"
    stars_on "an output removed: stars on the one left" HEADLESS-1 removed
    still_runs "an output removed: /s runs on"
  else
    skip "an output removed" "$(command sway --version 2>/dev/null | head -n 1) has no unplug command"
  fi
else
  fail "one output: one overlay-layer surface on it" "windows: '$seen'; $(tail -n 2 "$work/program.log")"
fi
kill -TERM "$saver" 2>/dev/null
wait_exit "$runner" 15
check "/s ends with 0 on SIGTERM" "$status" 0
e2e_summary
