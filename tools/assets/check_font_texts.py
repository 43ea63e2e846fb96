"""Checks that every bitmap font of the font table has a glyph for every character the game can ask
it to draw. The check fails closed: a text that reaches a bitmap font is followed to its characters,
or named, call by call, in that font's `shows`, or it fails. The characters come from:

- the code: every call that hands a font a text, `LabelBMFont::create(text, font)` or any helper
  taking (text, font), and `Utility::createLabelNode(key, name, size, font)` (which draws the key's
  English text, or the key as it is when no table translates it, however the key got there), and
  every later `setString` or `setLabelNodeString` on a label so made; the font is its file name, a
  constant naming it, an entry of a table of file names at a place the code names, or a helper's
  parameter (then each call of the helper is read with its own font and arguments); the label is
  kept in a name (the function's own when the function declares it, else the file's: a member),
  handed on by a helper that returns it, or copied. The text is a literal,
  `fmt::format` (its fixed parts and what each field writes: digits, and a point for a field with
  decimals, when the check sees the field's argument is a number, else the argument's characters as
  a text), `std::to_string` (digits), a sum or a choice (`a ? b : c`) of those, or followed back to
  where it is written: a name to its values in the function (or to the elements of the list or
  table a loop runs over, or, for a parameter, to the arguments of every call), else in the file and
  the headers; a call to what the function returns; an element to its table; a field to that field
  in every row of its struct's tables (a name changed in place, `text += ...`, is not followed). A
  field's argument is a number when it is a numeric literal, arithmetic on numbers, a choice of
  numbers, a cast to a number type, a call that counts, measures or rounds (`.size()`, `std::abs`,
  `std::lround` ...), or a name, element, field or function that the code declares with a number
  type (a name declared `auto` by the number it is given, a name bound from a pair of numbers); a
  char or a bool is written as no number;
- the font's `shows` entries in the table, each naming one call (`file`, and `text` as the call
  writes it) whose text the check cannot follow, or whose label it cannot tie to a font, and
  saying what that text draws: `keys` (table keys, shell patterns such as "STAGE_??_TITLE", whose
  English texts it draws), `units` ("as written" or "upper": every score unit of the score formats),
  `scores = true` (numbers written by the stages' score formats), `digits = true` (a whole number).
  A `system_label` entry names a call that gives a text to a label of a system font.

It fails on a text it can neither follow nor find named, on a label given a text that it can tie to
no font, and on an entry that names no such call.

    check_font_texts.py --fonts fonts.toml --tables assets/text --score-format ScoreFormat.plist
                        --sources src [--stamp record.json]

A fault ends the run with one 'error:' line naming the font, the character and who asks for it."""

import argparse
import collections
import fnmatch
import glob
import os
import plistlib
import re
import tomllib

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
# A label's new text: label->setString(text) (the label a name, an entry of a list, a choice of two
# names or any other expression) or Utility::setLabelNodeString(label, text).
SET_TEXT = re.compile(r"\(\s*[^()?;]*\?\s*(?P<first>\w+)\s*:\s*(?P<second>\w+)\s*\)\s*(?:->|\.)\s*setString\s*\("
                      r"|(?:\b(?P<label>\w+)(?:\[[^\]]*\])?\s*)?(?:->|\.)\s*setString\s*\("
                      r"|\b(?P<node>setLabelNodeString)\s*\(")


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


# A fmt pattern's pieces: an escaped brace, a field (a precision or width given as an argument
# nested in it, "{:.{}f}"), or fixed text.
FORMAT_PIECE = re.compile(r"(\{\{|\}\}|\{(?:[^{}]|\{[^{}]*\})*\})")
NUMBER_LITERAL = re.compile(r"(?:0[xX][\da-fA-F']+|(?:\d[\d']*\.?\d*|\.\d+)(?:[eE][-+]?\d+)?)[fFuUlL]*")
# The types fmt writes as a number (a char is written as its character, a bool as a word).
NUMBER_TYPE = re.compile(r"(?:std::)?(?:u?int(?:8|16|32|64)?_t|u?int_fast(?:8|16|32|64)_t|size_t|ptrdiff_t"
                         r"|float|double|long double|(?:(?:un)?signed\s+)?(?:short|int|long(?:\s+long)?)(?:\s+int)?"
                         r"|(?:un)?signed)")
# Words of a declaration that say nothing of what its type writes.
QUALIFIERS = re.compile(r"\b(?:static|const|constexpr|inline|virtual|mutable|volatile)\b|&")
# Calls (of std::, or a member's: text.size()) whose result is a number whatever they are given:
# they count, measure or round.
NUMBER_CALLS = {"size", "ssize", "length", "count", "distance", "abs", "fabs", "floor", "ceil", "round", "lround",
                "lrint", "trunc"}
# The type written before a function's name where it is defined.
RETURN_TYPE = re.compile(r"([A-Za-z_][\w:]*(?:\s*<[^;{}()]*>)?(?:\s+(?:int|long|short|double))*\s*&*)\s*$")


