#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ruvelin authors
# SPDX-License-Identifier: MIT

# The cross-compiling emulator of the Windows builds: runs a Windows program
# under wine, as CTest does with every test runner of those builds.
#
#   bash tests/support/wine-emulator.bash <program.exe> [arguments...]
#
# With RUVELIN_WINE_PRIVATE=1 (a test runner or shard) the program runs on an
# Xvfb of its own and in a copy of $WINEPREFIX of its own, so that any number
# of them run side by side; else, with RUVELIN_DISPLAY_FILE set (by the test's
# properties), on the display recorded there by the display fixture. With RUVELIN_TEST_LOGS and
# RUVELIN_TEST_LOG_NAME set, the output is also kept in
# $RUVELIN_TEST_LOGS/$RUVELIN_TEST_LOG_NAME.log. The exit status is the program's.
#
# A program that has written nothing after $RUVELIN_WINE_SILENT_LIMIT seconds
# (default 120; a test runner says what it runs within its first second) never
# got going: its Wine process is ended, with what ps shows of Wine's, and it
# is started once more. One that runs past $RUVELIN_WINE_LIMIT seconds (default
# 840, below CTest's 900) is ended with its output so far, and exit code 124.
# A GoogleTest runner that ran no test at all exits 77, which its test takes
# for skipped.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/display.bash"
source "$(dirname "${BASH_SOURCE[0]}")/wine-prefix.bash"
private=
if [ "${RUVELIN_WINE_PRIVATE:-0}" = 1 ]; then
  private=$(mktemp -d)
  start_x_server "$private/xvfb.log" Xvfb -screen 0 1024x768x24 </dev/null || exit 1
  export DISPLAY=$x_display
  if [ -n "${WINEPREFIX:-}" ]; then
    own_wine_prefix "$WINEPREFIX" "$private/wine" || exit 1
  fi
elif [ -n "${RUVELIN_DISPLAY_FILE:-}" ]; then
  use_display_file "$RUVELIN_DISPLAY_FILE" || exit 1
fi
silent_limit=${RUVELIN_WINE_SILENT_LIMIT:-120}
limit=${RUVELIN_WINE_LIMIT:-840}
# The output goes to a file first and to standard output after: a wineserver
# or other Wine process that the program started, and that outlives it, keeps
# open whatever it was given, and CTest waits until every writer of its pipe
# has gone.
log=$(mktemp)
notes=$(mktemp)
end_private() {
  [ -n "$private" ] || return
  end_wine_prefix
  kill "$x_server_pid" 2>/dev/null
  rm -rf "$private"
}
trap 'rm -f "$log" "$notes"; end_private' EXIT

# Runs the program once and sets $status: the program's, or 124 when it ran
# past the limit; $silent is 1 when it wrote nothing in the silent limit.
run_once() {
  : >"$log"
  silent=0
  wine "$@" >"$log" 2>&1 </dev/null &
  local pid=$! start=$SECONDS
  while kill -0 "$pid" 2>/dev/null; do
    if [ $((SECONDS - start)) -ge "$silent_limit" ] && [ ! -s "$log" ]; then
      {
        echo "wine-emulator: $1 wrote nothing in ${silent_limit} s; Wine's processes then:"
        ps -eo pid,ppid,stat,etime,args | grep -Ei '[w]ine|\.exe' | cut -c1-200
      } >>"$notes"
      kill -9 "$pid" 2>/dev/null
      wait "$pid" 2>/dev/null
      silent=1
      status=124
      return
    fi
    if [ $((SECONDS - start)) -ge "$limit" ]; then
      echo "wine-emulator: $1 still ran after ${limit} s; ended" >>"$log"
      kill -9 "$pid" 2>/dev/null
      wait "$pid" 2>/dev/null
      status=124
      return
    fi
    sleep 0.2
  done
  wait "$pid"
  status=$?
}

run_once "$@"
if [ $silent = 1 ]; then
  echo "wine-emulator: starting $1 once more" >>"$notes"
  run_once "$@"
fi
cat "$notes" "$log"
if [ -n "${RUVELIN_TEST_LOGS:-}" ] && [ -n "${RUVELIN_TEST_LOG_NAME:-}" ]; then
  mkdir -p "$RUVELIN_TEST_LOGS"
  cat "$notes" "$log" >"$RUVELIN_TEST_LOGS/$RUVELIN_TEST_LOG_NAME.log"
fi
# A test runner (or shard) that ran no test checked nothing: skipped, not passed.
if [ "$status" -eq 0 ] && tr -d '\r' <"$log" | grep -qE '^\[==========\] 0 tests from 0 test suites? ran'; then
  echo "SKIP: $1 ran no test"
  exit 77
fi
exit $status
