"""The font-text check: a font that has every character its texts need passes; a character missing
from a font fails naming the font, the character and who asks for it, whether the text is written
at a call in the code, set on a kept label later, the English text of a key, a score unit or a
score format's number. A text the check cannot follow, or a label it cannot tie to a font, fails
unless the font's shows names that very call."""

import os
import plistlib
import tempfile
import unittest

import check_font_texts
from asset_common import AssetError

FONTS = """
[faces.display]
file = "/usr/share/fonts/truetype/smiley-sans/SmileySans-Oblique.ttf"

[[font]]
name = "rows"
face = "display"
size = 20
sets = ["ascii"]
chars = "{row_extra}"

[[font.shows]]
file = "src/social/Rank.cpp"
text = "Utility::toUpper(unit)"
units = "upper"

[[font.shows]]
file = "src/social/Rank.cpp"
text = "score"
scores = true

[[font]]
name = "cards"
face = "display"
size = 20
chars = "{card_chars}"

[[font.shows]]
file = "src/play/Title.cpp"
text = "lines[i]"
keys = ["STAGE_??_TITLE"]

[[font]]
name = "notes"
face = "display"
size = 20
chars = "{note_chars}"

[[font.shows]]
file = "src/play/Fail.cpp"
text = "fillPlaceholder(Utility::localizeString(key), value).c_str()"
units = "as written"
scores = true

[[font]]
name = "counts"
face = "display"
size = 20
sets = ["digits"]
chars = "{count_extra}"

[[font]]
name = "signs"
face = "display"
size = 20
sets = ["digits"]
chars = "{sign_chars}"

[[font.shows]]
file = "src/stages/Sums.cpp"
text = "tapped->string()"
digits = true

[[font]]
name = "digits"
face = "display"
size = 20
chars = "{digit_chars}"

[[system_label]]
file = "src/menus/Levels.cpp"
text = "levelCaption(kMusicKey, level)"
"""

SOURCES = {
    "menus/Kit.h": 'inline constexpr const char* kCountFont = "counts.fnt";',
    "menus/Tiles.cpp": """
        constexpr const char* kRowFont = "rows.fnt";
        void Tiles::build(int n) {
            auto* place = eng::LabelBMFont::create(fmt::format("N{}", n), "counts.fnt");
            plate_ = eng::LabelBMFont::create("0", jiffy::menus::kCountFont);
            Utility::createLabelNode("LOADING", "ArialMT", 20, kRowFont);
            Utility::createLabelNode("LOADING", "ArialMT", 20, "counts.fnt", eng::Size{}, left);
        }
        void Tiles::show(float seconds) { plate_->setString(fmt::format("{:.1f}", seconds)); }
    """,
}

