"""Checks that every bitmap font of the font table has a glyph for every character the game can ask
it to draw. The characters come from where the texts come from:

- the code: every call that hands a font a text it writes itself, `LabelBMFont::create(text,
  font)` or any helper taking (text, font), and `Utility::createLabelNode(key, name, size, font)`
  (which draws the key's English text, or the key as it is when no table translates it); the
  font is its file name or a constant naming it; the text a literal, `fmt::format` (its fixed
  parts, the digits of its fields, a point for a field with decimals and the characters quoted
  among its arguments), `std::to_string` (digits), or a sum of those;
- the font's `shows` in the table, for texts the call does not hold: `keys` (table keys, shell
  patterns such as "STAGE_??_TITLE", whose English texts it draws), `units` ("as written" or
  "upper": every score unit of the score formats, so upper-cased) and `scores = true` (numbers
  written by the stages' score formats).

    check_font_texts.py --fonts fonts.toml --tables assets/text --score-format ScoreFormat.plist
                        --sources src [--stamp record.json]

A fault ends the run with one 'error:' line naming the font, the character and who asks for it."""

import argparse
import fnmatch
import glob
import os
import plistlib
import re

from asset_common import AssetError, run_main, write_stamp
from check_tables import read_table
from make_fonts import DIGITS, glyph_set, load_table

# The language whose texts a bitmap font stands for (the game's language code 0).
BITMAP_LANGUAGE = "EN"
# Characters that lay a text out and are never drawn.
LAYOUT = {"\n"}

FONT_CONSTANT = re.compile(r'\bconst\s+char\s*\*\s*(?:const\s+)?(\w+)\s*=\s*"([^"]+)\.fnt"')
STRING = r'"(?:[^"\\]|\\.)*"'
CALL = re.compile(r"\b([A-Za-z_][\w:]*)\s*\(")
UNIT_CASES = ("as written", "upper")
# Another name for a label: title = static_cast<eng::LabelBMFont*>(titleLabel).
ALIAS = re.compile(r"\b(\w+)\s*=\s*(?:static|dynamic)_cast<[^>]*>\(\s*(\w+)\s*\)")
# A label's new text: label->setString(text) or Utility::setLabelNodeString(label, text).
SET_TEXT = re.compile(r"\b(?:(\w+)(?:\[[^\]]*\])?\s*->\s*setString|setLabelNodeString)\s*\(")


def decode(literal):
    """The text of one C++ string literal, quotes included."""
    escapes = {"n": "\n", "t": "\t", '"': '"', "\\": "\\", "'": "'"}
    return re.sub(r"\\(.)", lambda m: escapes.get(m.group(1), m.group(1)), literal[1:-1])


def split_arguments(code, start):
    """The top-level arguments of the call whose '(' is at start, as source texts."""
    depth, args, current, i = 0, [], "", start
    while i < len(code):
        c = code[i]
        if c in "\"'":
            end = i + 1
            while end < len(code) and code[end] != c:
                end += 2 if code[end] == "\\" else 1
            current += code[i:end + 1]
            i = end + 1
            continue
        if c in "([{":
            depth += 1
            if depth == 1:
                i += 1
                continue
        elif c in ")]}":
            depth -= 1
            if depth == 0:
                args.append(current.strip())
                return [a for a in args if a]
        elif c == "," and depth == 1:
            args.append(current.strip())
            current = ""
            i += 1
            continue
        current += c
        i += 1
    return []


def top_level_parts(expression, sign="+"):
    """The expression split at its top-level signs (outside quotes and brackets)."""
    parts, depth, current, i = [], 0, "", 0
    while i < len(expression):
        c = expression[i]
        if c in "\"'":
            end = i + 1
            while end < len(expression) and expression[end] != c:
                end += 2 if expression[end] == "\\" else 1
            current += expression[i:end + 1]
            i = end + 1
            continue
        depth += c in "([{"
        depth -= c in ")]}"
        if c == sign and depth == 0:
            parts.append(current.strip())
            current = ""
        else:
            current += c
        i += 1
    return parts + [current.strip()]


