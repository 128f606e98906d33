#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2027 The Ruvelin authors
# SPDX-License-Identifier: MIT

# End-to-end test of the saver under sway as its users run it: headless sway
# with Xwayland on (so its clients get DISPLAY beside WAYLAND_DISPLAY), the
# rule `for_window [shell=".*"] inhibit_idle fullscreen`, and swayidle
# starting `ruvelin /s` after a second of idle time, with a later timeout.
#   - /s takes Wayland, not Xwayland, and shows an overlay-layer surface over
#     the whole output: alive 10 s later, stars on the output (grim), no
#     window of its own in sway's tree;
#   - the later timeout still fires while it runs (it inhibits no idle);
#   - a full-screen window of another client stays full screen under it and
#     after it;
#   - SIGTERM ends it.
#
#   tests/e2e/wayland-sway.sh <native|win32|win64> <path-to-program>
#
# Native only (Wine has no Wayland driver). Prints "N passed, N failed" last;
# exits nonzero on failure.
set -uo pipefail
case ${1:-} in
  win32 | win64) echo "SKIP the saver under sway: Wine has no Wayland driver"; exit 77 ;;
esac
source "$(dirname "$0")/common.bash" "$@"

require_tools sway swayidle grim Xwayland weston-fullscreen python3
source "$(dirname "$0")/sway.bash"

later=$user_work/later-timeout
cat >"$user_work/sway.config" <<CONFIG
output HEADLESS-1 resolution 800x600 position 0 0
xwayland enable
for_window [shell=".*"] inhibit_idle fullscreen
exec swayidle timeout 1 'WAYLAND_DEBUG=client exec $user_work/ruvelin /s 2>>$user_work/idle-saver.log' timeout 4 'touch $later'
CONFIG
start_sway "$user_work/sway.config" || { e2e_summary; exit; }

# The nodes of sway's tree that process $1 owns, "shell:fullscreen_mode" each.
nodes_of() {
  sway_ipc -t get_tree | python3 -c '
import json, sys
def walk(node):
    if node.get("pid") == int(sys.argv[1]):
        yield "%s:%s" % (node.get("shell"), node.get("fullscreen_mode"))
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from walk(child)
print(" ".join(walk(json.load(sys.stdin))))' "$1"
}
# Waits up to $2 seconds for a process of the user's whose command line
# matches $1; sets $found.
wait_for_process() {
  found=
  for _ in $(seq $(($2 * 10))); do
    found=$(pgrep -u "$user" -f "$1" | head -n 1)
    [ -n "$found" ] && return 0
    sleep 0.1
  done
  return 1
}
# Waits up to $2 seconds for process $1 to be gone.
wait_gone() {
  for _ in $(seq $(($2 * 100))); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.01
  done
  return 1
}

# ---- swayidle starts it ---------------------------------------------------------

if wait_for_process "^$user_work/ruvelin /s" 20; then
  saver=$found
  started_at=$(now_ms)
  if tr '\0' '\n' <"/proc/$saver/environ" | grep -q '^DISPLAY=.'; then
    pass "swayidle: /s gets DISPLAY (Xwayland) beside WAYLAND_DISPLAY"
  else
    fail "swayidle: /s gets DISPLAY (Xwayland) beside WAYLAND_DISPLAY" \
      "no DISPLAY in its environment; sway: $(grep -ai 'xwayland' "$work/sway.log" | tail -n 3 | cut -c1-200 | tr '\n' '|')"
  fi
  if wait_for_stars_on HEADLESS-1 "$out/wayland-sway-idle.png" 20; then
    pass "swayidle: stars on the output"
  else
    fail "swayidle: stars on the output" "$(tail -n 3 "$user_work/idle-saver.log" | cut -c1-200)"
  fi
  check "swayidle: one overlay-layer surface over the output, no window" \
    "$(layer_surfaces "$user_work/idle-saver.log") / $(nodes_of "$saver")" "ruvelin:800x600 / "
  if [ -e "$later" ] || { for _ in $(seq 100); do [ -e "$later" ] && break; sleep 0.1; done; [ -e "$later" ]; }; then
    pass "swayidle: the later timeout fires while /s runs"
  else
    fail "swayidle: the later timeout fires while /s runs" "no $later"
  fi
  # The saver's lifetime is the fact here: it runs on by itself.
  rest=$((10000 - ($(now_ms) - started_at)))
  [ $rest -gt 0 ] && sleep "$(printf '%d.%03d' $((rest / 1000)) $((rest % 1000)))"
  if kill -0 "$saver" 2>/dev/null; then
    pass "swayidle: /s still runs 10 s later"
  else
    fail "swayidle: /s still runs 10 s later" "$(tail -n 3 "$user_work/idle-saver.log" | cut -c1-200)"
  fi
  kill -TERM "$saver" 2>/dev/null
  if wait_gone "$saver" 10; then pass "swayidle: /s ends on SIGTERM"; else fail "swayidle: /s ends on SIGTERM" "still running"; fi
else
  fail "swayidle starts /s" "no saver after 20 s: $(tail -n 3 "$user_work/idle-saver.log" 2>/dev/null | cut -c1-200)"
fi
# swayidle goes now: the session stays idle (there is no input), and its
# timeout would start /s again a second after the full-screen window below
# stops inhibiting idle, over the dialog that comes next.
# Only this script's: the other scripts' swayidle run as the same user.
pkill -u "$user" -f "^swayidle .*$user_work/"
for _ in $(seq 100); do pgrep -u "$user" -f "^swayidle .*$user_work/" >/dev/null || break; sleep 0.1; done
for p in $(pgrep -u "$user" -f "^$user_work/ruvelin /s"); do kill -TERM "$p"; done

