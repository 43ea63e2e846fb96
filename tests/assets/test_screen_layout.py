"""Layout rules of the screens around a play, checked on the built package.

The result, fail and pause screens place, hit-test and animate their pictures from the
pictures' own sizes, so a picture redrawn at another size can break a screen without any
error: a grade row that runs off the screen, buttons whose hit boxes overlap, a ticker with
gaps. Each rule below says what goes wrong when it fails. Sizes are in points.
"""

import json
import math
import os
import re
import unittest

PACKAGE = os.environ.get("JIFFY_PACKAGE_DIR", "")
W, H = 320.0, 533.0


def load_index():
    with open(os.path.join(PACKAGE, "package.json"), encoding="utf-8") as src:
        return json.load(src)


def font_metrics(name, pixels_per_point):
    """Advances (points) by character, and the line height (points), of a package font."""
    with open(os.path.join(PACKAGE, "fonts", name + ".fnt"), encoding="utf-8") as src:
        text = src.read()
    line_height = int(re.search(r"lineHeight=(\d+)", text).group(1)) / pixels_per_point
    advances = {chr(int(i)): int(a) / pixels_per_point
                for i, a in re.findall(r"^char id=(\d+) .*?xadvance=(-?\d+)", text, re.M)}
    return advances, line_height


@unittest.skipUnless(PACKAGE and os.path.exists(os.path.join(PACKAGE, "package.json")), "no built package")
class ScreenLayout(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.index = load_index()
        cls.ppp = cls.index["pixels_per_point"]

    def size(self, name):
        entry = self.index["pictures"].get(name)
        self.assertIsNotNone(entry, f"{name} is missing from the package")
        return entry["width_pt"], entry["height_pt"]

    def test_full_screen_pictures_cover_the_screen(self):
        # Grounds hide what lies under them (the result ground hides the waiting word), the
        # score tickers use the result ground's coordinates, and the cage drops over the screen.
        for name in ("FBrank_bg.jpg", "arcade_bg.jpg", "pause_bg.jpeg", "loading_bg.jpg", "fail_prison.png",
                     "Result_Scene_bg.png"):
            with self.subTest(name):
                self.assertEqual(self.size(name), (W, H))

    def test_pictures_that_replace_each_other_share_a_size(self):
        groups = [
            ["Result_Scene_score01.png", "Result_Scene_score02.png"],         # lit over unlit cell
            [f"Result_Scene_light{n:02d}.png" for n in range(1, 5)],           # texture swaps
            [f"Result_Scene_{c}.png" for c in "fedcbas"],                     # the grade letter
            [f"Result_Scene_{d}.png" for d in range(10)],                     # stage digits side by side
            ["fail_life01.png", "fail_life02.png"],                           # full heart over its slot
            ["bt_home.png", "bt_setting.png", "bt_resume.png"],               # one button row
            ["FBrank_ranked01.png", "FBrank_ranked03.png", "FBrank_ranked05.png"],
        ]
        for group in groups:
            with self.subTest(group[0]):
                self.assertEqual({self.size(n) for n in group}, {self.size(group[0])})

    def test_grade_row_stays_on_the_screen(self):
        # Seven cells 0.85 cell widths apart from x = 30, tilted 14 degrees clockwise.
        w, h = self.size("Result_Scene_score02.png")
        tilt = math.radians(14)
        right = 0.09375 * W + 6.1 * w * math.cos(tilt) + 0.5 * h * math.sin(tilt)
        self.assertLessEqual(right, W)

    def test_pass_buttons_and_letter_do_not_collide(self):
        (w1, h1), (w2, h2) = self.size("FBrank_button01.png"), self.size("FBrank_button02.png")
        self.assertGreaterEqual(0.15 * W - w1 / 2, 0, "retry starts off the screen")
        self.assertLessEqual(0.15 * W + w1 / 2, 0.5 * W - w2 / 2, "retry overlaps next; taps go to the first")
        self.assertEqual(h1, h2, "the two buttons rise to different heights")
        letter_foot = 0.3 * H - self.size("Result_Scene_f.png")[1] / 2
        self.assertGreaterEqual(letter_foot, 1.15 * h1, "the buttons rise over the grade letter")

    def test_ticker_word_leaves_no_gap(self):
        # The tickers move one word width a second and recycle one word a second.
        self.assertGreaterEqual(self.size("Result_Scene_high.png")[0], 140)

    def test_fail_boy_squashes_the_letter_and_his_word_stays_on_the_screen(self):
        bw, _ = self.size("fail_boy.png")
        ww, _ = self.size("fail_word.png")
        self.assertGreater(0.25 * W + bw / 2, 0.5 * W, "falling at x 80 he misses the middle of the letter")
        self.assertLessEqual(0.25 * W + bw / 2 + 0.9 * ww, W, "his word runs off the screen")

    def test_continue_button_holds_three_hearts(self):
        cw, ch = self.size("arcade_button04.png")
        lw, lh = self.size("fail_life01.png")
        self.assertGreaterEqual(cw, 3.2 * lw)
        self.assertGreaterEqual(0.15 * ch - lh / 2, 0, "the hearts hang below the button")

    def test_pause_buttons_answer_their_own_pictures(self):
        # Hit boxes grow 30 points each side and home, then resume, are tested before settings.
        w, _ = self.size("bt_setting.png")
        self.assertLessEqual(W / 6 + w / 2 + 30, W / 2 - w / 2)

    def test_fonts_fit_their_places(self):
        cases = [
            # font, text, widest allowed (points), why
            ("Continuum_Bold_652px", "0000", 4 * 60, "score digits wider than 60 push the unit off"),
            ("WhiteRabbit_210px", "D", 0.84 * self.size("Result_Scene_score02.png")[0], "a letter outside its cell"),
            ("Cartoonist_180px", "ALL NORMAL", W - 20, "the cleared banner is wider than the screen"),
        ]
        for font, text, widest, why in cases:
            with self.subTest(font):
                advances, _ = font_metrics(font, self.ppp)
                self.assertLessEqual(sum(advances[c] for c in text), widest, why)

    def test_counters_do_not_jiggle(self):
        for font in ("Continuum_Bold_652px", "Magnum_220px", "Cartoonist_180px"):
            with self.subTest(font):
                advances, _ = font_metrics(font, self.ppp)
                self.assertEqual(len({advances[d] for d in "0123456789"}), 1)


if __name__ == "__main__":
    unittest.main()
