"""The shared pictures and fonts of a play, as built: the sizes the play's layout and hit tests
are computed from. A picture redrawn at another size changes how the game plays, so these are
checked on the package itself (its folder comes in JIFFY_PACKAGE_DIR)."""

import json
import os
import re
import unittest

from PIL import Image

W, H = 320.0, 533.0


def package_dir():
    return os.environ.get("JIFFY_PACKAGE_DIR", os.path.join(os.path.dirname(__file__), "..", "..", "build", "package"))


def advances(font, chars):
    """Advances in points of the given characters of a built bitmap font."""
    with open(os.path.join(package_dir(), "fonts", font + ".fnt"), encoding="utf-8") as src:
        text = src.read()
    found = {int(i): int(a) for i, a in re.findall(r"char id=(\d+) .*?xadvance=(\d+)", text)}
    return {ch: found[ord(ch)] / 3.0 for ch in chars}


class PlaySizesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with open(os.path.join(package_dir(), "package.json"), encoding="utf-8") as src:
            cls.pictures = json.load(src)["pictures"]

    def size(self, name):
        self.assertIn(name, self.pictures, f"{name} is not in the package")
        entry = self.pictures[name]
        return entry["width_pt"], entry["height_pt"]

    def test_pictures_that_lay_out_the_play_have_their_sizes(self):
        # name, width, height (None: free); the touch row, lanes and big buttons are built on these.
        table = [("00_Rbt.png", 106.7, 80), ("00_Ybt.png", 106.7, 80), ("00_Bbt.png", 106.7, 80),
                 ("00_bigRbt.png", 160, 85), ("00_bigBbt.png", 160, 85),
                 ("title_btplay.png", None, 55.5)]
        table += [(f"00_{c}bg0{n}.jpeg", 107, 533) for c in "RYB" for n in (1, 2)]
        table += [(f"0{k}.png", W, H) for k in ("1-1", "1-2", "2-1", "2-2", "2-4", "2-5", "3-1", "3-2")]
        for name, width, height in table:
            with self.subTest(name):
                w, h = self.size(name)
                if width is not None:
                    self.assertAlmostEqual(w, width, delta=0.05)
                self.assertAlmostEqual(h, height, delta=0.05)

    def test_big_buttons_are_opaque(self):
        # Stages lay dark covers of the button's size over them and meet them edge to edge.
        for name in ("00_bigRbt.png", "00_bigBbt.png"):
            with self.subTest(name):
                path = os.path.join(package_dir(), "pictures", self.pictures[name]["files"]["plain"])
                with Image.open(path) as image:
                    self.assertEqual(image.convert("RGBA").getchannel("A").getextrema(), (255, 255))

    def test_bounds_that_keep_controls_apart_and_on_screen(self):
        pause_w, pause_h = self.size("stage_button01.png")
        retry_w, retry_h = self.size("stage_button02.png")
        button_w, _ = self.size("title_btplay.png")
        card_w, card_h = self.size("title_blog.png")
        rules = [
            # pause and retry stand 0.1 H apart on the right edge: taller, they take each other's taps
            ("pause and retry at most 45 high", max(pause_h, retry_h) <= 45),
            # the play tab's x is drawn in [W/64, W - w - W/64): an empty range for wide tabs
            ("play tab narrower than 314", button_w < W - W / 64 - 1),
            ("play and loading words beside the tab",
             max(self.size("title_play.png")[0], self.size("title_loading.png")[0]) <= 155 - button_w / 2),
            ("thumbnail frame within 0.42 of the card", self.size("select_stage01.png")[0] <= 0.42 * card_w),
            ("card at most 422 high", card_h <= 422),
            # the out sign waits at 2 W - 0.3 w: narrower than 200 keeps it beyond the right edge
            ("out sign narrower than 200", self.size("Instant_out.png")[0] <= 200),
            ("hint bubble holds its 270 x 250 text and fits the screen",
             270 <= self.size("00_announcement.png")[0] <= W and self.size("00_announcement.png")[1] >= 280),
        ]
        for rule, holds in rules:
            with self.subTest(rule):
                self.assertTrue(holds)

    def test_score_digits_fit_the_score_ribbon(self):
        w, h = self.size("stage_word.png")
        big = advances("magnum_680px", "0123456789-")
        small = advances("magnum_300px", "0123456789-")
        b, s = big["0"], small["0"]
        self.assertEqual(len({big[d] for d in "0123456789"}), 1)
        self.assertEqual(len({small[d] for d in "0123456789"}), 1)
        # milliseconds slide in from x = -0.2 w, seconds rest at -0.3 w, points at -0.1 w
        self.assertGreaterEqual(b, 0.22 * w)
        self.assertLessEqual(2.07 * (b + s), 0.65 * w)
        self.assertLessEqual(3 * b + 32, 0.87 * w)
        self.assertLessEqual(h, 64)

    def test_grade_marks_fit_their_zones(self):
        # six zones of 0.1625 of the bar's width each hold a mark such as "12.50"
        zone = 0.1625 * self.size("score01.png")[0]
        marks = advances("BigNoodleTitling_120px", "0123456789.-")
        self.assertLessEqual(4 * max(marks[d] for d in "0123456789") + marks["."], zone)

    def test_pictures_with_words_have_a_chinese_variant(self):
        names = ["00_perfect.png", "00_great.png", "00_good.png", "00_okay.png", "00_bad.png", "ready.png",
                 "go.png", "Instant_out.png", "Instant_bg.jpg", "title_play.png", "title_loading.png"]
        for name in names:
            with self.subTest(name):
                self.assertIn("zh", self.pictures[name]["files"])


if __name__ == "__main__":
    unittest.main()
