"""Checks that every bitmap font of the font table has a glyph for every character the game can ask
it to draw. The characters come from where the texts come from:

- the code: every call that hands a font a text, `LabelBMFont::create(text, font)` or any helper
  taking (text, font), and `Utility::createLabelNode(key, name, size, font)` (which draws the key's
  English text, or the key as it is when no table translates it), and every later `setString` or
  `setLabelNodeString` on a label so made; the font is its file name, a constant naming it, an entry
  of a table of file names at a place the code names, or a helper's parameter (then each call of the
  helper is read with its own font and arguments); the text a literal, `fmt::format` (its fixed
  parts, the digits of its fields, a point for a field with decimals and the characters quoted
  among its arguments), `std::to_string` (digits), a sum or a choice (`a ? b : c`) of those, or
  followed back to where it is written: a name to its values in the function (or to the elements of
  the list or table a loop runs over, or, for a parameter, to the arguments of every call), else in
  the file and the headers; a call to what the function returns; an element to its table; a field
  to that field in every row of its struct's tables. A text the check cannot follow fails, unless
  the font's `shows` names what else it draws;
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
# A label's new text: label->setString(text) or Utility::setLabelNodeString(label, text).
SET_TEXT = re.compile(r"\b(?:(\w+)(?:\[[^\]]*\])?\s*->\s*setString|setLabelNodeString)\s*\(")


def decode(literal):
    """The text of one C++ string literal, quotes included."""
    escapes = {"n": "\n", "t": "\t", '"': '"', "\\": "\\", "'": "'"}
    return re.sub(r"\\(.)", lambda m: escapes.get(m.group(1), m.group(1)), literal[1:-1])


def split_arguments(code, start):
    """The top-level arguments of the call whose '(' is at start, as source texts."""
    close = scan_to(code, start, lambda c, depth: depth == 0)
    if close >= len(code):
        return []
    return [a for a in top_level_parts(code[start + 1:close], ",") if a]


def top_level_parts(expression, sign="+"):
    """The expression split at its top-level signs (outside quotes and brackets)."""
    parts, i = [], 0
    while True:
        end = scan_to(expression, i, lambda c, depth: c == sign and depth == 0)
        parts.append(expression[i:end].strip())
        if end >= len(expression):
            return parts
        i = end + 1


def field_characters(field):
    """What a printf or fmt field of a number may write: digits, and a point when it keeps decimals
    ("%.2f", "{:.1f}"; "%.f" keeps none)."""
    decimals = re.search(r"\.(\d*|\{[^{}]*\})f", field)
    # A precision given as an argument ("{:.{}f}") may keep decimals.
    kept = decimals and (decimals.group(1).startswith("{") or int(decimals.group(1) or 0) > 0)
    return DIGITS + ("." if kept else "")


def format_characters(pattern):
    """What a fmt pattern writes around and in its fields (fields of numbers)."""
    chars = ""
    for piece in re.split(r"(\{\{|\}\}|\{(?:[^{}]|\{[^{}]*\})*\})", pattern):
        if piece in ("{{", "}}"):
            chars += piece[0]
        elif piece.startswith("{"):
            chars += field_characters(piece)
        else:
            chars += piece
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


def skip_quoted(code, i):
    """The index just after the quoted literal that starts at i."""
    end = i + 1
    while end < len(code) and code[end] != code[i]:
        end += 2 if code[end] == "\\" else 1
    return end + 1


def top_level_chars(code, start=0):
    """Each (index, character, bracket depth after it) of the code from start, brackets counted from
    start and quoted literals skipped."""
    depth, i = 0, start
    while i < len(code):
        c = code[i]
        if c in "\"'":
            i = skip_quoted(code, i)
            continue
        depth += c in "([{"
        depth -= c in ")]}"
        yield i, c, depth
        i += 1


def scan_to(code, start, stop):
    """The index of the first character from start at which stop(character, bracket depth) holds;
    the code's length when none does."""
    return next((i for i, c, depth in top_level_chars(code, start) if stop(c, depth)), len(code))


def closing(code, start):
    """The index just after the bracket that closes the one at start."""
    return min(scan_to(code, start, lambda c, depth: depth == 0) + 1, len(code))


def statement_end(code, start):
    """The index of the ';' (or of the bracket closing around it) that ends the statement from start."""
    return scan_to(code, start, lambda c, depth: depth < 0 or (c == ";" and depth == 0))


