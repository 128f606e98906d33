#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2027 The Ruvelin authors
# SPDX-License-Identifier: MIT

# End-to-end test of /s as the background of a lock screen: handed only a
# connected socket in WAYLAND_SOCKET, as a lock screen's plugin host does
# (DISPLAY and WAYLAND_DISPLAY unset), it draws on that one connection. In
# sway (headless, drawing with pixman; two outputs, the second at scale 2):
#   - a background-layer surface of each output's size on each, stars on
#     each (grim), the second's buffer at scale 2;
#   - no seat and no xdg-shell bound, and no Unix socket but the one handed
#     over;
#   - an output added while it runs gets a surface, and stars, too; one
#     removed (sway 1.8 and later) loses its surface;
#   - SIGTERM ends it with 0 within a second; so does sway going away;
#   - a saver running in the session (on sway) does not end it.
# Also what a WAYLAND_SOCKET that is no connection to a compositor, or one to
# a peer that never answers, gets: one line and exit code 255.
#
#   tests/e2e/wayland-background.sh <native|win32|win64> <path-to-program>
#
# Native only (Wine has no Wayland driver). sway refuses to run as root, so as
# root sway and the program run as an ordinary user ($RUVELIN_TEST_USER,
# default ruvelin-test, made when missing). Prints "N passed, N failed" last;
# exits nonzero on failure.
set -uo pipefail
case ${1:-} in
  win32 | win64) echo "SKIP the lock screen's background: Wine has no Wayland driver"; exit 77 ;;
esac
source "$(dirname "$0")/common.bash" "$@"

require_tools sway grim python3

# ---- a WAYLAND_SOCKET that is no compositor's ---------------------------------

# Runs /s with WAYLAND_SOCKET=$2 (fd 5 open on $3 when given); $1 names the case.
bad_socket() {
  local name=$1 value=$2 opened=${3:-}
  if [ -n "$opened" ]; then
    env -u DISPLAY -u WAYLAND_DISPLAY WAYLAND_SOCKET="$value" "$program" /s 2>"$work/bad.err" 5<"$opened" &
  else
    env -u DISPLAY -u WAYLAND_DISPLAY WAYLAND_SOCKET="$value" "$program" /s 2>"$work/bad.err" &
  fi
  pid=$!
  started+=("$pid")
  wait_exit "$pid" 30
  if [ "$status" = 255 ] && [ "$(wc -l <"$work/bad.err")" = 1 ] && grep -qF "WAYLAND_SOCKET=$value" "$work/bad.err"; then
    pass "WAYLAND_SOCKET $name: one line naming it, exit 255"
  else
    fail "WAYLAND_SOCKET $name: one line naming it, exit 255" "status $status: $(tr '\n' '|' <"$work/bad.err" | cut -c1-300)"
  fi
}
bad_socket "not a number" abc
bad_socket "naming no open file" 57
bad_socket "naming a file" 5 /dev/null

# A socket whose other end never answers: the start-up gives up after 5 s.
python3 - "$program" /s 2>"$work/silent.err" <<'PY' &
import os, socket, subprocess, sys
kept, handed = socket.socketpair()
environment = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
environment["WAYLAND_SOCKET"] = str(handed.fileno())
program = subprocess.Popen(sys.argv[1:], env=environment, pass_fds=[handed.fileno()])
handed.close()
sys.exit(program.wait())
PY
pid=$!
started+=("$pid")
wait_exit "$pid" 60
if [ "$status" = 255 ] && [ "$(wc -l <"$work/silent.err")" = 1 ] &&
  grep -qE "WAYLAND_SOCKET=[0-9]+: no answer within 5 s" "$work/silent.err"; then
  pass "WAYLAND_SOCKET that never answers: one line naming it, exit 255"
else
  fail "WAYLAND_SOCKET that never answers: one line naming it, exit 255" \
    "status $status: $(tr '\n' '|' <"$work/silent.err" | cut -c1-300)"
fi

# ---- on sway ----------------------------------------------------------------------

source "$(dirname "$0")/sway.bash"
printf '%s\n' 'output HEADLESS-1 resolution 800x600 position 0 0' >"$user_work/sway.config"
start_sway "$user_work/sway.config" || { e2e_summary; exit; }
sway_ipc create_output >/dev/null
sway_ipc output HEADLESS-2 resolution 640x480 position 800 0 scale 2 >/dev/null

# The plugin host's part: a connection to sway handed over as WAYLAND_SOCKET,
# with no display named; the connection's inode goes to $2.
cat >"$user_work/launch.py" <<'PY'
import os, socket, sys
connection = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
connection.connect(sys.argv[1])
fd = connection.detach()
os.set_inheritable(fd, True)
with open(sys.argv[2], "w") as inode:
    print(os.fstat(fd).st_ino, file=inode)
environment = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
environment["WAYLAND_SOCKET"] = str(fd)
os.execve(sys.argv[3], sys.argv[3:], environment)
PY
[ "$(id -u)" -eq 0 ] && chown "$user" "$user_work/launch.py"