def number_type(kind):
    """Whether fmt writes a value of the type (as declared: "const int&") as a number."""
    return bool(NUMBER_TYPE.fullmatch(QUALIFIERS.sub(" ", kind).strip()))


def element_type(kind):
    """The type of an element of a std::array or std::vector of that type, or None."""
    container = re.fullmatch(r"(?:std::)?(?:array|vector)\s*<\s*([^,<>]+?)\s*(?:,[^<>]*)?>", QUALIFIERS.sub(" ", kind).strip())
    return container.group(1) if container else None


def parts_are_numbers(kind):
    """Whether every part of a std::pair, std::tuple or std::array of that type is a number (so every
    name bound from it, auto [a, b] = ..., is one)."""
    whole = re.fullmatch(r"(?:std::)?(?:pair|tuple|array)\s*<([^<>]*)>", QUALIFIERS.sub(" ", kind).strip())
    return bool(whole) and all(number_type(part) or part.strip().isdigit() for part in whole.group(1).split(","))


def arithmetic_operands(expression):
    """The operands of the expression's top-level arithmetic (+ - * / %), or None when it has none."""
    cuts = []
    for i, c, depth in top_level_chars(expression):
        if depth or c not in "+-*/%" or expression[i:i + 2] in ("->", "++", "--"):
            continue
        before = expression[:i].rstrip()
        if before.endswith(("++", "--")):
            continue
        # A sign after another sign, or at the start, is unary; one after "1e" is the literal's.
        if before and before[-1] not in "+-*/%=<>!&|^?:,(" and not re.search(r"(?<![\w.])[\d.]+[eE]$", before):
            cuts.append(i)
    if not cuts:
        return None
    return [expression[start + 1:end] for start, end in zip([-1] + cuts, cuts + [len(expression)])]


def declaration(name):
    """A declaration of the name, in a statement, a parameter list or a struct: its type (with its
    pointer or reference marks), whether it declares an array, and its initializer ("int a = 0, b = 0;",
    "const Row& row", "std::array<int, 3> taps_{}", "auto* label = ...",
    "const auto [whole, part] = split(t);")."""
    return re.compile(
        rf"(?:(?<=[;{{}}(,:])|^)\s*(?:(?:static|const|constexpr|inline|mutable|volatile)\s+)*"
        rf"(?P<type>(?!(?:return|else|case|new|delete|throw|goto|using)\b)[A-Za-z_][\w:]*(?:\s*<[^;{{}}()]*>)?"
        rf"(?:\s+(?:int|long|short|double))*(?:\s+const\b)?(?:\s*[&*]+\s*|\s+))(?:const\s+)?"
        rf"(?:(?:\w+\s*(?:=[^,;(){{}}]*|\{{[^{{}}]*\}})?\s*,\s*)*\b{name}\s*(?P<array>(?=\[))?"
        rf"|(?P<binding>\[[^\]]*\b{name}\b[^\]]*\]))\s*(?=[;={{\[,)]|:(?!:))(?:=(?!=))?",
        re.M)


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
    def __init__(self, path, name, kind, params, params_start, body_start, body_end):
        self.path, self.name, self.kind, self.params = path, name, kind, params
        self.params_start, self.body_start, self.body_end = params_start, body_start, body_end


# Words that stand before a '(' and open no function.
KEYWORDS = {"if", "for", "while", "switch", "catch", "return", "sizeof", "alignof", "decltype", "static_assert"}
# What may stand between a function's parameters and its body.
DEFINITION_TAIL = re.compile(r"\s*(?:(?:const|noexcept|override|final)\b\s*|->\s*[\w:<>*&, ]+?\s*)*\{")
# What stands before the name of a function declared, not called: a type ("void setEquation(").
DECLARED = re.compile(r"(?:(?<![\w:])(?!(?:return|else|case|throw|new|delete)\b)[A-Za-z_]\w*|[^-&]>|[^&]&|\*)\s*$")
# What stands before a call whose value is taken, not a definition: x = f(...) {, g(a, f(...)) {.
ASSIGNED = re.compile(r"[=,(]\s*$")
# The name of a function called, just before its '('.
CALLEE = re.compile(r"[\w:]*\s*$")
# How far before a place (past the spaces just ahead of it) a pattern ending there looks: further
# than any name or type.
LOOK_BACK = 80
# How far the check follows a text from one name or call to the next.
DEPTH = 16
# Helpers the check reads at their calls (a key is drawn as its English text), not in their bodies.
READ_AT_CALL = {"createLabelNode", "setLabelNodeString"}


def before_code(pattern, code, end):
    """The pattern (one that ends in "\\s*$") found in the code just before end: in the last word or
    sign ahead of the spaces there, not in all the code before it."""
    start = end
    while start > 0 and code[start - 1].isspace():
        start -= 1
    return pattern.search(code, max(0, start - LOOK_BACK), end)


