// Stage 29, left and right counts, played whole by scripts that read the sign the moment it shows
// and tap every second step. MIN 2000 and MAX 900 ms: the stars start at
// 2000, 1780, 1560, 1340, 1120 and 900; a wrong round or a time-out costs 1.5 MIN = 3 s more.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "StageScript.h"

namespace {

using namespace stagetest;

// Taps the asked side as many times as asked, right taps exactly on the middle line (x 160, which
// is the right side). In the rounds of `extraRounds` (a bit per round from 1) one tap more, in
// those of `otherSideRounds` the first of the taps goes to the other side.
Script::Rule answerSigns(unsigned extraRounds, unsigned otherSideRounds) {
    struct State {
        bool armed = true;
        int round = 0;
    };
    auto state = std::make_shared<State>();
    return [=](const Screen& seen, double now, Script& script) {
        const SeenNode* sign = nullptr;
        for (const SeenNode& node : seen.nodes)
            if (node.text.size() == 3 && (node.text[0] == 'R' || node.text[0] == 'L') && node.text[1] == ' ')
                sign = &node;
        if (!sign) {
            state->armed = true;
            return;
        }
        if (!state->armed) return;
        state->armed = false;
        const unsigned bit = 1u << ++state->round;
        const bool right = sign->text[0] == 'R';
        int taps = sign->text[2] - '0' + ((extraRounds & bit) ? 1 : 0);
        const float asked = right ? 160 : 80, other = right ? 80 : 160;
        // Tap i is taken 2 i steps on, by two fingers in turn so that neither is still down.
        for (int i = 0; i < taps; ++i) {
            const float x = i == 0 && (otherSideRounds & bit) ? other : asked;
            script.hands().tap(i % 2, {x, kButtonRowY}, std::max(now, now + (2 * i - 0.5) / 60), 1.0 / 60);
        }
    };
}

constexpr unsigned kEveryRound = 0x1FE;
constexpr unsigned kFirstRound = 1u << 1;

const StageCase kCases[] = {
    // The sign shows in a step that starts the clock; the first tap reaches the game in the next
    // step, before the clock's first tick, and the n-th 2(n - 1) steps later: 2n - 2 ticks a round.
    // Counts 2, 3, 4, 6 on each side: 2 x (2 + 4 + 6 + 10) = 44 ticks, 44/60 s over 8 rounds =
    // 91.67, 91 ms: S.
    {"leftright_exact_counts", 29, false, [] { return answerSigns(0, 0); }, "result", 91, 6},
    {"leftright_one_tap_too_many_fails", 29, false, [] { return answerSigns(kFirstRound, 0); }, "failed", 0,
     0},
    {"leftright_other_side_fails", 29, false, [] { return answerSigns(0, kFirstRound); }, "failed", 0, 0},
    {"leftright_time_out_fails", 29, false, noTaps, "failed", 0, 0},
    // Arcade: each time-out counts 5 s + 3 s: 8000 ms, no star.
    {"leftright_time_outs_in_arcade_count_8_s", 29, true, noTaps, "result", 8000, 0},
    // One tap too many in round 1 adds 3 s to the same 44 ticks: (44/60 + 3) s / 8 = 466.67, 466 ms.
    {"leftright_wrong_round_in_arcade_costs_3_s", 29, true, [] { return answerSigns(kFirstRound, 0); },
     "result", 466, 6},
    // A first tap on the other side decides the round at once; the asked taps after it, inside the
    // 0.2 s, change nothing. Every round wrong: the clock stops at the first tap, 0 ticks, so 8 x 3 s
    // / 8 = 3000 ms.
    {"leftright_other_side_in_arcade_every_round", 29, true, [] { return answerSigns(0, kEveryRound); },
     "result", 3000, 0},
};

class Stage29Rules : public ::testing::TestWithParam<StageCase> {};
TEST_P(Stage29Rules, ScriptEarnsWhatTheRulesSay) {
    playCase(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Stage29, Stage29Rules, ::testing::ValuesIn(kCases), caseName);

}  // namespace
