#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ruvelin authors
# SPDX-License-Identifier: MIT

# End-to-end test of xfce4-screensaver (4.18, Debian 13) running the package's
# desktop entry: with Ruvelin chosen in its settings (xfconf, the single-theme
# mode) and activated by xfce4-screensaver-command --activate under Xvfb with
# a session bus of its own, the daemon takes the entry's command, runs
# `ruvelin --root` with XSCREENSAVER_WINDOW naming its own window, stars show
# in that window, and deactivation ends the program.
#
#   tests/e2e/xfce.sh <native|win32|win64> <path-to-program>
#
# Native only; skipped where xfce4-screensaver is not installed (Debian 12).
# Needs root (CI's case): like mate-screensaver, the daemon runs display modes
# from /usr/libexec/xscreensaver only, so the program is shown there through a
# bind mount in a mount namespace of its own. Prints "N passed, N failed" last;
# exits nonzero on failure.
set -uo pipefail
case ${1:-} in
  win32 | win64) echo "SKIP xfce: xfce4-screensaver is for the native program"; exit 77 ;;
esac
source "$(dirname "$0")/common.bash" "$@"

for tool in xfce4-screensaver xfce4-screensaver-command dbus-run-session; do
  command -v $tool >/dev/null || { echo "SKIP xfce: no $tool here"; exit 77; }
done
if [ "$(id -u)" -ne 0 ] || ! unshare --mount --propagation private true 2>/dev/null; then
  echo "SKIP xfce: needs root for a mount namespace"
  exit 77
fi

xfce=$work/xfce
settings=$xfce/config/xfce4/xfconf/xfce-perchannel-xml
mkdir -p "$xfce/data/applications/screensavers" "$settings" "$xfce/home" "$xfce/libexec"
sed 's|@RUVELIN_PROGRAM@|/usr/libexec/xscreensaver/ruvelin|' "$root/packaging/ruvelin.desktop.in" \
  >"$xfce/data/applications/screensavers/ruvelin.desktop"
cp "$program" "$xfce/libexec/ruvelin"
# Ruvelin alone (mode 2, one theme: the entry's id), no lock, no idle timer.
cat >"$settings/xfce4-screensaver.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-screensaver" version="1.0">
  <property name="saver" type="empty">
    <property name="enabled" type="bool" value="true"/>
    <property name="mode" type="int" value="2"/>
    <property name="idle-activation" type="empty">
      <property name="enabled" type="bool" value="false"/>
    </property>
    <property name="themes" type="empty">
      <property name="list" type="array">
        <value type="string" value="screensavers-ruvelin"/>
      </property>
    </property>
  </property>
  <property name="lock" type="empty">
    <property name="enabled" type="bool" value="false"/>
  </property>
</channel>
XML

cat >"$xfce/session.bash" <<'SESSION'
# Inside the session bus: the daemon, its activation, what it runs, its end.
xfce4-screensaver --debug >"$XFCE/daemon.log" 2>&1 &
daemon=$!
for _ in $(seq 100); do xfce4-screensaver-command --query >/dev/null 2>&1 && break; sleep 0.1; done
xfce4-screensaver-command --activate >/dev/null 2>&1
for _ in $(seq 200); do
  child=$(pgrep -f '^/usr/libexec/xscreensaver/ruvelin --root' | head -n 1)
  [ -n "$child" ] && break
  sleep 0.1
done
echo "${child:-none}" >"$XFCE/child"
if [ -n "$child" ]; then
  tr '\0' '\n' <"/proc/$child/environ" | grep '^XSCREENSAVER_WINDOW=' >"$XFCE/window"
  work=$XFCE
  source "$ROOT/tests/support/pixels.bash"
  pid= wait_for_pixels "$XFCE/shot.png" 200 30
  echo "$count" >"$XFCE/stars"
  xfce4-screensaver-command --deactivate >/dev/null 2>&1
  for _ in $(seq 100); do kill -0 "$child" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$child" 2>/dev/null && echo running >"$XFCE/after" || echo gone >"$XFCE/after"
fi
xfce4-screensaver-command --exit >/dev/null 2>&1
for _ in $(seq 50); do kill -0 "$daemon" 2>/dev/null || break; sleep 0.1; done
kill "$daemon" 2>/dev/null
wait "$daemon" 2>/dev/null
SESSION

XFCE=$xfce ROOT=$root HOME=$xfce/home XDG_CONFIG_HOME=$xfce/config XDG_DATA_DIRS=$xfce/data:/usr/share \
  XDG_CURRENT_DESKTOP=XFCE timeout 120 unshare --mount --propagation private sh -c \
  'mount --bind "$XFCE/libexec" /usr/libexec/xscreensaver && exec dbus-run-session -- bash "$XFCE/session.bash"' \
  >"$xfce/session.log" 2>&1
# (It writes the command with a space after it.)
check "xfce: the daemon takes the entry's command" \
  "$(grep -o "Setting command for job: '[^']*'" "$xfce/daemon.log" | grep -v NULL | head -n 1 | sed "s/ *'\$/'/")" \
  "Setting command for job: '/usr/libexec/xscreensaver/ruvelin --root'"
child=$(cat "$xfce/child" 2>/dev/null)
if [ -n "$child" ] && [ "$child" != none ]; then
  pass "xfce: activation runs ruvelin --root"
  window=$(sed -n 's/^XSCREENSAVER_WINDOW=//p' "$xfce/window" 2>/dev/null)
  [[ $window =~ ^(0x[0-9a-fA-F]+|[0-9]+)$ ]] && pass "xfce: with XSCREENSAVER_WINDOW ($window)" ||
    fail "xfce: with XSCREENSAVER_WINDOW" "'$window'"
  cp "$xfce/shot.png" "$out/xfce.png" 2>/dev/null
  stars=$(cat "$xfce/stars" 2>/dev/null)
  [[ $stars =~ ^[0-9]+$ ]] && [ "$stars" -gt 200 ] && pass "xfce: stars in its window" ||
    fail "xfce: stars in its window" "yellow pixels '$stars'"
  check "xfce: deactivation ends the program" "$(cat "$xfce/after" 2>/dev/null)" gone
else
  fail "xfce: activation runs ruvelin --root" "$(tail -n 3 "$xfce/daemon.log" | tr '\n' '|')"
fi
e2e_summary
