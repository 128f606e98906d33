#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Ruvelin authors
# SPDX-License-Identifier: MIT

"""Presses and releases one key on a Wayland compositor, as a keyboard would.

    python3 tests/support/wayland-key.py [--lines] [KEYCODE]

KEYCODE is a Linux input key code (default 57, the space bar). With --lines
it reads standard input until it ends and, on the one keyboard, presses the
key for each empty line and gives the keyboard the keymap of layout NAME
(an xkb symbols name: "de") for a line "layout NAME"; the compositor then
sends that keymap to its clients. The client
speaks the wire protocol itself (no bindings needed) and uses what the
compositor offers: zwp_virtual_keyboard_manager_v1 (wlroots compositors:
sway, labwc) or org_kde_kwin_fake_input (KWin, which offers it to any client
when KWIN_WAYLAND_NO_PERMISSION_CHECKS=1). It connects to $WAYLAND_DISPLAY in
$XDG_RUNTIME_DIR. Exits 0 once the compositor has taken the key, 1 when it
offers neither interface or reports an error.
"""

import array
import os
import socket
import struct
import sys
import tempfile

# A keymap the compositor compiles with its own xkb data.
KEYMAP = (b'xkb_keymap { xkb_keycodes { include "evdev" }; xkb_types { include "complete" };'
          b' xkb_compat { include "complete" }; xkb_symbols { include "pc+us" }; };\0')


class Connection:
    def __init__(self):
        name = os.environ.get("WAYLAND_DISPLAY", "wayland-0")
        path = name if name.startswith("/") else os.path.join(os.environ["XDG_RUNTIME_DIR"], name)
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.connect(path)
        self.next_id = 2  # 1 is wl_display
        self.buffer = b""
        self.globals = {}  # interface -> (name, version)
        self.registry = self.new_id()
        self.send(1, 1, struct.pack("<I", self.registry))  # wl_display.get_registry

    def new_id(self):
        self.next_id += 1
        return self.next_id - 1

    def send(self, obj, opcode, body, fds=()):
        message = struct.pack("<II", obj, (8 + len(body)) << 16 | opcode) + body
        ancillary = [(socket.SOL_SOCKET, socket.SCM_RIGHTS, array.array("i", fds))] if fds else []
        self.sock.sendmsg([message], ancillary)

    def roundtrip(self):
        """Sends wl_display.sync and reads events until its callback is done."""
        callback = self.new_id()
        self.send(1, 0, struct.pack("<I", callback))
        while True:
            while len(self.buffer) < 8 or len(self.buffer) < struct.unpack_from("<II", self.buffer)[1] >> 16:
                data = self.sock.recv(65536)
                if not data:
                    raise SystemExit("wayland-key: the compositor closed the connection")
                self.buffer += data
            obj, word = struct.unpack_from("<II", self.buffer)
            size, opcode = word >> 16, word & 0xFFFF
            body, self.buffer = self.buffer[8:size], self.buffer[size:]
            if obj == 1 and opcode == 0:  # wl_display.error
                _, code, length = struct.unpack_from("<III", body)
                raise SystemExit("wayland-key: protocol error %d: %s" % (code, body[12:12 + length - 1].decode()))
            if obj == self.registry and opcode == 0:  # wl_registry.global
                name, length = struct.unpack_from("<II", body)
                interface = body[8:8 + length - 1].decode()
                version = struct.unpack_from("<I", body, 8 + (length + 3) // 4 * 4)[0]
                self.globals[interface] = (name, version)
            if obj == callback and opcode == 0:  # wl_callback.done
                return

    def bind(self, interface, version):
        name, offered = self.globals[interface]
        new = self.new_id()
        self.send(self.registry, 0, struct.pack("<I", name) + string(interface) +
                  struct.pack("<II", min(version, offered), new))
        return new


def string(text):
    data = text.encode() + b"\0"
    return struct.pack("<I", len(data)) + data + b"\0" * (-len(data) % 4)


def keymap(layout):
    return KEYMAP.replace(b"pc+us", b"pc+" + layout.encode())


def requests(lines):
    """Yields None for a key press and a layout's name for a new keymap: one
    press, or what each line of standard input asks for."""
    if not lines:
        yield None
        return
    for line in sys.stdin:
        words = line.split()
        yield words[1] if len(words) == 2 and words[0] == "layout" else None


def main():
    args = sys.argv[1:]
    lines = "--lines" in args
    args = [arg for arg in args if arg != "--lines"]
    key = int(args[0]) if args else 57
    wl = Connection()
    wl.roundtrip()
    if "zwp_virtual_keyboard_manager_v1" in wl.globals and "wl_seat" in wl.globals:
        seat = wl.bind("wl_seat", 1)
        manager = wl.bind("zwp_virtual_keyboard_manager_v1", 1)
        keyboard = wl.new_id()
        wl.send(manager, 0, struct.pack("<II", seat, keyboard))  # create_virtual_keyboard
        def send_keymap(text):
            with tempfile.TemporaryFile() as file:
                file.write(text)
                file.flush()
                wl.send(keyboard, 0, struct.pack("<II", 1, len(text)), [file.fileno()])  # keymap, xkb v1
            wl.roundtrip()

        send_keymap(KEYMAP)
        for layout in requests(lines):
            if layout:
                send_keymap(keymap(layout))
                continue
            for state in (1, 0):
                wl.send(keyboard, 1, struct.pack("<III", 0, key, state))  # key
                wl.roundtrip()
    elif "org_kde_kwin_fake_input" in wl.globals:
        fake = wl.bind("org_kde_kwin_fake_input", 4)
        wl.send(fake, 0, string("ruvelin tests") + string("a key press"))  # authenticate
        for layout in requests(lines):
            if layout:
                continue  # the compositor's own keyboard: its keymap stays
            for state in (1, 0):
                wl.send(fake, 10, struct.pack("<II", key, state))  # keyboard_key
                wl.roundtrip()
    else:
        sys.exit("wayland-key: the compositor offers no virtual keyboard")


if __name__ == "__main__":
    main()