class Code:
    """The sources, with what the check needs to follow a text from where a font draws it back to
    where it is written: the functions, their calls, the constants and tables."""

    def __init__(self, files, fonts, english):
        self.files = {path: strip_comments(code) for path, code in files.items()}
        self.fonts, self.english = fonts, english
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
                if tail and not before_code(ASSIGNED, code, call.start()):
                    params = [re.search(r"(\w+)\s*(?:\[[^\]]*\])?$", p.split("=")[0].strip())
                              for p in split_arguments(code, open_at)]
                    body = tail.end() - 1
                    kind = before_code(RETURN_TYPE, code, call.start())
                    self.functions.setdefault(name, []).append(
                        Function(path, name, kind.group(1) if kind else "", [p.group(1) if p else "" for p in params],
                                 open_at, body, closing(code, body)))
                elif not before_code(DECLARED, code, call.start()):
                    self.calls.setdefault(name, []).append((path, open_at))
        self.call_places = {place for places in self.calls.values() for place in places}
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

    def text(self, where, expression, depth=0, as_key=False):
        """The characters an expression at where = (path, place, bound parameters) may hold, or None
        when the code does not tell. As a key, each string the expression may hold stands for its
        English text (or for itself when no table translates it), and a key pieced together from
        parts cannot be looked up."""
        expression = expression.strip()
        if depth > DEPTH or not expression:
            return None if expression else ""
        if expression[0] == "(" and closing(expression, 0) == len(expression):
            return self.text(where, expression[1:-1], depth + 1, as_key)
        expression = re.sub(r"\s*(?:\.|->)\s*(?:c_str|data)\(\)$", "", expression)
        if expression[0] in "*&":
            expression = expression[1:]
        branches = ternary(expression)
        if branches:
            return joined(self.text(where, b, depth + 1, as_key) for b in branches)
        parts = top_level_parts(expression)
        if len(parts) > 1:
            chars = joined(self.text(where, p, depth + 1) for p in parts)
            return self.pieced_key(chars) if as_key else chars
        if re.fullmatch(rf"(?:{STRING}\s*)+", expression):
            written = "".join(decode(s) for s in re.findall(STRING, expression))
            return self.english.get(written, written) if as_key else written
        if re.fullmatch(r"'(?:[^'\\]|\\.)'", expression):
            return self.pieced_key(decode(expression)) if as_key else decode(expression)
        if expression[0] == "{" and closing(expression, 0) == len(expression):
            return joined(self.text(where, e, depth + 1, as_key) for e in split_arguments(expression, 0))
        call = re.match(r"([A-Za-z_][\w:]*)\s*(?:<[^<>]*>)?\s*\(", expression)
        if call and closing(expression, call.end() - 1) == len(expression):
            return self.call_text(where, call.group(1), split_arguments(expression, call.end() - 1), depth, as_key)
        if expression.endswith("]"):
            base = expression[:expression.rindex("[", 0, len(expression))]
            if base and closing(expression, len(base)) == len(expression):
                return self.text(where, base, depth + 1, as_key)
        member = last_member(expression)
        if member:
            name = re.fullmatch(r"(\w+)\s*(\(.*\))?", member[1], re.S)
            if not name:
                return None
            if name.group(2) is not None:
                count = len(split_arguments(member[1], member[1].index("(")))
                return self.returns(name.group(1), depth, where[0], count, as_key)
            return self.field(name.group(1), depth, as_key)
        if re.fullmatch(r"[A-Za-z_][\w:]*", expression):
            return self.name(where, expression.split("::")[-1], depth, as_key)
        return None

    def call_text(self, where, name, args, depth, as_key):
        short = name.split("::")[-1]
        if short in ("string", "string_view"):
            return self.text(where, args[-1], depth + 1, as_key) if args else ""
        if as_key and short in ("to_string", "format", "toUpper"):
            return self.pieced_key(self.call_text(where, name, args, depth, as_key=False))
        if short == "to_string":
            return DIGITS
        if short == "format" and args and re.fullmatch(rf"(?:{STRING}\s*)+", args[0]):
            pattern = "".join(decode(s) for s in re.findall(STRING, args[0]))
            return self.format_text(where, pattern, args[1:], depth)
        if short == "toUpper" and args:
            chars = self.text(where, args[0], depth + 1)
            return chars.upper() if chars is not None else None
        return self.returns(short, depth, where[0], len(args), as_key)

    def format_text(self, where, pattern, args, depth):
        """What a fmt pattern writes with its arguments: its fixed parts and, for each field, what its
        argument writes there (see field_text)."""
        texts, automatic = [], 0
        for piece in FORMAT_PIECE.split(pattern):
            if piece in ("{{", "}}"):
                texts.append(piece[0])
            elif piece.startswith("{"):
                index, layout = re.fullmatch(r"\{([^:{}]*)(.*)\}", piece, re.S).groups()
                if not index:
                    # The field takes the next argument, then each field nested in its layout one more.
                    index, automatic = automatic, automatic + 1 + layout.count("{")
                elif index.isdigit():
                    index = int(index)
                else:
                    return None
                texts.append(self.field_text(where, piece, args[index], depth) if index < len(args) else None)
            else:
                texts.append(piece)
        return joined(texts)

    def field_text(self, where, field, argument, depth):
        """What a fmt field writes for its argument: a number's digits (and point, see
        field_characters) when the check sees the argument is a number, else the characters of the
        argument as a text, or None when the check cannot follow it."""
        if self.is_number(where, argument, depth + 1):
            return field_characters(field)
        return self.text(where, argument, depth + 1)

    def is_number(self, where, expression, depth):
        """Whether the check sees that the expression is a number: a numeric literal, arithmetic on
        numbers, a choice of numbers, a cast to a number type, a call that counts, measures or rounds,
        or a name, element, field or call that the code declares with a number type (or declares
        auto and gives a number)."""
        expression = expression.strip()
        if depth > DEPTH or not expression:
            return False
        if expression[0] == "(" and closing(expression, 0) == len(expression):
            return self.is_number(where, expression[1:-1], depth + 1)
        if NUMBER_LITERAL.fullmatch(expression):
            return True
        if expression[0] in "+-":
            return self.is_number(where, expression[1:], depth + 1)
        branches = ternary(expression)
        operands = branches or arithmetic_operands(expression)
        if operands:
            return all(self.is_number(where, o, depth + 1) for o in operands)
        cast = re.match(r"static_cast\s*<([^<>]+)>\s*\(", expression)
        if cast and closing(expression, cast.end() - 1) == len(expression):
            return number_type(cast.group(1))
        call = re.match(r"([A-Za-z_][\w:]*)\s*\(", expression)
        if call and closing(expression, call.end() - 1) == len(expression):
            name = call.group(1)
            count = len(split_arguments(expression, call.end() - 1))
            standard = name.startswith("std::") and name[len("std::"):] in NUMBER_CALLS
            return number_type(name) or standard or self.returns_number(name, count, where[0])
        if expression.endswith("]"):
            base = expression[:expression.rindex("[")].strip()
            return bool(re.fullmatch(r"\w+", base)) and self.declared_number(where, base, depth, element=True)
        member = last_member(expression)
        if member:
            method = re.fullmatch(r"(\w+)\s*\((.*)\)", member[1], re.S)
            if method:
                return method.group(1) in NUMBER_CALLS or self.returns_number(
                    method.group(1), len(split_arguments(member[1], member[1].index("("))), where[0])
            return self.field_is_number(where, member[0], member[1])
        return bool(re.fullmatch(r"[A-Za-z_][\w:]*", expression)) and self.declared_number(
            where, expression.split("::")[-1], depth)

    def returns_number(self, name, count, path):
        """Whether every function of that name and number of parameters (the file's own when it has
        one) is defined to return a number."""
        functions = [f for f in self.functions.get(name.split("::")[-1], []) if len(f.params) == count]
        functions = [f for f in functions if f.path == path] or functions
        return bool(functions) and all(number_type(f.kind) for f in functions)

    def declared_number(self, where, name, depth, element=False):
        """Whether the name (or, for an element, each element of it) is a number as the code declares
        it; a bound parameter is what the call hands it."""
        path, at, bound = where
        if name in bound:
            place, argument = bound[name]
            return not element and self.is_number(place, argument, depth + 1)
        found = self.declarations(path, at, name)
        return bool(found) and all(self.declares_number(place, match, depth, element) for place, match in found)

    def declares_number(self, place, match, depth, element):
        """Whether the declaration (a match of declaration() in the file at place) makes the name, or
        each element of it, a number."""
        kind = match.group("type")
        code = self.files[place]
        given = code[match.end():statement_end(code, match.end())] if code[match.end() - 1] == "=" else None
        if match.group("binding"):
            # auto [whole, part] = split(t): every part of what split returns is a number.
            call = given and re.match(r"\s*([\w:]+)\s*\(", given)
            functions = self.functions.get(call.group(1).split("::")[-1], []) if call else []
            return not element and bool(functions) and all(parts_are_numbers(f.kind) for f in functions)
        if element:
            return number_type(kind) if match.group("array") is not None else number_type(element_type(kind) or "")
        if match.group("array") is not None:
            return False
        if QUALIFIERS.sub(" ", kind).strip() == "auto":
            return given is not None and self.is_number((place, match.end(), {}), given, depth + 1)
        return number_type(kind)

    def field_is_number(self, where, owner, field):
        """Whether the field is a number in the struct of the name that holds it; when the check cannot
        tell which struct that is, in every struct that has such a field."""
        kinds = []
        if re.fullmatch(r"\w+", owner):
            kinds = [m.group("type") for _, m in self.declarations(where[0], where[1], owner) if not m.group("binding")]
        structs = {QUALIFIERS.sub(" ", k).strip().split("::")[-1] for k in kinds}
        found = self.members(field, structs) or self.members(field, None)
        return bool(found) and all(number_type(m.group("type")) and m.group("array") is None for m in found)

    def members(self, field, structs):
        """The declarations of the field in the structs (or classes) of those names, or in every one."""
        found = []
        for code in self.files.values():
            for struct in re.finditer(r"\b(?:struct|class)\s+(\w+)[^{;()]*\{", code):
                if structs is None or struct.group(1) in structs:
                    body = code[struct.end():closing(code, struct.end() - 1) - 1]
                    found += [m for m in declaration(field).finditer(body) if not m.group("binding")]
        return found

    def declarations(self, path, at, name):
        """Each (file, match) declaring the name: in the function around at (its parameters too), else
        in its file and the file's header, else in any header."""
        function = self.enclosing(path, at)
        header = os.path.splitext(path)[0] + ".h"
        scopes = [[(path, function.params_start, function.body_end)]] if function else []
        scopes.append([(p, 0, len(self.files[p])) for p in dict.fromkeys((path, header)) if p in self.files])
        scopes.append([(h, 0, len(self.files[h])) for h in sorted(self.files) if h.endswith(".h") and h not in (path, header)])
        pattern = declaration(re.escape(name))
        for scope in scopes:
            found = [(p, m) for p, start, end in scope if name in self.files[p][start:end]
                     for m in pattern.finditer(self.files[p], start, end)]
            if found:
                return found
        return []

    def pieced_key(self, chars):
        """What a key pieced together from these characters draws: itself, when no table's key is
        made of them alone (else the check cannot tell which key it is)."""
        if chars is None or any(set(key) <= set(chars) for key in self.english):
            return None
        return chars

    def returns(self, name, depth, path, count, as_key):
        """What the functions of that name and number of parameters return: the file's own when it
        has one (a helper of its own, unseen by other files), else every one."""
        functions = [f for f in self.functions.get(name, []) if len(f.params) == count]
        functions = [f for f in functions if f.path == path] or functions
        key = ("returns", name, count, functions[0].path if len(functions) == 1 else None, as_key)
        return self.once(key, lambda: self.all_returns(functions, depth, as_key))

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

    def all_returns(self, functions, depth, as_key):
        texts = []
        for function in functions:
            code = self.files[function.path]
            for found in re.finditer(r"\breturn\b", code[function.body_start:function.body_end]):
                at = function.body_start + found.end()
                texts.append(self.text((function.path, at, {}), code[at:statement_end(code, at)], depth + 1, as_key))
        return joined(texts)

    def field(self, name, depth, as_key):
        """The texts a field holds in the rows of every table of its struct."""
        return self.once(("field", name, as_key), lambda: self.all_fields(name, depth, as_key))

    def all_fields(self, name, depth, as_key):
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
                            texts.append(self.text((path, brace, {}), items[index], depth + 1, as_key))
        return joined(texts)

    def name(self, where, name, depth, as_key):
        """What a name holds: its values in the function around where (assigned, or the elements of the
        range it runs over), else the arguments of every call for a parameter, else the file's value."""
        path, at, bound = where
        if name in bound:
            return self.text(bound[name][0], bound[name][1], depth + 1, as_key)
        function = self.enclosing(path, at)
        key = ("name", path, function.body_start if function else None, name, as_key)
        return self.once(key, lambda: self.value(path, function, name, depth, as_key))

    def value(self, path, function, name, depth, as_key):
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
            # A text changed in place (text += ..., text.replace(...)) holds more than its values.
            if re.search(rf"(?<![\w.>:]){name}\s*(?:\+=|\.\s*(?:append|replace|insert|push_back|assign)\s*\()", body):
                return None
            for loop in re.finditer(rf"\bfor\s*(\()[^;:()]*?\b{name}\s*:(?!:)", body):
                close = closing(body, loop.start(1))
                texts.append(self.text((path, start + loop.end(), {}), body[loop.end():close - 1], depth + 1, as_key))
            for value in re.finditer(rf"(?<![\w.>:]){name}\s*(?:\[[^\]]*\])?\s*(?:=(?!=)|(?=\{{))", body):
                begin = start + value.end()
                texts.append(self.text((path, begin, {}), code[begin:statement_end(code, begin)], depth + 1, as_key))
            if texts:
                return joined(texts)
            if function and start == function.body_start and name in function.params:
                index = function.params.index(name)
                calls = [(p, a, args) for p, a, args in self.callers(function) if index < len(args)]
                return joined(self.text((p, a, {}), args[index], depth + 1, as_key) for p, a, args in calls)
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
        bound to the helper's parameters. The font is None where the check cannot name it."""
        fonts = sorted(self.font_names(path, argument)) or [None]
        function = self.enclosing(path, at)
        name = argument.strip()
        if fonts != [None] or not function or name not in function.params:
            return [(font, {}, self.line(path, at)) for font in fonts]
        index = function.params.index(name)
        uses = []
        for caller, place, args in self.callers(function):
            if index < len(args):
                bound = {param: ((caller, place, {}), arg) for param, arg in zip(function.params, args)}
                who = self.line(caller, place)
                uses += [(font, bound, who) for font in sorted(self.font_names(caller, args[index])) or [None]]
        return uses

    def label_home(self, path, at, name):
        """Where a label kept in the name that stands at `at` goes by that name: the function around
        it when the function declares the name (a label of its own), else the whole file (a member, of
        the class or of a struct: bar.value)."""
        code = self.files[path]
        function = self.enclosing(path, at)
        own = (function and not re.search(r"(?:\.|->)\s*$", code[max(0, at - 3):at])
               and declaration(re.escape(name)).search(code, function.params_start, function.body_end))
        return (function.body_start if own else None, name)

    def is_call(self, path, open_at):
        """Whether the '(' at open_at opens a call (not a declaration or definition) that the check
        reads where it stands: not in the body of a helper read at its calls."""
        function = self.enclosing(path, open_at)
        return (path, open_at) in self.call_places and not (function and function.name in READ_AT_CALL)

    def callee_start(self, path, open_at):
        """Where the name of the function called with the '(' at open_at starts."""
        return before_code(CALLEE, self.files[path], open_at).start()


