#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ruvelin authors
# SPDX-License-Identifier: MIT

# End-to-end test of a Wayland layout that changes while /s runs: in sway
# (headless, drawing with pixman), an output is added under a running /s and
# later removed. After each change the saver covers exactly the outputs there
# are, with one full-screen window on each (sway's tree), shows stars on each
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

for tool in sway swaymsg grim python3; do
  if ! command -v $tool >/dev/null; then
    fail "$tool" "not installed (scripts/deps.sh installs it)"
    e2e_summary
    exit
  fi
done

source "$(dirname "$0")/sway.bash"

# The full-screen windows of process $1, "XxY+WxH" each, in order.
windows_of() {
  sway_ipc -t get_tree | python3 -c '
import json, sys
def walk(node):
    if node.get("pid") == int(sys.argv[1]) and node.get("fullscreen_mode"):
        r = node["rect"]
        yield "%d,%d+%dx%d" % (r["x"], r["y"], r["width"], r["height"])
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from walk(child)
print(" ".join(sorted(walk(json.load(sys.stdin)))))' "$1"
}
# Waits up to $2 seconds for process $saver's windows to be $1; sets $seen.
wait_for_windows() {
  for _ in $(seq $(($2 * 10))); do
    seen=$(windows_of "$saver")
    [ "$seen" = "$1" ] && return 0
    sleep 0.1
  done
  return 1
}
# A screenshot of output $grim_output to $1.
grim_shot() { as env WAYLAND_DISPLAY="$socket" grim -o "$grim_output" - >"$1" 2>/dev/null; }
# Screenshots of output $1 to $2 until one shows stars, at most $3 seconds.
wait_for_stars_on() { pid= grim_output=$1 pixels_screenshot=grim_shot wait_for_pixels "$2" 200 "$3" 2>/dev/null; }
stars_on() {
  if wait_for_stars_on "$2" "$out/wayland-layout-$3.png" 20; then pass "$1"; else fail "$1" "no stars on $2"; fi
}
still_runs() {
  if kill -0 "$runner" 2>/dev/null; then pass "$1"; else fail "$1" "it ended: $(tail -n 2 "$work/program.log")"; fi
}

start_as_user "$user_work/ruvelin /s" env WAYLAND_DISPLAY="$socket" SDL_VIDEODRIVER=wayland "$user_work/ruvelin" /s
saver=$user_pid

if wait_for_windows "0,0+800x600" 15; then
  pass "one output: one full-screen window on it"
  stars_on "one output: stars on it" HEADLESS-1 one
  # A second output right of the first.
  sway_ipc create_output >/dev/null
  sway_ipc output HEADLESS-2 resolution 640x480 position 800 0 >/dev/null
  wait_for_windows "0,0+800x600 800,0+640x480" 15
  check "an output added: a full-screen window on each" "$seen" "0,0+800x600 800,0+640x480"
  stars_on "an output added: stars on the new one" HEADLESS-2 added-new
  stars_on "an output added: stars on the first" HEADLESS-1 added-first
  still_runs "an output added: /s runs on"
  as env WAYLAND_DISPLAY="$socket" grim - >"$out/wayland-layout-added.png" 2>/dev/null
  if sway_ipc output HEADLESS-2 unplug >/dev/null 2>&1; then
    wait_for_windows "0,0+800x600" 15
    check "an output removed: one full-screen window, on the one left" "$seen" "0,0+800x600"
    stars_on "an output removed: stars on the one left" HEADLESS-1 removed
    still_runs "an output removed: /s runs on"
  else
    skip "an output removed" "$(command sway --version 2>/dev/null | head -n 1) has no unplug command"
  fi
else
  fail "one output: one full-screen window on it" "windows: '$seen'; $(tail -n 2 "$work/program.log")"
fi
kill -TERM "$saver" 2>/dev/null
wait_exit "$runner" 15
check "/s ends with 0 on SIGTERM" "$status" 0
e2e_summary
