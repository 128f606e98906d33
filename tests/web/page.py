#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Ruvelin authors
# SPDX-License-Identifier: MIT

"""The web page in headless Chromium, served from the build folder on
127.0.0.1: its canvas equals the recorder's frame for the same seed, count,
size, zoom and ticks; the stars move; bad URL parameters fall back; the
settings dialog stores a count that the next visit uses; full screen ends on
a key, a click or a move; no request fails and nothing is reported on the
console. Prints "N passed, N failed" last.

    page.py <build/web> <ruvelin-record>
"""

import contextlib
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from Browser import Browser, BrowserStalled, Server, chromium_binary  # noqa: E402

passed = 0
failed = 0


def check(condition, what):
    global passed, failed
    if condition:
        passed += 1
        print("ok   " + what)
    else:
        failed += 1
        print("FAIL " + what)
    return condition


@contextlib.contextmanager
def opened(problems, width=800, height=600, scale=1.0):
    """A browser whose console errors and exceptions join `problems`."""
    browser = Browser(width, height, scale)
    try:
        yield browser
    finally:
        problems.extend(browser.problems())
        browser.close()


def recorded_frame(recorder, width, height, stars, seed, ticks, zoom, work):
    """The recorder's last frame as RGB bytes."""
    gif = os.path.join(work, "stars.gif")
    subprocess.run([recorder, "--size", "%dx%d" % (width, height), "--stars", str(stars), "--seed", str(seed),
                    "--ticks", str(ticks), "--zoom", str(zoom), "--output", gif], check=True,
                   stdout=subprocess.DEVNULL)
    # Frames of a GIF may hold only what changed: coalesced, each is whole.
    last = subprocess.run(["convert", gif, "-coalesce", "-delete", "0--2", "-depth", "8", "rgb:-"], check=True,
                          stdout=subprocess.PIPE).stdout
    return last


def differing(a, b):
    return sum(1 for i in range(0, min(len(a), len(b)), 3) if a[i:i + 3] != b[i:i + 3])


def lit(pixels):
    return sum(1 for i in range(0, len(pixels), 3) if pixels[i:i + 3] != b"\0\0\0")


def button_centre(browser, name):
    return browser.evaluate("(() => { const r = document.getElementById('%s').getBoundingClientRect();"
                            " return [r.x + r.width / 2, r.y + r.height / 2]; })()" % name)


def lit_box(width, height, pixels):
    """The box around every pixel that is not black: the dialog on a cleared canvas."""
    left, top, right, bottom = width, height, -1, -1
    for y in range(height):
        row = pixels[y * width * 3:(y + 1) * width * 3]
        if row.count(0) == len(row):
            continue
        for x in range(width):
            if row[x * 3:x * 3 + 3] != b"\0\0\0":
                left, right = min(left, x), max(right, x)
        top, bottom = min(top, y), y
    return (left, top, right + 1, bottom + 1) if right >= 0 else None


