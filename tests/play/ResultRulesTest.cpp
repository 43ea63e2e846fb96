#include <gtest/gtest.h>

#include "play/ResultRules.h"

namespace r = jiffy::result;

namespace {

// A points stage: MIN 70, MAX 165, so the grade steps are 70, 89, 108, 127, 146, 165.
r::Outcome pointsPlay(float score, int stars) {
    r::Outcome o;
    o.thresholds = {70, 165, 1};
    o.score = score;
    o.stars = stars;
    return o;
}

// A time stage where lower is better: MIN 10 s, MAX 5 s.
r::Outcome timePlay(float score, int stars) {
    r::Outcome o;
    o.thresholds = {10, 5, 1};
    o.score = score;
    o.stars = stars;
    return o;
}

}  // namespace

TEST(ResultRules, ScoresAreFormattedByThePrecisionOfTheirFormatOnly) {
    EXPECT_EQ(r::formatScore("%.2f", 12.3), "12.30");
    EXPECT_EQ(r::formatScore("%.1f", 3.14159), "3.1");
    EXPECT_EQ(r::formatScore("%.f", 171.4), "171");
    EXPECT_EQ(r::formatScore("%s%n", 7.6), "8");  // never a printf format
    EXPECT_EQ(r::scoreText("%.2f", 12.3f, "s"), "12.30s");
    EXPECT_EQ(r::needText("%.2f", {10, 5, 1}, "s"), "< 10.00s");
    EXPECT_EQ(r::needText("%.f", {70, 165, 1}, "分"), "> 70分");
}

TEST(ResultRules, TheCountStartsAtZeroOrOneRangeAboveTheBestWhenLowerIsBetter) {
    EXPECT_EQ(r::countStart(pointsPlay(100, 2)), 0);
    EXPECT_EQ(r::countStart(timePlay(7, 3)), 12);  // 7 + (10 - 5)
    r::Outcome better = timePlay(5.5f, 5);
    better.newRecord = true;
    better.previousBest = 6;
    EXPECT_EQ(r::countStart(better), 11);          // from the previous best
    EXPECT_EQ(r::countStart(timePlay(3, 6)), 10);  // never below MIN
    // 0.6 s for F up to 2.4 s for S.
    EXPECT_FLOAT_EQ(r::countSpeed(pointsPlay(100, 2), 0), 100 / 1.2f);
    EXPECT_FLOAT_EQ(r::countSpeed(timePlay(7, 3), 12), -5 / 1.5f);
}

TEST(ResultRules, LightsRiseEveryThreeTenthsAndPauseBeforeThePlaysGrade) {
    EXPECT_FLOAT_EQ(r::lightInterval(-1, 3), 0.3f);
    EXPECT_FLOAT_EQ(r::lightInterval(1, 3), 0.3f);
    EXPECT_FLOAT_EQ(r::lightInterval(2, 3), 0.6f);
    EXPECT_FLOAT_EQ(r::lightInterval(5, 6), 1.0f);
    EXPECT_FLOAT_EQ(r::lightInterval(6, 6), 0.3f);
    EXPECT_EQ(r::risingSound(-1), "scoreGrade02.mp3");
    EXPECT_EQ(r::risingSound(5), "scoreGrade08.mp3");
    EXPECT_EQ(r::gradePicture(0), "Result_Scene_f.png");
    EXPECT_EQ(r::gradePicture(6), "Result_Scene_s.png");
}

TEST(ResultRules, ThePointerStopsWhereTheScoreLiesInItsCell) {
    EXPECT_FLOAT_EQ(r::pointerLimit(pointsPlay(100, 2)), 11.0f / 19);  // between 89 and 108
    EXPECT_FLOAT_EQ(r::pointerLimit(pointsPlay(20, 0)), 1);
    EXPECT_FLOAT_EQ(r::pointerLimit(pointsPlay(170, 6)), 0.03f);
    EXPECT_FLOAT_EQ(r::pointerAfterSkip(pointsPlay(170, 6)), 0.5f);
    EXPECT_FLOAT_EQ(r::pointerAfterSkip(timePlay(9.5f, 1)), 0.5f);  // halfway from 10 s to 9 s
    const eng::Vec2 p = r::pointerPosition({10, 20, 50, 40}, 0.25f);
    EXPECT_FLOAT_EQ(p.x, 10 + 0.84f * 50 * 0.75f);
    EXPECT_FLOAT_EQ(p.y, 20 + 0.524f * 40);
}

