#!/usr/bin/python3
"""Writes the package's manifest (package.json) from the records each asset step left, and
checks that every file name in the package is unique (the engine finds files by bare name)."""

import argparse
import json
import os

from asset_common import PIXELS_PER_POINT, AssetError, read_stamp, run_main, write_atomic

PACKAGE_FOLDERS = ("pictures", "sounds", "fonts", "text")


def gather(stamps, text_files=()):
    manifest = {"pixels_per_point": PIXELS_PER_POINT, "sizes_in": "points", "pictures": {}, "sounds": {},
                "fonts": {}, "faces": {}, "text": []}
    owner = {}  # bare file name -> where it came from

    def claim(path, source):
        name = os.path.basename(path)
        if name in owner and owner[name] != source:
            raise AssetError(f"{source}: writes {name!r}, which {owner[name]} also writes; names must be unique")
        owner[name] = source

    for stamp_path in stamps:
        record = read_stamp(stamp_path)
        if not record:
            raise AssetError(f"{stamp_path}: missing or unreadable record")
        source = record.get("source", os.path.basename(stamp_path))
        for path in record.get("written", []):
            if not os.path.exists(path):
                # Lost (removed by hand, or by a source that once wrote the same name): drop the
                # record so the next build makes it again.
                os.remove(stamp_path)
                raise AssetError(f"{source}: {os.path.basename(path)!r} is missing; build again to remake it")
            claim(path, source)
        for section in ("pictures", "sounds", "fonts", "faces"):
            for key, value in record.get(section, {}).items():
                if key in manifest[section]:
                    raise AssetError(f"{source}: {section[:-1]} {key!r} is also made elsewhere")
                manifest[section][key] = value
    for path in text_files:
        claim(path, f"data file {path}")
        manifest["text"].append(os.path.basename(path))
    bases = {os.path.splitext(name)[0] for name in manifest["pictures"]}
    for font in manifest["fonts"]:
        if font in bases:
            raise AssetError(f"font {font!r} has the name of a picture; their page and the picture would be confused")
    manifest["text"].sort()
    return manifest, set(owner)


def remove_unclaimed(package, claimed):
    """Deletes what a removed or renamed source left behind (the engine would still find it)."""
    for folder in PACKAGE_FOLDERS:
        path = os.path.join(package, folder)
        for name in os.listdir(path) if os.path.isdir(path) else []:
            if name not in claimed and not name.startswith("."):
                os.remove(os.path.join(path, name))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True, help="package.json to write")
    parser.add_argument("--text", nargs="*", default=[], help="data files copied into text/")
    parser.add_argument("stamps", nargs="*")
    args = parser.parse_args()
    manifest, claimed = gather(args.stamps, args.text)
    remove_unclaimed(os.path.dirname(os.path.abspath(args.out)), claimed)
    write_atomic(args.out, json.dumps(manifest, indent=1, sort_keys=True, ensure_ascii=False) + "\n")


if __name__ == "__main__":
    run_main(main)
