"""The language-table check: sound tables pass; a missing, doubled or empty entry fails naming
the table and the key."""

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


if __name__ == "__main__":
    unittest.main()