# A call that hands a label a text: the file the text is written in, the text as written there (its
# spaces collapsed), and the line that asks. A font's `shows` names a call by the first two.
Call = collections.namedtuple("Call", "path text who")
# What a label drawn with a system font is tied to: that font has every character.
SYSTEM_FONT = "a system font"


def asked_call(path, text, bound, who):
    """The call that asks for a text; a helper's parameter stands for what the helper's call hands it."""
    text = text.strip()
    if text in bound:
        (path, _, _), text = bound[text]
    return Call(path, " ".join(text.split()), who)


class Asked:
    """What the code asks of the fonts: (font, characters, who asks) for each text the check follows,
    (font, call) for each text it cannot follow, and (call, characters or None) for each text handed
    to a label that the check cannot tie to a font."""

    def __init__(self):
        self.asks, self.unknown, self.untied = [], [], []


def keep_label(code, labels, path, at, font, depth=0):
    """Ties the variable that keeps the label made at `at` to its font; a helper that returns the
    label it makes hands it on to the variable at each of its calls."""
    start = max(0, at - 80)
    before = code.files[path][start:at]
    variable = re.search(r"(\w+)\s*(?:\[[^\]]*\])?\s*=\s*$", before)
    if variable:
        labels[path].setdefault(code.label_home(path, start + variable.start(1), variable.group(1)), set()).add(font)
    function = code.enclosing(path, at)
    if not function or depth > DEPTH:
        return
    body = code.files[path][function.body_start:function.body_end]
    if re.search(r"\breturn\s*$", before) or variable and re.search(rf"\breturn\s+{variable.group(1)}\s*;", body):
        for caller, place, _ in code.callers(function):
            keep_label(code, labels, caller, code.callee_start(caller, place), font, depth + 1)