# ---- a full-screen window under it ---------------------------------------------

# Started by a name of this script's own, so that pgrep finds this one and not
# another script's (they run as the same user).
ln -sf "$(command -v weston-fullscreen)" "$user_work/weston-fullscreen"
sway_ipc exec "$user_work/weston-fullscreen" >/dev/null
if wait_for_process "^$user_work/weston-fullscreen" 20; then
  client=$found
  for _ in $(seq 100); do [ -n "$(nodes_of "$client")" ] && break; sleep 0.1; done
  sway_ipc "[pid=$client] fullscreen enable" >/dev/null
  for _ in $(seq 100); do [ "$(nodes_of "$client")" = "xdg_shell:1" ] && break; sleep 0.1; done
  check "a full-screen window before /s" "$(nodes_of "$client")" "xdg_shell:1"
  sway_ipc exec "'$user_work/ruvelin /s 2>>$user_work/over-saver.log'" >/dev/null
  if wait_for_process "^$user_work/ruvelin /s" 20; then
    saver=$found
    if wait_for_stars_on HEADLESS-1 "$out/wayland-sway-over.png" 20; then
      pass "over a full-screen window: stars on the output"
    else
      fail "over a full-screen window: stars on the output" "$(tail -n 3 "$user_work/over-saver.log" | cut -c1-200)"
    fi
    check "over a full-screen window: it stays full screen while /s runs" "$(nodes_of "$client")" "xdg_shell:1"
    kill -TERM "$saver" 2>/dev/null
    wait_gone "$saver" 10
    check "over a full-screen window: it is full screen after /s" "$(nodes_of "$client")" "xdg_shell:1"
  else
    fail "over a full-screen window: /s starts" "$(tail -n 3 "$user_work/over-saver.log" 2>/dev/null | cut -c1-200)"
  fi
else
  fail "a full-screen window before /s" "weston-fullscreen did not start"
fi
# ---- the dialog ------------------------------------------------------------------

# Nothing full screen over it.
[ -n "${client:-}" ] && kill "$client" 2>/dev/null && wait_gone "$client" 10

sway_ipc exec "'$user_work/ruvelin /c 2>>$user_work/dialog.log'" >/dev/null
if wait_for_process "^$user_work/ruvelin /c" 20; then
  dialog=$found
  for _ in $(seq 100); do [ -n "$(nodes_of "$dialog")" ] && break; sleep 0.1; done
  check "/c takes Wayland beside Xwayland: an xdg-shell window" "$(nodes_of "$dialog")" "xdg_shell:0"
  # Floating at its own size, not tiled to the output's, and drawn whole: the
  # dialog's grey, not the black of a buffer never filled.
  width=$(sway_ipc -t get_tree | python3 -c '
import json, sys
def walk(node):
    if node.get("pid") == int(sys.argv[1]):
        yield node["rect"]["width"]
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from walk(child)
print(next(walk(json.load(sys.stdin)), 0))' "$dialog")
  if [ "$width" -gt 0 ] && [ "$width" -lt 400 ]; then
    pass "/c floats at its own size ($width wide)"
  else
    fail "/c floats at its own size" "$width wide on an 800-wide output"
  fi
  grey=0
  limit=$(($(now_ms) + 20000 * wait_scale))
  while [ "$(now_ms)" -lt $limit ]; do
    grim_output=HEADLESS-1 grim_shot "$out/wayland-sway-dialog.png"
    grey=$(convert "$out/wayland-sway-dialog.png" -format %c histogram:info:- 2>/dev/null |
      awk 'toupper($0) ~ /#C0C0C0/ { n += $1 } END { print n + 0 }')
    [ "$grey" -gt 10000 ] && break
    sleep 0.2
  done
  if [ "$grey" -gt 10000 ]; then pass "/c is drawn whole"; else fail "/c is drawn whole" "$grey grey pixels"; fi
  kill -TERM "$dialog" 2>/dev/null
  wait_gone "$dialog" 10
  check "/c says nothing on stderr" "$(head -c 300 "$user_work/dialog.log")" ""
else
  fail "/c starts" "$(tail -n 3 "$user_work/dialog.log" 2>/dev/null | cut -c1-200)"
fi

# ---- modes that need X11, beside a live Wayland -----------------------------------

for n in $(seq 399 -1 330); do [ -e "/tmp/.X11-unix/X$n" ] || break; done
for named in "DISPLAY=:$n|--root|ruvelin: no display: cannot open DISPLAY=:$n: x11 not available (" \
  "DISPLAY=|--window-id 0x200001|ruvelin: no display: DISPLAY is not set: the window to draw into is an X11 window"; do
  IFS='|' read -r display mode want <<<"$named"
  # shellcheck disable=SC2086
  as env WAYLAND_DISPLAY="$socket" $display "$user_work/ruvelin" $mode >/dev/null 2>"$work/x11-mode.err"
  status=$?
  said=$(cat "$work/x11-mode.err")
  if [ $status = 255 ] && [ "$(wc -l <"$work/x11-mode.err")" = 1 ] && [[ $said == "$want"* ]]; then
    pass "$mode with ${display:-no DISPLAY} and a live Wayland names the X11 display"
  else
    fail "$mode with ${display:-no DISPLAY} and a live Wayland names the X11 display" "status $status: $said"
  fi
done
e2e_summary
