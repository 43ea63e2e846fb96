"""The font-text check: a font that has every character its texts need passes; a character missing
from a font fails naming the font, the character and who asks for it, whether the text is written
at a call in the code, set on a kept label later, the English text of a key, a score unit or a
score format's number."""

import os
import plistlib
import tempfile
import unittest

import check_font_texts
from asset_common import AssetError

FONTS = """
[faces.display]
file = "/usr/share/fonts/truetype/smiley-sans/SmileySans-Oblique.ttf"

[[font]]
name = "rows"
face = "display"
size = 20
sets = ["ascii"]
chars = "{row_extra}"
shows = {{ units = "upper", scores = true }}

[[font]]
name = "cards"
face = "display"
size = 20
chars = "{card_chars}"
shows = {{ keys = ["STAGE_??_TITLE"] }}

[[font]]
name = "counts"
face = "display"
size = 20
sets = ["digits"]
chars = "{count_extra}"
"""

SOURCES = {
    "menus/Kit.h": 'inline constexpr const char* kCountFont = "counts.fnt";',
    "menus/Tiles.cpp": """
        constexpr const char* kRowFont = "rows.fnt";
        void Tiles::build(int n) {
            auto* place = eng::LabelBMFont::create(fmt::format("N{}", n), "counts.fnt");
            plate_ = eng::LabelBMFont::create("0", jiffy::menus::kCountFont);
            Utility::createLabelNode("LOADING", "ArialMT", 20, kRowFont);
            Utility::createLabelNode("LOADING", "ArialMT", 20, "counts.fnt", eng::Size{}, left);
        }
        void Tiles::show(float seconds) { plate_->setString(fmt::format("{:.1f}", seconds)); }
    """,
}

UNITS = {"Stage01": {"format": "%.f", "unit-zh": "ms"}, "Stage02": {"format": "%.2f", "unit-zh": "米"}}
ENGLISH = {"LOADING": "Loading...", "STAGE_01_TITLE": "Eggs\\nfall"}


class CheckFontTexts(unittest.TestCase):
    def run_check(self, row_extra="米", card_chars="Eggsfal", count_extra="N.", units=UNITS, sources=SOURCES,
                  fonts_table=FONTS, english=ENGLISH):
        with tempfile.TemporaryDirectory() as root:
            fonts = os.path.join(root, "fonts.toml")
            with open(fonts, "w", encoding="utf-8") as out:
                out.write(fonts_table.format(row_extra=row_extra, card_chars=card_chars, count_extra=count_extra))
            os.makedirs(os.path.join(root, "text"))
            body = "".join(f"<key>{k}</key><string>{v}</string>" for k, v in english.items())
            with open(os.path.join(root, "text", "EN.plist"), "w", encoding="utf-8") as out:
                out.write(f'<?xml version="1.0"?><plist version="1.0"><dict>{body}</dict></plist>')
            formats = os.path.join(root, "ScoreFormat.plist")
            with open(formats, "wb") as out:
                plistlib.dump(units, out)
            for name, code in sources.items():
                path = os.path.join(root, "src", name)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "w", encoding="utf-8") as out:
                    out.write(code)
            return check_font_texts.check_font_texts(fonts, os.path.join(root, "text"), formats,
                                                     os.path.join(root, "src"))

    def test_fonts_with_every_character_pass(self):
        self.assertEqual(self.run_check(), 3)

    def test_a_missing_character_names_the_font_and_who_asks(self):
        cases = [
            ("a score unit", {"row_extra": ""}, "font 'rows' has no glyph for '米' (U+7C73), which the score unit '米' of Stage02"),
            ("a unit upper-cased", {"units": {"Stage01": {"format": "%.f", "unit-zh": "毫秒"}}}, "'毫' (U+6BEB), which the score unit '毫秒' of Stage01"),
            ("a key's English text", {"card_chars": "Eggsfa"}, "font 'cards' has no glyph for 'l' (U+006C), which the EN text of STAGE_01_TITLE"),
            ("a text written at the call", {"count_extra": "."}, "font 'counts' has no glyph for 'N' (U+004E), which src/menus/Tiles.cpp:4"),
            ("a kept label's new text", {"count_extra": "N"}, "font 'counts' has no glyph for '.' (U+002E), which src/menus/Tiles.cpp:9"),
        ]
        for name, change, message in cases:
            with self.subTest(name):
                with self.assertRaises(AssetError) as caught:
                    self.run_check(**change)
                self.assertIn(message, str(caught.exception))

    def test_a_number_font_lacking_the_point_of_a_score_format_fails(self):
        scores = FONTS.replace('chars = "{count_extra}"', 'chars = "{count_extra}"\nshows = {{ scores = true }}')
        self.assertEqual(self.run_check(fonts_table=scores), 3)
        with self.assertRaisesRegex(AssetError, r"font 'counts' has no glyph for '\.'.*the scores of Stage02 \('%\.2f'\)"):
            self.run_check(fonts_table=scores, count_extra="N", sources={})

    def test_a_key_pattern_no_table_holds_fails(self):
        with self.assertRaisesRegex(AssetError, r"shows keys 'STAGE_\?\?_TITLE', which no table holds"):
            self.run_check(english={"LOADING": "Loading..."})


if __name__ == "__main__":
    unittest.main()
