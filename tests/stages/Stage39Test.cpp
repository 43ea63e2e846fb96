// Stage 39 (the missing operator): the equations a round can draw. The whole plays are scripted in
// StageRulesTest.cpp.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/base/Object.h"
#include "engine/base/Random.h"
#include "stages/39-operator/Stage39.h"

namespace {

// The buttons whose sign makes "a ? b = c" true: 0 the left one (times or divide, as shown), 1
// plus, 2 minus.
std::set<int> trueButtons(const Stage39::Equation& e, bool timesShown) {
    std::set<int> buttons;
    const bool left = timesShown ? e.a * e.b == e.c : e.b != 0 && e.a % e.b == 0 && e.a / e.b == e.c;
    if (left) buttons.insert(0);
    if (e.a + e.b == e.c) buttons.insert(1);
    if (e.a - e.b == e.c) buttons.insert(2);
    return buttons;
}

// Whatever the draw, exactly the round's own button reads true: 2 ? 2 = 4 stays out of the
// additions while times shows and out of the left-button rounds, and 4 ? 2 = 2 out of the
// subtractions while divide shows. Operands stay in their ranges; a product stays at most 20.
TEST(Stage39Equations, OnlyTheRoundsOwnButtonReadsTrue) {
    eng::Random::shared().seed(39);
    std::set<int> timesOneSeconds;
    int subtractionsFourTwoUnderTimes = 0;
    for (int draw = 0; draw < 4000; ++draw) {
        for (const int kind : {Stage39::kLeftSign, Stage39::kAdd, Stage39::kSubtract}) {
            for (const bool timesShown : {true, false}) {
                const Stage39::Equation e = Stage39::drawEquation(kind, timesShown);
                ASSERT_EQ(trueButtons(e, timesShown), std::set<int>{kind})
                    << e.a << " ? " << e.b << " = " << e.c << ", kind " << kind
                    << (timesShown ? ", x" : ", /");
                if (kind == Stage39::kLeftSign && timesShown) {
                    EXPECT_LE(e.c, 20);
                    if (e.a == 1) timesOneSeconds.insert(e.b);
                }
                if (kind != Stage39::kLeftSign) {
                    EXPECT_GE(e.b, 1);
                    EXPECT_LE(e.a, 20);
                }
                if (kind == Stage39::kSubtract && timesShown && e.a == 4 && e.b == 2)
                    ++subtractionsFourTwoUnderTimes;
            }
        }
        eng::AutoreleasePool::drain();  // the draws' lists, as the end of a step frees them
    }
    // With one as the first factor the second ranges over 1 to 20.
    EXPECT_EQ(timesOneSeconds.size(), 20u);
    // Under times, 4 - 2 = 2 reads true only for minus, so it is still drawn.
    EXPECT_GT(subtractionsFourTwoUnderTimes, 0);
}

}  // namespace