def strip_comments(code):
    """The code with its comments blanked out, every character keeping its place (and line)."""
    def blank(match):
        text = match.group(0)
        return text if text[0] in "\"'" else re.sub(r"[^\n]", " ", text)
    return re.sub(r'"(?:[^"\\\n]|\\.)*"|\'(?:[^\'\\\n]|\\.)*\'|//[^\n]*|/\*.*?\*/', blank, code, flags=re.S)


def ternary(expression):
    """The two branches of a top-level 'condition ? a : b', or None."""
    asked, question = 0, None
    for i, c, depth in top_level_chars(expression):
        if depth != 0:
            continue
        if c == "?":
            question = i if question is None else question
            asked += 1
        elif c == ":" and question is not None and expression[i:i + 2] != "::" and expression[i - 1] != ":":
            asked -= 1
            if asked == 0:
                return [expression[question + 1:i], expression[i + 1:]]
    return None


def last_member(expression):
    """(object, member) of a top-level 'object.member' or 'object->member', or None."""
    at = None
    for i, c, depth in top_level_chars(expression):
        if depth == 0 and (c == "." and not expression[i + 1:i + 2].isdigit() or expression[i:i + 2] == "->"):
            at = i
    if at is None:
        return None
    member = expression[at + (2 if expression[at] == "-" else 1):].strip()
    return expression[:at].strip(), member


def joined(texts):
    texts = list(texts)
    return None if not texts or any(t is None for t in texts) else "".join(texts)


class Function:
    def __init__(self, path, name, params, body_start, body_end):
        self.path, self.name, self.params = path, name, params
        self.body_start, self.body_end = body_start, body_end


# Words that stand before a '(' and open no function.
KEYWORDS = {"if", "for", "while", "switch", "catch", "return", "sizeof", "alignof", "decltype", "static_assert"}
# What may stand between a function's parameters and its body.
DEFINITION_TAIL = re.compile(r"\s*(?:(?:const|noexcept|override|final)\b\s*|->\s*[\w:<>*&, ]+?\s*)*\{")
# What stands before the name of a function declared, not called: a type ("void setEquation(").
DECLARED = re.compile(r"(?:(?<![\w:])(?!(?:return|else|case|throw|new|delete)\b)[A-Za-z_]\w*|[^-&]>|[^&]&|\*)\s*$")
# How far the check follows a text from one name or call to the next.
DEPTH = 16
# Helpers the check reads at their calls (a key is drawn as its English text), not in their bodies.
READ_AT_CALL = {"createLabelNode", "setLabelNodeString"}


