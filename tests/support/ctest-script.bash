#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ruvelin authors
# SPDX-License-Identifier: MIT

# Runs one script that prints "N passed, N failed" last (an end-to-end or
# package check) as a CTest test; cmake/RuvelinTestFixtures.cmake registers them.
#
#   bash tests/support/ctest-script.bash <log-name> <seconds> <script> [arguments...]
#
# The script runs with bash on the display recorded in $RUVELIN_DISPLAY_FILE
# (when set) and is stopped after <seconds>. Its output goes to standard output
# when it has ended and, when RUVELIN_TEST_LOGS is set, is kept in
# $RUVELIN_TEST_LOGS/<log-name>.log.
# An end-to-end script (tests/e2e/NAME.sh) that $RUVELIN_E2E_SKIP names
# ("NAME:reason" words, the reason's _ read as spaces) is not run: exit 77, which
# the test takes for skipped. Exits 0 when the script exited 0 and its last
# summary line says 0 failed, else 1.
set -uo pipefail
[ $# -ge 3 ] || { echo "usage: $0 <log-name> <seconds> <script> [arguments...]" >&2; exit 2; }
log_name=$1
limit=$2
script=$3
shift 3
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

case $script in
  */tests/e2e/*.sh | tests/e2e/*.sh)
    name=$(basename "$script" .sh)
    reason=$(tr ' ' '\n' <<<"${RUVELIN_E2E_SKIP:-}" | awk -F: -v s="$name" '$1 == s { print substr($0, length(s) + 2) }')
    if [ -n "$reason" ]; then
      echo "SKIP: ${reason//_/ } (RUVELIN_E2E_SKIP)"
      exit 77
    fi
    ;;
esac

if [ -n "${RUVELIN_DISPLAY_FILE:-}" ]; then
  source "$here/display.bash"
  if ! use_display_file "$RUVELIN_DISPLAY_FILE"; then
    echo "FAIL $log_name: no display"
    echo "0 passed, 1 failed"
    exit 1
  fi
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
log=$work/output.log
if [ -n "${RUVELIN_TEST_LOGS:-}" ]; then
  mkdir -p "$RUVELIN_TEST_LOGS"
  log=$RUVELIN_TEST_LOGS/$log_name.log
fi
# To a file first, then to standard output: what the script leaves running
# (a wineserver, a session's daemons) would keep CTest's pipe open.
timeout "$limit" bash "$script" "$@" >"$log" 2>&1 </dev/null
status=$?
cat "$log"

if [ "$status" -eq 124 ]; then
  echo "FAIL $log_name: stopped after $limit seconds"
  exit 1
fi
line=$(tr -d '\r' <"$log" | grep -E '^([A-Za-z]+: )?[0-9]+ passed, [0-9]+ failed' | tail -n 1)
if [ -z "$line" ]; then
  echo "FAIL $log_name: no \"N passed, N failed\" line (exit status $status)"
  exit 1
fi
bad=$(sed -E 's/.* ([0-9]+) failed.*/\1/' <<<"$line")
if [ "$bad" -gt 0 ] || [ "$status" -ne 0 ]; then
  [ "$bad" -eq 0 ] && echo "FAIL $log_name: exit status $status"
  exit 1
fi
exit 0
