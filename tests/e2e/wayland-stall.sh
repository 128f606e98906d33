#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2027 The Ruvelin authors
# SPDX-License-Identifier: MIT

# End-to-end test of start-up against display servers that accept the
# connection and then say nothing: a socket whose listener never answers,
# weston stopped (SIGSTOP) before /s, and an Xvfb stopped before --root. In
# each the program gives up after 5 s with one line on stderr that names the
# server, and exit code 255; a SIGTERM while it waits ends it at once with 0.
# Also the one line, with the system's reason, for WAYLAND_DISPLAY naming no
# server at all, or one that speaks another protocol.
#
#   tests/e2e/wayland-stall.sh <native|win32|win64> <path-to-program>
#
# Native only (Wine has no Wayland driver). Prints "N passed, N failed" last;
# exits nonzero on failure.
set -uo pipefail
case ${1:-} in
  win32 | win64) echo "SKIP stalled display servers: Wine has no Wayland driver"; exit 77 ;;
esac
source "$(dirname "$0")/common.bash" "$@"

require_tools weston python3 Xvfb

export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config
mkdir -m 700 -p "$XDG_RUNTIME_DIR"
mkdir -p "$XDG_CONFIG_HOME"
servers=()
stall_cleanup() {
  local p
  kill_child KILL "${servers[@]}"
  for p in "${servers[@]}"; do wait "$p" 2>/dev/null; done
}
cleanup_hooks+=(stall_cleanup)

# Whether process $1 is waiting on a server: it has a socket open (the
# program opens none but its connections), or a child (SDL's dbus-launch,
# which waits on the X server).
connected() { ls -l "/proc/$1/fd" 2>/dev/null | grep -qF 'socket:[' || pgrep -P "$1" >/dev/null; }

# Runs the program with the environment words before "--" and the arguments
# after it, in the background; sets $pid, its stderr in $work/$case.err.
run() {
  local words=()
  while [ "$1" != -- ]; do words+=("$1"); shift; done
  shift
  env -u WAYLAND_DISPLAY -u DISPLAY "${words[@]}" "$program" "$@" 2>"$work/$case.err" &
  pid=$!
  started+=("$pid")
}
# The stderr of the case, one line of it at most 300 characters.
said() { tr '\n' '|' <"$work/$case.err" | cut -c1-300; }

# $1: the case's name; $2: the server's name in the line ("WAYLAND_DISPLAY=x");
# then the environment words, "--" and the
# program's arguments. Once the program is connected: left alone it ends with
# 255 and one line naming the server; a second run ends with 0 on SIGTERM.
stalls() {
  local name=$1 server=$2 lines
  shift 2
  case=$name-left run "$@"
  wait_exit "$pid" 60
  lines=$(wc -l <"$work/$name-left.err")
  check "$name: gives up with 255" "$status" 255
  if [ "$lines" = 1 ] && grep -qF "$server" "$work/$name-left.err" && grep -q "no answer within 5 s" "$work/$name-left.err"; then
    pass "$name: one line that names $server"
  else
    fail "$name: one line that names $server" "$(case=$name-left said)"
  fi
  case=$name-term run "$@"
  for _ in $(seq 200); do connected "$pid" && break; sleep 0.05; done
  if ! connected "$pid"; then
    fail "$name: SIGTERM while it waits" "it never connected: $(case=$name-term said)"
    return
  fi
  kill -TERM "$pid"
  wait_exit "$pid" 10
  # The wait is ended at once; the bound here leaves room for a busy machine.
  if [ "$status" = 0 ] && [ "$waited_ms" -lt $((1000 * wait_scale)) ]; then
    pass "$name: SIGTERM while it waits ends it with 0 (in $waited_ms ms)"
  else
    fail "$name: SIGTERM while it waits ends it with 0" "status $status after $waited_ms ms"
  fi
}

# A listener on $XDG_RUNTIME_DIR/$1 that runs the Python statement $2 for each
# connection (c) it accepts, and holds it.
listener() {
  python3 -c '
import socket, sys
s = socket.socket(socket.AF_UNIX)
s.bind(sys.argv[1])
s.listen(8)
held = []
while True:
    c = s.accept()[0]
    held.append(c)
    exec(sys.argv[2])' "$XDG_RUNTIME_DIR/$1" "$2" &
  servers+=("$!")
  for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/$1" ] && break; sleep 0.05; done
}

# ---- a listener that never answers ---------------------------------------------

listener silent pass
stalls "a silent socket" "WAYLAND_DISPLAY=silent" WAYLAND_DISPLAY=silent -- /s

# ---- weston, stopped -----------------------------------------------------------

weston --backend=headless-backend.so --use-pixman --socket=stopped --idle-time=0 >"$work/weston.log" 2>&1 &
weston_pid=$!
servers+=("$weston_pid")
for _ in $(seq 200); do [ -S "$XDG_RUNTIME_DIR/stopped" ] && break; sleep 0.05; done
if [ -S "$XDG_RUNTIME_DIR/stopped" ]; then
  kill -STOP "$weston_pid"
  # Beside a live X display too: a stalled Wayland is not passed over.
  stalls "weston stopped" "WAYLAND_DISPLAY=stopped" WAYLAND_DISPLAY=stopped DISPLAY="$DISPLAY" -- /s
else
  fail "weston stopped" "weston did not start: $(tail -n 2 "$work/weston.log")"
fi

# ---- Xvfb, stopped -------------------------------------------------------------

if start_x_server "$work/stopped-xvfb.log" Xvfb -screen 0 640x480x24; then
  servers+=("$x_server_pid")
  kill -STOP "$x_server_pid"
  stopped=$x_display
  # No session bus: SDL starts one through dbus-launch, which waits on the
  # same X server.
  stalls "Xvfb stopped, --root" "DISPLAY=$stopped" DISPLAY="$stopped" DBUS_SESSION_BUS_ADDRESS= -- --root
else
  fail "Xvfb stopped" "no second Xvfb"
fi

# ---- no server at all: the system's reason, one line ---------------------------

listener other 'c.sendall(b"HTTP/1.0 400 Bad Request\r\n\r\n" * 4); c.close()'
mkdir -p "$work/a-folder"
long=$(printf 'w%.0s' $(seq 5000))
for named in "/nonexistent/wayland-9|No such file or directory" "$work/a-folder|Connection refused" \
  "$long|File name too long" "other|not a Wayland server"; do
  display=${named%|*}
  reason=${named##*|}
  case=named run WAYLAND_DISPLAY="$display" -- /s
  wait_exit "$pid" 30
  lines=$(wc -l <"$work/named.err")
  if [ "$status" = 255 ] && [ "$lines" = 1 ] && grep -qF "$reason" "$work/named.err" &&
    [ "$(wc -c <"$work/named.err")" -lt 600 ]; then
    pass "WAYLAND_DISPLAY=${display:0:40}: one short line with \"$reason\""
  else
    fail "WAYLAND_DISPLAY=${display:0:40}: one short line with \"$reason\"" "status $status: $(said)"
  fi
done
e2e_summary