def exact_frames(server, recorder, work, scale, problems):
    """At a device pixel ratio of 2 the canvas has twice the CSS size in
    device pixels and the field a zoom of 2, as the recorder's --zoom 2."""
    configurations = [
        dict(seed=7, count=24, width=480, height=320, ticks=60, zoom=1),
        dict(seed=123, count=64, width=640, height=400, ticks=25, zoom=1),
        dict(seed=4294967295, count=1, width=200, height=150, ticks=90, zoom=1),
        dict(seed=3, count=10, width=300, height=200, ticks=40, zoom=2),
    ]
    if scale == 2:
        configurations = [dict(seed=9, count=40, width=640, height=400, ticks=50, zoom=2)]
    with opened(problems, scale=scale) as browser:
        for c in configurations:
            name = "seed=%d&count=%d&size=%dx%d&ticks=%d" % (c["seed"], c["count"], c["width"] // scale,
                                                             c["height"] // scale, c["ticks"])
            if c["zoom"] != scale:
                name += "&zoom=%d" % c["zoom"]
            if scale != 1:
                name += " at a device pixel ratio of %d" % scale
            browser.navigate(server.origin + "/?" + name.split(" ")[0])
            done = browser.wait_for("window.ruvelin && window.ruvelin.mode == 'page' && "
                                    "window.ruvelin.ticks >= %d" % c["ticks"], 30)
            if not check(done, "%s: the page draws its ticks" % name):
                continue
            width, height, shown = browser.canvas_rgb()
            check(browser.evaluate("window.ruvelin.ticks") == c["ticks"], "%s: exactly that many ticks" % name)
            expected = recorded_frame(recorder, c["width"], c["height"], c["count"], c["seed"], c["ticks"], c["zoom"],
                                      work)
            check((width, height) == (c["width"], c["height"]) and shown == expected,
                  "%s: the canvas (%dx%d) equals the recorder's frame (%d pixels differ)"
                  % (name, width, height, differing(shown, expected) if len(shown) == len(expected) else -1))


def moving_and_fallbacks(server, problems):
    with opened(problems) as browser:
        browser.navigate(server.origin + "/?seed=5&count=30&size=320x240")
        check(browser.wait_for("window.ruvelin && window.ruvelin.ticks >= 2", 30), "the field ticks by itself")
        ticks = browser.evaluate("window.ruvelin.ticks")
        _, _, before = browser.canvas_rgb()
        browser.wait_for("window.ruvelin.ticks >= %d" % (ticks + 3), 30)
        _, _, after = browser.canvas_rgb()
        check(lit(before) > 0 and differing(before, after) > 0, "the stars move")

        # The canvas fills the window and follows it; the field goes on at the new size.
        browser.navigate(server.origin + "/?seed=5&count=40")
        browser.wait_for("window.ruvelin && window.ruvelin.mode == 'page' && window.ruvelin.ticks >= 1", 30)
        browser.call("Emulation.setDeviceMetricsOverride", session=True, width=500, height=300, deviceScaleFactor=1,
                     mobile=False)
        ticks = browser.evaluate("window.ruvelin.ticks")
        followed = browser.wait_for("(() => { const c = document.querySelector('canvas');"
                                    " return c.width == 500 && c.height == 300 && window.ruvelin.ticks > %d; })()"
                                    % (ticks + 10), 30)
        width, height, pixels = browser.canvas_rgb()
        right = sum(1 for y in range(height) for x in range(width // 2, width)
                    if pixels[(y * width + x) * 3:(y * width + x) * 3 + 3] != b"\0\0\0")
        check(followed and right > 0, "the canvas follows the window to 500x300 and the field ticks on there"
              " (%d lit pixels in its right half)" % right)

        # Every value out of range or not a number: as without them.
        browser.navigate(server.origin + "/?count=0&seed=x7&size=0x5&ticks=-1&zoom=99&size")
        check(browser.wait_for("window.ruvelin && window.ruvelin.mode == 'page' && window.ruvelin.ticks >= 3", 30),
              "bad parameters: the field runs on")
        sizes = browser.evaluate("(() => { const c = document.querySelector('canvas');"
                                 " return [c.width, c.height, window.innerWidth, window.innerHeight]; })()")
        check(sizes[0] == sizes[2] and sizes[1] == sizes[3], "bad parameters: the canvas fills the window %s" % sizes)
        check(browser.evaluate("window.ruvelin.count") == 10, "bad parameters: the count is the unstored one")


def settings(server, problems):
    with opened(problems) as browser:
        browser.navigate(server.origin + "/?size=640x400&seed=1")
        check(browser.wait_for("window.ruvelin && window.ruvelin.ticks >= 1", 30), "settings: the page runs")
        before = browser.evaluate("window.ruvelin.count")
        browser.click(*button_centre(browser, "settings"))
        check(browser.wait_for("window.ruvelin.mode == 'settings'", 10), "settings: the button opens the dialog")
        box = None
        for _ in range(3):
            browser.wait_for("false", 0.5)
            width, height, pixels = browser.canvas_rgb()
            box = lit_box(width, height, pixels)
            if box:
                break
        if not check(box is not None, "settings: the dialog is drawn on the canvas %s" % (box,)):
            return
        left, top, right, bottom = box
        # The template is 107 x 99 dialog units: the scroll bar's right arrow
        # ends at x 86 on the row from y 44 to 52, the OK button is at
        # (38, 81) and 32 x 17.
        scale_x, scale_y = (right - left) / 107.0, (bottom - top) / 99.0
        arrow = (left + 82 * scale_x, top + 48 * scale_y)
        ok = (left + 54 * scale_x, top + 89.5 * scale_y)
        for _ in range(3):
            browser.click(*arrow)
        browser.wait_for("false", 0.3)
        browser.click(*ok)
        check(browser.wait_for("window.ruvelin.mode == 'page' && window.ruvelin.count == %d" % (before + 3), 10),
              "settings: OK stores the count and the field takes it (%d -> %s)"
              % (before, browser.evaluate("window.ruvelin.count")))
        stored = browser.evaluate("localStorage.getItem('ruvelin/CONTROL.INI')") or ""
        check("EVENT_FREQ=%d" % (before + 3) in stored, "settings: the browser keeps CONTROL.INI")
        browser.navigate(server.origin + "/?size=640x400")
        check(browser.wait_for("window.ruvelin && window.ruvelin.mode == 'page' && window.ruvelin.ticks >= 1 && "
                               "window.ruvelin.count == %d" % (before + 3), 30),
              "settings: the next visit uses the stored count")
        browser.navigate(server.origin + "/?size=640x400&count=5")
        check(browser.wait_for("window.ruvelin && window.ruvelin.ticks >= 1 && window.ruvelin.count == 5", 30),
              "settings: the URL's count holds over the stored one")


def full_screen(server, problems):
    with opened(problems) as browser:
        browser.navigate(server.origin + "/?seed=2")
        check(browser.wait_for("window.ruvelin && window.ruvelin.ticks >= 1", 30), "full screen: the page runs")
        inputs = {
            "a key": lambda: browser.key(0x41, "a"),
            "a click": lambda: browser.click(400, 300),
            "a move": lambda: (browser.mouse("mouseMoved", 300, 300), browser.mouse("mouseMoved", 340, 330)),
        }
        for name, give in inputs.items():
            browser.click(*button_centre(browser, "fullscreen"))
            started = browser.wait_for("window.ruvelin.mode == 'fullscreen' && document.fullscreenElement !== null", 10)
            if not check(started, "full screen: the button starts it (then %s ends it) %s" % (name, browser.evaluate(
                    "JSON.stringify([window.ruvelin, document.fullscreenElement !== null])"))):
                continue
            # The saver's window is up once it has taken its first position.
            browser.wait_for("false", 0.5)
            give()
            check(browser.wait_for("window.ruvelin.mode == 'page' && document.fullscreenElement === null", 10),
                  "full screen: %s ends it, the page comes back" % name)


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    web, recorder = sys.argv[1], sys.argv[2]
    if not chromium_binary():
        print("SKIP: no chromium")
        return 77
    for needed in ("index.html", "ruvelin.js", "ruvelin.wasm"):
        if not os.path.exists(os.path.join(web, needed)):
            print("SKIP: %s has no %s (cmake --build --preset web)" % (web, needed))
            return 77
    server = Server(web)
    try:
        with tempfile.TemporaryDirectory() as work:
            problems = []
            cases = [("moving stars and fallbacks", lambda: moving_and_fallbacks(server, problems)),
                     ("the settings", lambda: settings(server, problems)),
                     ("full screen", lambda: full_screen(server, problems))]
            if os.access(recorder, os.X_OK):
                cases[:0] = [("exact frames at scale %d" % scale,
                              lambda scale=scale: exact_frames(server, recorder, work, scale, problems))
                             for scale in (1, 2)]
            else:
                print("SKIP: no recorder at %s (cmake --build --preset native): frames not compared" % recorder)
            # A browser that hangs fails its case, with what it logged, and
            # the others still run.
            for name, case in cases:
                try:
                    case()
                except BrowserStalled as stalled:
                    check(False, "%s: the browser answers: %s" % (name, stalled))
        check(not problems, "nothing on the console: %s" % problems)
        bad = [r for r in server.requests if r[1] >= 400 or r[1] == 0]
        check(server.requests and not bad, "every request of the page succeeds, the icon's too: %s" % bad)
        check(any(path == "/ruvelin.ico" for path, _ in server.requests), "the page's icon is the program's")
    finally:
        server.close()
    print("%d passed, %d failed" % (passed, failed))
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
