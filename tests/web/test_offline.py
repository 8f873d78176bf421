"""Installable and offline: the manifest and its icons, and a second visit with the network cut off that
starts and plays from the service worker's cache; a new build replaces the old cache."""

import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import urllib.request

sys.path.insert(0, os.path.dirname(__file__))
import harness  # noqa: E402

STAMP_SCRIPT = os.path.join(harness.REPO_ROOT, "scripts", "lib", "stamp_service_worker.py")
WORKER_TEMPLATE = os.path.join(harness.REPO_ROOT, "web", "sw.js")


def fetch(url):
    with urllib.request.urlopen(url, timeout=30) as answer:
        return answer.read()


def png_size(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        raise AssertionError("not a PNG")
    return struct.unpack(">II", data[16:24])


class OfflineTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # A copy, so that the test can make a "new build" without touching the real one.
        cls.scratch = tempfile.mkdtemp(prefix="twintilt-offline-")
        cls.site_dir = os.path.join(cls.scratch, "site")
        shutil.copytree(harness.SITE_DIR, cls.site_dir)
        cls.site = harness.Site(cls.site_dir)
        cls.browser = harness.Browser()

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.site.close()
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def test_manifest_and_icons(self):
        manifest = json.loads(fetch(self.site.url + "manifest.webmanifest"))
        self.assertEqual(manifest["name"], "twintilt")
        self.assertEqual((manifest["display"], manifest["orientation"]), ("fullscreen", "landscape"))
        sizes = set()
        for icon in manifest["icons"]:
            width, height = png_size(fetch(self.site.url + icon["src"]))
            self.assertEqual("%dx%d" % (width, height), icon["sizes"], icon["src"])
            sizes.add(width)
        self.assertTrue({192, 512} <= sizes, sizes)
        page = fetch(self.site.url).decode()
        self.assertIn('rel="manifest"', page)

    def test_offline_second_visit_then_a_new_build(self):
        worker = fetch(self.site.url + "sw.js").decode()
        self.assertNotIn("@BUILD_", worker, "the service worker was not stamped by the build")
        page = self.browser.open_page()
        try:
            harness.prepare_game_page(page)
            page.navigate(self.site.url)
            page.wait_until("window.twintilt && window.twintilt.ready", harness.LOAD_TIMEOUT, "the main menu")
            page.evaluate("navigator.serviceWorker.ready.then(() => true)", await_promise=True)
            first_version = self.cache_names(page)
            self.assertEqual(len(first_version), 1, first_version)
            cached = page.evaluate("caches.open(%s).then(cache => cache.keys()).then(keys => keys.map(key => "
                                   "new URL(key.url).pathname))" % json.dumps(first_version[0]), await_promise=True)
            for name in ("/", "/index.html", "/twintilt.js", "/twintilt.wasm", "/twintilt.data"):
                self.assertIn(name, cached)

            # Cut off for real: the server stops, and the browser is told it is offline.
            self.site.close()
            page.call("Network.enable")
            page.call("Network.emulateNetworkConditions", offline=True, latency=0, downloadThroughput=-1,
                      uploadThroughput=-1)
            errors_before = len(page.console_errors())
            page.navigate(self.site.url)
            page.wait_until("window.twintilt && window.twintilt.ready", harness.LOAD_TIMEOUT,
                            "the main menu, offline")
            harness.press_start(page)
            page.wait_for_state("Tutorial")
            frame = page.evaluate("window.twintilt.frame")
            page.wait_until("window.twintilt.frame > %d + 30" % frame, what="frames drawn offline")
            page.screenshot("offline-tutorial")
            self.assertEqual(page.console_errors()[errors_before:], [])
        finally:
            page.call("Network.emulateNetworkConditions", offline=False, latency=0, downloadThroughput=-1,
                      uploadThroughput=-1)
            page.close()
            if self.site.process.poll() is not None:
                # The same port: the service worker belongs to the origin.
                type(self).site = harness.Site(self.site_dir, port=self.site.port)

        # A new build: another file, another version; the old cache goes once the new worker takes over.
        with open(os.path.join(self.site_dir, "manifest.webmanifest"), "a") as file:
            file.write("\n")
        subprocess.run([sys.executable, STAMP_SCRIPT, WORKER_TEMPLATE, self.site_dir], check=True, timeout=60)
        target = self.browser.new_target("about:blank")
        page = self.browser.open_page(target)
        try:
            page.navigate(self.site.url)
            page.wait_until("window.twintilt && window.twintilt.ready", harness.LOAD_TIMEOUT, "the main menu")
            page.evaluate("navigator.serviceWorker.getRegistration().then(r => r.update())", await_promise=True)
            harness.wait_for(lambda: self.cache_names(page) not in ([], first_version) and len(
                self.cache_names(page)) == 1, harness.STATE_TIMEOUT, "the new build's cache alone")
        finally:
            page.close()

    def cache_names(self, page):
        return page.evaluate("caches.keys()", await_promise=True)


if __name__ == "__main__":
    unittest.main()
