"""Runs the web game in a real headless Chromium and drives it over the DevTools protocol.

Site serves build/web/site through scripts/lib/serve_site.py on a free loopback port; Browser starts
Chromium with its own scratch profile; Page is one DevTools session on a tab. Every wait has a timeout
and polls the page's own state, so a slow machine only makes the tests slower, never wrong.
"""

import atexit
import base64
import ctypes
import json
import math
import os
import queue
import signal
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request
import zlib

REPO_ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SITE_DIR = os.environ.get("TWINTILT_WEB_SITE", os.path.join(REPO_ROOT, "build", "web", "site"))
SERVER_SCRIPT = os.path.join(REPO_ROOT, "scripts", "lib", "serve_site.py")
CHROMIUM = os.environ.get("TWINTILT_CHROMIUM") or shutil.which("chromium") or "/usr/bin/chromium"
SCREENSHOT_DIR = os.environ.get("TWINTILT_WEB_SCREENSHOTS", os.path.join(tempfile.gettempdir(), "twintilt-web"))



def _ends_with_its_parent():
    """Runs in the child before exec: the child is sent SIGTERM when the test process dies, even by
    SIGKILL at a ctest timeout, so no browser or server outlives its test."""
    PR_SET_PDEATHSIG = 1
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


# SwiftShader on a busy 2-core machine needs many seconds for the first frames.
LOAD_TIMEOUT = 60.0
STATE_TIMEOUT = 30.0


class WaitTimeout(AssertionError):
    """What a test waited for did not come in time."""


def wait_for(condition, timeout, what, interval=0.05):
    """Calls condition until it returns something true; fails naming what was awaited (what may be a
    function, called only then, to describe the state at the time of failure)."""
    deadline = time.monotonic() + timeout
    last = None
    while True:
        last = condition()
        if last:
            return last
        if time.monotonic() > deadline:
            described = what() if callable(what) else what
            raise WaitTimeout("timed out after %.0f s waiting for %s (last value: %r)" % (timeout, described, last))
        time.sleep(interval)


class Site:
    """The server script on a free port, stopped by close()."""

    def __init__(self, site_dir=SITE_DIR, extra_arguments=(), port=0):
        self.process = subprocess.Popen(
            [sys.executable, SERVER_SCRIPT, "--site", site_dir, "--port", str(port), "--quiet", *extra_arguments],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, preexec_fn=_ends_with_its_parent)
        atexit.register(self.close)
        lines = queue.Queue()
        threading.Thread(target=lambda: lines.put(self.process.stdout.readline()), daemon=True).start()
        try:
            line = lines.get(timeout=STATE_TIMEOUT)
        except queue.Empty:
            self.close()
            raise WaitTimeout("the site server printed no address")
        if not line:
            error = self.process.stderr.read()
            self.process.wait()
            raise AssertionError("the site server stopped: %s" % error.strip())
        self.url = line.strip()
        self.port = int(self.url.rstrip("/").rsplit(":", 1)[1])

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        for stream in (self.process.stdout, self.process.stderr):
            stream.close()


class Browser:
    """Headless Chromium with a scratch profile; targets are opened and activated over its HTTP endpoint."""

    def __init__(self, width=1280, height=720):
        self.profile = tempfile.mkdtemp(prefix="twintilt-chromium-")
        arguments = [
            CHROMIUM, "--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
            "--user-data-dir=" + self.profile, "--remote-debugging-port=0", "--remote-allow-origins=*",
            "--no-first-run", "--no-default-browser-check", "--disable-background-networking",
            "--disable-component-update", "--disable-sync", "--disable-default-apps",
            "--window-size=%d,%d" % (width, height),
        ]
        if os.geteuid() == 0:
            arguments.append("--no-sandbox")
        arguments.append("about:blank")
        self.log_path = os.path.join(self.profile, "chromium.log")
        self._log = open(self.log_path, "wb")
        self.process = subprocess.Popen(arguments, stdout=self._log, stderr=subprocess.STDOUT,
                                        preexec_fn=_ends_with_its_parent)
        # A class whose set-up fails never reaches its tear-down.
        atexit.register(self.close)
        port_file = os.path.join(self.profile, "DevToolsActivePort")

        def port():
            if self.process.poll() is not None:
                raise AssertionError("chromium exited with %d: %s" % (self.process.returncode, self.log_tail()))
            if os.path.exists(port_file):
                with open(port_file) as file:
                    first = file.readline().strip()
                return int(first) if first.isdigit() else None
            return None

        self.port = wait_for(port, LOAD_TIMEOUT, "chromium's DevTools port")
        self.endpoint = "http://127.0.0.1:%d" % self.port

    def log_tail(self, lines=20):
        with open(self.log_path, "rb") as file:
            return b"\n".join(file.read().splitlines()[-lines:]).decode(errors="replace")

    def _json(self, path, method="GET"):
        request = urllib.request.Request(self.endpoint + path, method=method)
        with urllib.request.urlopen(request, timeout=STATE_TIMEOUT) as answer:
            text = answer.read().decode()
        try:
            return json.loads(text)
        except ValueError:
            return text

    def targets(self):
        return [target for target in self._json("/json/list") if target.get("type") == "page"]

    def new_target(self, url="about:blank"):
        return self._json("/json/new?" + urllib.request.quote(url, safe=":/?&=%"), method="PUT")

    def activate(self, target_id):
        self._json("/json/activate/" + target_id)

    def close_target(self, target_id):
        self._json("/json/close/" + target_id)

    def open_page(self, target=None):
        """A DevTools session on the given target, or on the first tab."""
        target = target or self.targets()[0]
        return Page(target["webSocketDebuggerUrl"], target["id"])

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=15)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self._log.close()
        shutil.rmtree(self.profile, ignore_errors=True)


