// Reading the saved arcade run back: lists cut short between two writes are mended, and texts
// from the language tables get their numbers without being used as formats.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/ArcadeRunLists.h"
#include "menus/MenuKit.h"

namespace {

using jiffy::menus::ArcadeRunLists;
using jiffy::menus::readArcadeRun;

std::string resultsWith(const std::vector<std::pair<int, int>>& grades) {
    std::vector<int> results(48, 0);
    for (auto [entry, grade] : grades) results[std::size_t(entry)] = grade;
    return jiffy::menus::joinNumbers(results);
}

TEST(ArcadeRunLists, ReadsAndMendsTheSavedRun) {
    struct Case {
        const char* what;
        std::string results, cleared;
        std::vector<int> expectCleared;
        bool expectFresh;
    };
    const std::vector<Case> cases = {
        {"a whole save reads as it is", resultsWith({{2, 3}, {5, 1}}), "2,5", {2, 5}, false},
        {"killed after the cleared list: its last entry has no result",
         resultsWith({{2, 3}}),
         "2,5",
         {2},
         false},
        {"killed after the results: the cleared list lacks the play",
         resultsWith({{2, 3}, {5, 1}}),
         "2",
         {2, 5},
         false},
        {"entries twice or out of range are dropped", resultsWith({{0, 7}}), "0,0,48,-1,x", {0}, false},
        {"no results: a new run, whatever the cleared list says", "", "2,5", {}, true},
        {"results of the wrong length start a new run", "0,0,3", "2", {}, true},
        {"a grade above S starts a new run", resultsWith({{1, 8}}), "1", {}, true},
    };
    for (const Case& c : cases) {
        const ArcadeRunLists run = readArcadeRun(c.results, c.cleared);
        EXPECT_EQ(run.cleared, c.expectCleared) << c.what;
        EXPECT_EQ(run.fresh, c.expectFresh) << c.what;
        ASSERT_EQ(run.results.size(), 48u) << c.what;
        // The invariant the roulette relies on: the cleared list names exactly the played entries.
        std::size_t played = 0;
        for (int grade : run.results) played += grade != 0;
        EXPECT_EQ(played, run.cleared.size()) << c.what;
    }
}

TEST(MenuTexts, NumbersAndWordsGoIntoTheirPlaceholdersOnly) {
    using jiffy::menus::withNumber;
    using jiffy::menus::withWord;
    EXPECT_EQ(withNumber(withNumber("You played %d of %d stages.", 10), 48), "You played 10 of 48 stages.");
    // A translation with a stray percent sign or a %s stays as it is: nothing is read as a format.
    EXPECT_EQ(withNumber("100% done: %s %d", 3), "100% done: %s 3");
    EXPECT_EQ(withNumber("no placeholder", 3), "no placeholder");
    EXPECT_EQ(withWord("Music %s", "[High]"), "Music [High]");
    EXPECT_EQ(withWord("%d %s", "%d"), "%d %d");
    EXPECT_EQ(jiffy::menus::gradeLetter(7), "S");
    EXPECT_EQ(jiffy::menus::gradeLetter(0), "F");
    EXPECT_EQ(jiffy::menus::averageLetter(3), "c");
    EXPECT_EQ(jiffy::menus::averageLetter(9), "s");
}

}  // namespace
