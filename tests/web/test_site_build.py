"""The site's build steps: the service worker's stamp (one version per set of site files, and the list
of files it caches) and the icons' recompression."""

import json
import os
import re
import shutil
import subprocess
import sys
import struct
import tempfile
import unittest
import zlib

sys.path.insert(0, os.path.dirname(__file__))
import harness  # noqa: E402

STAMP_SCRIPT = os.path.join(harness.REPO_ROOT, "scripts", "lib", "stamp_service_worker.py")
RECOMPRESS_SCRIPT = os.path.join(harness.REPO_ROOT, "scripts", "lib", "recompress_png.py")
TEMPLATE = os.path.join(harness.REPO_ROOT, "web", "sw.js")


class StampTest(unittest.TestCase):
    def setUp(self):
        self.site = tempfile.mkdtemp(prefix="twintilt-stamp-")
        self.addCleanup(shutil.rmtree, self.site, True)
        os.makedirs(os.path.join(self.site, "icons"))
        for name in ("index.html", "twintilt.js", "twintilt.wasm", "icons/icon-192.png", "twintilt.wasm.map"):
            with open(os.path.join(self.site, name), "w") as file:
                file.write(name)

    def stamp(self, template=TEMPLATE):
        finished = subprocess.run([sys.executable, STAMP_SCRIPT, template, self.site], capture_output=True,
                                  text=True, timeout=60)
        self.assertEqual(finished.returncode, 0, finished.stderr)
        with open(os.path.join(self.site, "sw.js")) as file:
            worker = file.read()
        version = json.loads(re.search(r"const BUILD_VERSION = (\"[^\"]*\");", worker).group(1))
        files = json.loads(re.search(r"const BUILD_FILES = (\[.*\]);", worker).group(1))
        return version, files

    def test_version_follows_the_files(self):
        version, files = self.stamp()
        self.assertEqual(files, ["./", "icons/icon-192.png", "index.html", "twintilt.js", "twintilt.wasm"])
        # Stamping again, over its own output, changes nothing.
        self.assertEqual(self.stamp(), (version, files))
        with open(os.path.join(self.site, "twintilt.wasm.map"), "a") as file:
            file.write("more")
        self.assertEqual(self.stamp()[0], version)
        for change in ("twintilt.wasm", "icons/icon-192.png"):
            with self.subTest(change=change):
                with open(os.path.join(self.site, change), "a") as file:
                    file.write("new build")
                new_version, _ = self.stamp()
                self.assertNotEqual(new_version, version)
                version = new_version

    def test_refuses_a_template_or_site_it_cannot_stamp(self):
        broken = os.path.join(self.site, "broken-template.js")
        with open(broken, "w") as file:
            file.write("const BUILD_VERSION = 'fixed';\n")
        finished = subprocess.run([sys.executable, STAMP_SCRIPT, broken, self.site], capture_output=True, text=True,
                                  timeout=60)
        self.assertEqual(finished.returncode, 2)
        self.assertIn("must hold", finished.stderr)
        os.remove(os.path.join(self.site, "index.html"))
        finished = subprocess.run([sys.executable, STAMP_SCRIPT, TEMPLATE, self.site], capture_output=True, text=True,
                                  timeout=60)
        self.assertEqual(finished.returncode, 2)
        self.assertIn("has no index.html", finished.stderr)


def png_chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


class RecompressTest(unittest.TestCase):
    def test_same_pixels_in_fewer_bytes(self):
        width = height = 64
        # A gradient, each row with filter type 0.
        rows = b"".join(b"\0" + bytes(value for x in range(width) for value in (x * 4, y * 4, 128, 255))
                        for y in range(height))
        stored = (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
                  # Two IDAT chunks of stored blocks, as the game's writer may split them.
                  + png_chunk(b"IDAT", zlib.compress(rows, 0)[:100]) + png_chunk(b"IDAT", zlib.compress(rows, 0)[100:])
                  + png_chunk(b"IEND", b""))
        scratch = tempfile.mkdtemp(prefix="twintilt-png-")
        self.addCleanup(shutil.rmtree, scratch, True)
        path = os.path.join(scratch, "icon.png")
        with open(path, "wb") as file:
            file.write(stored)
        finished = subprocess.run([sys.executable, RECOMPRESS_SCRIPT, path], capture_output=True, text=True,
                                  timeout=60)
        self.assertEqual(finished.returncode, 0, finished.stderr)
        with open(path, "rb") as file:
            packed = file.read()
        self.assertLess(len(packed), len(stored) // 2)
        self.assertEqual(harness.decode_png(packed).rows, harness.decode_png(stored).rows)

        with open(path, "wb") as file:
            file.write(b"not a picture")
        finished = subprocess.run([sys.executable, RECOMPRESS_SCRIPT, path], capture_output=True, text=True,
                                  timeout=60)
        self.assertEqual(finished.returncode, 1)
        self.assertIn("not a PNG file", finished.stderr)
        with open(path, "rb") as file:
            self.assertEqual(file.read(), b"not a picture")


if __name__ == "__main__":
    unittest.main()