class ProtocolError(AssertionError):
    pass


class Page:
    """One DevTools session: calls with results, recorded events, console errors and page state."""

    def __init__(self, socket_url, target_id):
        import websocket  # only browser tests need it; the server tests run without

        self.target_id = target_id
        self.socket = websocket.create_connection(socket_url, timeout=STATE_TIMEOUT, suppress_origin=True)
        self._next_id = 0
        self._answers = {}
        self._events = []
        self._condition = threading.Condition()
        self._closed = False
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()
        self.call("Runtime.enable")
        self.call("Page.enable")
        self.call("Log.enable")

    def _read(self):
        while True:
            try:
                message = json.loads(self.socket.recv())
            except Exception:
                with self._condition:
                    self._closed = True
                    self._condition.notify_all()
                return
            with self._condition:
                if "id" in message:
                    self._answers[message["id"]] = message
                else:
                    self._events.append(message)
                self._condition.notify_all()

    def call(self, method, timeout=STATE_TIMEOUT, **params):
        with self._condition:
            self._next_id += 1
            call_id = self._next_id
        self.socket.send(json.dumps({"id": call_id, "method": method, "params": params}))
        with self._condition:
            if not self._condition.wait_for(lambda: call_id in self._answers or self._closed, timeout):
                raise WaitTimeout("no answer to %s within %.0f s" % (method, timeout))
            if call_id not in self._answers:
                raise ProtocolError("the DevTools connection closed during %s" % method)
            answer = self._answers.pop(call_id)
        if "error" in answer:
            raise ProtocolError("%s failed: %s" % (method, answer["error"].get("message")))
        return answer.get("result", {})

    def events(self, method):
        with self._condition:
            return [event["params"] for event in self._events if event["method"] == method]

    def wait_for_event(self, method, timeout=STATE_TIMEOUT, predicate=lambda params: True, since=0):
        """The first event of this kind, counting from index since of all recorded events."""
        def found():
            for event in self._events[since:]:
                if event["method"] == method and predicate(event["params"]):
                    return event["params"]
            return None

        with self._condition:
            if not self._condition.wait_for(lambda: found() is not None or self._closed, timeout):
                raise WaitTimeout("no %s event within %.0f s" % (method, timeout))
            result = found()
        if result is None:
            raise ProtocolError("the DevTools connection closed waiting for %s" % method)
        return result

    def event_count(self):
        with self._condition:
            return len(self._events)

    def console_errors(self):
        """Console errors, uncaught exceptions and error log entries, as readable lines. Chromium's
        interventions (notes on what it overrode, such as a touchstart it made uncancelable) are
        notes of the browser's own and are left out."""
        errors = []
        for params in self.events("Runtime.consoleAPICalled"):
            if params["type"] in ("error", "assert"):
                errors.append("console: " + " ".join(str(arg.get("value", arg.get("description", "")))
                                                     for arg in params["args"]))
        for params in self.events("Runtime.exceptionThrown"):
            details = params["exceptionDetails"]
            errors.append("exception: " + details.get("exception", {}).get("description", details.get("text", "")))
        for params in self.events("Log.entryAdded"):
            entry = params["entry"]
            if entry["level"] == "error" and entry.get("source") != "intervention":
                errors.append("log: %s (%s)" % (entry.get("text"), entry.get("url", "")))
        return errors

    def evaluate(self, expression, await_promise=False):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=await_promise)
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            raise ProtocolError("%s threw: %s" % (expression, details.get("exception", {}).get(
                "description", details.get("text"))))
        return result["result"].get("value")

    def wait_until(self, expression, timeout=STATE_TIMEOUT, what=None):
        """Waits until the expression is true in the page; returns its value."""
        return wait_for(lambda: self.evaluate(expression), timeout, what or expression, interval=0.1)

    def game(self):
        """The page's game state object, without its functions."""
        return self.evaluate("window.twintilt ? JSON.parse(JSON.stringify(window.twintilt)) : null")

    def wait_for_state(self, state, timeout=STATE_TIMEOUT):
        return self.wait_until("window.twintilt && window.twintilt.state === %s" % json.dumps(state), timeout,
                               lambda: "game state %s (now %s)" % (state, (self.game() or {}).get("state")))

    def wait_frames(self, count, timeout=STATE_TIMEOUT):
        """Waits until the game has drawn count more frames."""
        start = self.evaluate("window.twintilt ? window.twintilt.frame : 0")
        self.wait_until("window.twintilt && window.twintilt.frame >= %d" % (start + count), timeout,
                        "%d more frames" % count)

    def navigate(self, url, timeout=LOAD_TIMEOUT):
        since = self.event_count()
        self.call("Page.navigate", url=url)
        self.wait_for_event("Page.loadEventFired", timeout, since=since)

    def screenshot(self, name, check_scale=0.25):
        """Saves a full-size PNG of the page under SCREENSHOT_DIR (for eyes) and returns a decoded copy
        at check_scale (for checks: decoding in pure Python is slow at full size)."""
        data = base64.b64decode(self.call("Page.captureScreenshot", format="png", timeout=LOAD_TIMEOUT)["data"])
        os.makedirs(SCREENSHOT_DIR, exist_ok=True)
        with open(os.path.join(SCREENSHOT_DIR, name + ".png"), "wb") as file:
            file.write(data)
        width, height = self.evaluate("[innerWidth, innerHeight]")
        small = self.call("Page.captureScreenshot", format="png", timeout=LOAD_TIMEOUT,
                          clip={"x": 0, "y": 0, "width": width, "height": height, "scale": check_scale})
        return decode_png(base64.b64decode(small["data"]))

    def capture_region(self, left, top, width, height):
        """A decoded full-resolution capture of part of the page, in CSS pixels."""
        data = self.call("Page.captureScreenshot", format="png", timeout=LOAD_TIMEOUT,
                         clip={"x": left, "y": top, "width": width, "height": height, "scale": 1})["data"]
        return decode_png(base64.b64decode(data))

    def touch(self, x, y):
        """One finger down at (x, y) in CSS pixels, held for two of the browser's frames (as a thumb's
        tap lasts a moment), then lifted."""
        point = [{"x": x, "y": y, "id": 1}]
        self.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=point)
        self.evaluate("new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)))",
                      await_promise=True)
        self.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def set_gravity(self, x, y, z):
        """Feeds the device's motion sensors: gravity (m/s^2, device axes) with the device at rest."""
        self.call("Emulation.setSensorOverrideReadings", type="accelerometer",
                  reading={"xyz": {"x": x, "y": y, "z": z}})
        self.call("Emulation.setSensorOverrideReadings", type="linear-acceleration",
                  reading={"xyz": {"x": 0.0, "y": 0.0, "z": 0.0}})
        self.call("Emulation.setSensorOverrideReadings", type="gyroscope",
                  reading={"xyz": {"x": 0.0, "y": 0.0, "z": 0.0}})

    def enable_motion_sensors(self):
        for sensor in ("accelerometer", "linear-acceleration", "gyroscope"):
            self.call("Emulation.setSensorOverrideEnabled", enabled=True, type=sensor)

    def close(self):
        try:
            self.socket.close()
        except Exception:
            pass


