"""The page on a landscape touch phone: it loads cleanly, WebGL draws the splash and the menu, a tap
starts the tutorial, touches fire the shooters and the sensors roll the arena; a lost WebGL context shows
its message. One page load for the group: the steps run in order, each from where the last left it."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import harness  # noqa: E402

# Runs before the page's scripts: every state the game passes through, read once per frame, so that a
# short state is not missed between two polls.
STATE_RECORDER = """
(() => {
  const seen = (window.__seenStates = []);
  function look() {
    const game = window.twintilt;
    if (game && seen[seen.length - 1] !== game.state) seen.push(game.state);
    requestAnimationFrame(look);
  }
  requestAnimationFrame(look);
})();
"""


def near(colour, reference, tolerance=60):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, reference))


class PageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.site = harness.Site()
        cls.browser = harness.Browser()
        cls.page = cls.browser.open_page()
        harness.prepare_game_page(cls.page)
        cls.page.call("Page.addScriptToEvaluateOnNewDocument", source=STATE_RECORDER)
        cls.page.navigate(cls.site.url)

    @classmethod
    def tearDownClass(cls):
        cls.page.close()
        cls.browser.close()
        cls.site.close()

    def test_1_loads_and_draws_the_splash_then_the_menu(self):
        page = self.page
        page.wait_until("window.__seenStates.includes('Splash') && window.twintilt.frame > 2", harness.LOAD_TIMEOUT,
                        "the splash screen")
        splash = page.screenshot("splash")
        # A dead canvas is one flat colour; the splash draws a picture.
        self.assertGreater(len(splash.distinct_colours()), 20)
        harness.game_ready(page)
        page.wait_frames(10)
        menu = page.screenshot("menu")
        self.assertEqual(page.evaluate("window.__seenStates.slice(0, 2)"), ["Splash", "MainMenu"])
        scale = menu.width / harness.VIEW_WIDTH

        def colours_in(x, y, width, height):
            left, top = harness.world_to_screen(x - width / 2, y + height / 2)
            right, bottom = harness.world_to_screen(x + width / 2, y - height / 2)
            return menu.region_colours(int(left * scale), int(top * scale), int(right * scale), int(bottom * scale),
                                       step=1)

        # The start button's green frame and the options button's cyan one (data/layout.json).
        self.assertTrue(any(g > 170 and r < 150 and b < 170 for r, g, b in colours_in(0.0, -1.0, 5.0, 1.6)))
        self.assertTrue(any(b > 170 and g > 150 and r < 120 for r, g, b in colours_in(-8.0, -6.0, 3.5, 1.2)))
        self.assertEqual(page.console_errors(), [])
        game = page.game()
        self.assertTrue(game["hasTouch"])
        self.assertTrue(game["hasMotion"])

    def test_2_a_tap_on_start_leads_to_the_tutorial(self):
        harness.press_start(self.page)
        self.page.wait_for_state("Tutorial")
        self.page.wait_frames(30)
        self.page.screenshot("tutorial")

    def test_3_touches_on_each_half_fire_that_shooter(self):
        page = self.page
        for side, x in (("left", harness.VIEW_WIDTH * 0.2), ("right", harness.VIEW_WIDTH * 0.8)):
            with self.subTest(side=side):
                before = page.game()["shots"]
                page.touch(x, harness.VIEW_HEIGHT * 0.6)
                page.wait_until("window.twintilt.shots.%s > %d" % (side, before[side]), what="a %s shot" % side)
                other = "right" if side == "left" else "left"
                self.assertEqual(page.game()["shots"][other], before[other])
        # Touches in the band around the centre do not fire.
        before = page.game()["shots"]
        page.touch(harness.VIEW_WIDTH * 0.5, harness.VIEW_HEIGHT * 0.6)
        page.wait_frames(10)
        self.assertEqual(page.game()["shots"], before)

    def test_4_rolling_the_device_rolls_the_arena_both_ways(self):
        page = self.page
        rolls = {}
        for degrees in (30.0, -30.0):
            harness.hold(page, degrees)
            # The roll eases toward the device's; wait until it has gone a good way and settled.
            rolls[degrees] = harness.wait_for(lambda: self.settled_roll(), harness.STATE_TIMEOUT,
                                              "the arena rolled for a device at %+.0f degrees" % degrees)
            page.screenshot("tutorial-rolled-%+.0f" % degrees)
        self.assertLess(rolls[30.0] * rolls[-30.0], 0, rolls)
        harness.hold(page, 0.0)
        page.wait_until("Math.abs(window.twintilt.roll) < 3", what="the arena back level")

    def settled_roll(self):
        """The roll once it is well away from level and still, else None."""
        first = self.page.game()["roll"]
        self.page.wait_frames(5)
        second = self.page.game()["roll"]
        if abs(second) > 10.0 and abs(second - first) < 1.0:
            return second
        return None

    def test_5_a_lost_webgl_context_shows_its_message(self):
        page = self.page
        self.assertFalse(page.evaluate("getComputedStyle(document.querySelector('#context-lost')).display !== 'none'"))
        page.evaluate("document.querySelector('canvas').getContext('webgl').getExtension('WEBGL_lose_context')"
                      ".loseContext()")
        page.wait_until("getComputedStyle(document.querySelector('#context-lost')).display !== 'none'",
                        what="the context-lost message")
        page.screenshot("context-lost")
        self.assertTrue(page.evaluate("document.querySelector('#context-lost button') !== null"))


if __name__ == "__main__":
    unittest.main()
