#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ruvelin authors
# SPDX-License-Identifier: MIT

# End-to-end test of the idle watcher on X11 (Xvfb, the X server's IDLETIME
# counter): `ruvelin --when-idle 0.05` starts the saver full screen 3 s after
# the last input, the saver goes on a mouse move while the watcher stays, it
# comes back after the next 3 s, and not while `xset s reset` (as video
# players call it) runs every second; SIGTERM ends the watcher and its saver
# with 0; a second watcher for the display, a lock file that is a link and a
# session without any idle source end with 255 and one line.
#
#   tests/e2e/when-idle.sh <native|win32|win64> <path-to-program>
#
# Native only: the watcher is Linux's. Prints "N passed, N failed" last.
set -uo pipefail
case ${1:-} in
  win32 | win64) echo "SKIP the idle watcher: --when-idle is the Linux program's"; exit 77 ;;
esac
source "$(dirname "$0")/common.bash" "$@"

for tool in xdotool xset; do
  if ! command -v $tool >/dev/null; then
    fail "$tool" "not installed (scripts/deps.sh installs it)"
    e2e_summary
    exit
  fi
done

source "$(dirname "$0")/idle-watcher.bash"
mkdir -p "$work/config" "$work/runtime"
chmod 700 "$work/runtime"
# X11 alone: no compositor or session bus of the machine's is asked.
launch_env=(-u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR="$work/runtime"
  XDG_CONFIG_HOME="$work/config")

# A mouse move of two steps, as a hand makes (the saver takes the first
# position it sees as its start); sets $input_ms to a time before the last
# step, so that a saver on time is never counted early.
input() {
  xdotool mousemove_relative -- "$1" "$1"
  sleep 0.2
  input_ms=$(uptime_ms)
  xdotool mousemove_relative -- "$1" "$1"
}
input 5
launch --when-idle 0.05
watcher=$pid
if wait_for_saver 10; then
  saver_on_time "idle 3 s"
  check "the saver is /s" "$(tr '\0' ' ' <"/proc/$saver/cmdline")" "ruvelin /s "
  if wait_for_pixels "$out/when-idle-saver.png" 200 15; then
    pass "the saver shows stars"
  else
    fail "the saver shows stars" "${count:-no} yellow pixels"
  fi

  # A second watcher for the same display.
  env "${launch_env[@]}" "$program" --when-idle 0.05 >"$work/second.out" 2>"$work/second.err" &
  second=$!
  started+=("$second")
  wait_exit "$second" 15
  if [ "$status" = 255 ] && [ "$(wc -l <"$work/second.err")" = 1 ] && grep -q "another watcher" "$work/second.err"; then
    pass "a second watcher ends with 255: $(cat "$work/second.err")"
  else
    fail "a second watcher ends with 255 and one line" "status $status: $(cat "$work/second.err")"
  fi

  first=$saver
  input 40
  if wait_gone "$first" 10; then pass "a mouse move ends the saver"; else fail "a mouse move ends the saver" "it runs"; fi
  if kill -0 "$watcher" 2>/dev/null; then pass "the watcher stays"; else fail "the watcher stays" "it ended"; fi
  saver_again "$first" "the next idle time"

  # Something that keeps the screen on: no saver for two idle times and more.
  input -40
  if wait_gone "$saver" 10; then pass "a mouse move ends it again"; else fail "a mouse move ends it again" "it runs"; fi
  # The resets run on their own, twice a second, so that a slow check of the
  # watcher's children cannot stretch the time between two of them; the last
  # one, made after they stop, counts as the last input.
  (while :; do xset s reset; sleep 0.5; done) &
  resets=$!
  started+=("$resets")
  no_saver_while "no saver while 'xset s reset' runs twice a second"
  kill "$resets"
  wait "$resets" 2>/dev/null
  input_ms=$(uptime_ms)
  xset s reset
  saver_again "" "after the resets stop"

  end_watcher "$watcher"
else
  fail "the saver after 3 s idle" "none; $(tail -n 3 "$work/program.log" | tr '\n' '|')"
fi

# A lock in the place of the watcher's that is a link elsewhere is not
# followed: one line, 255, and the file it points to as it was.
mkdir -p "$work/linked-runtime"
chmod 700 "$work/linked-runtime"
echo "keep" >"$work/elsewhere"
ln -s "$work/elsewhere" "$work/linked-runtime/ruvelin-when-idle-x11-${DISPLAY%.*}.lock"
env -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR="$work/linked-runtime" \
  "$program" --when-idle 1 >"$work/linked.out" 2>"$work/linked.err" &
linked=$!
started+=("$linked")
wait_exit "$linked" 15
if [ "$status" = 255 ] && [ "$(wc -l <"$work/linked.err")" = 1 ] && [ "$(cat "$work/elsewhere")" = keep ]; then
  pass "a lock that is a link: 255 and $(cat "$work/linked.err")"
else
  fail "a lock that is a link: 255, one line, nothing written" "status $status: $(cat "$work/linked.err")"
fi

# No idle source at all: one line naming what was tried.
env -u DISPLAY -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR="$work/runtime" \
  "$program" --when-idle 1 >"$work/none.out" 2>"$work/none.err" &
none=$!
started+=("$none")
wait_exit "$none" 15
if [ "$status" = 255 ] && [ "$(wc -l <"$work/none.err")" = 1 ] && grep -q "DISPLAY is not set" "$work/none.err" &&
  grep -q "WAYLAND_DISPLAY is not set" "$work/none.err"; then
  pass "no idle source: 255 and $(cat "$work/none.err")"
else
  fail "no idle source: 255 and one line" "status $status: $(cat "$work/none.err")"
fi
e2e_summary
