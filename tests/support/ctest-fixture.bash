#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ruvelin authors
# SPDX-License-Identifier: MIT

# The set-up and clean-up of CTest's fixtures (cmake/RuvelinTestFixtures.cmake),
# each run as a test of its own:
#
#   ctest-fixture.bash display-start DIR   starts an Xvfb (1024x768x24, -displayfd) that outlives
#                                          this script; writes its ":N" and pid to DIR/display
#   ctest-fixture.bash display-stop DIR    ends that Xvfb and removes DIR/display
#   ctest-fixture.bash wine-start DIR      ends a wineserver of $WINEPREFIX left running and,
#                                          on that display, boots the prefix when it is new
#   ctest-fixture.bash wine-stop DIR       ends the wineserver of $WINEPREFIX and what runs in it
#
# Prints what it did; exits nonzero on failure.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/display.bash"
[ $# -eq 2 ] || { echo "usage: $0 <display-start|display-stop|wine-start|wine-stop> <dir>" >&2; exit 2; }
action=$1
dir=$2
file=$dir/display
mkdir -p "$dir"

# Ends the Xvfb that DIR/display names, when it still runs, and waits until it has.
stop_display() {
  local pid
  pid=$(sed -n 2p "$file" 2>/dev/null)
  if [ -n "$pid" ] && [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = Xvfb ]; then
    kill "$pid" 2>/dev/null
    for _ in $(seq 100); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && kill -9 "$pid" 2>/dev/null
    echo "ended the Xvfb of $(head -n 1 "$file") (pid $pid)"
  fi
  rm -f "$file"
}

case $action in
  display-start)
    # One left behind by a run that was stopped before its clean-up.
    stop_display
    if ! start_x_server "$dir/xvfb.log" Xvfb -screen 0 1024x768x24 </dev/null; then
      echo "FAIL display: Xvfb did not start"
      exit 1
    fi
    printf '%s\n%s\n' "$x_display" "$x_server_pid" >"$file.new" && mv "$file.new" "$file"
    echo "display $x_display: Xvfb, pid $x_server_pid"
    ;;
  display-stop)
    stop_display
    ;;
  wine-start)
    use_display_file "$file" || { echo "FAIL wine prefix: no display"; exit 1; }
    : "${WINEPREFIX:?}"
    # A wineserver keeps the desktop of the display it began on: none of an
    # earlier display may serve this run.
    wineserver -k >/dev/null 2>&1
    wineserver -w
    if [ ! -d "$WINEPREFIX" ]; then
      echo "booting $WINEPREFIX"
      wineboot -i >"$dir/wineboot.log" 2>&1 </dev/null
      wineserver -w
    fi
    if [ ! -d "$WINEPREFIX/drive_c/windows/system32" ]; then
      tail -n 20 "$dir/wineboot.log" 2>/dev/null
      echo "FAIL wine prefix: $WINEPREFIX has no C:\\windows\\system32"
      exit 1
    fi
    echo "wine prefix $WINEPREFIX on $DISPLAY"
    ;;
  wine-stop)
    : "${WINEPREFIX:?}"
    wineserver -k >/dev/null 2>&1
    wineserver -w
    echo "ended the wineserver of $WINEPREFIX"
    ;;
  *)
    echo "unknown action: $action" >&2
    exit 2
    ;;
esac
