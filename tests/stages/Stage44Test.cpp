// Stage 44 (strip puzzle), played whole by scripts that see which third of the picture stands in
// each column and swap a misplaced strip straight into its own column.
#include <array>
#include <cmath>
#include <memory>

#include "StageScript.h"

namespace {

using namespace stagetest;

constexpr double kStep = 1.0 / 60;

float columnX(int column) {
    return 320 * 0.167f * float(2 * column + 1);
}

// The third each column shows, or -1 while a strip is on its way between columns.
std::array<int, 3> arrangement(const Screen& seen) {
    std::array<int, 3> home{-1, -1, -1};
    for (const SeenNode& node : seen.nodes) {
        if (node.part.size.width <= 0) continue;
        const int column = node.center().x <= 0.33f * 320 ? 0 : node.center().x <= 0.67f * 320 ? 1 : 2;
        if (std::abs(node.center().x - columnX(column)) > 0.5f) return {-1, -1, -1};
        home[std::size_t(column)] = int(std::lround(node.part.minX() / (320.0f / 3)));
    }
    return home;
}

struct Swapping {
    bool tapTwice = false;  // tap the first column of each pair twice
    bool undoOnce = false;  // in the first round, undo the solving swap at once, then solve again
};

// Taps a misplaced strip's column and then its own column, in two steps running, whenever every
// strip stands still.
Script::Rule swapStrips(Swapping how) {
    struct State {
        double busyUntil = 0;
        bool undone = false;
        int rounds = 0;
        bool seenSolved = false;
    };
    auto state = std::make_shared<State>();
    return [how, state](const Screen& seen, double now, Script& script) {
        if (seen.stageState != GAME_STATUS_PLAYING) {
            state->seenSolved = false;
            return;
        }
        if (now < state->busyUntil) return;
        const std::array<int, 3> home = arrangement(seen);
        if (home[0] < 0 || home[1] < 0 || home[2] < 0) return;
        auto tap = [&script](int finger, int column, double at) {
            script.hands().tap(finger, {columnX(column), kButtonRowY}, at, 0.5 * kStep);
        };
        const bool solved = home[0] == 0 && home[1] == 1 && home[2] == 2;
        if (solved) {
            if (how.undoOnce && !state->undone) {  // swap the last two back at once
                state->undone = true;
                tap(0, 0, now);
                tap(1, 1, now + 0.5 * kStep);
                state->busyUntil = now + 2.5 * kStep;
            }
            return;
        }
        for (int column = 0; column < 3; ++column) {
            const int belongs = home[std::size_t(column)];
            if (belongs == column) continue;
            // Taps reach the game in the next steps, one a step; the swap shows from the step after.
            double at = now;
            tap(0, column, at);
            if (how.tapTwice) tap(1, column, at += 0.5 * kStep);
            tap(2, belongs, at + 0.5 * kStep);
            state->busyUntil = at + 2.5 * kStep;
            return;
        }
    };
}

// A round begins in step G. Its taps land in G+1 and G+2 and the swap is made in G+2, where the
// per-frame swap check runs before the score timer and stops it. The first round's timer starts in
// the count-in's last action and ticks in G already; later rounds start from a scheduled call, so
// theirs first ticks in G+1. A one-swap puzzle takes 1 tick (2 in the first round). A three-cycle
// needs a second pair once the strips have slid (G+3 to G+8): taps in G+9 and G+10, 9 ticks.
// Five one-swap puzzles and three cycles, in any order: 5 + 27 + 1 = 33 ticks, 550 ms over eight
// rounds, 68.75, cut to 68: S, in both modes.
// Tapping a column twice in a row counts once, so a pair takes three steps: 2 ticks a one-swap
// round, 11 a cycle: 10 + 33 + 1 = 44 ticks, 91.67, cut to 91.
// Undoing the first solved puzzle at once (seen solved when its strips stand, 6 steps after the
// solving swap S; taps in S+7 and S+8, within the 0.3 s before the verdict) cancels the verdict
// and starts the clock again from S+9; solving it anew (strips still in S+14, taps in S+15 and
// S+16) stops it before its tick in S+16: 7 ticks more, 40 in all, 83.33, cut to 83.
const StageCase kCases[] = {
    {"strips_swapped_home", 44, false, [] { return swapStrips({}); }, "result", 68, 6},
    {"strips_in_arcade", 44, true, [] { return swapStrips({}); }, "result", 68, 6},
    {"strips_a_column_tapped_twice_counts_once", 44, false,
     [] {
         return swapStrips({true, false});
     },
     "result", 91, 6},
    {"strips_undoing_a_solved_puzzle_restarts_the_clock", 44, false,
     [] {
         return swapStrips({false, true});
     },
     "result", 83, 6},
};

class Stage44Rules : public ::testing::TestWithParam<StageCase> {};
TEST_P(Stage44Rules, ScriptEarnsWhatTheRulesSay) {
    playCase(GetParam());
}
INSTANTIATE_TEST_SUITE_P(Stage44, Stage44Rules, ::testing::ValuesIn(kCases), caseName);

}  // namespace
