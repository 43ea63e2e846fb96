"""Bitmap fonts: the descriptor places glyphs where the face would, digits share an advance,
and a table asking for a glyph the face lacks fails naming it."""

import os
import re
import tempfile
import unittest

import numpy as np
from PIL import Image, ImageDraw, ImageFont

import make_fonts
from asset_common import AssetError

TABLE = """
[faces.text]
file = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
index = 0
copy_as = "Text.ttc"

[faces.display]
file = "/usr/share/fonts/truetype/smiley-sans/SmileySans-Oblique.ttf"

[[font]]
name = "Plain_200px"
face = "text"
size = 12
chars = "AVWxy.1"
colour = "#ffffff"

[[font]]
name = "digits"
face = "display"
size = 20
sets = ["digits"]
chars = ":"
colour = "#ffc61a"
outline = { width = 1, colour = "#2b1a17" }
shadow = { dx = 0.5, dy = 1 }
"""


def read_text(path):
    with open(path, encoding="utf-8") as src:
        return src.read()


def parse_fnt(path):
    lines = read_text(path).splitlines()
    fields = lambda line: {k: v.strip('"') for k, v in re.findall(r'(\w+)=("[^"]*"|\S+)', line)}
    chars = {int(f["id"]): {k: int(v) for k, v in f.items()} for f in map(fields, lines) if lines and f.get("id")
             and not f.get("file")}
    kern = {(int(f["first"]), int(f["second"])): int(f["amount"]) for f in map(fields, lines) if "amount" in f}
    common = next(fields(l) for l in lines if l.startswith("common "))
    pages = [fields(l)["file"] for l in lines if l.startswith("page ")]
    return chars, kern, common, pages


class MakeFontsTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.dir = self.tmp.name
        self.out = os.path.join(self.dir, "fonts")

    def tearDown(self):
        self.tmp.cleanup()

    def build(self, table):
        path = os.path.join(self.dir, "fonts.toml")
        with open(path, "w", encoding="utf-8") as out:
            out.write(table)
        make_fonts.build(path, self.out, os.path.join(self.dir, "stamp.json"))

    def compose(self, text, fnt):
        """Draws text from the descriptor and page, as a game would; returns the alpha."""
        chars, kern, common, pages = parse_fnt(fnt)
        page = np.asarray(Image.open(os.path.join(self.out, pages[0])).getchannel("A"))
        canvas = np.zeros((int(common["lineHeight"]) + 20, 400))
        x, prev = 10, None
        for ch in map(ord, text):
            g = chars[ch]
            x += kern.get((prev, ch), 0)
            glyph = page[g["y"] : g["y"] + g["height"], g["x"] : g["x"] + g["width"]]
            top, left = 10 + g["yoffset"], x + g["xoffset"]
            canvas[top : top + g["height"], left : left + g["width"]] = np.maximum(
                canvas[top : top + g["height"], left : left + g["width"]], glyph)
            x += g["xadvance"]
            prev = ch
        return canvas, int(common["base"])

    def test_glyphs_land_where_the_face_puts_them(self):
        self.build(TABLE)
        composed, base = self.compose("xAVW.y", os.path.join(self.out, "Plain_200px.fnt"))
        reference = Image.new("L", (composed.shape[1], composed.shape[0]))
        face = ImageFont.truetype("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", 36, index=0)
        ImageDraw.Draw(reference).text((10, 10 + base), "xAVW.y", font=face, fill=255, anchor="ls")
        ref = np.asarray(reference, dtype=float)
        for axis in (0, 1):
            spread = lambda a: np.nonzero(a.sum(axis=axis))[0][[0, -1]]
            np.testing.assert_allclose(spread(composed), spread(ref), atol=1)
        self.assertLess(np.abs(composed - ref).mean(), 2.0)

    def test_digits_share_one_advance_and_files_are_named_from_the_table(self):
        self.build(TABLE)
        self.assertEqual(sorted(os.listdir(self.out)),
                         ["Plain_200px.fnt", "Plain_200px.png", "Text.ttc", "digits.fnt", "digits.png"])
        chars, _, common, pages = parse_fnt(os.path.join(self.out, "digits.fnt"))
        self.assertEqual(pages, ["digits.png"])
        self.assertEqual(len({chars[ord(d)]["xadvance"] for d in "0123456789"}), 1)
        self.assertEqual(common["pages"], "1")
        # 20 points at 3 pixels a point, and the name's "200px" means nothing.
        self.assertIn("size=60 ", read_text(os.path.join(self.out, "digits.fnt")))
        self.assertIn("size=36 ", read_text(os.path.join(self.out, "Plain_200px.fnt")))

    def test_a_few_tall_glyphs_share_one_page(self):
        # Thirteen outlined digits: their area suggests a page too small for their shelves.
        self.build(TABLE.split("[[font]]")[0] + """
[[font]]
name = "tall"
face = "display"
size = 30
chars = "0123456789-.:"
colour = "#ffffff"
outline = { width = 1.4, colour = "#2b1a17" }
shadow = { dx = 0, dy = 1, colour = "#2b1a17" }
""")
        chars, _, common, pages = parse_fnt(os.path.join(self.out, "tall.fnt"))
        self.assertEqual((common["pages"], pages), ("1", ["tall.png"]))
        with Image.open(os.path.join(self.out, "tall.png")) as page:
            for g in chars.values():
                self.assertLessEqual(g["x"] + g["width"], page.width)
                self.assertLessEqual(g["y"] + g["height"], page.height)

    def test_a_letter_drawn_as_a_sign_has_the_sign_s_glyph(self):
        # "u" stands for the division sign in an equation's text.
        self.build(TABLE.split("[[font]]")[0] + """
[[font]]
name = "signs"
face = "text"
size = 20
chars = "u\u00f7x"
colour = "#ffffff"
draw_as = { u = "\u00f7" }
""")
        fnt = os.path.join(self.out, "signs.fnt")
        chars, _, _, _ = parse_fnt(fnt)
        divide, letter = chars[0xF7], chars[ord("u")]
        self.assertEqual({k: divide[k] for k in ("width", "height", "xadvance")},
                         {k: letter[k] for k in ("width", "height", "xadvance")})
        self.assertTrue(np.array_equal(self.compose("u", fnt)[0], self.compose("\u00f7", fnt)[0]))
        self.assertFalse(np.array_equal(self.compose("u", fnt)[0], self.compose("x", fnt)[0]))

    def test_tables_that_cannot_be_built_fail_naming_the_fault(self):
        cases = [
            ("missing glyph", TABLE.replace('chars = "AVWxy.1"', 'chars = "A眼😀"'), ["'Plain_200px'", "U+1F600"]),
            ("unknown face", TABLE.replace('face = "display"', 'face = "clock"'), ["'digits'", "'clock'"]),
            ("duplicate name", TABLE.replace('name = "digits"', 'name = "Plain_200px"'), ["'Plain_200px'", "twice"]),
            ("unknown set", TABLE.replace('sets = ["digits"]', 'sets = ["greek"]'), ["'digits'", "'greek'"]),
            ("bad TOML", TABLE + "[[font]\n", ["fonts.toml", "TOML"]),
        ]
        for label, table, words in cases:
            with self.subTest(label), self.assertRaises(AssetError) as caught:
                self.build(table)
            for word in words:
                self.assertIn(word, str(caught.exception), label)


if __name__ == "__main__":
    unittest.main()
