// The borders that the stages' own rules draw: where a tap changes lane, and where a round's time
// changes its verdict.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/D.h"
#include "engine/base/Object.h"
#include "stages/01-eggs/Stage01.h"
#include "stages/02-photos/Stage02.h"
#include "stages/03-icecream/Stage03.h"
#include "stages/06-fishing/Stage06.h"
#include "stages/10-dice/Stage10.h"
#include "stages/13-sums/Stage13.h"
#include "stages/18-river/Stage18.h"
#include "stages/27-cockroaches/Stage27.h"
#include "stages/37-striker/Stage37.h"
#include "stages/45-register/Stage45.h"

namespace {

// Stages 2, 10, 13, 18, 27 and 37 keep both borders in the middle lane; stages 3 and 6 give 0.67 W
// to the right one; stage 45 cuts in exact thirds (in double), each border the right lane's.
TEST(StageBorders, LanesAtTheBorders) {
    D::detectTarget();
    const float W = D::W();
    ASSERT_EQ(W, 320);
    struct Case {
        float x;
        int middleKeepsBoth, rightTakesItsBorder, trueThirds;
    };
    // W/3 and 2W/3 in float lie just below the true thirds that stage 45 cuts at.
    const float third = W / 3, twoThirds = 2 * W / 3;
    const Case cases[] = {{0.32f * W, 0, 0, 0},
                          {0.33f * W, 1, 1, 0},
                          {third, 1, 1, 0},
                          {std::nextafter(third, W), 1, 1, 1},
                          {0.5f * W, 1, 1, 1},
                          {twoThirds, 1, 1, 1},
                          {std::nextafter(twoThirds, W), 1, 1, 2},
                          {0.67f * W, 1, 2, 2},
                          {0.68f * W, 2, 2, 2},
                          {W, 2, 2, 2}};
    for (const Case& c : cases) {
        for (int (*laneAt)(float) :
             {&Stage02::laneAt, &Stage10::laneAt, &Stage13::laneAt, &Stage27::laneAt, &Stage37::columnOf})
            EXPECT_EQ(laneAt(c.x), c.middleKeepsBoth) << c.x;
        EXPECT_EQ(int(Stage18::columnAt(c.x)), c.middleKeepsBoth) << c.x;
        for (int (*laneAt)(float) : {&Stage03::laneAt, &Stage06::laneAt})
            EXPECT_EQ(laneAt(c.x), c.rightTakesItsBorder) << c.x;
        EXPECT_EQ(Stage45::columnOf(c.x), c.trueThirds) << c.x;
    }
}

// Stage 1's eggs start at most a quarter of the screen above the lowest of their wave: the first
// egg at 0, then k/17 of the quarter for k = 0..17, each once.
TEST(StageBorders, EggStartsSpanAQuarterOfTheScreen) {
    const float H = 480;
    const std::deque<float> drawn = Stage01::drawEggOffsets(H);
    ASSERT_EQ(drawn.size(), 19u);
    EXPECT_EQ(drawn.front(), 0);
    std::vector<float> sorted(drawn.begin() + 1, drawn.end());
    std::sort(sorted.begin(), sorted.end());
    for (int k = 0; k <= 17; ++k) EXPECT_NEAR(sorted[std::size_t(k)], 0.25f * H * float(k) / 17, 1e-3f) << k;
    eng::AutoreleasePool::drain();  // the draw's engine arrays
}

// Stage 3 grades a round against the whole play's thresholds (MIN 26 s, MAX 12 s, a step of
// 2.8 s), scaled by its largest outline: 140.18 for five scoops, 121.5 for four, else 93.45.
// Perfect below MAX x f ms, great below (MAX + 2 steps) x f, good below (MAX + 4 steps) x f.
TEST(StageBorders, ConeRoundVerdicts) {
    struct Case {
        float seconds;
        int largest;
        ROUND_RESULT verdict;
    };
    const Case cases[] = {
        {1.68f, 5, ROUND_RESULT_PERFECT},                                    // 1682.16 ms
        {1.69f, 5, ROUND_RESULT_GREAT},                                      // 2467.17 ms
        {2.47f, 5, ROUND_RESULT_GOOD},                                       // 3252.18 ms
        {3.26f, 5, ROUND_RESULT_OKAY},    {1.45f, 4, ROUND_RESULT_PERFECT},  // 1458 ms
        {1.46f, 4, ROUND_RESULT_GREAT},   {1.12f, 3, ROUND_RESULT_PERFECT},  // 1121.4 ms
        {1.13f, 3, ROUND_RESULT_GREAT},   {1.13f, 2, ROUND_RESULT_GREAT},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Stage03::gradeOf(c.seconds, c.largest, 26, 12), c.verdict)
            << c.seconds << " s, " << c.largest;
}

}  // namespace
