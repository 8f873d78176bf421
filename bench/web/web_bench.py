#!/usr/bin/env python3
"""Measures the browser game in headless Chromium (SwiftShader) and prints the figures.

- bytes sent for a first visit (gzipped, as the site server sends them, headers included), up to the
  service worker's copy of every file;
- time from navigation to the first frame and to a live start button;
- median and 99th percentile frame interval over sessions at 1280 x 720, played by the game's own
  autopilot (?autoplay=1), retried after each game over;
- the wasm heap's peak.

usage: bench/web/web_bench.py [--site DIR] [--seconds S]   (build the site first: scripts/web)
"""

import argparse
import os
import sys
import threading
import time

REPO_ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(REPO_ROOT, "scripts", "lib"))
sys.path.insert(0, os.path.join(REPO_ROOT, "tests", "web"))
import harness  # noqa: E402
import serve_site  # noqa: E402

TARGETS = {
    "first visit": "< 700 KB",
    "first frame": "< 1.5 s",
    "median frame": "<= 17 ms",
    "p99 frame": "<= 25 ms",
    "heap": "< 64 MB",
}

# Runs in the page before its own scripts: notes when the game first draws and first gets ready, and
# records frame intervals on request, each on the browser's own frame clock.
PROBE = """
(() => {
  const probe = (window.__bench = { firstFrame: null, ready: null, intervals: [], recording: false, last: null });
  function tick(now) {
    const game = window.twintilt;
    if (game && probe.firstFrame === null && game.frame > 0) probe.firstFrame = performance.now();
    if (game && probe.ready === null && game.ready) probe.ready = performance.now();
    if (probe.recording) {
      if (probe.last !== null) probe.intervals.push(now - probe.last);
      probe.last = now;
    }
    requestAnimationFrame(tick);
  }
  requestAnimationFrame(tick);
})();
"""

HEAP_BYTES = ("(typeof wasmMemory !== 'undefined' ? wasmMemory.buffer.byteLength : "
              "(typeof HEAP8 !== 'undefined' ? HEAP8.length : null))")


class CountingHandler(serve_site.SiteHandler):
    def setup(self):
        super().setup()
        write = self.wfile.write

        def counted(data):
            with self.server.count_lock:
                self.server.bytes_sent += len(data)
            return write(data)

        self.wfile.write = counted


class CountingServer(serve_site.SiteServer):
    def __init__(self, site):
        super().__init__(("127.0.0.1", 0), site, quiet=True)
        self.RequestHandlerClass = CountingHandler
        self.bytes_sent = 0
        self.count_lock = threading.Lock()

    def sent(self):
        with self.count_lock:
            return self.bytes_sent


def play(page, seconds):
    """Watches the game's autopilot play (?autoplay=1) for this long; it retries after each game
    over. Returns the number of sessions played."""
    end = time.monotonic() + seconds
    sessions = 1
    last = "Session"
    while time.monotonic() < end:
        state = page.game()["state"]
        if state == "Session" and last != "Session":
            sessions += 1
        last = state
        time.sleep(0.2)
    return sessions


def percentile(values, fraction):
    ordered = sorted(values)
    index = min(len(ordered) - 1, max(0, round(fraction * (len(ordered) - 1))))
    return ordered[index]


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--site", default=harness.SITE_DIR)
    parser.add_argument("--seconds", type=float, default=30.0, help="length of the frame recording (30)")
    arguments = parser.parse_args(argv)
    if not os.path.isfile(os.path.join(arguments.site, "index.html")):
        print("web_bench: %s has no index.html: run scripts/web first" % arguments.site, file=sys.stderr)
        return 2

    server = CountingServer(os.path.realpath(arguments.site))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = "http://127.0.0.1:%d/" % server.server_address[1]
    browser = harness.Browser()
    page = browser.open_page()
    try:
        harness.prepare_game_page(page)
        page.call("Page.addScriptToEvaluateOnNewDocument", source=PROBE)
        page.navigate(url)
        page.wait_until("window.__bench.ready !== null", harness.LOAD_TIMEOUT, "a live start button")
        page_bytes = server.sent()
        first_frame, ready = page.evaluate("[window.__bench.firstFrame, window.__bench.ready]")
        menu_heap = page.evaluate(HEAP_BYTES)
        page.evaluate("navigator.serviceWorker ? navigator.serviceWorker.ready.then(() => true) : false",
                      await_promise=True)
        visit_bytes = server.sent()

        page.navigate(url + "?tutorial=done&autoplay=1")
        page.wait_for_state("Session", harness.LOAD_TIMEOUT)
        page.evaluate("window.__bench.intervals = []; window.__bench.last = null; window.__bench.recording = true")
        sessions = play(page, arguments.seconds)
        intervals = page.evaluate("window.__bench.recording = false, window.__bench.intervals")
        heap = page.evaluate(HEAP_BYTES)
    finally:
        page.close()
        browser.close()
        server.shutdown()
        server.server_close()

    if not intervals:
        print("web_bench: the page drew no frame while recording", file=sys.stderr)
        return 1
    figures = [
        ("first visit", "%.0f KB sent in all, the service worker's copy included (%.0f KB by the time the "
                        "start button was live)" % (visit_bytes / 1000, page_bytes / 1000)),
        ("first frame", "%.2f s after navigation" % (first_frame / 1000)),
        ("start button live", "%.2f s after navigation" % (ready / 1000)),
        ("median frame", "%.1f ms over %d frames of %.0f s of play (%d sessions)" % (
            percentile(intervals, 0.5), len(intervals), arguments.seconds, sessions)),
        ("p99 frame", "%.1f ms" % percentile(intervals, 0.99)),
        ("heap", "%.1f MB peak (%.1f MB at the main menu)" % (heap / 1e6, menu_heap / 1e6) if heap else "unknown"),
    ]
    for name, value in figures:
        target = TARGETS.get(name)
        print("%-18s %s%s" % (name + ":", value, "  (target %s)" % target if target else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