TEST(ResultRules, OnlyAStageModeRecordOverAStarredBestGetsTheNewBestShow) {
    r::Outcome o = pointsPlay(120, 3);
    o.newRecord = true;
    o.previousBest = 95;
    EXPECT_TRUE(r::earnsNewBestShow(o, 120));
    EXPECT_FALSE(r::earnsNewBestShow(o, 90));  // not past the old best yet
    struct Case {
        const char* what;
        void (*change)(r::Outcome&);
    };
    const Case cases[] = {
        {"first finished play", [](r::Outcome& c) { c.previousBest = -1; }},
        {"best exactly at MIN", [](r::Outcome& c) { c.previousBest = 70; }},
        {"arcade", [](r::Outcome& c) { c.stageMode = false; }},
        {"no record", [](r::Outcome& c) { c.newRecord = false; }},
        {"no star", [](r::Outcome& c) { c.stars = 0; }},
    };
    for (const Case& c : cases) {
        r::Outcome changed = o;
        c.change(changed);
        EXPECT_FALSE(r::earnsNewBestShow(changed, 120)) << c.what;
    }
    r::Outcome faster = timePlay(6, 4);
    faster.newRecord = true;
    faster.previousBest = 8;
    EXPECT_TRUE(r::earnsNewBestShow(faster, 6));
    EXPECT_TRUE(r::countReached(faster, 5.9f));
    EXPECT_FALSE(r::countReached(faster, 6.1f));
    EXPECT_TRUE(r::countReached(pointsPlay(0, 0), -1));  // a score of 0 is done at once
}

TEST(ResultRules, TheBoySquashesTheLetterFromItsTopToItsFoot) {
    // From y 800 onto a letter 100..200 high with a boy 60 high: 670 points to the foot, 570 to the top.
    const r::FallTiming t = r::fallTiming(800, 200, 100, 60, 0.3f);
    EXPECT_FLOAT_EQ(t.toTop, 570.0f / 670 * 0.3f);
    EXPECT_FLOAT_EQ(t.toTop + t.squash, 0.3f);
}

TEST(ResultRules, HeartsSitSideBySideOnTheContinueButton) {
    const eng::Size button{100, 50};
    const float xs[] = {28, 50, 72};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(r::heartSlot(i, button, 20).x, xs[i]);
        EXPECT_FLOAT_EQ(r::heartSlot(i, button, 20).y, 7.5f);
    }
}

TEST(ResultRules, ThePlayButtonStaysOnTheTopRow) {
    EXPECT_FLOAT_EQ(r::playButtonX(1000, 320, 100), 5 + 1000 % 215);
    EXPECT_FLOAT_EQ(r::playButtonX(0x7fffffff, 320, 100), 5 + 0x7fffffff % 215);
    EXPECT_FLOAT_EQ(r::playButtonX(1000, 320, 316), 5);  // too wide: no modulo by zero
}

TEST(ResultRules, TheBestMarkerRunsFromMinToAFifthBeyondMax) {
    struct Case {
        float best, max, min, u;
    };
    const Case cases[] = {
        {70, 165, 70, 0},          // one star: right end
        {165, 165, 70, 1 / 1.2f},  // MAX: one slot from the left end
        {200, 165, 70, 1},         // far beyond: left end
        {50, 165, 70, 0},          // below MIN
        {6, 5, 10, 4.0f / 6},      // lower is better
        {150, 100, 100, 0},        // equal thresholds: right end, no division by zero
        {50, 100, 100, 0},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(r::bestMarkerFraction(c.best, c.max, c.min), c.u)
            << c.best << " " << c.max << " " << c.min;
}
