"""Checks the language tables: all eight exist, each is a dictionary of key to text, every table
holds exactly the same keys, no key twice, and every text is non-empty; with --sources, also that
every key the game's code asks for is in them, and that each stage played by tilting tells on its
card which keys tilt on a computer; with --score-format, that every score unit made of words is
in them (the result screen shows it in the player's language).

    check_tables.py --tables assets/text [--sources src] [--score-format ScoreFormat.plist] [--stamp record.json]

A fault ends the run with one 'error:' line naming the table and the key."""

import argparse
import glob
import os
import plistlib
import re
import xml.etree.ElementTree as ET

from asset_common import AssetError, run_main, write_stamp

# The game's languages, by the table names it loads.
LANGUAGES = ("EN", "ZH", "FR", "IT", "DE", "RU", "KR", "JA")


def read_table(path):
    """The table's entries as a dict of key to text."""
    try:
        root = ET.parse(path).getroot()
    except (OSError, ET.ParseError) as err:
        raise AssetError(f"{path}: cannot be read as a property list ({err})") from None
    top = root.find("dict") if root.tag == "plist" else None
    if top is None:
        raise AssetError(f"{path}: the property list does not hold a dictionary")
    entries = {}
    children = list(top)
    for key_node, value_node in zip(children[::2], children[1::2]):
        key = key_node.text or ""
        if key_node.tag != "key":
            raise AssetError(f"{path}: expected a <key>, found <{key_node.tag}>")
        if key in entries:
            raise AssetError(f"{path}: key '{key}' appears twice")
        if value_node.tag != "string":
            raise AssetError(f"{path}: key '{key}' holds <{value_node.tag}>, not a text")
        entries[key] = value_node.text or ""
    if len(children) % 2:
        raise AssetError(f"{path}: key '{children[-1].text}' has no text")
    return entries


# The keys the code asks for: the literal first argument of a call that looks a text up, and every
# fail reason (stages keep theirs in constants); and each stage's title and introduction, which the
# play formats from the stage's number (its folder's).
KEY_CALL = re.compile(
    r'\b(?:localizeString|localized|createLabelNode|createShadowedLabel|instantFail|callInstantFail)\(\s*"((?:[^"\\]|\\.)+)"')
FAIL_KEY = re.compile(r'"(INSTANT_FAIL_[A-Z0-9_]+)"')
STAGE_KEYS = ("STAGE_{:02d}_TITLE", "STAGE_{:02d}_INTRO")


def asked_keys(sources):
    """Key -> the first source file that asks for it."""
    keys = {}
    for path in sorted(glob.glob(os.path.join(sources, "**", "*.*"), recursive=True)):
        if not path.endswith((".cpp", ".h")):
            continue
        with open(path, encoding="utf-8") as source:
            text = source.read()
        for key in KEY_CALL.findall(text) + FAIL_KEY.findall(text):
            keys.setdefault(key.replace("\\n", "\n").replace('\\"', '"'), path)
    for folder in sorted(glob.glob(os.path.join(sources, "stages", "[0-9][0-9]-*"))):
        number = int(os.path.basename(folder)[:2])
        for form in STAGE_KEYS:
            keys.setdefault(form.format(number), folder)
    return keys


def looks_like_key(text):
    """As the game tells a key from a text to show as written (a lower-case or non-ASCII letter)."""
    return not any(c >= "\x80" or "a" <= c <= "z" for c in text) and any("A" <= c <= "Z" for c in text)


def check_asked(folder, sources):
    """Raises AssetError on the first key the code asks for that a table lacks; a text the game
    shows as written may be in the tables (then in all, as check_tables sees) or not."""
    asked = {key: asker for key, asker in asked_keys(sources).items() if looks_like_key(key)}
    for language in LANGUAGES:
        path = os.path.join(folder, f"{language}.plist")
        entries = read_table(path)
        for key, asker in asked.items():
            if key not in entries:
                raise AssetError(f"{path}: key {key!r}, which {asker} asks for, is missing")


# A stage that reads the tilt is played with the arrow keys on a computer; its introduction says so,
# in words that start like these in each language.
TILT_STAGE = "setAccelerometerEnabled(true)"
COMPUTER_HINT = {"EN": "on a computer", "ZH": "电脑上", "FR": "sur ordinateur", "IT": "al computer",
                 "DE": "am Computer", "RU": "на компьютере", "KR": "컴퓨터에서는", "JA": "パソコンでは"}


def check_keyboard_hints(folder, sources):
    """Raises AssetError on the first tilt stage whose introduction lacks the computer's keys."""
    tables = {language: read_table(os.path.join(folder, f"{language}.plist")) for language in LANGUAGES}
    for stage in sorted(glob.glob(os.path.join(sources, "stages", "[0-9][0-9]-*"))):
        code = ""
        for path in sorted(glob.glob(os.path.join(stage, "*.cpp"))):
            with open(path, encoding="utf-8") as source:
                code += source.read()
        if TILT_STAGE not in code:
            continue
        key = STAGE_KEYS[1].format(int(os.path.basename(stage)[:2]))
        for language, entries in tables.items():
            if COMPUTER_HINT[language] not in entries.get(key, ""):
                raise AssetError(f"{os.path.join(folder, language + '.plist')}: {key} does not say which keys "
                                 f"tilt on a computer ('{COMPUTER_HINT[language]}'); {os.path.basename(stage)} reads the tilt")


def check_units(folder, score_format):
    """Raises AssetError on the first score unit with a letter in it that a table lacks ("%" is
    shown as it is)."""
    try:
        with open(score_format, "rb") as source:
            stages = plistlib.load(source)
    except (OSError, plistlib.InvalidFileException) as err:
        raise AssetError(f"{score_format}: cannot be read as a property list ({err})") from None
    units = {entry.get("unit-zh", ""): name for name, entry in sorted(stages.items())}
    for language in LANGUAGES:
        path = os.path.join(folder, f"{language}.plist")
        entries = read_table(path)
        for unit, stage in units.items():
            if any(c.isalpha() for c in unit) and unit not in entries:
                raise AssetError(f"{path}: the score unit {unit!r} of {stage} is missing")


def check_tables(folder):
    """Returns the number of keys every table holds; raises AssetError on the first fault."""
    tables = {}
    for language in LANGUAGES:
        path = os.path.join(folder, f"{language}.plist")
        if not os.path.exists(path):
            raise AssetError(f"{path}: the table is missing")
        tables[path] = read_table(path)
    all_keys = set().union(*tables.values())
    for path, entries in tables.items():
        for key in sorted(all_keys - entries.keys()):
            holder = next(p for p, e in tables.items() if key in e)
            raise AssetError(f"{path}: key '{key}' is missing ({os.path.basename(holder)} has it)")
        for key, text in entries.items():
            if not text.strip():
                raise AssetError(f"{path}: key '{key}' has an empty text")
    return len(all_keys)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--tables", required=True, help="the folder of the language tables")
    parser.add_argument("--sources", help="the game's C++ sources, whose asked-for keys must be in every table")
    parser.add_argument("--score-format", help="the score formats, whose units must be in every table")
    parser.add_argument("--stamp", help="a record to write when the tables are sound")
    args = parser.parse_args()
    keys = check_tables(args.tables)
    if args.sources:
        check_asked(args.tables, args.sources)
        check_keyboard_hints(args.tables, args.sources)
    if args.score_format:
        check_units(args.tables, args.score_format)
    if args.stamp:
        write_stamp(args.stamp, {"languages": list(LANGUAGES), "keys": keys})


if __name__ == "__main__":
    run_main(main)
