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
# Needs root (CI's case) for the mount namespace of saver-daemon.bash. Prints
# "N passed, N failed" last; exits nonzero on failure.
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

source "$(dirname "$0")/saver-daemon.bash"
xfce=$work/xfce
saver_daemon_folder "$xfce"
settings=$xfce/config/xfce4/xfconf/xfce-perchannel-xml
mkdir -p "$settings"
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
run_saver_daemon xfce4-screensaver "$xfce" XDG_CURRENT_DESKTOP=XFCE -- xfce4-screensaver --debug
saver_daemon_checks xfce "$xfce"
e2e_summary
