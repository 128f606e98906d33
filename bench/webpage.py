#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Ruvelin authors
# SPDX-License-Identifier: MIT

"""The web page in headless Chromium (software rendering), served from the
build folder on 127.0.0.1: after WARMUP seconds, the CPU of Chromium's
renderer and GPU processes over SECONDS seconds, in % of one core, and the
ticks a second the page drew (window.ruvelin.ticks). Prints one line:
"renderer gpu ticks".

    bench/webpage.py <build/web> <stars> <WxH> <warmup> <seconds>
"""

import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
from Browser import Browser, Server  # noqa: E402

CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


def processes_of(browser_pid, kind):
    """The pids of one --type of Chromium's processes below the browser's."""
    parents, kinds = {}, {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as f:
                parents[int(entry)] = int(f.read().rsplit(")", 1)[1].split()[1])
            with open("/proc/%s/cmdline" % entry, "rb") as f:
                # Chromium rewrites its command line as one string.
                kinds[int(entry)] = f.read().replace(b"\0", b" ") + b" "
        except OSError:
            continue

    def below(pid):
        while pid > 1:
            pid = parents.get(pid, 0)
            if pid == browser_pid:
                return True
        return False

    wanted = b" --type=" + kind.encode() + b" "
    return [pid for pid, line in kinds.items() if wanted in line and below(pid)]


def cpu_ticks(pids):
    total = 0
    for pid in pids:
        try:
            with open("/proc/%d/stat" % pid) as f:
                fields = f.read().rsplit(")", 1)[1].split()
            total += int(fields[11]) + int(fields[12])
        except OSError:
            pass
    return total


def main():
    if len(sys.argv) != 6:
        print(__doc__, file=sys.stderr)
        return 2
    web, stars, size, warmup, seconds = sys.argv[1], int(sys.argv[2]), sys.argv[3], float(sys.argv[4]), \
        float(sys.argv[5])
    width, height = (int(v) for v in size.split("x"))
    server = Server(web)
    browser = Browser(width, height + 100)
    try:
        browser.navigate("%s/?count=%d&size=%dx%d&seed=7" % (server.origin, stars, width, height))
        if not browser.wait_for("window.ruvelin && window.ruvelin.ticks >= 1", 30):
            print("n/a n/a n/a")
            return 1
        time.sleep(warmup)
        renderers = processes_of(browser.process.pid, "renderer")
        gpus = processes_of(browser.process.pid, "gpu-process")
        r0, g0, t0, w0 = cpu_ticks(renderers), cpu_ticks(gpus), browser.evaluate("window.ruvelin.ticks"), \
            time.monotonic()
        time.sleep(seconds)
        r1, g1, t1, w1 = cpu_ticks(renderers), cpu_ticks(gpus), browser.evaluate("window.ruvelin.ticks"), \
            time.monotonic()
        wall = w1 - w0
        print("%.1f %.1f %.1f" % ((r1 - r0) / CLOCK_TICKS / wall * 100, (g1 - g0) / CLOCK_TICKS / wall * 100,
                                  (t1 - t0) / wall))
    finally:
        browser.close()
        server.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