def ask_of_new_label(code, asked, labels, path, call):
    """The text a call that makes a label asks its font for. A label the code makes with a bitmap font
    names its font, or the check cannot tell what draws its text."""
    name, open_at = call.group(1), call.end() - 1
    args = split_arguments(code.files[path], open_at)
    short = name.split("::")[-1]
    if name.endswith("LabelTTF::create") or short == "createLabelNode" and (len(args) == 6 or args[3:] == ['""']):
        keep_label(code, labels, path, call.start(), SYSTEM_FONT)
        return
    if short == "createLabelNode" and len(args) == 4:
        font_at, as_key, made_here = 3, True, True
    elif len(args) >= 2:
        # LabelBMFont::create, or any helper taking (text, font).
        font_at, as_key, made_here = 1, False, name.endswith("LabelBMFont::create")
    else:
        return
    for font, bound, who in code.font_uses(path, call.start(), args[font_at]):
        if font is None and not made_here:
            continue
        chars = code.text((path, call.start(), bound), args[0], as_key=as_key)
        if font is None:
            asked.untied.append((asked_call(path, args[0], bound, who), chars))
            continue
        if chars is None:
            asked.unknown.append((font, asked_call(path, args[0], bound, who)))
        else:
            asked.asks.append((font, chars, who))
        if bound:
            caller, place = next(iter(bound.values()))[0][:2]
            # The helper's label is kept where the helper is called: digit = makeDigit(kBigDigits).
            keep_label(code, labels, caller, code.callee_start(caller, place), font)
        else:
            keep_label(code, labels, path, call.start(), font)