class Image:
    """A decoded 8-bit screenshot: pixel(x, y) gives (r, g, b)."""

    def __init__(self, width, height, channels, rows):
        self.width = width
        self.height = height
        self.channels = channels
        self.rows = rows

    def pixel(self, x, y):
        row = self.rows[y]
        offset = x * self.channels
        return tuple(row[offset:offset + 3])

    def region_colours(self, left, top, right, bottom, step=2):
        return [self.pixel(x, y) for y in range(top, bottom, step) for x in range(left, right, step)]

    def distinct_colours(self, step=4):
        return {self.pixel(x, y) for y in range(0, self.height, step) for x in range(0, self.width, step)}


def decode_png(data):
    """Decodes the non-interlaced 8-bit RGB or RGBA PNGs that Chromium writes."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    position = 8
    compressed = b""
    width = height = channels = None
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        chunk = data[position + 8:position + 8 + length]
        position += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour_type, _, _, interlace = struct.unpack(">IIBBBBB", chunk)
            if depth != 8 or colour_type not in (2, 6) or interlace:
                raise ValueError("unsupported PNG: depth %d, colour type %d" % (depth, colour_type))
            channels = 3 if colour_type == 2 else 4
        elif kind == b"IDAT":
            compressed += chunk
        elif kind == b"IEND":
            break
    raw = zlib.decompress(compressed)
    stride = width * channels
    rows = []
    previous = bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind = raw[start]
        row = bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = row[i - channels] if i >= channels else 0
            up = previous[i]
            up_left = previous[i - channels] if i >= channels else 0
            if kind == 1:
                row[i] = (row[i] + left) & 0xFF
            elif kind == 2:
                row[i] = (row[i] + up) & 0xFF
            elif kind == 3:
                row[i] = (row[i] + ((left + up) >> 1)) & 0xFF
            elif kind == 4:
                estimate = left + up - up_left
                distances = (abs(estimate - left), abs(estimate - up), abs(estimate - up_left))
                predictor = (left, up, up_left)[distances.index(min(distances))]
                row[i] = (row[i] + predictor) & 0xFF
        rows.append(bytes(row))
        previous = row
    return Image(width, height, channels, rows)


# The game's helpers: a 1280 x 720 landscape touch phone with motion sensors, held upright.
VIEW_WIDTH = 1280
VIEW_HEIGHT = 720
# The design shows 14 world units above and below the centre (RatioAdjust::units).
HALF_HEIGHT_UNITS = 14.0
STANDARD_GRAVITY = 9.80665


def landscape(page, width=VIEW_WIDTH, height=VIEW_HEIGHT):
    page.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=1, mobile=True,
              screenOrientation={"type": "landscapePrimary", "angle": 90})


def portrait(page, width=VIEW_HEIGHT, height=VIEW_WIDTH):
    page.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=1, mobile=True,
              screenOrientation={"type": "portraitPrimary", "angle": 0})


def prepare_game_page(page):
    """Before the game loads: the phone's screen, touches and sensors."""
    landscape(page)
    page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
    page.enable_motion_sensors()
    hold(page, 0.0)


