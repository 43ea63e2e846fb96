/*
 * Checks how Utility finds, loads and shows translated text. The fixture supplies an English and a
 * Chinese table and starts with language -1, so a test either picks a language or lets the first
 * lookup load the saved one. Event recorders catch reports of missing tables and keys, and the
 * label tests check which kind of label a key ends up in. A last test, built only when a package
 * directory is defined, runs against the real tables.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "UtilityFixture.h"
#include "core/DataManager.h"
#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"

namespace {

using utiltest::UtilityTest;

TEST_F(UtilityTest, TheSavedLanguageLoadsOnTheFirstLookup) {
    DataManager::setIntegerForKey(SAVE_KEY_LANGUAGE, 1);
    // Saving a code does not load it: the current language stays -1 until the lookup below reads
    // the saved 1.
    EXPECT_EQ(Utility::getCurrenLanguage(), -1);
    EXPECT_EQ(Utility::localizeString("GREETING"), "你好");
    EXPECT_EQ(Utility::getCurrenLanguage(), 1);
}

TEST_F(UtilityTest, LookupsBreakLinesAndFallBackToTheKeyReportingItOnce) {
    test::EventRecorder events;
    Utility::setCurrentLanguage(0);
    // Keys are reported once a process: a fresh missing key for every run of this test.
    static int run = 0;
    const std::string absent = "ABSENT_" + std::to_string(++run);
    // LINES is stored with a backslash and an n, which the lookup turns into real line breaks.
    // EMPTY has a row but no text, and is answered with its key just like an absent one. The
    // absent key is looked up twice to show that both calls return it while only one report is
    // made.
    const std::pair<std::string, std::string> cases[] = {
        {"GREETING", "Hello"}, {"LINES", "A\nB\nC"},
        {"EMPTY", "EMPTY"},    {absent, absent},
        {absent, absent},      {"", ""},  // no key, no text: a label filled in later, not a missing one
        {"12", "12"},          {"Ada", "Ada"},
        {"第1页", "第1页"},  // numbers, names, ready words: no keys
    };
    for (const auto& [key, text] : cases) EXPECT_EQ(Utility::localizeString(key), text) << key;
    const auto missing = events.namesOf(eng::EventKind::Missing);
    EXPECT_EQ(std::count(missing.begin(), missing.end(), "text " + absent), 1);
    // An empty key would be reported under this bare prefix.
    EXPECT_EQ(std::count(missing.begin(), missing.end(), "text "), 0);
    for (const char* shown : {"text 12", "text Ada", "text 第1页"})
        EXPECT_EQ(std::count(missing.begin(), missing.end(), shown), 0) << shown;
}

TEST_F(UtilityTest, ChangingTheLanguageSavesItAndSwapsTheTable) {
    Utility::setCurrentLanguage(0);
    EXPECT_EQ(Utility::localizeString("GREETING"), "Hello");
    Utility::setCurrentLanguage(1);
    EXPECT_EQ(DataManager::getIntegerForKey(SAVE_KEY_LANGUAGE), 1);
    EXPECT_EQ(Utility::localizeString("GREETING"), "你好");
    // LINES exists only in the English table, and there is no fallback to it once Chinese is
    // loaded.
    EXPECT_EQ(Utility::localizeString("LINES"), "LINES");  // only the current table answers
}

TEST_F(UtilityTest, TheLanguageCycleVisitsEveryTableAndLeavesUnknownCodesForEnglish) {
    test::EventRecorder events;
    Utility::setCurrentLanguage(0);
    std::vector<int> visited;
    for (int i = 0; i < 8; ++i) {
        Utility::setToNextLanguage();
        visited.push_back(Utility::getCurrenLanguage());
    }
    // Eight steps from 0 lead back to 0. The order is not numeric, and code 5 is not part of it.
    EXPECT_EQ(visited, (std::vector<int>{1, 8, 4, 2, 3, 6, 7, 0}));
    const auto missing = events.namesOf(eng::EventKind::Missing);  // this package has only EN and ZH
    EXPECT_EQ(missing.front(), "JA.plist");
    // Eight tables were asked for and two exist, which leaves 6 reports; the first is for code 8,
    // the second stop after Chinese.
    EXPECT_EQ(missing.size(), 6u);

    Utility::setCurrentLanguage(5);  // a code of the engine's list without a table
    EXPECT_EQ(Utility::localizeString("GREETING"), "GREETING");
    Utility::setToNextLanguage();
    EXPECT_EQ(Utility::getCurrenLanguage(), 0);
}

TEST_F(UtilityTest, RawTableValuesKeepTheirBackslashAndNeedATable) {
    Utility::setCurrentLanguage(5);
    // Null means that no table is loaded. A loaded table without the key gives an empty string
    // instead, as ABSENT shows below.
    EXPECT_EQ(Utility::getValueForDic("GREETING"), nullptr);
    Utility::setCurrentLanguage(0);
    ASSERT_NE(Utility::getValueForDic("LINES"), nullptr);
    // These are a backslash and an n, as in the file; only localizeString turns them into line
    // breaks.
    EXPECT_EQ(Utility::getValueForDic("LINES")->text(), "A\\nB\\nC");
    ASSERT_NE(Utility::getValueForDic("ABSENT"), nullptr);
    EXPECT_EQ(Utility::getValueForDic("ABSENT")->text(), "");
}

TEST_F(UtilityTest, LabelsUseTheBitmapFontOnlyForEnglishOrUntranslatedKeys) {
    struct Case {
        int language;
        const char* key;
        const char* fnt;
        bool bitmap;
    };
    // The bitmap font needs a font file and text it can be used for: English, or a key shown as it
    // is. GREETING in Chinese is translated and so gets a TTF label, while UNKNOWN_KEY comes back
    // unchanged and keeps the bitmap font.
    const Case cases[] = {
        {0, "GREETING", "digits.fnt", true},
        {1, "GREETING", "digits.fnt", false},
        {1, "UNKNOWN_KEY", "digits.fnt", true},
        {0, "GREETING", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.language << " " << c.key << " '" << c.fnt << "'");
        Utility::setCurrentLanguage(c.language);
        eng::Node* label = Utility::createLabelNode(c.key, "Arial", 20, c.fnt);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(dynamic_cast<eng::LabelBMFont*>(label) != nullptr, c.bitmap);
        EXPECT_EQ(Utility::getLabelNodeString(label), Utility::localizeString(c.key));
    }
    // The language is still 0 from the last case, and the same key and font gave a bitmap label in
    // the first one. Here the given dimensions make it a TTF label.
    auto* sized = dynamic_cast<eng::LabelTTF*>(Utility::createLabelNode(
        "GREETING", "Arial", 20, "digits.fnt", {100, 40}, eng::TextAlignment::Right));
    ASSERT_NE(sized, nullptr);
    EXPECT_EQ(sized->dimensions(), (eng::Size{100, 40}));
}

TEST_F(UtilityTest, LabelHelpersReachBothKindsAndLeaveOtherNodesAlone) {
    eng::Node* nodes[] = {eng::LabelBMFont::create("a", "digits.fnt"),
                          eng::LabelTTF::create("a", "Arial", 12)};
    for (eng::Node* label : nodes) {
        Utility::setLabelNodeString(label, "changed");
        Utility::setLabelNodeColor(label, {1, 2, 3});
        EXPECT_EQ(Utility::getLabelNodeString(label), "changed");
        EXPECT_EQ(label->color(), (eng::Color3B{1, 2, 3}));
    }
    // A node that is not a label keeps its white colour and reads as empty text; null is accepted
    // by the text helpers as well.
    eng::Node* plain = eng::Node::create();
    Utility::setLabelNodeColor(plain, {1, 2, 3});
    Utility::setLabelNodeString(plain, "x");
    Utility::setLabelNodeString(nullptr, "x");
    EXPECT_EQ(plain->color(), eng::kWhite);
    EXPECT_EQ(Utility::getLabelNodeString(plain), "");
    EXPECT_EQ(Utility::getLabelNodeString(nullptr), "");
}

#ifdef JIFFY_PACKAGE_DIR
// The game's own eight tables, as the asset build packs them, read by the engine's parser.
TEST(LanguageTables, EveryLanguageOfThePackageAnswersTheAlertButtons) {
    // This test has no fixture, so it sets the root, closes the store and resets the language
    // itself, so that no table from an earlier test answers.
    eng::setPackageRoot(JIFFY_PACKAGE_DIR);
    eng::KeyValueStore::shared().close();
    Utility::setCurrentLanguage(-1);
    test::EventRecorder events;
    // Code 5 is left out because it has no table.
    for (int code : {0, 1, 2, 3, 4, 6, 7, 8}) {
        Utility::setCurrentLanguage(code);
        // A failed lookup returns the key itself, so any other text means the table had an entry.
        for (const char* key : {"ALERT_BUTTON_OK", "ALERT_BUTTON_NO", "ALERT_BUTTON_YES"})
            EXPECT_NE(Utility::localizeString(key), key) << code << " " << key;
    }
    Utility::setCurrentLanguage(1);
    EXPECT_EQ(Utility::localizeString("ALERT_BUTTON_OK"), "确定");
    // Also covers the tables themselves: one that could not be found would have been reported
    // here.
    EXPECT_TRUE(events.namesOf(eng::EventKind::Missing).empty());
    eng::setPackageRoot("");
}
#endif

}  // namespace
