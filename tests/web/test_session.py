"""A returning player's sessions in the page: hiding the page, a flat device and portrait each pause the
session; a session played with scripted touches and sensors re-runs natively from its replay to the same
time; a reload keeps a changed option and the best time. One page load (and one reload) for the group:
the steps run in order, each from where the last left it."""

import base64
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import harness  # noqa: E402

PROGRAM = os.environ.get("TWINTILT_PROGRAM", os.path.join(harness.REPO_ROOT, "build", "relwithdebinfo", "src",
                                                             "twintilt"))
SETTINGS_FILE = "/persist/settings.txt"
BEST_TIMES_FILE = "/persist/best-times.txt"
# The buttons of data/layout.json, in world units from the screen's centre.
PAUSE_BACK = (-6.0, -4.5)
TILT_BACK = (0.0, -6.0)
GAMEOVER_OPTIONS = (0.0, -5.0)
OPTIONS_SFX = (0.0, 6.4)
OPTIONS_BACK = (0.0, -9.3)
MENU_OPTIONS = (-8.0, -6.0)


def shown(selector):
    return ("(() => { const element = document.querySelector(%r); return element !== null && "
            "getComputedStyle(element).display !== 'none' && getComputedStyle(element).visibility !== 'hidden'; })()"
            % selector)


def read_stored(page, path):
    return page.evaluate("(() => { try { return FS.readFile(%r, { encoding: 'utf8' }); } catch (e) { return null; } })()"
                         % path)


class SessionTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="twintilt-web-session-")
        cls.site = harness.Site()
        cls.browser = harness.Browser()
        cls.page = cls.browser.open_page()
        harness.prepare_game_page(cls.page)
        # A returning player: the page's own switch stores the tutorial as done.
        cls.url = cls.site.url + "?tutorial=done"
        cls.page.navigate(cls.url)
        harness.game_ready(cls.page)

    @classmethod
    def tearDownClass(cls):
        cls.page.close()
        cls.browser.close()
        cls.site.close()
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def resume(self):
        harness.tap_world(self.page, *PAUSE_BACK)
        self.page.wait_for_state("Session")

    def test_1_start_goes_straight_into_a_session(self):
        harness.press_start(self.page)
        self.page.wait_for_state("Session")
        self.page.wait_until("window.twintilt.sessionTime > 0.5", what="the session clock running")

    def test_2_hiding_the_page_pauses_the_session(self):
        page = self.page
        other = self.browser.new_target("about:blank")
        self.browser.activate(other["id"])
        page.wait_until("document.visibilityState === 'hidden'", what="the game's page hidden")
        self.browser.activate(page.target_id)
        page.wait_until("document.visibilityState === 'visible'", what="the game's page shown again")
        page.wait_for_state("Pause")
        self.browser.close_target(other["id"])
        paused_at = page.game()["sessionTime"]
        page.wait_frames(20)
        self.assertEqual(page.game()["sessionTime"], paused_at)
        page.screenshot("paused-after-hiding")
        self.resume()

    def test_3_a_device_laid_flat_brings_the_tilt_warning(self):
        page = self.page
        harness.hold(page, 0.0, flat=True)
        # The warning waits for 4 s of a flat device.
        page.wait_until("window.twintilt.tiltWarning", what="the tilt warning")
        self.assertEqual(page.game()["state"], "Pause")
        page.screenshot("tilt-warning")
        harness.hold(page, 0.0)
        harness.tap_world(page, *TILT_BACK)
        page.wait_until("!window.twintilt.tiltWarning", what="the tilt warning gone")
        self.resume()

    def test_4_portrait_shows_the_rotate_prompt_and_pauses(self):
        page = self.page
        self.assertFalse(page.evaluate(shown("#rotate")))
        harness.portrait(page)
        page.wait_until(shown("#rotate"), what="the rotate prompt")
        page.wait_for_state("Pause")
        page.screenshot("portrait")
        harness.landscape(page)
        page.wait_until("!" + shown("#rotate"), what="the rotate prompt gone")
        page.wait_frames(10)
        page.screenshot("landscape-again")
        self.assertEqual(page.game()["state"], "Pause")
        self.resume()

    def test_5_a_played_session_replays_natively_to_the_same_time(self):
        page = self.page
        roll = 25.0
        fired = 0
        # Scripted play: the device swings from side to side and each thumb taps in turn, until the end.
        while page.game()["state"] == "Session":
            self.assertLess(fired, 2000, "the session never ended")
            roll = -roll if fired % 8 == 0 else roll
            harness.hold(page, roll)
            x = harness.VIEW_WIDTH * (0.2 if fired % 2 == 0 else 0.8)
            page.touch(x, harness.VIEW_HEIGHT * 0.6)
            page.wait_frames(3)
            fired += 1
        page.wait_for_state("GameOver")
        session_time = page.game()["sessionTime"]
        # The replay is kept when the score is reported, as the game-over screen comes up.
        replay = page.wait_until("window.twintilt.replay()", what="the finished session's replay")
        page.wait_frames(60)
        page.screenshot("game-over")
        path = os.path.join(self.scratch, "session.replay")
        with open(path, "wb") as file:
            file.write(base64.b64decode(replay))
        environment = dict(os.environ, XDG_DATA_HOME=os.path.join(self.scratch, "data"),
                           XDG_CONFIG_HOME=os.path.join(self.scratch, "config"))
        rerun = subprocess.run([PROGRAM, "replay", path, "--data", os.path.join(harness.REPO_ROOT, "data")],
                               capture_output=True, text=True, timeout=120, env=environment)
        self.assertEqual(rerun.returncode, 0, rerun.stdout + rerun.stderr)
        survived = re.search(r"time survived: ([0-9.]+) s", rerun.stdout)
        self.assertIsNotNone(survived, rerun.stdout)
        self.assertAlmostEqual(float(survived.group(1)), session_time, delta=0.006)
        type(self).best_time = session_time

    def test_6_a_reload_keeps_a_changed_option_and_the_best_time(self):
        page = self.page
        # Upright, so that the screens stand where data/layout.json puts their buttons.
        harness.hold(page, 0.0)
        page.wait_until("Math.abs(window.twintilt.roll) < 1", what="the screen level")
        harness.tap_world(page, *GAMEOVER_OPTIONS)
        page.wait_frames(30)
        harness.tap_world(page, *OPTIONS_SFX)
        page.wait_until("FS.readFile(%r, { encoding: 'utf8' }).includes('sfxPref=-1')" % SETTINGS_FILE,
                        what="the sound option switched off and stored")
        harness.tap_world(page, *OPTIONS_BACK)
        page.wait_until("Module.twintiltStored()", what="every write copied to IndexedDB")
        stored_best = read_stored(page, BEST_TIMES_FILE)
        self.assertIn(" %d " % round(self.best_time * 100), stored_best)
        # A plain visit this time: what comes back, comes from the browser's storage.
        page.navigate(self.site.url)
        harness.game_ready(page)
        self.assertIn("sfxPref=-1", read_stored(page, SETTINGS_FILE))
        self.assertEqual(read_stored(page, BEST_TIMES_FILE), stored_best)
        page.wait_until("Math.abs(window.twintilt.roll) < 1", what="the screen level")
        harness.tap_world(page, *MENU_OPTIONS)
        page.wait_frames(60)
        page.screenshot("options-after-reload")

    def test_9_no_console_error_on_the_way(self):
        self.assertEqual(self.page.console_errors(), [])


if __name__ == "__main__":
    unittest.main()