# Texts that reach a font through tables, helpers and parameters.
FOLLOWED = {
    "menus/Kit.h": 'inline constexpr const char* kCountFont = "counts.fnt";\n'
                   'inline constexpr const char* kSignFont = "signs.fnt";',
    "play/Banner.cpp": """
        struct Row {
            const char* word = nullptr;
            int colour = 0;
            const char* lines = nullptr;  // a line break after each
        };
        constexpr std::array<Row, 2> kRows{{{"EASY", 1, "TRY\\n"}, {"HARD", 2, "GO\\n"}}};
        const Row& rowOf(int d) { return kRows[size_t(d)]; }
        std::string clockText(float seconds) { return fmt::format("{:.1f}", seconds); }
        void Banner::show(const Row& row, int d) {
            for (const char* line : {"WELL", row.word}) eng::LabelBMFont::create(line, jiffy::kSignFont);
            eng::LabelBMFont::create(rowOf(d).lines, kSignFont);
            clock_ = eng::LabelBMFont::create(clockText(7), kSignFont);
        }
    """,
    "menus/Grade.cpp": """
        std::string gradeLetter(int grade) {
            static constexpr const char* kLetters[] = {"F", "S"};
            return grade > 0 ? kLetters[grade - 1] : "S";
        }
        void Grade::show(int grade) { eng::LabelBMFont::create(jiffy::menus::gradeLetter(grade), kSignFont); }
    """,
    "play/Quiz.h": "void setEquation(const std::string& a, const std::string& op);",
    "play/Quiz.cpp": """
        void Quiz::init() { aLabel_ = eng::LabelBMFont::create("", kSignFont); opLabel_ = eng::LabelBMFont::create("", kSignFont); }
        void Quiz::setEquation(const std::string& a, const std::string& op) {
            aLabel_->setString(a);
            opLabel_->setString(op);
        }
    """,
    "play/Round.cpp": """
        void Round::ask(int a, bool flip, int i) {
            static constexpr const char* kOps[] = {"x", "+"};
            quiz_->setEquation(fmt::format("{}", a), flip ? "u" : kOps[i]);
        }
    """,
    "play/Ribbon.cpp": """
        constexpr const char* kBig = "digits.fnt";
        eng::LabelBMFont* makeDigit(const char* font) { return eng::LabelBMFont::create("0", font); }
        void Ribbon::build() { for (auto& digit : digits_) digit = makeDigit(kBig); }
        void Ribbon::show(float value) {
            const std::string text = fmt::format("{:06.2f}", value);
            auto& d = digits_;
            d[0]->setString(std::string(1, text[2]));
        }
    """,
    "play/Clock.cpp": """
        constexpr std::array<const char*, 3> kAssets = {"a.png", "b.mp3", "signs.fnt"};
        constexpr std::size_t kFirstFont = 2;
        void Clock::build() {
            play(kAssets[0], kAssets[1]);
            label_ = eng::LabelBMFont::create("", kAssets[kFirstFont]);
            label_->setString(fmt::format("{}'", 3));
        }
    """,
    # Fields of fmt patterns: numbers the code declares or makes, and texts and characters.
    "play/Board.h": "class Board { int shots_ = 0; std::array<int, 3> counts_{}; };",
    "play/Board.cpp": """
        struct Tally {
            int hits = 0, misses = 0;
            eng::LabelBMFont* label = nullptr;
        };
        std::pair<int, int> split(float t) { return {int(t), int(t * 10) % 10}; }
        int& Board::counter(int lane) { return counts_[std::size_t(lane)]; }
        void Board::show(const Tally& tally, float t, int n) {
            const auto [whole, tenths] = split(t);
            eng::LabelBMFont::create(fmt::format("{}.{} {:.{}f}", whole, tenths, t, 2), kSignFont);
            eng::LabelBMFont::create(fmt::format("{}/{}", tally.hits, tally.hits - tally.misses), kSignFont);
            eng::LabelBMFont::create(fmt::format("{} {}{{}}", n > 0 ? '>' : '<', std::abs(n) + counter(n)), kSignFont);
            eng::LabelBMFont::create(fmt::format("{1}{0}", static_cast<int>(t), counts_[0] * shots_), kSignFont);
        }
        void Board::name(int count) {
            const std::string word = "GO";
            eng::LabelBMFont::create(fmt::format("{} {}", word, count), kSignFont);
        }
    """,
    # Texts the check cannot follow, each named in its font's shows.
    "social/Rank.cpp": """
        constexpr const char* kRowFont = "rows.fnt";
        eng::LabelBMFont* bitmapLabel(const std::string& text, const char* font) { return eng::LabelBMFont::create(text, font); }
        void Rank::set(const std::string& unit, const std::string& score) {
            unitLabel_ = bitmapLabel(Utility::toUpper(unit), kRowFont);
            scoreLabel_ = bitmapLabel(score, kRowFont);
        }
    """,
    "play/Title.cpp": 'void Title::show(const Lines& lines, int i) { eng::LabelBMFont::create(lines[i], "cards.fnt"); }',
    "play/Fail.cpp": """
        eng::Node* Fail::addLine(const char* key, const std::string& value) {
            eng::Node* line = Utility::createLabelNode(key, "Arial-BoldMT", 16, "notes.fnt");
            Utility::setLabelNodeString(line, fillPlaceholder(Utility::localizeString(key), value).c_str());
            return line;
        }
        void Fail::show() { addLine("FAIL_MSG1", score_); }
    """,
    "stages/Sums.cpp": """
        constexpr const char* kQuestionFont = "signs.fnt";
        eng::LabelBMFont* Sums::makeNumberLabel(const char* text) { return eng::LabelBMFont::create(text, kQuestionFont); }
        void Sums::place() { eng::LabelBMFont* blank = makeNumberLabel("0"); pieces_[0] = blank; }
        void Sums::checkAnswer() {
            auto* blank = static_cast<eng::LabelBMFont*>(piece(blankIndex_));
            if (eng::LabelBMFont* tapped = buttonDigits_[std::size_t(stageCounter)])
                blank->setString(tapped->string());
        }
    """,
    # A system-font label kept only as its button's last child.
    "menus/Levels.cpp": """
        eng::Sprite* Levels::addButton(const char* key) {
            eng::Sprite* button = picture("bt_green.png");
            button->addChild(Utility::createLabelNode(key, "Arial", 20, ""));
            return button;
        }
        void Levels::show(int level) {
            Utility::setLabelNodeString(musicButton_->children().back(), levelCaption(kMusicKey, level));
        }
        void Levels::title() { auto* caption = eng::LabelTTF::create("关卡", "Arial", 20); addChild(caption); }
    """,
}
SIGNS = "WELASYHRDTGOFSux+'. /{}<>"
NOTES = "ABCDEFGHIJKLMNOPQRSTUVWXYZ_0123456789 :%.米abcdefghijklmnopqrstuvwxyz"

