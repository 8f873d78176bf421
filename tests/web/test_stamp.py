"""The service worker's stamp: one version per set of site files, and the list of files it caches."""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import harness  # noqa: E402

STAMP_SCRIPT = os.path.join(harness.REPO_ROOT, "scripts", "lib", "stamp_service_worker.py")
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


if __name__ == "__main__":
    unittest.main()
