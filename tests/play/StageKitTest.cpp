// The helpers stages share: round grades, lanes and the big buttons.
#include "StageFixture.h"
#include "play/StageKit.h"

namespace stagetest {
namespace {

TEST(RoundGrades, MidpointAndFiveStepBoundsInBothDirections) {
    struct Case {
        const char* grade;
        float value, min, max;
        ROUND_RESULT result;
    };
    const std::vector<Case> cases = {
        // lower is better: MIN 900 the slow bound, MAX 500 the fast one, midpoint 700; inclusive
        {"midpoint", 500, 900, 500, ROUND_RESULT_PERFECT},
        {"midpoint", 501, 900, 500, ROUND_RESULT_GREAT},
        {"midpoint", 700, 900, 500, ROUND_RESULT_GREAT},
        {"midpoint", 900, 900, 500, ROUND_RESULT_GOOD},
        {"midpoint", 901, 900, 500, ROUND_RESULT_OKAY},
        // higher is better: the other way round
        {"midpoint", 10, 2, 10, ROUND_RESULT_PERFECT},
        {"midpoint", 6, 2, 10, ROUND_RESULT_GREAT},
        {"midpoint", 2, 2, 10, ROUND_RESULT_GOOD},
        {"midpoint", 1, 2, 10, ROUND_RESULT_OKAY},
        // five steps of 80 from MAX 500: strict bounds 500, 660, 820
        {"five", 499, 900, 500, ROUND_RESULT_PERFECT},
        {"five", 500, 900, 500, ROUND_RESULT_GREAT},
        {"five", 659, 900, 500, ROUND_RESULT_GREAT},
        {"five", 660, 900, 500, ROUND_RESULT_GOOD},
        {"five", 820, 900, 500, ROUND_RESULT_OKAY},
    };
    for (const Case& c : cases) {
        const ROUND_RESULT got = std::string(c.grade) == "five" ? jiffy::fiveStepGrade(c.value, c.min, c.max)
                                                                : jiffy::midpointGrade(c.value, c.min, c.max);
        EXPECT_EQ(got, c.result) << c.grade << " " << c.value << " in " << c.min << ".." << c.max;
    }
    EXPECT_EQ(jiffy::gradeBelow(500, 500, 600, 750), ROUND_RESULT_GREAT);
    EXPECT_EQ(jiffy::gradeAtMost(500, 500, 600, 750), ROUND_RESULT_PERFECT);
    EXPECT_EQ(jiffy::gradeAtMost(751, 500, 600, 750), ROUND_RESULT_OKAY);
}

// A tap on a border goes where the stage says; a hair off it, it goes by its side. The borders
// are taken as the caller worked them out, so a double border is not rounded to a float one.
TEST(Lanes, BordersGoToTheLaneTheStageNames) {
    using jiffy::OnBorder;
    struct Case {
        double x;
        int middle, right, left;
    };
    const double low = 100, high = 200, hair = 1e-9;
    const Case cases[] = {{0, 0, 0, 0},          {low - hair, 0, 0, 0},  {low, 1, 1, 0},
                          {low + hair, 1, 1, 1}, {150, 1, 1, 1},         {high - hair, 1, 1, 1},
                          {high, 1, 2, 1},       {high + hair, 2, 2, 2}, {320, 2, 2, 2}};
    for (const Case& c : cases) {
        EXPECT_EQ(jiffy::laneBetween(c.x, low, high, OnBorder::Middle), c.middle) << c.x;
        EXPECT_EQ(jiffy::laneBetween(c.x, low, high, OnBorder::Right), c.right) << c.x;
        EXPECT_EQ(jiffy::laneBetween(c.x, low, high, OnBorder::Left), c.left) << c.x;
    }
    const float third = 320.0f / 3;  // just below the true third
    EXPECT_EQ(jiffy::laneBetween(third, 320.0f / 3, 640.0f / 3, OnBorder::Right), 1);
    EXPECT_EQ(jiffy::laneBetween(third, 320 * 0.3333333333333333, 320 * 0.6666666666666666, OnBorder::Right),
              0);
}

using Kit = StageTest;

TEST_F(Kit, BigButtonsReplaceTheColourButtonsAndMakeTwoColumns) {
    picture("00_bigRbt.png", 160, 85);
    picture("00_bigBbt.png", 160, 85);
    index();
    ProbeStage* stage = playingProbe();
    const auto [left, right] = jiffy::useBigButtons(stage);
    EXPECT_EQ(stage->buttonCount, 2);
    ASSERT_EQ(stage->colorButtons->size(), 2u);
    EXPECT_EQ(stage->colorButtons->at(1), right);
    EXPECT_FLOAT_EQ(left->worldBoundingBox().maxX(), D::CX());
    EXPECT_FLOAT_EQ(right->worldBoundingBox().minX(), D::CX());
    EXPECT_EQ(stage->childCount(), 5u) << "pause, retry, the two big buttons and the score word";
    stage->clicks.clear();
    tap({10, 1.2f * 85 - 1});  // the row now measures the big buttons
    EXPECT_EQ(stage->clicks.size(), 1u);
}

TEST_F(Kit, LanesLieOverTheColourButtons) {
    ProbeStage* stage = addProbe();
    const auto lanes = jiffy::addLanePictures(stage, -3);
    for (int lane = 0; lane < 3; ++lane) {
        EXPECT_FLOAT_EQ(lanes[std::size_t(lane)]->x(),
                        static_cast<eng::Node*>(stage->colorButtons->at(std::size_t(lane)))->x());
        EXPECT_EQ(lanes[std::size_t(lane)]->zOrder(), -3);
    }
    EXPECT_EQ(jiffy::lanePicture(1, true), "00_Ybg02.jpeg");
    EXPECT_EQ(jiffy::lanePicture(2, false), "00_Bbg01.jpeg");
}

}  // namespace
}  // namespace stagetest
