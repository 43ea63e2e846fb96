"""The shared pictures and fonts of a play, as built: the sizes the play's layout and hit tests
are computed from. A picture redrawn at another size changes how the game plays, so these are
checked on the package itself (its folder comes in JIFFY_PACKAGE_DIR)."""

import json
import os
import plistlib
import re
import unittest

from PIL import Image, ImageFont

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


def wrapped_lines(words, width, measure):
    """Greedy line breaking at the given breaks, as the labels do: how many lines the words take."""
    lines, line = 0, ""
    for word in words:
        joined = word if not line else line + word
        if line and measure(joined.rstrip()) > width:
            lines, line = lines + 1, word.lstrip()
        else:
            line = joined
    return lines + (1 if line else 0)


def breaks(text):
    """Pieces between line breaks: Latin words with the space before them, a CJK character alone."""
    return re.findall(r" ?[\u2e80-\u9fff\uac00-\ud7af\uff00-\uffef]| ?[^ \u2e80-\u9fff\uac00-\ud7af\uff00-\uffef]+", text)


class InstructionCardTest(unittest.TestCase):
    """The instruction card's words must stay below its dashed divider and above the grade bar,
    which after a play rises to sit centred on the card's bottom edge. The game places the words
    in fractions of the card; the divider is in its picture."""

    DIVIDER_Y = 141  # points from the card's top edge, as drawn in 00_card.svg

    @classmethod
    def setUpClass(cls):
        with open(os.path.join(package_dir(), "package.json"), encoding="utf-8") as src:
            pictures = json.load(src)["pictures"]
        cls.card_w, cls.card_h = pictures["title_blog.png"]["width_pt"], pictures["title_blog.png"]["height_pt"]
        cls.bar_top = cls.card_h - pictures["score01.png"]["height_pt"] / 2
        cls.tables = {}
        for lang in ("EN", "ZH", "JA", "DE", "FR", "IT", "RU", "KR"):
            with open(os.path.join(package_dir(), "text", lang + ".plist"), "rb") as src:
                table = plistlib.load(src)
            cls.tables[lang] = {k: v for k, v in table.items() if re.fullmatch(r"STAGE_\d\d_INTRO", k)}

    def test_english_text_centred_at_045_stays_below_the_divider(self):
        with open(os.path.join(package_dir(), "fonts", "cartoonist_133px.fnt"), encoding="utf-8") as src:
            fnt = src.read()
        line_height = int(re.search(r"lineHeight=(\d+)", fnt).group(1)) / 3.0
        advance = advances("cartoonist_133px", "".join(chr(c) for c in range(32, 127)))
        measure = lambda text: sum(advance[ch] for ch in text)
        self.assertEqual(len(self.tables["EN"]), 50)
        centre = (1 - 0.45) * self.card_h
        for key, text in self.tables["EN"].items():
            with self.subTest(key):
                lines = wrapped_lines(breaks(text), 0.85 * self.card_w, measure)
                self.assertGreater(centre - lines * line_height / 2, self.DIVIDER_Y + 3, f"{lines} lines")

    def test_other_languages_fill_their_box_from_its_top_and_end_above_the_grade_bar(self):
        # A system-font box 0.85 x 0.6 of the card centred at 0.3 of its height, text from its top,
        # in the text face at 16 points.
        face = ImageFont.truetype(os.path.join(package_dir(), "fonts", "WenQuanYiMicroHei.ttc"), 48)
        ascent, descent = face.getmetrics()
        line_skip = (ascent + descent) / 3.0
        top = (1 - 0.3 - 0.3) * self.card_h
        self.assertGreater(top, self.DIVIDER_Y + 3)
        measure = lambda text: face.getlength(text) / 3.0
        for lang, table in self.tables.items():
            if lang == "EN":
                continue
            for key, text in table.items():
                with self.subTest(f"{lang} {key}"):
                    lines = wrapped_lines(breaks(text), 0.85 * self.card_w, measure)
                    self.assertLessEqual(top + lines * line_skip, self.bar_top, f"{lines} lines")


if __name__ == "__main__":
    unittest.main()
