#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2027 The Ruvelin authors
# SPDX-License-Identifier: MIT

"""One message to sway over its IPC socket ($SWAYSOCK), as swaymsg sends it.

    python3 tests/support/sway-ipc.py [--timeout SECONDS] [-t TYPE] [PAYLOAD...]

TYPE is command (the default), get_tree or get_outputs; the payload's words
are joined by spaces. Prints sway's answer (JSON) and exits 0; for a command
that sway says failed, 2, as swaymsg does; 1 when sway does not answer within
the timeout (default 60 s). swaymsg itself gives up after 3 s, which a sway on a
busy machine may need for making an output.
"""

import json
import os
import socket
import struct
import sys

MAGIC = b"i3-ipc"
TYPES = {"command": 0, "get_outputs": 3, "get_tree": 4}


def receive(connection, size):
    data = b""
    while len(data) < size:
        part = connection.recv(size - len(data))
        if not part:
            raise ConnectionError("sway closed the connection")
        data += part
    return data


def main(arguments):
    timeout = 60.0
    kind = "command"
    while arguments and arguments[0] in ("--timeout", "-t"):
        if len(arguments) < 2:
            print(f"sway-ipc: {arguments[0]} needs a value", file=sys.stderr)
            return 1
        if arguments[0] == "--timeout":
            timeout = float(arguments[1])
        else:
            kind = arguments[1]
        arguments = arguments[2:]
    if kind not in TYPES:
        print(f"sway-ipc: unknown type {kind}", file=sys.stderr)
        return 1
    payload = " ".join(arguments).encode()
    connection = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    connection.settimeout(timeout)
    try:
        connection.connect(os.environ["SWAYSOCK"])
        connection.sendall(MAGIC + struct.pack("=II", len(payload), TYPES[kind]) + payload)
        header = receive(connection, len(MAGIC) + 8)
        if header[: len(MAGIC)] != MAGIC:
            raise ConnectionError("not an i3-ipc answer")
        size, _ = struct.unpack("=II", header[len(MAGIC) :])
        answer = receive(connection, size).decode()
    except (OSError, ConnectionError) as error:
        print(f"sway-ipc: {error}", file=sys.stderr)
        return 1
    print(answer)
    if kind == "command":
        results = json.loads(answer)
        if not all(result.get("success") for result in results):
            for result in results:
                if "error" in result:
                    print(f"sway-ipc: {result['error']}", file=sys.stderr)
            return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
