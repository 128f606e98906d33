#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ruvelin authors
# SPDX-License-Identifier: MIT

# End-to-end test of the idle watcher on Wayland, in headless sway: sway 1.7
# (Debian 12) offers only KDE's org_kde_kwin_idle, sway 1.8 and later (Debian
# 13) ext-idle-notify-v1, which the watcher takes first. `ruvelin --when-idle
# 0.05` starts the saver 3 s after the last activity (sway's `seat cursor
# move`), again after the next 3 s, and not while an idle inhibitor (a
# surface with zwp_idle_inhibitor_v1, as video players hold) is there; the
# saver draws stars; SIGTERM ends the watcher and its saver with 0.
#
#   tests/e2e/when-idle-sway.sh <native|win32|win64> <path-to-program>
#
# Native only. sway refuses to run as root, so as root sway and the program
# run as an ordinary user ($RUVELIN_TEST_USER, default ruvelin-test). Skips
# where sway is missing. Prints "N passed, N failed" last.
set -uo pipefail
case ${1:-} in
  win32 | win64) echo "SKIP the idle watcher on Wayland: --when-idle is the Linux program's"; exit 77 ;;
esac
source "$(dirname "$0")/common.bash" "$@"

for tool in sway grim; do
  if ! command -v $tool >/dev/null; then
    echo "SKIP the idle watcher in sway: no $tool"
    exit 77
  fi
done
inhibitor_helper=$(dirname "$program")/tests/e2e/e2e_idleinhibit
if [ ! -x "$inhibitor_helper" ]; then
  fail "the idle inhibitor helper" "not built at $inhibitor_helper"
  e2e_summary
  exit
fi

source "$(dirname "$0")/sway.bash"
printf 'output HEADLESS-1 resolution 800x600 position 0 0\n' >"$user_work/sway.config"
start_sway "$user_work/sway.config" || { e2e_summary; exit; }
source "$(dirname "$0")/idle-watcher.bash"
version=$(sway --version | grep -oE '[0-9]+\.[0-9]+' | head -n 1)
if [ "${version%%.*}" -eq 1 ] && [ "${version#*.}" -lt 8 ]; then
  protocol=org_kde_kwin_idle
  request="org_kde_kwin_idle[@#][0-9]+\.get_idle_timeout"
else
  protocol=ext-idle-notify-v1
  request="ext_idle_notifier_v1[@#][0-9]+\.get_idle_notification"
fi

# Activity on sway's seat, as input would be; sets $input_ms to a time
# before it, so that a saver on time is never counted early.
activity() {
  input_ms=$(uptime_ms)
  sway_ipc seat seat0 cursor move 5 5 >/dev/null
}
grim_shot() { as env WAYLAND_DISPLAY="$socket" grim - >"$1" 2>/dev/null; }
# The saver has no seat to end it here (sway's headless seat has no devices):
# the test ends it as a key would, and the watcher reaps it.
end_saver() {
  kill -TERM "$saver" 2>/dev/null
  wait_gone "$saver" 10
}

# WAYLAND_DEBUG shows which protocol the watcher asks.
activity
start_as_user "$user_work/ruvelin --when-idle" \
  env WAYLAND_DISPLAY="$socket" WAYLAND_DEBUG=client "$user_work/ruvelin" --when-idle 0.05
watcher=$user_pid

if wait_for_saver 10; then
  saver_on_time "idle 3 s"
  if grep -qE "$request" "$work/program.log"; then pass "the watcher uses $protocol"; else fail "the watcher uses $protocol" "no $request"; fi
  if pid=$saver pixels_screenshot=grim_shot wait_for_pixels "$out/when-idle-sway.png" 200 15 2>/dev/null; then
    pass "the saver shows stars"
  else
    fail "the saver shows stars" "${count:-no} yellow pixels"
  fi
  end_saver
  first=$saver
  activity
  saver_again "$first" "the next idle time"
  end_saver

  # An idle inhibitor keeps it off for two idle times and more. The session
  # is active when it comes, as after input that ended the saver: wlroots
  # before 0.16 (sway 1.7) sends nothing when a session that was idle all
  # along is inhibited and then no longer.
  activity
  as env WAYLAND_DISPLAY="$socket" "$inhibitor_helper" >"$work/inhibitor.log" 2>&1 &
  inhibitor_runner=$!
  started+=("$inhibitor_runner")
  if pid=$inhibitor_runner wait_for_line "$work/inhibitor.log" '^inhibiting' 10; then
    pass "an idle inhibitor is there"
  else
    fail "an idle inhibitor is there" "$(cat "$work/inhibitor.log")"
  fi
  activity
  no_saver_while "no saver while an idle inhibitor is there"
  inhibitor=$(pgrep -u "$user" -f "^$inhibitor_helper" | head -n 1)
  input_ms=$(uptime_ms)
  kill "$inhibitor" 2>/dev/null
  wait_gone "$inhibitor" 10
  saver_again "" "after the inhibitor went"

  end_watcher "$runner"
else
  fail "the saver after 3 s idle" "none; $(grep -v '^\[' "$work/program.log" | tail -n 3 | tr '\n' '|')"
fi
e2e_summary
