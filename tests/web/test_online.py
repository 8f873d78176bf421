"""The page served by the game's own server (twintilt-server --site): it signs in there, plays a session on
the run the server handed out, submits its replay, and the server's re-run puts the verified time on the
board. The server keeps the clock check on: the page plays in real time. One page load for the group."""

import json
import os
import queue
import shutil
import subprocess
import sys
import tempfile
import threading
import unittest
import urllib.request

sys.path.insert(0, os.path.dirname(__file__))
import harness  # noqa: E402

SERVER_PROGRAM = os.environ.get("TWINTILT_SERVER_PROGRAM", "")
DATA_DIR = os.path.join(harness.REPO_ROOT, "data")
VERIFY_TIMEOUT = 60.0


class GameServer:
    """twintilt-server on a free loopback port with a scratch SQLite file, serving the site."""

    def __init__(self, scratch):
        self.process = subprocess.Popen(
            [SERVER_PROGRAM, "--port", "0", "--database", os.path.join(scratch, "board.sqlite3"),
             "--site", harness.SITE_DIR, "--data", DATA_DIR, "--workers", "1"],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, preexec_fn=harness._ends_with_its_parent)
        lines = queue.Queue()
        threading.Thread(target=lambda: [lines.put(line) for line in self.process.stdout], daemon=True).start()
        while True:
            try:
                line = lines.get(timeout=harness.STATE_TIMEOUT)
            except queue.Empty:
                self.close()
                raise harness.WaitTimeout("twintilt-server printed no address")
            if "listening on " in line:
                self.url = line.split("listening on ", 1)[1].strip()
                return

    def get(self, path):
        with urllib.request.urlopen(self.url.rstrip("/") + path, timeout=harness.STATE_TIMEOUT) as answer:
            return json.loads(answer.read().decode())

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(timeout=30)
        self.process.stdout.close()
        self.process.stderr.close()


@unittest.skipUnless(SERVER_PROGRAM, "TWINTILT_SERVER_PROGRAM names no server program")
class OnlineTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="twintilt-web-online-")
        cls.server = GameServer(cls.scratch)
        cls.browser = harness.Browser()
        cls.page = cls.browser.open_page()
        harness.prepare_game_page(cls.page)
        cls.page.navigate(cls.server.url + "?tutorial=done")
        harness.game_ready(cls.page)

    @classmethod
    def tearDownClass(cls):
        cls.page.close()
        cls.browser.close()
        cls.server.close()
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def test_1_a_session_played_in_the_page_is_submitted_and_verified(self):
        page = self.page
        harness.press_start(page)
        page.wait_for_state("Session")
        # Untouched, the player falls within seconds; the time is reported as the game-over screen shows.
        page.wait_for_state("GameOver", harness.LOAD_TIMEOUT)
        survived = page.game()["sessionTime"]

        def verified_entry():
            entries = self.server.get("/v1/board?limit=10")["entries"]
            return entries[0] if entries else None

        entry = harness.wait_for(verified_entry, VERIFY_TIMEOUT, "the verified time on the server's board",
                                 interval=0.5)
        self.assertEqual(len(self.server.get("/v1/board?limit=10")["entries"]), 1)
        self.assertAlmostEqual(entry["time"], survived, delta=0.011)
        page.screenshot("online-gameover")

    def test_9_no_console_error_on_the_way(self):
        self.assertEqual(self.page.console_errors(), [])


if __name__ == "__main__":
    unittest.main()
