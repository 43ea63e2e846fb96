"""The sheet cutter: names, sizes, variants, edges, and broken sheets failing with their file and frame."""

import os
import pathlib
import tempfile
import unittest

import numpy as np
from PIL import Image

import cut_sheet
from asset_common import AssetError

KIT = """<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">
 <style>.ink { stroke: #2b1a17; stroke-width: 2 }</style>
 <defs>
  <g id="dot"><circle class="ink" cx="5" cy="5" r="4" fill="url(#pal-red)"/></g>
  <linearGradient id="pal-red"><stop stop-color="#f0433a"/></linearGradient>
 </defs>
</svg>"""


def sheet(*frames):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100">'
            '<rect width="200" height="100" fill="#fff3d6"/>' + "".join(frames) + "</svg>")


def frame(name, body='<use href="#dot"/>', extra="", x=0):
    return (f'<svg class="frame" data-name="{name}" x="{x}" y="0" width="10" height="12" viewBox="0 0 10 12" {extra}>'
            f"{body}</svg><text x='5' y='30'>caption {name}</text>")


class CutSheetTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.dir = self.tmp.name
        self.kit = self.write("kit.svg", KIT)
        self.out = os.path.join(self.dir, "pictures")
        self.stamp = os.path.join(self.dir, "stamp.json")

    def tearDown(self):
        self.tmp.cleanup()

    def write(self, name, text):
        path = os.path.join(self.dir, name)
        with open(path, "w", encoding="utf-8") as out:
            out.write(text)
        return path

    def cut(self, text, name="s.svg"):
        cut_sheet.cut(self.write(name, text), self.kit, self.out, self.stamp)
        return sorted(os.listdir(self.out))

    def test_names_sizes_and_variants(self):
        files = self.cut(sheet(
            frame("a.png"),
            frame("a.png", '<use href="#dot"/><text>好</text>', 'data-lang="zh"', x=20),
            frame("fail_shadow .png", x=40),
            frame("bg.jpg", '<rect width="10" height="12" fill="#8fd3f4"/>', x=60),
        ))
        self.assertEqual(files, ["a-mdpi.png", "a-zh-mdpi.png", "bg-mdpi.jpg", "fail_shadow -mdpi.png"])
        for name in files:
            with Image.open(os.path.join(self.out, name)) as im:
                self.assertEqual(im.size, (30, 36), name)  # 10 x 12 points at 3 pixels a point
                self.assertEqual(im.mode, "RGB" if name.endswith(".jpg") else "RGBA")

    def test_edges_carry_colour_into_transparent_pixels(self):
        self.cut(sheet(frame("a.png", '<rect x="2" y="2" width="6" height="8" fill="#ffffff"/>')))
        px = np.asarray(Image.open(os.path.join(self.out, "a-mdpi.png")))
        empty = px[..., 3] == 0
        self.assertTrue(empty.any())
        # No black behind the empty pixels next to the white shape: scaled draws stay white.
        self.assertGreater(px[..., :3][empty].min(), 250)

    def test_captions_and_other_frames_stay_out(self):
        self.cut(sheet('<rect x="0" y="0" width="200" height="100" fill="#000"/>',
                       frame("a.png", '<rect width="10" height="12" fill="#3fb37f"/>')))
        px = np.asarray(Image.open(os.path.join(self.out, "a-mdpi.png")))
        self.assertTrue((px[..., 1] > 150).all())  # all green: nothing of the sheet around it

    def test_removed_frame_leaves_no_stale_file(self):
        self.cut(sheet(frame("a.png"), frame("b.png", x=20)))
        self.assertEqual(self.cut(sheet(frame("a.png"))), ["a-mdpi.png"])

    def test_two_sheets_cannot_write_one_name(self):
        first = self.write("one.svg", sheet(frame("a.png")))
        cut_sheet.cut(first, self.kit, self.out, os.path.join(self.dir, "one.json"))
        before = pathlib.Path(self.out, "a-mdpi.png").read_bytes()
        second = self.write("two.svg", sheet(frame("a.png", '<rect width="10" height="12"/>')))
        with self.assertRaises(AssetError) as caught:
            cut_sheet.cut(second, self.kit, self.out, os.path.join(self.dir, "two.json"))
        self.assertIn("one.svg", str(caught.exception))
        self.assertEqual(pathlib.Path(self.out, "a-mdpi.png").read_bytes(), before)

    def test_broken_sheets_fail_naming_file_and_frame(self):
        cases = [
            ("bad XML", "<svg", ["bad.svg", "not well-formed"]),
            ("no size", sheet('<svg class="frame" data-name="x.png" viewBox="0 0 4 4"/>'), ["bad.svg", "'x.png'", "width"]),
            ("duplicate", sheet(frame("x.png"), frame("x.png")), ["bad.svg", "'x.png'", "twice"]),
            ("unknown id", sheet(frame("x.png", '<use href="#nope"/>')), ["bad.svg", "'x.png'", "#nope"]),
            ("unknown url", sheet(frame("x.png", '<rect width="4" height="4" fill="url(#nope)"/>')), ["'x.png'", "#nope"]),
            ("no name", sheet('<svg class="frame" width="4" height="4"/>'), ["bad.svg", "data-name"]),
            ("zh without plain", sheet(frame("x.png", extra='data-lang="zh"')), ["'x.png'", "plain frame"]),
            ("Chinese in plain", sheet(frame("x.png", "<text>快</text>")), ["'x.png'", "zh"]),
            ("see-through JPEG", sheet(frame("x.jpg")), ["'x.jpg'", "opaque"]),
            ("tinted not white", sheet(frame("x.png", extra='data-tint="white"')), ["'x.png'", "white"]),
            ("kit id redefined", sheet('<defs><g id="dot"/></defs>', frame("x.png")), ["bad.svg", "'dot'"]),
        ]
        for label, text, words in cases:
            with self.subTest(label), self.assertRaises(AssetError) as caught:
                self.cut(text, "bad.svg")
            for word in words:
                self.assertIn(word, str(caught.exception), label)


if __name__ == "__main__":
    unittest.main()