def hold(page, roll_degrees, flat=False):
    """The device held up in landscape and rolled by roll_degrees about the axis through the screen,
    or lying flat on its back. Readings are in the device's portrait axes."""
    if flat:
        page.set_gravity(0.0, 0.0, STANDARD_GRAVITY)
        return
    # In landscape-primary the device's +x axis points up; a resting device reads +g on the axis
    # pointing up.
    angle = math.radians(roll_degrees)
    page.set_gravity(STANDARD_GRAVITY * math.cos(angle), -STANDARD_GRAVITY * math.sin(angle), 0.0)


def world_to_screen(x, y, width=VIEW_WIDTH, height=VIEW_HEIGHT):
    scale = height / (2.0 * HALF_HEIGHT_UNITS)
    return width / 2.0 + x * scale, height / 2.0 - y * scale


def tap_world(page, x, y):
    """A tap at a point of the screen's design, in world units from the centre (data/layout.json)."""
    page.touch(*world_to_screen(x, y))


def menu_button(name):
    """A main menu button's centre and box (half width, half height), in world units, as data/layout.json
    places it."""
    with open(os.path.join(REPO_ROOT, "data", "layout.json"), encoding="utf-8") as layout:
        button = json.load(layout)["mainMenu"]["buttons"][name]
    return tuple(button["position"]), tuple(button["box"])


def press_start(page):
    tap_world(page, *menu_button("start")[0])


def game_ready(page, timeout=LOAD_TIMEOUT):
    page.wait_until("window.twintilt && window.twintilt.ready", timeout, "the main menu to be usable")