class Code:
    """The sources, with what the check needs to follow a text from where a font draws it back to
    where it is written: the functions, their calls, the constants and tables."""

    def __init__(self, files, fonts):
        self.files = {path: strip_comments(code) for path, code in files.items()}
        self.fonts = fonts
        self.constants, self.shared = font_constants(self.files)
        self.functions, self.calls, self.known, self.asking, self.circles = {}, {}, {}, set(), 0
        for path, code in self.files.items():
            for call in CALL.finditer(code):
                name = call.group(1).split("::")[-1]
                if name in KEYWORDS:
                    continue
                open_at = call.end() - 1
                close = closing(code, open_at)
                tail = DEFINITION_TAIL.match(code, close)
                if tail and not re.search(r"[=,(]\s*$", code[:call.start()]):
                    params = [re.search(r"(\w+)\s*(?:\[[^\]]*\])?$", p.split("=")[0].strip())
                              for p in split_arguments(code, open_at)]
                    body = tail.end() - 1
                    self.functions.setdefault(name, []).append(
                        Function(path, name, [p.group(1) if p else "" for p in params], body, closing(code, body)))
                elif not DECLARED.search(code[:call.start()]):
                    self.calls.setdefault(name, []).append((path, open_at))
        self.by_path = {}
        for functions in self.functions.values():
            for function in functions:
                self.by_path.setdefault(function.path, []).append(function)

    def line(self, path, at):
        return f"{path}:{self.files[path].count(chr(10), 0, at) + 1}"

    def enclosing(self, path, at):
        inside = [f for f in self.by_path.get(path, []) if f.body_start < at < f.body_end]
        return min(inside, key=lambda f: f.body_end - f.body_start, default=None)

    def callers(self, function):
        """Each call of the function: (path, place, its arguments)."""
        return [(path, at, split_arguments(self.files[path], at)) for path, at in self.calls.get(function.name, [])]

    # ---- texts

    def text(self, where, expression, depth=0):
        """The characters an expression at where = (path, place, bound parameters) may hold, or None
        when the code does not tell."""
        expression = expression.strip()
        if depth > DEPTH or not expression:
            return None if expression else ""
        if expression[0] == "(" and closing(expression, 0) == len(expression):
            return self.text(where, expression[1:-1], depth + 1)
        expression = re.sub(r"\s*(?:\.|->)\s*(?:c_str|data)\(\)$", "", expression)
        if expression[0] in "*&":
            expression = expression[1:]
        branches = ternary(expression)
        if branches:
            return joined(self.text(where, b, depth + 1) for b in branches)
        parts = top_level_parts(expression)
        if len(parts) > 1:
            return joined(self.text(where, p, depth + 1) for p in parts)
        if re.fullmatch(rf"(?:{STRING}\s*)+", expression):
            return "".join(decode(s) for s in re.findall(STRING, expression))
        if re.fullmatch(r"'(?:[^'\\]|\\.)'", expression):
            return decode(expression)
        if expression[0] == "{" and closing(expression, 0) == len(expression):
            return joined(self.text(where, e, depth + 1) for e in split_arguments(expression, 0))
        call = re.match(r"([A-Za-z_][\w:]*)\s*(?:<[^<>]*>)?\s*\(", expression)
        if call and closing(expression, call.end() - 1) == len(expression):
            return self.call_text(where, call.group(1), split_arguments(expression, call.end() - 1), depth)
        if expression.endswith("]"):
            base = expression[:expression.rindex("[", 0, len(expression))]
            if base and closing(expression, len(base)) == len(expression):
                return self.text(where, base, depth + 1)
        member = last_member(expression)
        if member:
            name = re.fullmatch(r"(\w+)\s*(\(.*\))?", member[1], re.S)
            if not name:
                return None
            if name.group(2) is not None:
                return self.returns(name.group(1), depth, where[0], len(split_arguments(member[1], member[1].index("("))))
            return self.field(name.group(1), depth)
        if re.fullmatch(r"[A-Za-z_][\w:]*", expression):
            return self.name(where, expression.split("::")[-1], depth)
        return None

    def call_text(self, where, name, args, depth):
        short = name.split("::")[-1]
        if short == "to_string":
            return DIGITS
        if short == "format" and args and re.fullmatch(rf"(?:{STRING}\s*)+", args[0]):
            chars = format_characters("".join(decode(s) for s in re.findall(STRING, args[0])))
            for arg in args[1:]:
                chars += "".join(decode(c) for c in re.findall(r"'(?:[^'\\]|\\.)'", arg))
                chars += "".join(decode(s) for s in re.findall(STRING, arg))
            return chars
        if short in ("string", "string_view"):
            return self.text(where, args[-1], depth + 1) if args else ""
        if short == "toUpper" and args:
            chars = self.text(where, args[0], depth + 1)
            return chars.upper() if chars is not None else None
        return self.returns(short, depth, where[0], len(args))

    def returns(self, name, depth, path, count):
        """What the functions of that name and number of parameters return: the file's own when it
        has one (a helper of its own, unseen by other files), else every one."""
        functions = [f for f in self.functions.get(name, []) if len(f.params) == count]
        functions = [f for f in functions if f.path == path] or functions
        key = ("returns", name, count, functions[0].path if len(functions) == 1 else None)
        return self.once(key, lambda: self.all_returns(functions, depth))

    def once(self, key, find):
        """What find tells, found once. A question whose answer leads back to itself tells nothing
        there, and an answer found on such a way is not kept."""
        if key in self.known:
            return self.known[key]
        if key in self.asking:
            self.circles += 1
            return None
        self.asking.add(key)
        circles = self.circles
        answer = find()
        self.asking.discard(key)
        if answer is not None or circles == self.circles:
            self.known[key] = answer
        return answer

    def all_returns(self, functions, depth):
        texts = []
        for function in functions:
            code = self.files[function.path]
            for found in re.finditer(r"\breturn\b", code[function.body_start:function.body_end]):
                at = function.body_start + found.end()
                texts.append(self.text((function.path, at, {}), code[at:statement_end(code, at)], depth + 1))
        return joined(texts)

    def field(self, name, depth):
        """The texts a field holds in the rows of every table of its struct."""
        return self.once(("field", name), lambda: self.all_fields(name, depth))

    def all_fields(self, name, depth):
        texts = []
        for path, code in self.files.items():
            for struct in re.finditer(r"\b(?:struct|class)\s+(\w+)[^{;()]*\{", code):
                body = code[struct.end():closing(code, struct.end() - 1) - 1]
                members = []
                for statement in top_level_parts(body, ";"):
                    statement = re.sub(r"^\s*(?:public|private|protected)\s*:", "", statement).strip()
                    if statement and "(" not in statement.split("=")[0]:
                        member = re.search(r"(\w+)\s*(?:\[[^\]]*\])?\s*(?:=.*|\{.*\})?$", statement, re.S)
                        members.append(member.group(1) if member else "")
                if name not in members:
                    continue
                index, kind = members.index(name), re.escape(struct.group(1))
                for table in re.finditer(rf"std::array<\s*{kind}\s*,[^>]*>\s*\w+\s*=?\s*\{{|\b{kind}\s+\w+\s*\[[^\]]*\]\s*=\s*\{{",
                                         code):
                    brace = table.end() - 1
                    rows = split_arguments(code, brace)
                    if table.group(0).startswith("std::array") and len(rows) == 1 and rows[0].startswith("{"):
                        rows = split_arguments(rows[0], 0)
                    for row in rows:
                        items = split_arguments(row, 0) if row.startswith("{") else []
                        if index < len(items):
                            texts.append(self.text((path, brace, {}), items[index], depth + 1))
        return joined(texts)

    def name(self, where, name, depth):
        """What a name holds: its values in the function around where (assigned, or the elements of the
        range it runs over), else the arguments of every call for a parameter, else the file's value."""
        path, at, bound = where
        if name in bound:
            return self.text(bound[name][0], bound[name][1], depth + 1)
        function = self.enclosing(path, at)
        key = ("name", path, function.body_start if function else None, name)
        return self.once(key, lambda: self.value(path, function, name, depth))

    def value(self, path, function, name, depth):
        code = self.files[path]
        scopes = [(function.body_start, function.body_end)] if function else []
        texts = []
        header = os.path.splitext(path)[0] + ".h"
        places = [(path, start, end) for start, end in scopes + [(0, len(code))]]
        places += [(h, 0, len(self.files[h])) for h in [header] + sorted(self.files)
                   if h.endswith(".h") and h in self.files and h != path]
        for path, start, end in places:
            code = self.files[path]
            body = code[start:end]
            for loop in re.finditer(rf"\bfor\s*(\()[^;:()]*?\b{name}\s*:(?!:)", body):
                close = closing(body, loop.start(1))
                texts.append(self.text((path, start + loop.end(), {}), body[loop.end():close - 1], depth + 1))
            for value in re.finditer(rf"(?<![\w.>:]){name}\s*(?:\[[^\]]*\])?\s*(?:=(?!=)|(?=\{{))", body):
                begin = start + value.end()
                texts.append(self.text((path, begin, {}), code[begin:statement_end(code, begin)], depth + 1))
            if texts:
                return joined(texts)
            if function and start == function.body_start and name in function.params:
                index = function.params.index(name)
                calls = [(p, a, args) for p, a, args in self.callers(function) if index < len(args)]
                return joined(self.text((p, a, {}), args[index], depth + 1) for p, a, args in calls)
        return None

    # ---- fonts

    def font_names(self, path, argument):
        """The fonts an argument names itself: a file name, a constant naming one, or a table's fonts."""
        argument = argument.strip()
        literal = re.fullmatch(r'"([^"]+)\.fnt"', argument)
        if literal:
            return {literal.group(1)} & set(self.fonts)
        if re.fullmatch(r"[\w:]+", argument):
            name = argument.split("::")[-1]
            font = self.constants[path].get(name, self.shared.get(name))
            return {font} & set(self.fonts)
        # An entry of a table of file names, at a place the code names: kAssets[kFirstFont + 1].
        table = re.fullmatch(r"([\w:]+)\s*\[(.*)\]", argument, re.S)
        code = self.files[path]
        found = table and re.search(rf"\b{re.escape(table.group(1).split('::')[-1])}\s*(?:\[[^\]]*\])?\s*=?\s*(\{{)", code)
        if found:
            place = 0
            for part in top_level_parts(table.group(2)):
                number = re.fullmatch(r"\d+", part) or re.search(rf"\b{re.escape(part)}\s*=\s*(\d+)\b", code)
                if not number:
                    return set()
                place += int(number.group(number.lastindex or 0))
            entries = split_arguments(code, found.start(1))
            return self.font_names(path, entries[place]) if place < len(entries) else set()
        return set()

    def font_uses(self, path, at, argument):
        """(font, bound parameters, who asks) for a font argument at a call: what it names itself or,
        for a parameter of a helper, what each call of the helper hands it, with the call's arguments
        bound to the helper's parameters."""
        uses = [(font, {}, self.line(path, at)) for font in sorted(self.font_names(path, argument))]
        function = self.enclosing(path, at)
        name = argument.strip()
        if uses or not function or function.name in READ_AT_CALL or name not in function.params:
            return uses
        index = function.params.index(name)
        for caller, place, args in self.callers(function):
            if index < len(args):
                bound = {param: ((caller, place, {}), arg) for param, arg in zip(function.params, args)}
                uses += [(font, bound, self.line(caller, place)) for font in sorted(self.font_names(caller, args[index]))]
        return uses


