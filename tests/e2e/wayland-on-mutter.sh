#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ruvelin authors
# SPDX-License-Identifier: MIT

# End-to-end test of /s on Mutter (mutter --headless, two virtual monitors),
# which offers no layer shell: one full-screen xdg-shell toplevel with app_id
# "ruvelin" per output, stars drawn on each, no idle inhibitor, and a key from
# Mutter's remote desktop interface on the session bus ends it with 0. Mutter
# alone takes no screenshot a client may ask for (GNOME Shell does): what the
# program drew is read from its requests.
#
#   tests/e2e/wayland-on-mutter.sh <native|win32|win64> <path-to-program>
#
# Native only; skipped where Mutter is not installed (Debian 12). Prints "N
# passed, N failed" last; exits nonzero on failure.
set -uo pipefail
case ${1:-} in
  win32 | win64) echo "SKIP mutter: Wine has no Wayland driver"; exit 77 ;;
esac
source "$(dirname "$0")/common.bash" "$@"
source "$(dirname "$0")/compositor.bash"
need_tools mutter python3

start_compositor mutter mutter --headless --wayland --no-x11 --wayland-display wayland-ruvelin \
  --virtual-monitor 800x600 --virtual-monitor 640x480

# A key through a remote desktop session: keysym space pressed and released.
# Mutter ends the session when the client that made it leaves the bus, so one
# client does it all; it sets the session's keyboard up in its own time, so the
# key is pressed again until the program (process $saver) has gone, up to 20 s.
remote_key() {
  as python3 -c '
import os, sys, time
from gi.repository import Gio, GLib
bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
def call(path, interface, method, args=None):
    return bus.call_sync("org.gnome.Mutter.RemoteDesktop", path, "org.gnome.Mutter.RemoteDesktop" + interface,
                         method, args, None, Gio.DBusCallFlags.NONE, 10000, None)
session = call("/org/gnome/Mutter/RemoteDesktop", "", "CreateSession").unpack()[0]
call(session, ".Session", "Start")
for _ in range(40):
    for pressed in (True, False):
        call(session, ".Session", "NotifyKeyboardKeycode", GLib.Variant("(ub)", (57, pressed)))
    time.sleep(0.5)
    if not os.path.exists("/proc/" + sys.argv[1]):
        break
call(session, ".Session", "Stop")
' "$saver" >>"$work/key.log" 2>&1
}
# Without PyGObject, SIGTERM ends it instead.
python3 -c 'from gi.repository import Gio' 2>/dev/null && press_key=remote_key
saver_case toplevel Meta-0 Meta-1
e2e_summary
