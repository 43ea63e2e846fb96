"""The check that the game asks for all its package holds: names written out, with the package's
suffixes, in lists, or formatted pass; a name nothing asks for fails, and so does a derived name
whose code is gone."""

import json
import os
import tempfile
import unittest
from unittest import mock

import check_asked_for
from asset_common import AssetError

SOURCE = """
    picture("home_btn01-zh.png");
    constexpr const char* kRafts = "18_Rwood.png,18_Ywood.png";
    fmt::format("Result_Scene_light{:02d}.png", frame);
    SoundManager::playEffect("01_eggHit.mp3");
    LabelBMFont::create(text, "Magnum_160px.fnt");
"""
PACKAGE = {"pictures": ["home_btn01-zh.png", "18_Rwood.png", "18_Ywood.png", "Result_Scene_light03.png"],
           "sounds": ["01_eggHit.mp3"], "fonts": ["Magnum_160px"], "faces": {"text": "Face.ttf"},
           "text": ["EN.plist"]}


class CheckAskedFor(unittest.TestCase):
    def setUp(self):
        patch = mock.patch.object(check_asked_for, "DERIVED", ())  # the game's own are for its sources
        patch.start()
        self.addCleanup(patch.stop)

    def unasked(self, package, source=SOURCE):
        with tempfile.TemporaryDirectory() as folder:
            os.makedirs(os.path.join(folder, "src", "stages"))
            with open(os.path.join(folder, "src", "stages", "A.cpp"), "w", encoding="utf-8") as out:
                out.write(source + 'load("Face.ttf"); table("EN.plist");')
            manifest = {key: dict.fromkeys(value, {}) if isinstance(value, list) else value
                        for key, value in package.items()}
            with open(os.path.join(folder, "package.json"), "w", encoding="utf-8") as out:
                json.dump(manifest, out)
            return check_asked_for.never_asked_for(folder, os.path.join(folder, "src"))

    def test_every_way_of_naming_counts(self):
        self.assertEqual(self.unasked(PACKAGE), [])

    def test_what_nothing_asks_for_is_named(self):
        cases = [("pictures", "Result_Scene_lightXY.png", "picture Result_Scene_lightXY.png"),
                 ("sounds", "01_eggHat.mp3", "sound 01_eggHat.mp3"),
                 ("fonts", "Magnum_170px", "font Magnum_170px.fnt")]
        for section, name, report in cases:
            with self.subTest(name):
                package = dict(PACKAGE, **{section: PACKAGE[section] + [name]})
                self.assertEqual(self.unasked(package), [report])

    def test_a_derived_name_needs_its_code(self):
        derived = ((r"18_[RYB]wood_down\.png", "stages/A.cpp", '"wood_down"'),)
        package = dict(PACKAGE, pictures=PACKAGE["pictures"] + ["18_Rwood_down.png"])
        with mock.patch.object(check_asked_for, "DERIVED", derived):
            self.assertEqual(self.unasked(package, SOURCE + 'replace("wood", "wood_down");'), [])
            with self.assertRaisesRegex(AssetError, "no longer holds"):
                self.unasked(package)


if __name__ == "__main__":
    unittest.main()
