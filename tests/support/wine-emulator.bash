#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ruvelin authors
# SPDX-License-Identifier: MIT

# The cross-compiling emulator of the Windows builds: runs a Windows program
# under wine, as CTest does with every test runner of those builds.
#
#   bash tests/support/wine-emulator.bash <program.exe> [arguments...]
#
# With RUVELIN_DISPLAY_FILE set (by the test's properties) the program runs on
# the display recorded there by the display fixture. With RUVELIN_TEST_LOGS and
# RUVELIN_TEST_LOG_NAME set, the output is also kept in
# $RUVELIN_TEST_LOGS/$RUVELIN_TEST_LOG_NAME.log. The exit status is the program's.
set -uo pipefail
if [ -n "${RUVELIN_DISPLAY_FILE:-}" ]; then
  source "$(dirname "${BASH_SOURCE[0]}")/display.bash"
  use_display_file "$RUVELIN_DISPLAY_FILE" || exit 1
fi
# The output goes to a file first and to standard output after: a wineserver
# or other Wine process that the program started, and that outlives it, keeps
# open whatever it was given, and CTest waits until every writer of its pipe
# has gone.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
wine "$@" >"$log" 2>&1 </dev/null
status=$?
cat "$log"
if [ -n "${RUVELIN_TEST_LOGS:-}" ] && [ -n "${RUVELIN_TEST_LOG_NAME:-}" ]; then
  mkdir -p "$RUVELIN_TEST_LOGS"
  cp "$log" "$RUVELIN_TEST_LOGS/$RUVELIN_TEST_LOG_NAME.log"
fi
exit $status