UNITS = {"Stage01": {"format": "%.f", "unit-zh": "ms"}, "Stage02": {"format": "%.2f", "unit-zh": "米"}}
ENGLISH = {"LOADING": "Loading...", "STAGE_01_TITLE": "Eggs\\nfall", "FAIL_MSG1": "Your score: %s"}


class CheckFontTexts(unittest.TestCase):
    def run_check(self, row_extra="米", card_chars="Eggsfal", count_extra="N.", sign_chars=SIGNS, note_chars=NOTES,
                  digit_chars="0123456789.", units=UNITS, sources=None, changed=None, fonts_table=FONTS,
                  english=ENGLISH):
        """Runs the check on the fixture; `changed` replaces one file's lines: {file: (old, new)}."""
        sources = dict({**SOURCES, **FOLLOWED} if sources is None else sources)
        for name, (old, new) in (changed or {}).items():
            self.assertIn(old, sources[name])
            sources[name] = sources[name].replace(old, new)
        with tempfile.TemporaryDirectory() as root:
            fonts = os.path.join(root, "fonts.toml")
            with open(fonts, "w", encoding="utf-8") as out:
                out.write(fonts_table.format(row_extra=row_extra, card_chars=card_chars, count_extra=count_extra,
                                             sign_chars=sign_chars, note_chars=note_chars, digit_chars=digit_chars))
            os.makedirs(os.path.join(root, "text"))
            body = "".join(f"<key>{k}</key><string>{v}</string>" for k, v in english.items())
            with open(os.path.join(root, "text", "EN.plist"), "w", encoding="utf-8") as out:
                out.write(f'<?xml version="1.0"?><plist version="1.0"><dict>{body}</dict></plist>')
            formats = os.path.join(root, "ScoreFormat.plist")
            with open(formats, "wb") as out:
                plistlib.dump(units, out)
            for name, code in sources.items():
                path = os.path.join(root, "src", name)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "w", encoding="utf-8") as out:
                    out.write(code)
            return check_font_texts.check_font_texts(fonts, os.path.join(root, "text"), formats,
                                                     os.path.join(root, "src"))

    def test_fonts_with_every_character_pass(self):
        self.assertEqual(self.run_check(), 6)

    def test_a_missing_character_names_the_font_and_who_asks(self):
        cases = [
            ("a score unit", {"row_extra": ""}, "font 'rows' has no glyph for '米' (U+7C73), which the score unit '米' of Stage02"),
            ("a unit upper-cased", {"units": {"Stage01": {"format": "%.f", "unit-zh": "毫秒"}}}, "'毫' (U+6BEB), which the score unit '毫秒' of Stage01"),
            ("a key's English text", {"card_chars": "Eggsfa"}, "font 'cards' has no glyph for 'l' (U+006C), which the EN text of STAGE_01_TITLE"),
            ("a text written at the call", {"count_extra": "."}, "font 'counts' has no glyph for 'N' (U+004E), which src/menus/Tiles.cpp:4"),
            ("a kept label's new text", {"count_extra": "N"}, "font 'counts' has no glyph for '.' (U+002E), which src/menus/Tiles.cpp:9"),
            ("a table's field in a list a loop runs over", {"sign_chars": SIGNS.replace("H", "")}, "for 'H' (U+0048), which src/play/Banner.cpp:11"),
            ("a table's field through a helper", {"sign_chars": SIGNS.replace("T", "")}, "for 'T' (U+0054), which src/play/Banner.cpp:12"),
            ("a helper's formatted return", {"sign_chars": SIGNS.replace(".", "")}, "for '.' (U+002E), which src/play/Banner.cpp:13"),
            ("a helper's table of letters", {"sign_chars": SIGNS.replace("F", "")}, "for 'F' (U+0046), which src/menus/Grade.cpp:6"),
            ("a parameter, from its callers", {"sign_chars": SIGNS.replace("u", "")}, "for 'u' (U+0075), which src/play/Quiz.cpp:5"),
            ("a parameter, from a caller's table", {"sign_chars": SIGNS.replace("+", "")}, "for '+' (U+002B), which src/play/Quiz.cpp:5"),
            ("a helper's font, kept in a list", {"digit_chars": "0123456789"}, "font 'digits' has no glyph for '.' (U+002E), which src/play/Ribbon.cpp:8"),
            ("a helper's font, kept in a list through a typed loop",
             {"digit_chars": "0123456789", "changed": {"play/Ribbon.cpp": ("auto& digit", "eng::LabelBMFont*& digit")}},
             "font 'digits' has no glyph for '.' (U+002E), which src/play/Ribbon.cpp:8"),
            ("a font from a table of files", {"sign_chars": SIGNS.replace("'", "")}, "for \"'\" (U+0027), which src/play/Clock.cpp:7"),
            ("a text set on a label a helper made",
             {"changed": {"stages/Sums.cpp": ("pieces_[0] = blank;", 'blank->setString("回合");')}},
             "font 'signs' has no glyph for '回' (U+56DE), which src/stages/Sums.cpp:4"),
            ("a text set on a label tied to no font",
             {"changed": {"stages/Sums.cpp": ("blank->setString(tapped->string())",
                                              'piece(blankIndex_)->setString(fmt::format("{}", n))')}},
             "the label given a text at src/stages/Sums.cpp:8 is tied to no font the check can name"),
            ("more than the call its shows names",
             {"changed": {"social/Rank.cpp": ("bitmapLabel(score, kRowFont)", 'bitmapLabel(score + "回合", kRowFont)')}},
             "font 'rows' is handed a text at src/social/Rank.cpp:6 that the check cannot follow"),
            ("a key's English text through a parameter",
             {"note_chars": NOTES.upper(), "units": {**UNITS, "Stage01": {"format": "%.f", "unit-zh": "MS"}}},
             "font 'notes' has no glyph for 'o' (U+006F), which src/play/Fail.cpp:3"),
            ("a text changed in place",
             {"changed": {"play/Banner.cpp": ('return fmt::format("{:.1f}", seconds);',
                                              'std::string text = fmt::format("{:.1f}", seconds); text += "回"; return text;')}},
             "font 'signs' is handed a text at src/play/Banner.cpp:13 that the check cannot follow"),
            ("a text in a format's field",
             {"changed": {"play/Board.cpp": ('word = "GO"', 'word = "GO回"')}},
             "font 'signs' has no glyph for '回' (U+56DE), which src/play/Board.cpp:17"),
            ("a character chosen in a format's field", {"sign_chars": SIGNS.replace("<", "")},
             "font 'signs' has no glyph for '<' (U+003C), which src/play/Board.cpp:12"),
            ("a format's field the check cannot tell",
             {"changed": {"play/Board.cpp": ("word, count", "word, friendScore()")}},
             "font 'signs' is handed a text at src/play/Board.cpp:17 that the check cannot follow"),
            ("a format's field of a type written as no number",
             {"changed": {"play/Board.cpp": ("int count", "bool count")}},
             "font 'signs' is handed a text at src/play/Board.cpp:17 that the check cannot follow"),
            ("a format's field holding a struct's pointer",
             {"changed": {"play/Board.cpp": ("tally.hits - tally.misses", "tally.label")}},
             "font 'signs' is handed a text at src/play/Board.cpp:11 that the check cannot follow"),
            ("a label tied to no font, named as a system-font label of another function",
             {"changed": {"menus/Levels.cpp": ("void Levels::show(", "void Levels::rename() { auto* caption = "
                                               "titleLabel(); caption->setString(\"回\"); } void Levels::show(")}},
             "the label given a text at src/menus/Levels.cpp:7 is tied to no font"),
            ("a system-font label tied to no font", {"fonts_table": FONTS[:FONTS.index("[[system_label]]")]},
             "the label given a text at src/menus/Levels.cpp:8 is tied to no font"),
        ]
        for name, change, message in cases:
            with self.subTest(name):
                with self.assertRaises(AssetError) as caught:
                    self.run_check(**change)
                self.assertIn(message, str(caught.exception))

    def test_a_text_the_check_cannot_follow_fails_unless_the_font_shows_its_call(self):
        with self.assertRaisesRegex(AssetError, r"font 'signs' is handed a text at src/play/Odd.cpp:1 that the check cannot follow"):
            self.run_check(sources={**SOURCES, **FOLLOWED,
                                    "play/Odd.cpp": "void Odd::add() { eng::LabelBMFont::create(friendName(), kSignFont); }"})

    def test_a_shows_entry_that_excuses_no_call_fails(self):
        stale = FONTS.replace('keys = ["STAGE_??_TITLE"]\n', 'keys = ["STAGE_??_TITLE"]\n\n'
                              '[[font.shows]]\nfile = "src/play/Title.cpp"\ntext = "line"\nkeys = ["STAGE_??_TITLE"]\n')
        no_label = FONTS + '[[system_label]]\nfile = "src/menus/Levels.cpp"\ntext = "caption"\n'
        says_nothing = FONTS.replace('text = "tapped->string()"\ndigits = true', 'text = "tapped->string()"')
        cases = [
            ("an entry whose call changed", {"fonts_table": stale},
             r"font 'cards' shows 'line' in src/play/Title.cpp, but no call there hands the font that text"),
            ("an entry for a call the check follows",
             {"changed": {"play/Title.cpp": ("lines[i]", '"EGGS"')}, "card_chars": "EGSgsfal"},
             r"font 'cards' shows 'lines\[i\]' in src/play/Title.cpp, but no call"),
            ("a system label whose call changed", {"fonts_table": no_label},
             r"system_label 'caption' in src/menus/Levels.cpp names no call"),
            ("an entry that says not what it draws", {"fonts_table": says_nothing},
             r"font 'signs'.*: shows 'tapped->string\(\)' in src/stages/Sums.cpp but not what it draws"),
        ]
        for name, change, message in cases:
            with self.subTest(name):
                with self.assertRaisesRegex(AssetError, message):
                    self.run_check(**change)

    def test_a_number_font_lacking_the_point_of_a_score_format_fails(self):
        with self.assertRaisesRegex(AssetError, r"font 'rows' has no glyph for '\.'.*the scores of Stage02 \('%\.2f'\)"):
            self.run_check(fonts_table=FONTS.replace('sets = ["ascii"]\nchars = "{row_extra}"', 'sets = ["digits"]\nchars = "{row_extra}MS"'),
                           sources={"social/Rank.cpp": FOLLOWED["social/Rank.cpp"]})

    def test_a_key_pattern_no_table_holds_fails(self):
        with self.assertRaisesRegex(AssetError, r"shows keys 'STAGE_\?\?_TITLE', which no table holds"):
            self.run_check(english={"LOADING": "Loading..."})


if __name__ == "__main__":
    unittest.main()
