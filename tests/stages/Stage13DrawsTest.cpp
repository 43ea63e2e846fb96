// Stage 13's line must stay a true sum of single digits whatever the carried number leaves to
// draw from, and its buttons must show the answer and its neighbours in order.
#include <gtest/gtest.h>

#include "engine/base/Object.h"
#include "stages/13-sums/Stage13.h"

namespace {

TEST(Stage13Draws, NarrowRangesGiveTheirOnlyValue) {
    // A carried 9 leaves no addend from 1 to 9 - 9; a carried sum of 0 none from 1 to 0.
    EXPECT_EQ(Stage13::drawAddend(0, 3), 0);
    EXPECT_EQ(Stage13::drawAddend(-1, 0), 0);
    // One value: taken, even when it repeats the old number.
    for (int old : {0, 1, 5}) EXPECT_EQ(Stage13::drawAddend(1, old), 1);
    EXPECT_EQ(Stage13::drawSum(8, 9), 9);
    EXPECT_EQ(Stage13::drawSum(9, 9), 9);
    eng::AutoreleasePool::drain();  // the draws' arrays; no director step empties the pool here
}

TEST(Stage13Draws, WideRangesAvoidTheOldNumber) {
    for (int round = 0; round < 200; ++round)
        for (int most = 2; most <= 9; ++most) {
            const int old = 1 + round % most;
            const int addend = Stage13::drawAddend(most, old);
            EXPECT_GE(addend, 1);
            EXPECT_LE(addend, most);
            EXPECT_NE(addend, old);
        }
    for (int round = 0; round < 200; ++round)
        for (int carried = 0; carried <= 7; ++carried) {
            const int old = carried + round % (10 - carried);
            const int sum = Stage13::drawSum(carried, old);
            EXPECT_GE(sum, carried);
            EXPECT_LE(sum, 9);
            EXPECT_NE(sum, old);
        }
    eng::AutoreleasePool::drain();  // the draws' arrays; no director step empties the pool here
}

TEST(Stage13Draws, ButtonsShowTheAnswerAndItsNeighbours) {
    struct Row {
        int correct, value;
        int shown[3];
    };
    // A raw 10 shows as 1 and a raw -1 as 9.
    const Row rows[] = {
        {0, 9, {9, 1, 2}}, {2, 0, {8, 9, 0}}, {1, 5, {4, 5, 6}}, {1, 9, {8, 9, 1}}, {1, 0, {9, 0, 1}}};
    for (const Row& row : rows)
        for (int button = 0; button < 3; ++button)
            EXPECT_EQ(Stage13::buttonDigit(button, row.correct, row.value), row.shown[button])
                << "answer " << row.value << " on button " << row.correct;
}

}  // namespace