# Where a label is copied from one name to another: a cast, a reference, a loop's element, a list's
# entry (either way).
COPIES = [re.compile(r"\b(\w+)\s*=\s*(?:(?:static|dynamic)_cast<[^>]*>\(\s*)?(\w+)\s*(?:\[[^\]]*\])?\s*\)?\s*[;)]"),
          re.compile(r"\bauto\s*&\s*(\w+)\s*=\s*(\w+)\s*;"),
          re.compile(r"\bfor\s*\((?:[^;:()]|::)*?\b(\w+)\s*:\s*(\w+)\s*\)"),
          re.compile(r"\b(\w+)\s*\[[^\]]*\]\s*=\s*(\w+)\s*;")]


def tie_copies(code, path, own):
    """Ties every name a kept label is copied to (or from) to the label's fonts, each name where it
    goes by that name (see label_home)."""
    copies = [((copy.start(1), copy.start(2)), copy.groups())
              for pattern in COPIES for copy in pattern.finditer(code.files[path])]
    changed = True
    while changed:
        changed = False
        named = {name for _, name in own}
        for places, names in copies:
            if not named.intersection(names):
                continue
            homes = [code.label_home(path, at, name) for at, name in zip(places, names)]
            both = set().union(*(own.get(home, set()) for home in homes))
            for home in homes:
                if both - own.get(home, set()):
                    own[home] = set(both)
                    changed = True


