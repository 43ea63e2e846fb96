"""Checks the language tables: all eight exist, each is a dictionary of key to text, every table
holds exactly the same keys, no key twice, and every text is non-empty.

    check_tables.py --tables assets/text [--stamp record.json]

A fault ends the run with one 'error:' line naming the table and the key."""

import argparse
import os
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
    parser.add_argument("--stamp", help="a record to write when the tables are sound")
    args = parser.parse_args()
    keys = check_tables(args.tables)
    if args.stamp:
        write_stamp(args.stamp, {"languages": list(LANGUAGES), "keys": keys})


if __name__ == "__main__":
    run_main(main)
