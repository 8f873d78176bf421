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
        page.wait_until("window.twintilt && window.twintilt.frame > 0", harness.LOAD_TIMEOUT, "the first frame")

        def splash_picture():
            # The splash fades in from black; a dead canvas stays one flat colour.
            if page.game()["state"] != "Splash":
                raise AssertionError("the splash ended before it drew a picture")
            image = page.screenshot("splash")
            return len(image.distinct_colours()) > 20

        harness.wait_for(splash_picture, harness.STATE_TIMEOUT, "a picture on the splash screen")
        harness.game_ready(page)
        page.wait_frames(10)
        page.screenshot("menu")
        self.assertEqual(page.evaluate("window.__seenStates.slice(0, 2)"), ["Splash", "MainMenu"])

        def count_in_sprite(x, y, width, height, colour_test):
            left, top = harness.world_to_screen(x - width / 2, y + height / 2)
            right, bottom = harness.world_to_screen(x + width / 2, y - height / 2)
            region = page.capture_region(left, top, right - left, bottom - top)
            return sum(1 for colour in region.region_colours(0, 0, region.width, region.height, step=1)
                       if colour_test(*colour))

        def green(r, g, b):
            return g > 160 and g > r + 60 and g > b + 40

        def cyan(r, g, b):
            return g > 160 and b > 160 and r < 120

        # Where data/layout.json puts the buttons, sized as data/sprites.json draws them: the start
        # button's green frame, the options button's cyan one, and not the other way round.
        start = harness.menu_button("start")
        options = harness.menu_button("options")
        start = (*start[0], start[1][0] * 2, start[1][1] * 2)
        options = (*options[0], options[1][0] * 2, options[1][1] * 2)
        self.assertGreater(count_in_sprite(*start, green), 200)
        self.assertGreater(count_in_sprite(*options, cyan), 200)
        self.assertLess(count_in_sprite(*start, cyan), 50)
        self.assertLess(count_in_sprite(*options, green), 50)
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
        for side, other, x in (("Left", "Right", 0.2), ("Right", "Left", 0.8)):
            with self.subTest(side=side):
                before = page.game()
                page.touch(harness.VIEW_WIDTH * x, harness.VIEW_HEIGHT * 0.6)
                page.wait_until("window.twintilt.shots%s > %d" % (side, before["shots" + side]),
                                what="a shot of the %s shooter" % side.lower())
                self.assertEqual(page.game()["shots" + other], before["shots" + other])
        # A touch in the band around the centre does not fire.
        before = page.game()
        page.touch(harness.VIEW_WIDTH * 0.5, harness.VIEW_HEIGHT * 0.6)
        page.wait_frames(10)
        after = page.game()
        self.assertEqual((after["shotsLeft"], after["shotsRight"]), (before["shotsLeft"], before["shotsRight"]))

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
        page.evaluate("(() => { const canvas = document.querySelector('canvas'); const gl = "
                      "canvas.getContext('webgl2') || canvas.getContext('webgl'); "
                      "gl.getExtension('WEBGL_lose_context').loseContext(); })()")
        page.wait_until("getComputedStyle(document.querySelector('#context-lost')).display !== 'none'",
                        what="the context-lost message")
        page.screenshot("context-lost")
        # Its button brings the game back.
        since = page.event_count()
        page.evaluate("document.querySelector('#context-lost button').click()")
        page.wait_for_event("Page.loadEventFired", harness.LOAD_TIMEOUT, since=since)
        harness.game_ready(page)
        self.assertFalse(page.evaluate("getComputedStyle(document.querySelector('#context-lost')).display !== 'none'"))

    def test_9_no_console_error_on_the_way(self):
        self.assertEqual(self.page.console_errors(), [])


if __name__ == "__main__":
    unittest.main()