def ask_of_new_text(code, asked, own, path, change):
    """The text a label is given later asks for of the fonts tied to the label; a label tied to none
    may be drawn by any font."""
    open_at = change.end() - 1
    args = split_arguments(code.files[path], open_at)
    # One text for a label's setString (a store's setString takes a key too), a node and a text for
    # setLabelNodeString.
    if not code.is_call(path, open_at) or len(args) != (2 if change.group("node") else 1):
        return
    if change.group("node"):
        labels = [(change.start(), re.sub(r"\s*\[[^\]]*\]$", "", args[0]))]
    else:
        labels = [(change.start(group), change.group(group)) for group in ("label", "first", "second")
                  if change.group(group)]
    where = (path, change.start(), {})
    call = Call(path, " ".join(args[-1].split()), code.line(path, change.start()))
    fonts = set().union(*(own.get(code.label_home(path, at, label), set()) for at, label in labels))
    if not fonts:
        asked.untied.append((call, code.text(where, args[-1])))
    for font in sorted(fonts - {SYSTEM_FONT}):
        chars = code.text(where, args[-1])
        if chars is None:
            asked.unknown.append((font, call))
        else:
            asked.asks.append((font, chars, call.who))


def asked_by_code(files, fonts, english):
    """What the code asks of the fonts (see Asked): every text handed to a label when it is made and
    when a label kept in a variable is given a new text, followed back to where it is written."""
    code = Code(files, fonts, english)
    asked = Asked()
    labels = {path: {} for path in code.files}
    for path, source in code.files.items():
        for call in CALL.finditer(source):
            if not call.group(1).endswith(("setString", "setLabelNodeString")) and code.is_call(path, call.end() - 1):
                ask_of_new_label(code, asked, labels, path, call)
    for path, source in code.files.items():
        tie_copies(code, path, labels[path])
        for change in SET_TEXT.finditer(source):
            ask_of_new_text(code, asked, labels[path], path, change)
    return asked


def score_formats(path):
    try:
        with open(path, "rb") as source:
            return plistlib.load(source)
    except (OSError, plistlib.InvalidFileException) as err:
        raise AssetError(f"{path}: cannot be read as a property list ({err})") from None


# What a `shows` entry may say its call draws.
SHOWN = ("keys", "units", "scores", "digits")


class Shown:
    """An entry of a font's `shows`: the call it names (the file, and the text as the call writes it)
    and what that call draws."""

    def __init__(self, font, entry):
        self.font, self.entry = font, entry
        self.path, self.text = entry["file"], " ".join(entry["text"].split())
        self.used = False

    def names(self, call):
        return call.path == self.path and call.text == self.text


def shown_by(font, table_path):
    """The font's `shows` entries, each naming its call and saying what it draws."""
    where = f"{table_path}: font {font['name']!r}"
    entries = font.get("shows", [])
    if not isinstance(entries, list):
        raise AssetError(f"{where}: shows is a list of entries ([[font.shows]]), each naming one call")
    for entry in entries:
        if not all(isinstance(entry.get(field), str) for field in ("file", "text")):
            raise AssetError(f"{where}: a shows entry names its call by file and text ({entry!r})")
        unknown = sorted(set(entry) - {"file", "text", *SHOWN})
        if unknown:
            raise AssetError(f"{where}: a shows entry says {', '.join(unknown)} (say {', '.join(SHOWN)})")
        if not any(field in entry for field in SHOWN):
            raise AssetError(f"{where}: shows {entry['text']!r} in {entry['file']} but not what it draws "
                             f"(say {', '.join(SHOWN)})")
    return [Shown(font, entry) for entry in entries]


