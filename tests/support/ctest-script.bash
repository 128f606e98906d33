#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ruvelin authors
# SPDX-License-Identifier: MIT

# Runs one script that prints "N passed, N failed" last (an end-to-end or
# package check) as a CTest test; cmake/RuvelinTestFixtures.cmake registers them.
#
#   bash tests/support/ctest-script.bash <log-name> <seconds> <script> [arguments...]
#
# Scripts run side by side, so each has what it changes to itself: an Xvfb of
# its own (1024x768x24, -displayfd), or the display recorded in
# $RUVELIN_DISPLAY_FILE when that is set, and, when $WINEPREFIX names a booted
# prefix, a copy of it of its own (the prefix fixture boots it once). What the
# machine shares it takes a lock for: each name in $RUVELIN_SCRIPT_LOCKS is a
# lock file in /tmp/ruvelin-locks (the Debian 13 chroot sees the same /tmp),
# held for the whole run, so that runs of the test command at the same moment
# also take turns. The script runs with bash and is stopped after <seconds>.
# Its output goes to standard output when it has ended and, when
# RUVELIN_TEST_LOGS is set, is kept in $RUVELIN_TEST_LOGS/<log-name>.log.
# An end-to-end script (tests/e2e/NAME.sh) that $RUVELIN_E2E_SKIP names
# ("NAME:reason" words, the reason's _ read as spaces) is not run: exit 77, which
# the test takes for skipped. A script that checked nothing ("0 passed, 0
# failed") is skipped too, with the reason of its first SKIP line. Otherwise
# exits 0 when the script exited 0 and its last summary line says 0 failed,
# else 1.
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

work=$(mktemp -d)
x_server_pid=
cleanup() {
  end_wine_prefix
  [ -n "$x_server_pid" ] && kill "$x_server_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
source "$here/display.bash"
source "$here/wine-prefix.bash"
if [ -n "${RUVELIN_DISPLAY_FILE:-}" ]; then
  if ! use_display_file "$RUVELIN_DISPLAY_FILE"; then
    echo "FAIL $log_name: no display"
    echo "0 passed, 1 failed"
    exit 1
  fi
elif ! start_x_server "$work/xvfb.log" Xvfb -screen 0 1024x768x24 </dev/null; then
  echo "FAIL $log_name: Xvfb did not start"
  echo "0 passed, 1 failed"
  exit 1
else
  export DISPLAY=$x_display
fi

if [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX/drive_c/windows/system32" ]; then
  # A wineserver keeps the desktop of the display it began on: the copy's
  # starts on this script's display.
  own_wine_prefix "$WINEPREFIX" "$work/wine" ||
    { echo "FAIL $log_name: cannot copy $WINEPREFIX"; echo "0 passed, 1 failed"; exit 1; }
fi

if [ -n "${RUVELIN_SCRIPT_LOCKS:-}" ]; then
  mkdir -p /tmp/ruvelin-locks
  chmod 1777 /tmp/ruvelin-locks 2>/dev/null
  fd=20
  for lock in $(tr ' ' '\n' <<<"$RUVELIN_SCRIPT_LOCKS" | sort -u); do
    eval "exec $fd>>/tmp/ruvelin-locks/$lock"
    flock "$fd"
    fd=$((fd + 1))
  done
fi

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

# Ends the test as skipped, with the script's first SKIP line as the reason.
skipped() {
  local reason
  reason=$(tr -d '\r' <"$log" | sed -n 's/^SKIP //p' | head -n 1)
  echo "SKIP: ${reason:-it checked nothing in this build}"
  exit 77
}
# Exit 77: the script has nothing to check in this build.
[ "$status" -eq 77 ] && skipped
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
good=$(sed -E 's/^([A-Za-z]+: )?([0-9]+) passed.*/\2/' <<<"$line")
[ "$good" -eq 0 ] && [ "$bad" -eq 0 ] && [ "$status" -eq 0 ] && skipped
if [ "$bad" -gt 0 ] || [ "$status" -ne 0 ]; then
  [ "$bad" -eq 0 ] && echo "FAIL $log_name: exit status $status"
  exit 1
fi
exit 0