def field_characters(spec):
    """What a printf or fmt field of a number may write: digits, and a point when it keeps decimals
    ("%.2f", "{:.1f}"; "%.f" keeps none)."""
    decimals = re.search(r"\.(\d*)f", spec)
    return DIGITS + ("." if decimals and int(decimals.group(1) or 0) > 0 else "")


def format_characters(pattern):
    """What a fmt pattern writes around and in its fields (fields of numbers)."""
    chars = ""
    for piece in re.split(r"(\{\{|\}\}|\{[^{}]*\})", pattern):
        if piece in ("{{", "}}"):
            chars += piece[0]
        elif piece.startswith("{"):
            chars += field_characters(piece)
        else:
            chars += piece
    return chars


def text_characters(expression):
    """The characters a text expression may hold, or None when the expression does not tell."""
    chars = ""
    for part in top_level_parts(expression):
        if re.fullmatch(rf"(?:{STRING}\s*)+", part):
            chars += "".join(decode(s) for s in re.findall(STRING, part))
        elif part.startswith(("std::to_string(", "to_string(")):
            chars += DIGITS
        elif part.startswith(("fmt::format(", "format(")):
            args = split_arguments(part, part.index("("))
            if not args or not re.fullmatch(rf"(?:{STRING}\s*)+", args[0]):
                return None
            chars += format_characters("".join(decode(s) for s in re.findall(STRING, args[0])))
            for arg in args[1:]:
                chars += "".join(decode(c) for c in re.findall(r"'(?:[^'\\]|\\.)'", arg))
                chars += "".join(decode(s) for s in re.findall(STRING, arg))
        else:
            return None
    return chars


def read_sources(sources):
    """Each C++ file under sources, by its name from the sources' parent ("src/menus/Kit.h")."""
    files = {}
    for path in sorted(glob.glob(os.path.join(sources, "**", "*.*"), recursive=True)):
        if path.endswith((".cpp", ".h")):
            with open(path, encoding="utf-8") as source:
                files[os.path.relpath(path, os.path.dirname(os.path.normpath(sources)))] = source.read()
    return files


def font_constants(files):
    """Per file, its constants that name a font; a header's constants serve every file."""
    local = {path: dict(FONT_CONSTANT.findall(code)) for path, code in files.items()}
    shared = {}
    for path, constants in local.items():
        if path.endswith(".h"):
            shared.update(constants)
    return local, shared


def font_of(argument, own, shared, fonts):
    """The font an argument names, or None."""
    literal = re.fullmatch(r'"([^"]+)\.fnt"', argument)
    if literal:
        return literal.group(1)
    name = argument.split("::")[-1]
    font = own.get(name, shared.get(name)) if re.fullmatch(r"[\w:]+", argument) else None
    return font if font in fonts else None


def asked_by_code(files, fonts, english):
    """(font, characters, who asks) for every text the code hands a bitmap font itself, when the
    label is made and when a label kept in a variable of the file is given a new text."""
    local, shared = font_constants(files)
    asks = []
    for path, code in files.items():
        labels = {}
        for call in CALL.finditer(code):
            if call.group(1).endswith(("setString", "setLabelNodeString")):
                continue
            args = split_arguments(code, call.end() - 1)
            line = code.count("\n", 0, call.start()) + 1
            where = f"{path}:{line}"
            if call.group(1).endswith("createLabelNode"):
                # The six-argument form always draws with the system font.
                font = font_of(args[3], local[path], shared, fonts) if len(args) == 4 else None
                if not font:
                    continue
                key = re.fullmatch(STRING, args[0])
                text = english.get(decode(args[0]), decode(args[0])) if key else None
                chars = text if text is not None else text_characters(args[0])
            elif len(args) >= 2 and font_of(args[1], local[path], shared, fonts):
                font = font_of(args[1], local[path], shared, fonts)
                chars = text_characters(args[0])
            else:
                continue
            if chars is not None:
                asks.append((font, chars, where))
            kept = re.search(r"(\w+)\s*=\s*$", code[max(0, call.start() - 80):call.start()])
            if kept:
                labels[kept.group(1)] = font
        for alias, label in ALIAS.findall(code):
            if label in labels:
                labels.setdefault(alias, labels[label])
        for change in SET_TEXT.finditer(code):
            args = split_arguments(code, change.end() - 1)
            label = change.group(1) or (args[0] if len(args) == 2 else "")
            font = labels.get(label)
            chars = text_characters(args[-1].removesuffix(".c_str()")) if font and args else None
            if chars is not None:
                asks.append((font, chars, f"{path}:{code.count(chr(10), 0, change.start()) + 1}"))
    return asks


