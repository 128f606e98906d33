# SPDX-FileCopyrightText: 2026 The Ruvelin authors
# SPDX-License-Identifier: MIT

# X servers for the test scripts, each on a display number the server picks
# for itself (-displayfd), so that any number of runs can share a machine.
#
#   source tests/support/display.bash
#   start_x_server LOG Xvfb -screen 0 1024x768x24    # sets x_display (":N") and x_server_pid
#   stop_x_server PID                                # SIGTERM to it, if it still runs
#
# The server's own arguments follow its name; -nolisten tcp, -noreset and
# -displayfd are added. Without -noreset an X server resets whenever its last
# client disconnects, and a client that connects during that reset is dropped
# before the handshake: XOpenDisplay fails although the server is up. The
# scripts start one client after another, so on a slow machine they hit it. The server has answered once start_x_server returns true; when it does
# not come up within $X_SERVER_WAIT seconds (default 60), start_x_server prints
# the end of its log on stderr and returns false.

x_display=
x_server_pid=

start_x_server() {
  local log=$1 number_file found
  shift
  number_file=$(mktemp)
  # The server writes its display number, then a newline, once it listens.
  "$@" -nolisten tcp -noreset -displayfd 3 3>"$number_file" >"$log" 2>&1 &
  x_server_pid=$!
  x_display=
  wait_display_number "$number_file" "$x_server_pid"
  found=$?
  rm -f "$number_file"
  return $found
}

# Ends the X server PID (none when empty) while it is still an X server:
# once it has ended, its number may be another program's, on a busy machine
# a test's beside this one.
stop_x_server() {
  case $(cat "/proc/${1:-none}/comm" 2>/dev/null) in
    Xvfb | Xephyr) kill "$1" 2>/dev/null ;;
  esac
  return 0
}

# Waits for a display number in FILE, written by the server whose process is
# PID; sets x_display. Also for servers started some other way (as another user).
wait_display_number() {
  local file=$1 pid=$2 limit=$((${X_SERVER_WAIT:-60} * 10)) waited=0
  while [ $waited -lt $limit ]; do
    if [ "$(tail -c 1 "$file" 2>/dev/null | od -An -c | tr -d ' ')" = '\n' ]; then
      x_display=:$(head -n 1 "$file")
      DISPLAY=$x_display xdpyinfo >/dev/null 2>&1 && return 0
    fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
    waited=$((waited + 1))
  done
  echo "the X server (pid $pid) did not come up; its log ends:" >&2
  [ -n "${log:-}" ] && [ -f "$log" ] && tail -n 5 "$log" >&2
  return 1
}

# Takes the display of a server that another process started and recorded in
# FILE (its ":N", then its pid; tests/support/ctest-fixture.bash writes one):
# exports DISPLAY and sets x_display when the server answers, else says why on
# stderr and returns false.
use_display_file() {
  local file=$1 display
  display=$(head -n 1 "$file" 2>/dev/null)
  if [ -z "$display" ]; then
    echo "no display recorded in $file (the display fixture did not run or failed)" >&2
    return 1
  fi
  if ! DISPLAY=$display xdpyinfo >/dev/null 2>&1; then
    echo "the display $display recorded in $file does not answer" >&2
    return 1
  fi
  x_display=$display
  export DISPLAY=$display
}