def system_labels(table_path):
    """The table's `system_label` entries: calls that give a text to a label of a system font (which
    draws any character) where the check cannot see the label made."""
    with open(table_path, "rb") as source:
        entries = tomllib.load(source).get("system_label", [])
    for entry in entries:
        if set(entry) != {"file", "text"} or not all(isinstance(v, str) for v in entry.values()):
            raise AssetError(f"{table_path}: a system_label entry names its call by file and text alone ({entry!r})")
    return [Shown(None, entry) for entry in entries]


def asked_by_shows(shown, english, stages, table_path):
    """(characters, who asks) for what a `shows` entry says its call draws."""
    entry = shown.entry
    where = f"{table_path}: font {shown.font['name']!r}"
    asks = []
    for pattern in entry.get("keys", []):
        keys = [key for key in english if fnmatch.fnmatchcase(key, pattern)]
        if not keys:
            raise AssetError(f"{where}: shows keys {pattern!r}, which no table holds")
        asks += [(english[key], f"the {BITMAP_LANGUAGE} text of {key}") for key in keys]
    units = entry.get("units")
    if units is not None:
        if units not in UNIT_CASES:
            raise AssetError(f"{where}: shows units {units!r} (say {' or '.join(map(repr, UNIT_CASES))})")
        for stage, score in sorted(stages.items()):
            unit = score.get("unit-zh", "")
            shown_unit = unit.upper() if units == "upper" else unit
            asks.append((shown_unit, f"the score unit {shown_unit!r} of {stage}"))
    if entry.get("scores"):
        for stage, score in sorted(stages.items()):
            score_format = score.get("format", "")
            asks.append((field_characters(score_format), f"the scores of {stage} ({score_format!r})"))
    if entry.get("digits"):
        asks.append((DIGITS, f"the number {shown.path} writes in {shown.text!r}"))
    return asks


def excuse(shown, call, font=None):
    """The `shows` entries that name the call (of the font, when given), marked as used; an error
    when none does."""
    naming = [s for s in shown if s.names(call) and (font is None or s.font and s.font["name"] == font)]
    if not naming:
        hint = (f'name the call in {"the" if font else "its"} font\'s shows (file = "{call.path}", '
                f'text = {call.text!r}){"" if font else ", or as a system_label"}')
        if font:
            raise AssetError(f"font {font!r} is handed a text at {call.who} that the check cannot follow to "
                             f"where it is written; write it there, or {hint}")
        raise AssetError(f"the label given a text at {call.who} is tied to no font the check can name; make it "
                         f"with its font in view, or {hint}")
    for s in naming:
        s.used = True
    return naming


def check_font_texts(fonts_path, tables, score_format, sources):
    """Returns the number of fonts checked; raises AssetError on the first character a font lacks, on
    a text the check can neither follow nor find in the font's `shows`, and on a `shows` entry that
    names no such text."""
    _, fonts = load_table(fonts_path)
    # The game reads the two characters backslash and n in a table's text as a line break.
    english = {key: text.replace("\\n", "\n")
               for key, text in read_table(os.path.join(tables, f"{BITMAP_LANGUAGE}.plist")).items()}
    stages = score_formats(score_format)
    by_name = {font["name"]: font for font in fonts}
    asked = asked_by_code(read_sources(sources), by_name, english)
    shown = [s for font in fonts for s in shown_by(font, fonts_path)]
    system = system_labels(fonts_path)
    asks = [(by_name[name], chars, who) for name, chars, who in asked.asks]
    try:
        for name, call in asked.unknown:
            excuse(shown, call, name)
        for call, chars in asked.untied:
            # An entry naming a label's call ties the label to the entry's font.
            asks += [(s.font, chars, call.who) for s in excuse(shown + system, call) if s.font and chars is not None]
    except AssetError as err:
        raise AssetError(f"{fonts_path}: {err}") from None
    for s in shown:
        asks += [(s.font, chars, who) for chars, who in asked_by_shows(s, english, stages, fonts_path)]
    for font, chars, who in asks:
        has = set(glyph_set(font, font["name"])) | set(font.get("draw_as", {}))
        for ch in chars:
            if ch not in has and ch not in LAYOUT:
                raise AssetError(f"{fonts_path}: font {font['name']!r} has no glyph for {ch!r} (U+{ord(ch):04X}), "
                                 f"which {who} asks for")
    # An entry whose call has gone, or changed, would otherwise excuse whatever comes to match it.
    for s in shown:
        if not s.used:
            raise AssetError(f"{fonts_path}: font {s.font['name']!r} shows {s.text!r} in {s.path}, but no call "
                             f"there hands the font that text without the check following it; mend the entry "
                             f"to the call's text as written, or drop it")
    for s in system:
        if not s.used:
            raise AssetError(f"{fonts_path}: the system_label {s.text!r} in {s.path} names no call there that gives "
                             f"a text to a label the check cannot tie to a font; mend the entry or drop it")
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