def asked_by_code(files, fonts, english):
    """(font, characters, who asks) for every text the code hands a bitmap font, when the label is made
    and when a label kept in a variable is given a new text, followed back to where the text is
    written; and (font, who asks) for each text the check cannot follow."""
    code = Code(files, fonts)
    asks, unknown = [], []
    labels = {path: {} for path in code.files}

    def kept(path, at, font):
        variable = re.search(r"(\w+)\s*(?:\[[^\]]*\])?\s*=\s*$", code.files[path][max(0, at - 80):at])
        if variable:
            labels[path].setdefault(variable.group(1), set()).add(font)

    for path, source in code.files.items():
        for call in CALL.finditer(source):
            name = call.group(1)
            open_at = call.end() - 1
            if name.endswith(("setString", "setLabelNodeString")) or (path, open_at) not in code.calls.get(
                    name.split("::")[-1], []):
                continue
            args = split_arguments(source, open_at)
            if name.endswith("createLabelNode"):
                # The six-argument form always draws with the system font.
                uses = code.font_uses(path, call.start(), args[3]) if len(args) == 4 else []
            else:
                uses = code.font_uses(path, call.start(), args[1]) if len(args) >= 2 else []
            for font, bound, who in uses:
                if name.endswith("createLabelNode") and re.fullmatch(STRING, args[0]):
                    chars = english.get(decode(args[0]), decode(args[0]))
                else:
                    chars = code.text((path, call.start(), bound), args[0])
                if chars is None:
                    unknown.append((font, who))
                else:
                    asks.append((font, chars, who))
                if bound:
                    caller, place = next(iter(bound.values()))[0][:2]
                    # The helper's label is kept where the helper is called: digit = makeDigit(kBigDigits).
                    kept(caller, re.search(r"[\w:]*\s*$", code.files[caller][:place]).start(), font)
                else:
                    kept(path, call.start(), font)
    for path, source in code.files.items():
        own = labels[path]
        pairs = re.findall(r"\b(\w+)\s*=\s*(?:(?:static|dynamic)_cast<[^>]*>\(\s*)?(\w+)\s*\)?\s*;", source)
        pairs += re.findall(r"\bauto\s*&\s*(\w+)\s*=\s*(\w+)\s*;", source)
        pairs += re.findall(r"\bfor\s*\([^;:()]*?\b(\w+)\s*:\s*(\w+)\s*\)", source)
        pairs += re.findall(r"\b(\w+)\s*\[[^\]]*\]\s*=\s*(\w+)\s*;", source)
        changed = True
        while changed:
            changed = False
            for a, b in pairs:
                both = own.get(a, set()) | own.get(b, set())
                for name in (a, b):
                    if both - own.get(name, set()):
                        own[name] = set(both)
                        changed = True
        for change in SET_TEXT.finditer(source):
            args = split_arguments(source, change.end() - 1)
            label = change.group(1) or (args[0] if len(args) == 2 else "")
            for font in sorted(own.get(label, ())):
                chars = code.text((path, change.start(), {}), args[-1]) if args else None
                if chars is None:
                    unknown.append((font, code.line(path, change.start())))
                else:
                    asks.append((font, chars, code.line(path, change.start())))
    return asks, unknown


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
            score_format = entry.get("format", "")
            asks.append((field_characters(score_format), f"the scores of {stage} ({score_format!r})"))
    return asks


def check_font_texts(fonts_path, tables, score_format, sources):
    """Returns the number of fonts checked; raises AssetError on the first character a font lacks."""
    _, fonts = load_table(fonts_path)
    # The game reads the two characters backslash and n in a table's text as a line break.
    english = {key: text.replace("\\n", "\n")
               for key, text in read_table(os.path.join(tables, f"{BITMAP_LANGUAGE}.plist")).items()}
    stages = score_formats(score_format)
    by_name = {font["name"]: font for font in fonts}
    by_code, unknown = asked_by_code(read_sources(sources), by_name, english)
    asks = [(by_name[name], chars, who) for name, chars, who in by_code]
    for name, who in unknown:
        # A font whose table says what else it shows may be handed texts the check cannot follow.
        if not by_name[name].get("shows"):
            raise AssetError(f"{fonts_path}: font {name!r} is handed a text at {who} that the check cannot follow "
                             f"to where it is written; write it there, or name it in the font's shows")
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
