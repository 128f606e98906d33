#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Ruvelin authors
# SPDX-License-Identifier: MIT
"""What a GNOME session gives the idle watcher's end-to-end test under
`mutter --headless`, on the session bus: input, through Mutter's
org.gnome.Mutter.RemoteDesktop (a relative pointer motion, which Mutter
counts as activity), and org.gnome.SessionManager as gnome-session answers
IsInhibited, with idleness inhibited or not as told.

Reads one command a line on stdin: "move", "inhibit", "allow"; answers each
with "done" on stdout once it is in effect. Prints "ready" first.
"""
import sys

from gi.repository import Gio, GLib

INHIBIT_IDLE = 8
MANAGER_XML = """<node><interface name="org.gnome.SessionManager">
<method name="IsInhibited"><arg type="u" direction="in"/><arg type="b" direction="out"/></method>
</interface></node>"""
REMOTE = "org.gnome.Mutter.RemoteDesktop"

bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
inhibited = False


def call(path, interface, method, args=None, reply=None):
    return bus.call_sync(REMOTE, path, interface, method, args, GLib.VariantType(reply) if reply else None,
                         Gio.DBusCallFlags.NONE, 5000, None)


def manager_call(connection, sender, path, interface, method, args, invocation):
    flags = args.unpack()[0]
    invocation.return_value(GLib.Variant("(b)", (inhibited and bool(flags & INHIBIT_IDLE),)))


session = call("/org/gnome/Mutter/RemoteDesktop", REMOTE, "CreateSession", reply="(o)").unpack()[0]
call(session, REMOTE + ".Session", "Start")
node = Gio.DBusNodeInfo.new_for_xml(MANAGER_XML)
bus.register_object("/org/gnome/SessionManager", node.interfaces[0], manager_call, None, None)
owned = GLib.MainLoop()
Gio.bus_own_name_on_connection(bus, "org.gnome.SessionManager", Gio.BusNameOwnerFlags.NONE,
                               lambda *_: owned.quit(), lambda *_: owned.quit())
owned.run()
print("ready", flush=True)


def command(source, condition):
    global inhibited
    line = sys.stdin.readline()
    if not line:
        loop.quit()
        return False
    word = line.strip()
    if word == "move":
        call(session, REMOTE + ".Session", "NotifyPointerMotionRelative", GLib.Variant("(dd)", (10.0, 10.0)))
    elif word in ("inhibit", "allow"):
        inhibited = word == "inhibit"
    print("done", flush=True)
    return True


loop = GLib.MainLoop()
GLib.io_add_watch(sys.stdin.fileno(), GLib.IO_IN | GLib.IO_HUP, command)
loop.run()
