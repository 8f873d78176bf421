"""The page's autoplay switch (?autoplay=1): the game's own autopilot starts a session and plays it, tilting
and firing both shooters, with no input from the test. One page load for the group."""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import harness  # noqa: E402

PLAY_SECONDS = 20.0  # long enough to see it tilt both ways and fire both shooters


class AutoplayTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.site = harness.Site()
        cls.browser = harness.Browser()
        cls.page = cls.browser.open_page()
        harness.prepare_game_page(cls.page)
        cls.page.navigate(cls.site.url + "?tutorial=done&autoplay=1")

    @classmethod
    def tearDownClass(cls):
        cls.page.close()
        cls.browser.close()
        cls.site.close()

    def test_1_the_autopilot_starts_a_session_and_plays_it(self):
        page = self.page
        page.wait_for_state("Session", harness.LOAD_TIMEOUT)
        start = page.game()
        rolls = []
        end = time.monotonic() + PLAY_SECONDS
        while time.monotonic() < end:
            game = page.game()
            rolls.append(game["roll"])
            if game["shotsLeft"] > start["shotsLeft"] and game["shotsRight"] > start["shotsRight"] \
                    and min(rolls) < -5 and max(rolls) > 5:
                break
            page.wait_frames(5)
        game = page.game()
        self.assertGreater(game["shotsLeft"], start["shotsLeft"])
        self.assertGreater(game["shotsRight"], start["shotsRight"])
        self.assertLess(min(rolls), -5.0)
        self.assertGreater(max(rolls), 5.0)
        page.screenshot("autoplay-session")

    def test_9_no_console_error_on_the_way(self):
        self.assertEqual(self.page.console_errors(), [])


if __name__ == "__main__":
    unittest.main()
