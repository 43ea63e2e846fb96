/*
 * Covers how a score becomes stars and how finished plays become records. The grading tests call
 * two plain functions with tables of numbers: one counts the thresholds a score reaches, the other
 * cuts a total to the digits its format shows. The record tests feed plays in through finish() and
 * read back the kept score, its stars and the list of the best ten. Whether a larger or a smaller
 * score is better belongs to the stage, and it decides both the record and the order of the list.
 */
#include "CoreTestSupport.h"
#include "core/DataManagerGrading.h"

namespace {

using coretest::CoreTest;
using RecordsTest = CoreTest;

// MIN earns the first star and each further fifth of the way to MAX another, so MAX is the sixth.
// For 10 to 60 the thresholds are 10, 20, 30, 40, 50 and 60; for 0.70 down to 0.15 they are 0.70,
// 0.59, 0.48, 0.37, 0.26 and 0.15, which gives 0.48 three stars. The direction follows from which
// bound is larger.
TEST(GradingTest, StarsAtAndAroundEveryThresholdInBothDirections) {
    struct Case {
        float min, max, score;
        // From 0, when not even MIN is reached, up to 6.
        int stars;
    };
    const Case cases[] = {
        // Higher is better, step 10.
        {10, 60, 9.99f, 0},
        {10, 60, 10, 1},
        {10, 60, 19.99f, 1},
        {10, 60, 20, 2},
        {10, 60, 30, 3},
        {10, 60, 40, 4},
        {10, 60, 50, 5},
        {10, 60, 59.9f, 5},
        {10, 60, 60, 6},
        {10, 60, 600, 6},
        // Lower is better, step -100.
        {900, 400, 901, 0},
        {900, 400, 900, 1},
        {900, 400, 800, 2},
        {900, 400, 700, 3},
        {900, 400, 600, 4},
        {900, 400, 500, 5},
        {900, 400, 401, 5},
        {900, 400, 400, 6},
        {900, 400, 0, 6},
        // Thresholds that single precision cannot step through exactly: MAX is the sixth one itself.
        {0.70f, 0.15f, 0.15f, 6},
        {0.70f, 0.15f, 0.16f, 5},
        {0.70f, 0.15f, 0.70f, 1},
        {0.70f, 0.15f, 0.48f, 3},
        {75, 93, 93, 6},
        {20, 14, 14, 6},
        {80, 98, 97.9f, 5},
        {80, 98, 98, 6},
        // Equal thresholds count as lower is better.
        {5, 5, 5, 6},
        {5, 5, 5.01f, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(jiffy::starsForScore(c.score, c.min, c.max), c.stars)
            << c.score << " against " << c.min << "/" << c.max;
}

// Cutting goes down to the next value the format can show, also below zero: 1.239 becomes 1.23 and
// -1.25 becomes -1.3. A float such as 0.29 lies slightly under its decimal value and must still
// give 0.29, not 0.28. The format "%d" leaves the score as it is.
TEST(GradingTest, CuttingKeepsTheDigitsTheScoreStandsFor) {
    struct Case {
        float total;
        const char* format;
        float cut;
        // How far below the next cut a total may lie and still be raised to it. With 5e-5,
        // 13.7499962 is about 4e-6 short and becomes 13.75, while 13.74994 is 6e-5 short and stays
        // at 13.74.
        double allowance = 0;
    };
    const Case cases[] = {
        {1.05f, "%.2f", 1.05f},
        {1.239f, "%.2f", 1.23f},
        {12.7f, "%.f", 12.0f},
        {0.29f, "%.2f", 0.29f},
        {1.15f, "%.2f", 1.15f},
        {4.99f, "%.1f", 4.9f},
        {-1.25f, "%.1f", -1.3f},
        {-2.0f, "%.f", -2.0f},
        {7.5f, "%d", 7.5f},
        {123456.78f, "%.2f", 123456.78f},
        // Within the allowance below the next cut: up to it; further below: down as ever.
        {13.7499962f, "%.2f", 13.74f},
        {13.7499962f, "%.2f", 13.75f, 5e-5},
        {13.74994f, "%.2f", 13.74f, 5e-5},
        {999.9997f, "%.f", 1000.0f, 1e-3},
        {999.998f, "%.f", 999.0f, 1e-3},
        {-1.30001f, "%.1f", -1.3f, 5e-5},
        {-0.00001f, "%.2f", 0.0f, 5e-5},
        {12.7f, "%.f", 12.0f, 1e-3},
        {7.49999f, "%d", 7.49999f, 1e-3},
    };
    for (const Case& c : cases) {
        const float cut = jiffy::cutToScoreFormat(c.total, c.format, c.allowance);
        EXPECT_EQ(cut, c.cut) << c.total << " in " << c.format << " allowing " << c.allowance;
        // Cutting has to be stable, or a score that passes through it twice would lose another
        // step.
        EXPECT_EQ(jiffy::cutToScoreFormat(cut, c.format, c.allowance), cut)
            << "a cut value is cut again: " << cut;
    }
}

// The record changes for a strictly better score, but an equal or worse play still enters the
// list, duplicates included.
TEST_F(RecordsTest, ABetterPlayReplacesTheRecordAndEveryPlayJoinsTheBestTen) {
    finish(1, 12.5f, 2);
    EXPECT_EQ(DataManager::getCompareKeyOfStage(1), COMPARE_KEY_HIGHER_BETTER);
    EXPECT_EQ(DataManager::getScoreOfStage(1), 12.5f);
    EXPECT_EQ(DataManager::getStarOfStage(1), 2);
    EXPECT_EQ(DataManager::getBest10ScoreOfStage(1), std::vector<std::string>{"12.5"});

    finish(1, 12.5f, 2);  // equal: not better
    finish(1, 9.0f, 1);
    EXPECT_EQ(DataManager::getScoreOfStage(1), 12.5f);
    EXPECT_EQ(DataManager::getBest10ScoreOfStage(1), (std::vector<std::string>{"12.5", "12.5", "9"}));

    // A lower-is-better stage sorts the smallest times first.
    finish(2, 4.5f, 3, COMPARE_KEY_LOWER_BETTER);
    // The direction is left out from here on, and the stage must still rank as lower is better.
    // "10" comes last because the texts are ordered by their numbers.
    finish(2, 4.2f, 3);
    finish(2, 10.0f, 0);
    EXPECT_EQ(DataManager::getScoreOfStage(2), 4.2f);
    EXPECT_EQ(DataManager::getBest10ScoreOfStage(2), (std::vector<std::string>{"4.2", "4.5", "10"}));
}

TEST_F(RecordsTest, AMovedThresholdRegradesTheKeptRecord) {
    finish(1, 12.5f, 1);
    // Thresholds lowered: 12.5 now reaches four of them (MIN 5, step 2.5).
    auto members = coretest::documentMembers();
    // The thresholds become 5, 7.5, 10, 12.5, 15 and 17.5, so the kept 12.5 reaches exactly the
    // fourth.
    members["STAGE_01_MIN"] = "5";
    members["STAGE_01_MAX"] = "17.5";
    DataManager::setStringForKey(SAVE_KEY_SETTINGS_TEXT, coretest::documentText(members));
    // This play is worse and does not replace the record, but it is what makes the kept score get
    // its new stars.
    finish(1, 10.0f, 3);
    EXPECT_EQ(DataManager::getScoreOfStage(1), 12.5f);
    EXPECT_EQ(DataManager::getStarOfStage(1), 4);
    EXPECT_EQ(DataManager::getBest10ScoreOfStage(1), (std::vector<std::string>{"12.5", "10"}));
}

// Lower is better here, so 3 would beat 5; having no star, it is replaced all the same.
TEST_F(RecordsTest, ARecordWithoutAStarGivesWayToAnyLaterPlay) {
    finish(2, 3.0f, 0, COMPARE_KEY_LOWER_BETTER);
    finish(2, 5.0f, 0);
    EXPECT_EQ(DataManager::getScoreOfStage(2), 5.0f);
}

TEST_F(RecordsTest, TheBestTenKeepsTheTenBest) {
    for (int score = 1; score <= 10; ++score) finish(1, float(score), 1);
    finish(1, 0.5f, 0);  // worse than all ten: appended, sorted last and dropped
    EXPECT_EQ(DataManager::getBest10ScoreOfStage(1).back(), "1");
    finish(1, 11.0f, 1);  // pushes the worst out
    const std::vector<std::string> best = DataManager::getBest10ScoreOfStage(1);
    ASSERT_EQ(best.size(), 10u);
    EXPECT_EQ(best.front(), "11");
    EXPECT_EQ(best.back(), "2");
    // The list is stored as one comma-separated text, best score first.
    EXPECT_EQ(store().getString("Stage01RecordArray"), "11,10,9,8,7,6,5,4,3,2");
}

// compareAescending is true when the first number is larger, compareDescending when it is smaller.
// Equal values give false, which sorting with such a comparison requires.
TEST(CompareTest, ScoreTextsCompareAsNumbers) {
    EXPECT_FALSE(compareAescending("9", "10"));
    EXPECT_TRUE(compareDescending("9", "10"));
    EXPECT_TRUE(compareAescending("1.5e3", "999"));
    EXPECT_TRUE(compareAescending("0.1", "abc"));  // not a number: 0
    EXPECT_FALSE(compareDescending("abc", "0"));
}

}  // namespace