def score_formats(path):
    try:
        with open(path, "rb") as source:
            return plistlib.load(source)
    except (OSError, plistlib.InvalidFileException) as err:
        raise AssetError(f"{path}: cannot be read as a property list ({err})") from None


def asked_by_table(font, english, stages, table_path):
    """(characters, who asks) for the texts the font's `shows` names."""
    shows = font.get("shows", {})
    where = f"{table_path}: font {font['name']!r}"
    asks = []
    for pattern in shows.get("keys", []):
        keys = [key for key in english if fnmatch.fnmatchcase(key, pattern)]
        if not keys:
            raise AssetError(f"{where}: shows keys {pattern!r}, which no table holds")
        asks += [(english[key], f"the {BITMAP_LANGUAGE} text of {key}") for key in keys]
    units = shows.get("units")
    if units is not None:
        if units not in UNIT_CASES:
            raise AssetError(f"{where}: shows units {units!r} (say {' or '.join(map(repr, UNIT_CASES))})")
        for stage, entry in sorted(stages.items()):
            unit = entry.get("unit-zh", "")
            shown = unit.upper() if units == "upper" else unit
            asks.append((shown, f"the score unit {shown!r} of {stage}"))
    if shows.get("scores"):
        for stage, entry in sorted(stages.items()):
            spec = entry.get("format", "")
            asks.append((field_characters(spec), f"the scores of {stage} ({spec!r})"))
    return asks


def check_font_texts(fonts_path, tables, score_format, sources):
    """Returns the number of fonts checked; raises AssetError on the first character a font lacks."""
    _, fonts = load_table(fonts_path)
    # The game reads the two characters backslash and n in a table's text as a line break.
    english = {key: text.replace("\\n", "\n")
               for key, text in read_table(os.path.join(tables, f"{BITMAP_LANGUAGE}.plist")).items()}
    stages = score_formats(score_format)
    by_name = {font["name"]: font for font in fonts}
    asks = [(by_name[name], chars, who) for name, chars, who in asked_by_code(read_sources(sources), by_name, english)]
    for font in fonts:
        asks += [(font, chars, who) for chars, who in asked_by_table(font, english, stages, fonts_path)]
    for font, chars, who in asks:
        has = set(glyph_set(font, font["name"])) | set(font.get("draw_as", {}))
        for ch in chars:
            if ch not in has and ch not in LAYOUT:
                raise AssetError(f"{fonts_path}: font {font['name']!r} has no glyph for {ch!r} (U+{ord(ch):04X}), "
                                 f"which {who} asks for")
    return len(fonts)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--fonts", required=True, help="the font table")
    parser.add_argument("--tables", required=True, help="the folder of the language tables")
    parser.add_argument("--score-format", required=True, help="the stages' score formats and units")
    parser.add_argument("--sources", required=True, help="the game's C++ sources")
    parser.add_argument("--stamp", help="a record to write when every font has its characters")
    args = parser.parse_args()
    count = check_font_texts(args.fonts, args.tables, args.score_format, args.sources)
    if args.stamp:
        write_stamp(args.stamp, {"fonts": count})


if __name__ == "__main__":
    run_main(main)
