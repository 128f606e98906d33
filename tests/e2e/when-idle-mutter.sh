#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ruvelin authors
# SPDX-License-Identifier: MIT

# End-to-end test of the idle watcher on GNOME's org.gnome.Mutter.IdleMonitor:
# `mutter --headless` on a session bus of the test's own, the watcher given
# only that bus (no WAYLAND_DISPLAY, no DISPLAY). `ruvelin --when-idle 0.05`
# starts its saver 3 s after the last input (a pointer motion through Mutter's
# RemoteDesktop), again after the next 3 s, and not while the session manager
# (a stand-in that answers IsInhibited, tests/e2e/gnome-session.py) says
# idleness is inhibited; SIGTERM ends the watcher and its saver with 0. The
# saver runs on SDL's off-screen driver here: the watcher's part is when it
# starts.
#
#   tests/e2e/when-idle-mutter.sh <native|win32|win64> <path-to-program>
#
# Native only; skips where Mutter or Python's GObject bindings are missing
# (Debian 12 in the test command; the Debian 13 chroot has both). Prints
# "N passed, N failed" last.
set -uo pipefail
case ${1:-} in
  win32 | win64) echo "SKIP the idle watcher on GNOME: --when-idle is the Linux program's"; exit 77 ;;
esac
for tool in mutter dbus-daemon python3; do
  command -v $tool >/dev/null || { echo "SKIP the idle watcher on GNOME: no $tool"; exit 77; }
done
python3 -c 'from gi.repository import Gio' 2>/dev/null || { echo "SKIP the idle watcher on GNOME: no python3-gi"; exit 77; }
source "$(dirname "$0")/common.bash" "$@"

mkdir -p "$work/runtime" "$work/mutter-runtime" "$work/config"
chmod 700 "$work/runtime" "$work/mutter-runtime"
bus_pid=
mutter_pid=
gnome_cleanup() {
  [ -n "$mutter_pid" ] && kill "$mutter_pid" 2>/dev/null
  [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null
}
cleanup_hooks+=(gnome_cleanup)
{ read -r bus_address && read -r bus_pid; } < <(dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=1)
export DBUS_SESSION_BUS_ADDRESS=$bus_address
env -u DISPLAY XDG_RUNTIME_DIR="$work/mutter-runtime" \
  mutter --headless --wayland --no-x11 --virtual-monitor 800x600 >"$work/mutter.log" 2>&1 &
mutter_pid=$!
for _ in $(seq 100); do
  dbus-send --session --print-reply --dest=org.gnome.Mutter.IdleMonitor /org/gnome/Mutter/IdleMonitor/Core \
    org.gnome.Mutter.IdleMonitor.GetIdletime >/dev/null 2>&1 && break
  sleep 0.1
done

# The session's stand-in: commands in through a fifo, answers out.
mkfifo "$work/session.in"
python3 "$root/tests/e2e/gnome-session.py" <"$work/session.in" >"$work/session.out" 2>"$work/session.err" &
session_pid=$!
started+=("$session_pid")
exec 5>"$work/session.in"
session_done=0
# Sends a command and waits for its "done".
tell() {
  local limit=$(($(now_ms) + 10000 * wait_scale))
  echo "$1" >&5
  session_done=$((session_done + 1))
  while [ "$(grep -c '^done$' "$work/session.out")" -lt $session_done ] && [ "$(now_ms)" -lt $limit ]; do
    sleep 0.05
  done
}
if ! pid=$session_pid wait_for_line "$work/session.out" '^ready' 20; then
  fail "Mutter's session bus" "no IdleMonitor or RemoteDesktop: $(tail -n 2 "$work/session.err" "$work/mutter.log" | tr '\n' '|')"
  e2e_summary
  exit
fi

source "$(dirname "$0")/idle-watcher.bash"
# Input; sets $input_ms to a time before it, so that a saver on time is never
# counted early.
activity() {
  input_ms=$(uptime_ms)
  tell move
}
# The off-screen saver sees no input: the test ends it, after the input that
# would have.
end_saver() {
  activity
  kill -TERM "$saver" 2>/dev/null
  wait_gone "$saver" 10
}

activity
launch_env=(-u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy XDG_RUNTIME_DIR="$work/runtime"
  XDG_CONFIG_HOME="$work/config")
launch --when-idle 0.05
watcher=$pid
if wait_for_saver 10; then
  saver_on_time "idle 3 s"
  check "the saver is /s" "$(tr '\0' ' ' <"/proc/$saver/cmdline")" "ruvelin /s "
  first=$saver
  end_saver
  saver_again "$first" "the next idle time"

  tell inhibit
  end_saver
  no_saver_while "no saver while the session inhibits idleness"
  tell allow
  activity
  saver_again "" "once the session allows it again"

  end_watcher "$watcher"
else
  fail "the saver after 3 s idle" "none; $(tail -n 3 "$work/program.log" | tr '\n' '|')"
fi
e2e_summary
