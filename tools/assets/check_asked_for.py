"""Checks that the game asks for everything its package holds: every picture, sound, font, face
and data file of the manifest is named in the game's sources, either outright or by a name pattern
the code formats (a `{}` field stands for any text, a `{:02d}` one for digits), or is one of the
few names the code derives in another way (DERIVED, each with the words of the code that makes
it, so that an entry goes when its code goes).

    check_asked_for.py --package build/package --sources src

A fault ends the run with one 'error:' line listing what nothing asks for."""

import argparse
import glob
import json
import os
import re

from asset_common import AssetError, run_main

ASSET_ENDINGS = (".png", ".jpg", ".jpeg", ".mp3", ".fnt", ".ttf", ".ttc", ".plist", ".txt")
# The package's own suffixes, which some sources write out: a language and the resolution.
SUFFIXES = re.compile(r"(-zh)?(-mdpi)?(?=\.[A-Za-z]+$)")
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')

# Names no literal holds: the picture, the source that makes it, and the words of that source
# which make it.
DERIVED = (
    (r"18_[RYB]wood_down\.png", "stages/18-river/Stage18.cpp", '"wood_down"'),
)


def literals(sources):
    """Every string literal of the C++ sources under `sources`, split at commas (lists of names
    are written as one text), with the package suffixes taken off."""
    found = set()
    for path in glob.glob(os.path.join(sources, "**", "*.*"), recursive=True):
        if not path.endswith((".cpp", ".h")):
            continue
        with open(path, encoding="utf-8") as source:
            for text in LITERAL.findall(source.read()):
                for piece in text.split(","):
                    found.add(SUFFIXES.sub("", piece.strip()))
    return found


def name_patterns(texts):
    """The formatted names: a literal with a format field that ends like a file name."""
    patterns = []
    for text in texts:
        if "{" not in text or not text.endswith(ASSET_ENDINGS):
            continue
        pattern = re.escape(text)
        pattern = re.sub(r"\\\{:?0?\d*d\\\}", r"\\d+", pattern)
        pattern = re.sub(r"\\\{[^}]*\\\}", r"[^/]+", pattern)
        patterns.append(re.compile(pattern + "$"))
    return patterns


def derived_patterns(sources):
    patterns = []
    for pattern, path, words in DERIVED:
        full = os.path.join(sources, path)
        if not os.path.exists(full) or words not in open(full, encoding="utf-8").read():
            raise AssetError(f"{path}: no longer holds {words}; drop the derived name {pattern}")
        patterns.append(re.compile(pattern + "$"))
    return patterns


def packaged_names(package):
    """(kind, name) of everything the manifest lists; a font goes by its .fnt file."""
    with open(os.path.join(package, "package.json"), encoding="utf-8") as file:
        manifest = json.load(file)
    names = [("picture", name) for name in manifest["pictures"]]
    names += [("sound", name) for name in manifest["sounds"]]
    names += [("font", name + ".fnt") for name in manifest["fonts"]]
    names += [("face", name) for name in manifest["faces"].values()]
    names += [("data file", name) for name in manifest["text"]]
    return names


def never_asked_for(package, sources):
    texts = literals(sources)
    patterns = name_patterns(texts) + derived_patterns(sources)
    unasked = []
    for kind, name in packaged_names(package):
        name = SUFFIXES.sub("", name)
        if name in texts or any(pattern.match(name) for pattern in patterns):
            continue
        unasked.append(f"{kind} {name}")
    return unasked


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--package", required=True, help="the built package")
    parser.add_argument("--sources", required=True, help="the game's C++ sources")
    args = parser.parse_args()
    unasked = never_asked_for(args.package, args.sources)
    if unasked:
        raise AssetError(f"{args.package}: nothing in the game asks for {', '.join(unasked)}")


if __name__ == "__main__":
    run_main(main)
