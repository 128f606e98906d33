# SPDX-FileCopyrightText: 2026 The Ruvelin authors
# SPDX-License-Identifier: MIT

"""Headless Chromium driven over the DevTools pipe, and the page's files
served on 127.0.0.1, with Python's standard library alone."""

import base64
import functools
import http.server
import json
import os
import select
import shutil
import subprocess
import sys
import tempfile
import threading
import time


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    """Serves the build folder and keeps every request's path and status."""

    def log_message(self, format, *args):
        pass

    def log_request(self, code="-", size="-"):
        self.server.requests.append((self.path, int(code) if str(code).isdigit() else 0))

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        super().end_headers()


class Server:
    def __init__(self, directory):
        handler = functools.partial(QuietHandler, directory=directory)
        handler.extensions_map = dict(QuietHandler.extensions_map, **{".wasm": "application/wasm"})
        # Loopback only: nothing outside the machine reaches the test's server.
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.httpd.requests = []
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    @property
    def origin(self):
        return "http://127.0.0.1:%d" % self.httpd.server_address[1]

    @property
    def requests(self):
        return self.httpd.requests

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


def chromium_binary():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    return None


class BrowserStalled(Exception):
    """The browser sent no answer in time: a hang of its own, not a page that
    is not ready yet (which `wait_for` waits out)."""


def wait_scale():
    return float(os.environ.get("RUVELIN_WAIT_SCALE", "1"))


# How long one DevTools call may take to be answered.
ANSWER_SECONDS = 60


class Browser:
    """One headless Chromium with one page; events (console, exceptions) are
    kept in `events`."""

    def __init__(self, width=1024, height=768, scale=1.0):
        # A browser that hangs while it starts, before any page of ours is
        # loaded (a machine that is busy with every core), is started again,
        # once.
        for attempt in (1, 2):
            try:
                self._start(width, height, scale)
                return
            except BrowserStalled as stalled:
                if attempt == 2:
                    raise
                print("the browser stalled while starting, started again: %s" % stalled, file=sys.stderr)

    def _start(self, width, height, scale):
        self.profile = tempfile.mkdtemp(prefix="ruvelin-web-")
        to_browser_read, to_browser_write = os.pipe()
        from_browser_read, from_browser_write = os.pipe()
        arguments = [
            chromium_binary(), "--headless=new", "--remote-debugging-pipe", "--no-sandbox",
            "--disable-gpu", "--use-gl=swiftshader", "--no-first-run", "--no-default-browser-check",
            "--disable-extensions", "--disable-background-networking", "--disable-sync",
            "--disable-component-update", "--mute-audio", "--user-data-dir=" + self.profile,
            "--window-size=%d,%d" % (width, height), "--force-device-scale-factor=%g" % scale, "about:blank",
        ]

        def hand_over():
            os.dup2(to_browser_read, 3)
            os.dup2(from_browser_write, 4)

        self.log = open(os.path.join(self.profile, "chromium.log"), "wb")
        self.process = subprocess.Popen(arguments, pass_fds=(to_browser_read, from_browser_write, 3, 4),
                                        preexec_fn=hand_over, stdout=self.log, stderr=self.log)
        os.close(to_browser_read)
        os.close(from_browser_write)
        self.writer = os.fdopen(to_browser_write, "wb", buffering=0)
        self.reader = os.fdopen(from_browser_read, "rb", buffering=0)
        self.buffer = b""
        self.next_id = 0
        self.events = []
        try:
            target = self.call("Target.createTarget", url="about:blank")["targetId"]
            self.session = self.call("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
            for domain in ("Runtime", "Page", "Log"):
                self.call(domain + ".enable", session=True)
        except BrowserStalled:
            self.process.kill()
            self.process.wait()
            self.writer.close()
            self.reader.close()
            self.log.close()
            shutil.rmtree(self.profile, ignore_errors=True)
            raise

    def _message(self, limit):
        while b"\0" not in self.buffer:
            if not select.select([self.reader], [], [], max(0.0, limit - time.monotonic()))[0]:
                raise BrowserStalled("no answer in %g s; chromium's log ends: %s" % (
                    ANSWER_SECONDS * wait_scale(), self.log_tail()))
            chunk = self.reader.read(65536)
            if not chunk:
                raise RuntimeError("the browser went away")
            self.buffer += chunk
        text, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(text)

    def call(self, method, session=False, **params):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params}
        if session:
            message["sessionId"] = self.session
        self.writer.write(json.dumps(message).encode() + b"\0")
        limit = time.monotonic() + ANSWER_SECONDS * wait_scale()
        while True:
            reply = self._message(limit)
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise RuntimeError("%s: %s" % (method, reply["error"]))
                return reply.get("result", {})
            if "method" in reply:
                self.events.append(reply)

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", session=True, expression=expression, returnByValue=True,
                           awaitPromise=True)
        if "exceptionDetails" in result:
            raise RuntimeError("%s: %s" % (expression, result["exceptionDetails"]))
        return result["result"].get("value")

    def navigate(self, url):
        self.call("Page.navigate", session=True, url=url)

    def wait_for(self, expression, seconds):
        """Evaluates `expression` until it is true; its last value."""
        limit = time.monotonic() + seconds * wait_scale()
        while True:
            try:
                value = self.evaluate(expression)
            except RuntimeError:
                value = None
            if value or time.monotonic() > limit:
                return value
            time.sleep(0.05)

    def canvas_rgb(self):
        """The first canvas's size and its pixels as RGB bytes."""
        shown = self.evaluate("""(() => {
            const canvas = document.querySelector('canvas');
            const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
            let text = '';
            for (let i = 0; i < data.length; i += 4)
                text += String.fromCharCode(data[i], data[i + 1], data[i + 2]);
            return [canvas.width, canvas.height, btoa(text)];
        })()""")
        return shown[0], shown[1], base64.b64decode(shown[2])

    def mouse(self, kind, x, y, button="none"):
        self.call("Input.dispatchMouseEvent", session=True, type=kind, x=x, y=y, button=button,
                  clickCount=1 if button != "none" else 0)

    def click(self, x, y):
        self.mouse("mousePressed", x, y, "left")
        self.mouse("mouseReleased", x, y, "left")

    def key(self, code, key):
        for kind in ("rawKeyDown", "keyUp"):
            self.call("Input.dispatchKeyEvent", session=True, type=kind, windowsVirtualKeyCode=code,
                      nativeVirtualKeyCode=code, key=key)

    def problems(self):
        """What the page reported as wrong: console errors and exceptions."""
        found = []
        for event in self.events:
            method, params = event["method"], event.get("params", {})
            if method == "Runtime.exceptionThrown":
                details = params.get("exceptionDetails", {})
                found.append("exception: %s %s" % (details.get("text"), details.get("exception", {}).get("description")))
            elif method == "Runtime.consoleAPICalled" and params.get("type") in ("error", "assert"):
                found.append("console: %s" % [a.get("value") for a in params.get("args", [])])
            elif method == "Log.entryAdded" and params.get("entry", {}).get("level") == "error":
                found.append("log: %s" % params["entry"].get("text"))
        return found

    def log_tail(self):
        self.log.flush()
        with open(self.log.name, "rb") as log:
            return log.read()[-300:].decode(errors="replace").replace("\n", " | ")

    def close(self):
        try:
            self.call("Browser.close")
        except (RuntimeError, OSError, BrowserStalled):
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)