# Starts the background with a WAYLAND_DEBUG log in $work/$1.log; sets
# $runner and $saver (the program's own process).
start_background() {
  user_log=$work/$1.log start_as_user "$user_work/ruvelin /s" env WAYLAND_DEBUG=client python3 \
    "$user_work/launch.py" "$runtime/$socket" "$user_work/$1.inode" "$user_work/ruvelin" /s
  saver=$user_pid
}
# Waits up to $3 seconds for the surfaces in log $1 to be $2; sets $seen.
wait_for_surfaces() {
  for _ in $(seq $(($3 * 10))); do
    seen=$(layer_surfaces "$work/$1.log")
    [ "$seen" = "$2" ] && return 0
    sleep 0.1
  done
  return 1
}
stars_on() {
  if wait_for_stars_on "$2" "$out/wayland-background-$3.png" 20; then pass "$1"; else fail "$1" "no stars on $2"; fi
}

# The surfaces each output there is gets, as layer_surfaces lists them.
surfaces_now="ruvelin:320x240 ruvelin:800x600"
start_background run
if wait_for_surfaces run "$surfaces_now" 15; then
  pass "a surface of its size on each output"
  stars_on "stars on the first output" HEADLESS-1 first
  stars_on "stars on the second output" HEADLESS-2 second
  # libwayland 1.22 writes "iface@7" in its log, 1.23 "iface#7".
  log=$work/run.log
  check "every surface on the background layer" \
    "$(grep -cE -- '-> zwlr_layer_shell_v1[@#][0-9]+\.get_layer_surface\(.*, 0, "ruvelin"\)' "$log")" \
    "$(grep -cE -- '-> zwlr_layer_shell_v1[@#][0-9]+\.get_layer_surface\(' "$log")"
  if grep -qE -- '-> wl_surface[@#][0-9]+\.set_buffer_scale\(2\)' "$log"; then
    pass "the scale-2 output's buffer at scale 2"
  else
    fail "the scale-2 output's buffer at scale 2" "no set_buffer_scale(2) in the log"
  fi
  check "no seat and no xdg-shell bound" "$(grep -cE -- '-> wl_registry[@#][0-9]+\.bind\([0-9]+, "(wl_seat|xdg_wm_base)"' "$log")" 0
  # Its Unix sockets, as its own network namespace lists them (SDL keeps a
  # netlink one for device events too).
  sockets=$(for fd in /proc/"$saver"/fd/*; do readlink "$fd"; done | sed -n 's/^socket:\[\([0-9]*\)\]$/\1/p' | sort -u |
    while read -r inode; do awk -v inode="$inode" '$7 == inode { print inode }' "/proc/$saver/net/unix"; done | tr '\n' ' ')
  check "one connection: the socket handed over, no other" "$sockets" "$(cat "$user_work/run.inode") "
  # A third output below the first.
  sway_ipc create_output >/dev/null
  sway_ipc output HEADLESS-3 resolution 640x480 position 0 600 >/dev/null
  surfaces_now="ruvelin:320x240 ruvelin:640x480 ruvelin:800x600"
  wait_for_surfaces run "$surfaces_now" 15
  check "an output added: a surface on it too" "$seen" "$surfaces_now"
  stars_on "an output added: stars on it" HEADLESS-3 added
  stars_on "an output added: stars on the first still" HEADLESS-1 added-first
  if sway_ipc output HEADLESS-3 unplug >/dev/null 2>&1; then
    surfaces_now="ruvelin:320x240 ruvelin:800x600"
    wait_for_surfaces run "$surfaces_now" 15
    check "an output removed: its surface gone, the others kept" "$seen" "$surfaces_now"
    stars_on "an output removed: stars on the first still" HEADLESS-1 removed-first
  else
    skip "an output removed" "$(command sway --version 2>/dev/null | head -n 1) has no unplug command"
  fi
else
  fail "a surface of its size on each output" "surfaces: '$seen'; $(grep -v '^\[' "$work/run.log" | tail -n 2)"
fi
kill -TERM "$saver" 2>/dev/null
wait_exit "$runner" 10
# It ends at once; the bound (a second, stretched by RUVELIN_WAIT_SCALE)
# leaves room for a busy machine.
if [ "$status" = 0 ] && [ "$waited_ms" -lt $((1000 * wait_scale)) ]; then
  pass "SIGTERM ends it with 0 (in $waited_ms ms)"
else
  fail "SIGTERM ends it with 0 within a second" "status $status after $waited_ms ms"
fi

# A saver already running in the session (found through its socket in the
# runtime folder) is no window of the plugin host's server: the background
# runs beside it rather than ending at once.
user_log=$work/session.log start_as_user "$user_work/ruvelin /S" env WAYLAND_DISPLAY="$socket" "$user_work/ruvelin" /S
session_runner=$runner
for _ in $(seq 100); do
  compgen -G "$runtime/ruvelin-window-*" >/dev/null && break
  sleep 0.1
done
# The plugin host going away closes the connection: the run is over.
start_background closed
if wait_for_surfaces closed "$surfaces_now" 15; then
  pass "a saver running in the session: the background runs beside it"
  pkill -TERM -P "$sway_pid" 2>/dev/null
  wait_exit "$runner" 10
  check "sway going away ends it with 0" "$status" 0
else
  fail "a saver running in the session: the background runs beside it" "surfaces: '$seen'"
fi
wait_exit "$session_runner" 10
e2e_summary
