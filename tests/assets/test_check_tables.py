"""The language-table check: sound tables pass; a missing, doubled or empty entry fails naming
the table and the key; a key the code asks for and the tables lack fails naming its source."""

import os
import tempfile
import unittest

import check_tables
from asset_common import AssetError


def plist(entries):
    body = "".join(f"<key>{k}</key><string>{v}</string>" for k, v in entries)
    return f'<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>{body}</dict></plist>'


GOOD = [("ALERT_BUTTON_OK", "OK"), ("STAGE_01_TITLE", "Eggs\\nfall")]


class CheckTables(unittest.TestCase):
    def write_tables(self, folder, faulty=None):
        for language in check_tables.LANGUAGES:
            text = faulty if faulty is not None and language == "FR" else plist(GOOD)
            with open(os.path.join(folder, f"{language}.plist"), "w", encoding="utf-8") as out:
                out.write(text)

    def test_sound_tables_pass(self):
        with tempfile.TemporaryDirectory() as folder:
            self.write_tables(folder)
            self.assertEqual(check_tables.check_tables(folder), 2)

    def test_faults_name_the_table_and_key(self):
        cases = [
            ("key missing", plist(GOOD[:1]), "FR.plist: key 'STAGE_01_TITLE' is missing"),
            ("extra key", plist(GOOD + [("ONLY_HERE", "x")]), "key 'ONLY_HERE' is missing"),
            ("empty text", plist([GOOD[0], ("STAGE_01_TITLE", "  ")]), "FR.plist: key 'STAGE_01_TITLE' has an empty text"),
            ("key twice", plist(GOOD + GOOD[:1]), "FR.plist: key 'ALERT_BUTTON_OK' appears twice"),
            ("not a text", plist(GOOD).replace("<string>OK</string>", "<integer>1</integer>"), "holds <integer>"),
            ("broken", "<plist><dict>", "cannot be read"),
        ]
        for name, text, message in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as folder:
                self.write_tables(folder, faulty=text)
                with self.assertRaises(AssetError) as caught:
                    check_tables.check_tables(folder)
                self.assertIn(message, str(caught.exception))

    def test_a_missing_language_fails(self):
        with tempfile.TemporaryDirectory() as folder:
            self.write_tables(folder)
            os.remove(os.path.join(folder, "KR.plist"))
            with self.assertRaisesRegex(AssetError, "KR.plist: the table is missing"):
                check_tables.check_tables(folder)

    def test_keys_the_code_asks_for_are_in_the_tables(self):
        sources = {
            "menus/Home.cpp": 'Utility::localizeString("ALERT_BUTTON_OK"); createLabelNode("Loading...", "Arial");',
            "stages/01-eggs/Stage01.cpp": 'constexpr const char* kFail = "INSTANT_FAIL_STAGE01_DROP";',
        }
        cases = [
            ("all there", GOOD + [("STAGE_01_INTRO", "x"), ("INSTANT_FAIL_STAGE01_DROP", "x")], None),
            ("a fail reason", GOOD + [("STAGE_01_INTRO", "x")], "'INSTANT_FAIL_STAGE01_DROP', which .*Stage01.cpp"),
            ("a stage's intro", GOOD + [("INSTANT_FAIL_STAGE01_DROP", "x")], "'STAGE_01_INTRO', which .*01-eggs"),
        ]
        for name, entries, message in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as folder:
                for path, text in sources.items():
                    os.makedirs(os.path.dirname(os.path.join(folder, "src", path)), exist_ok=True)
                    with open(os.path.join(folder, "src", path), "w", encoding="utf-8") as out:
                        out.write(text)
                for language in check_tables.LANGUAGES:
                    with open(os.path.join(folder, f"{language}.plist"), "w", encoding="utf-8") as out:
                        out.write(plist(entries))
                if message is None:
                    check_tables.check_asked(folder, os.path.join(folder, "src"))
                    continue
                with self.assertRaisesRegex(AssetError, message):
                    check_tables.check_asked(folder, os.path.join(folder, "src"))

    def test_score_units_in_words_are_in_the_tables(self):
        formats = ('<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>'
                   '<key>Stage01</key><dict><key>format</key><string>%.f</string><key>unit-zh</key><string>分</string></dict>'
                   '<key>Stage43</key><dict><key>format</key><string>%.1f</string><key>unit-zh</key><string>%</string></dict>'
                   '</dict></plist>')
        for name, entries, message in [("there", GOOD + [("分", "pts")], None),
                                       ("missing", GOOD, "the score unit '分' of Stage01 is missing")]:
            with self.subTest(name), tempfile.TemporaryDirectory() as folder:
                for language in check_tables.LANGUAGES:
                    with open(os.path.join(folder, f"{language}.plist"), "w", encoding="utf-8") as out:
                        out.write(plist(entries))
                path = os.path.join(folder, "ScoreFormat.plist")
                with open(path, "w", encoding="utf-8") as out:
                    out.write(formats)
                if message is None:
                    check_tables.check_units(folder, path)
                    continue
                with self.assertRaisesRegex(AssetError, message):
                    check_tables.check_units(folder, path)

    def test_a_tilt_stage_tells_the_computer_keys_on_its_card(self):
        sources = {"stages/16-bone/Stage16.cpp": "setAccelerometerEnabled(true);",
                   "stages/07-tickle/Stage07.cpp": "setAccelerometerEnabled(false);"}
        cases = [("every language says", True, None), ("one language lacks it", False, r"JA\.plist: STAGE_16_INTRO")]
        for name, japanese, message in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as folder:
                for path, text in sources.items():
                    os.makedirs(os.path.dirname(os.path.join(folder, "src", path)), exist_ok=True)
                    with open(os.path.join(folder, "src", path), "w", encoding="utf-8") as out:
                        out.write(text)
                for language in check_tables.LANGUAGES:
                    hint = check_tables.COMPUTER_HINT[language] if japanese or language != "JA" else ""
                    entries = [("STAGE_16_INTRO", f"Tilt ({hint}: arrows)"), ("STAGE_07_INTRO", "Tap")]
                    with open(os.path.join(folder, f"{language}.plist"), "w", encoding="utf-8") as out:
                        out.write(plist(entries))
                if message is None:
                    check_tables.check_keyboard_hints(folder, os.path.join(folder, "src"))
                    continue
                with self.assertRaisesRegex(AssetError, message):
                    check_tables.check_keyboard_hints(folder, os.path.join(folder, "src"))


if __name__ == "__main__":
    unittest.main()
