// Stage 20, snap, played whole by scripts that read the three top cards as soon as they land.
//
// The working: a deal's answer clock starts in the step the cards land, and a tap queued on seeing
// them reaches the game at the start of the next step, so the quickest answer is one step, 1/60 s.
// A play has eight rounds, the score is their mean in ms, cut to whole ms, and the stars count the
// thresholds reached of MIN 1200 down to MAX 540 in steps of 132: 1200, 1068, 936, 804, 672,
// 540. Of the eight rounds, two (deal counts 1, 2, 3, 4, each twice) start with their pair.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "StageScript.h"

namespace {

using namespace stagetest;

constexpr float kLandingY = 0.45f * 533;

struct TopCard {
    bool landed = false;
    std::string number;
};

// The newest card of each column and the number in its corner.
std::array<TopCard, 3> topCards(const Screen& seen) {
    std::array<TopCard, 3> top{};
    int column = -1;
    eng::Rect box;
    for (const SeenNode& node : seen.nodes) {
        if (node.picture == "20_card.png") {
            const eng::Vec2 centre = node.center();
            column = laneOfX(centre.x);
            top[std::size_t(column)] = {};
            top[std::size_t(column)].landed =
                std::abs(centre.x - laneX(column)) < 0.5f && std::abs(centre.y - kLandingY) < 0.5f;
            box = node.box;
        } else if (column >= 0 && !node.text.empty() && top[std::size_t(column)].number.empty() &&
                   box.containsPoint(node.center())) {
            top[std::size_t(column)].number = node.text;
        }
    }
    return top;
}

enum class Answer {
    Pair,      // the columns of the pair
    OddCard,   // the one column outside the pair (the pair itself when all three match)
    NoPairToo  // the pair, and also the left column as soon as a deal without a pair lands
};

// Answers each deal `delay` seconds after its cards land.
Script::Rule answerDeals(Answer answer, double delay) {
    struct Seen {
        std::string deal;
        double landedAt = -1;
        bool done = false;
    };
    auto state = std::make_shared<Seen>();
    return [answer, delay, state](const Screen& seen, double now, Script& script) {
        const auto top = topCards(seen);
        std::string deal;
        for (const TopCard& card : top) {
            if (!card.landed) return;
            deal += card.number + " ";
        }
        if (deal != state->deal) *state = {deal, now, false};
        if (state->done || now + 0.5 / 60 < state->landedAt + delay) return;  // to the nearest step
        state->done = true;
        std::array<int, 3> same{};
        for (int i = 0; i < 3; ++i)
            for (const TopCard& other : top)
                same[std::size_t(i)] += other.number == top[std::size_t(i)].number;
        const bool pair = same[0] > 1 || same[1] > 1 || same[2] > 1;
        const bool all = same[0] == 3;
        for (int lane = 0; lane < 3; ++lane) {
            const bool inPair = same[std::size_t(lane)] > 1;
            const bool tap = !pair ? (answer == Answer::NoPairToo && lane == 0)
                                   : (answer == Answer::OddCard && !all ? !inPair : inPair);
            if (tap) script.tapLane(lane, now);
        }
    };
}

const StageCase kCases[] = {
    // Every answer in one step: 1000 / 60 = 16.67 ms, cut to 16; S.
    {"QuickestAnswers", 20, false, [] { return answerDeals(Answer::Pair, 0); }, "result", 16, 6},
    // Every answer 0.7 s late: 700 + 16.67 = 716.67, cut to 716; it reaches 1200, 1068, 936 and 804
    // but not 672: four stars.
    {"LateAnswers", 20, false, [] { return answerDeals(Answer::Pair, 0.7); }, "result", 716, 4},
    {"OddCardFails", 20, false, [] { return answerDeals(Answer::OddCard, 0); }, "failed", 0, 0},
    {"TapWithoutPairFails", 20, false, [] { return answerDeals(Answer::NoPairToo, 0); }, "failed", 0, 0},
    {"NoTapFails", 20, false, noTaps, "failed", 0, 0},
    // Arcade: eight misses of 2 s each: 2000 ms, no star.
    {"ArcadeMisses", 20, true, noTaps, "result", 2000, 0},
    // Arcade: the odd card, one step after landing, in rounds 1 to 7 costs 16.67 ms + 1 s each; the
    // final round has no odd card and is answered right in 16.67 ms. (7 x 1016.67 + 16.67) / 8 =
    // 891.67, cut to 891: it reaches 1200, 1068 and 936 but not 804: three stars.
    {"ArcadeOddCards", 20, true, [] { return answerDeals(Answer::OddCard, 0); }, "result", 891, 3},
    // Arcade: a tap on a deal without a pair costs 1 s (no answer clock runs) and ends the round;
    // the six rounds of two or more deals go so, the two one-deal rounds are answered in a step:
    // (6 x 1000 + 2 x 16.67) / 8 = 754.17, cut to 754: it reaches 804 but not 672, four stars.
    {"ArcadeTapsWithoutPair", 20, true, [] { return answerDeals(Answer::NoPairToo, 0); }, "result", 754, 4},
};

class Stage20Rules : public ::testing::TestWithParam<StageCase> {};
TEST_P(Stage20Rules, ScriptEarnsWhatTheRulesSay) {
    playCase(GetParam());
}
INSTANTIATE_TEST_SUITE_P(Stage20, Stage20Rules, ::testing::ValuesIn(kCases), caseName);

}  // namespace
