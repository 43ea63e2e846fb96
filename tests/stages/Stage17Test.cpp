// Stage 17, fractions, played whole by scripts that read both fractions the moment they stand still
// and press a side a set number of steps later. MIN 2000 and MAX 700 ms: the stars start at 2000,
// 1740, 1480, 1220, 960 and 700.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "StageScript.h"

namespace {

using namespace stagetest;

constexpr float kLineY = 0.5f * 533;

struct Fraction {
    int numerator = -1, denominator = -1;
};

// The fraction on one half: the digits just above and below the bar at the board's middle (a bar
// that has just slid in may be a step short of it).
std::optional<Fraction> readHalf(const Screen& seen, bool left) {
    const SeenNode* bar = nullptr;
    for (const SeenNode* b : seen.findAll("17_line.png"))
        if ((b->center().x < 160) == left && std::abs(b->center().y - kLineY) < 5) bar = b;
    if (!bar) return std::nullopt;
    Fraction f;
    for (const SeenNode& node : seen.nodes) {
        if (node.text.size() != 1 || !std::isdigit(node.text[0]) || (node.center().x < 160) != left) continue;
        const float dy = node.center().y - bar->center().y;
        if (dy > 20 && dy < 110) f.numerator = node.text[0] - '0';
        if (dy < -20 && dy > -110) f.denominator = node.text[0] - '0';
    }
    if (f.numerator < 0 || f.denominator <= 0) return std::nullopt;
    return f;
}

struct Seen {
    int questions = 0;
    std::array<int, 3> kinds{};  // same numerator, numerators one apart, two or more apart
    std::array<int, 2> sides{};  // bigger on the left, on the right
};

// Each question: in the first step of state 5 (the step in which its clock starts) the script reads
// it and presses `stepsLater` steps on, the bigger side or, for the questions in `wrongOnes` (a bit
// per question from 1), the other. The press is queued in a step and reaches the game at the start
// of the next, before the clock ticks, so a question is timed for `stepsLater` ticks of 1/60 s. With
// `retryAfter` the script presses retry once, after that many questions, and counts from there.
Script::Rule answerFractions(int stepsLater, unsigned wrongOnes, std::shared_ptr<Seen> record = nullptr,
                             int retryAfter = 0) {
    struct State {
        bool armed = true;
        int wait = -1;
        int side = 0;
        int question = 0;
        bool retried = false;
    };
    auto state = std::make_shared<State>();
    if (!record) record = std::make_shared<Seen>();
    return [=](const Screen& seen, double now, Script& script) {
        State& s = *state;
        if (seen.stageState != GAME_STATUS_PLAYING) {
            s.armed = true;
            s.wait = -1;
            return;
        }
        const std::optional<Fraction> left = readHalf(seen, true), right = readHalf(seen, false);
        if (!left || !right) return;
        if (s.armed) {
            s.armed = false;
            ++s.question;
            const bool rightBigger =
                right->numerator * left->denominator > left->numerator * right->denominator;
            s.side = rightBigger ? 1 : 0;
            const int apart = std::abs(left->numerator - right->numerator);
            record->questions += 1;
            record->kinds[std::size_t(apart >= 2 ? 2 : apart)] += 1;
            record->sides[std::size_t(s.side)] += 1;
            if (retryAfter > 0 && !s.retried && s.question > retryAfter) {
                s.retried = true;
                *record = Seen{};
                s.question = 0;
                script.hands().tap(0, {315, 0.95f * 533}, now, 1.0 / 60);
                return;
            }
            if (wrongOnes & (1u << s.question)) s.side = 1 - s.side;
            s.wait = stepsLater;
        }
        if (s.wait < 0) return;
        if (s.wait-- == 0) script.tapLane(s.side == 1 ? 2 : 0, now);
    };
}

constexpr unsigned kFirst = 1u << 1;
constexpr unsigned kFirstFour = (1u << 1) | (1u << 2) | (1u << 3) | (1u << 4);

const StageCase kCases[] = {
    // Pressed at once: the press arrives before the clock's first tick, 0 ms a question: S.
    {"fractions_at_once", 17, false, [] { return answerFractions(0, 0); }, "result", 0, 6},
    // 60 steps on: 1.0 s a question, 12 s / 12 = 1000 ms, which
    // reaches 1220 but not 960: 4 stars.
    {"fractions_one_second_each", 17, false, [] { return answerFractions(60, 0); }, "result", 1000, 4},
    {"fractions_wrong_side_fails", 17, false, [] { return answerFractions(60, kFirst); }, "failed", 0, 0},
    // Arcade: a wrong side counts as answered and costs 1.5 s: (12 + 1.5) s / 12 = 1125 ms, 4 stars.
    {"fractions_arcade_wrong_costs_1_5_s", 17, true, [] { return answerFractions(60, kFirst); }, "result",
     1125, 4},
    // The fourth wrong tap already costs 8 s: (12 + 3 x 1.5 + 8) s / 12 = 2041.67, 2041 ms: no star.
    {"fractions_arcade_fourth_wrong_costs_8_s", 17, true, [] { return answerFractions(60, kFirstFour); },
     "result", 2041, 0},
};

class Stage17Rules : public ::testing::TestWithParam<StageCase> {};
TEST_P(Stage17Rules, ScriptEarnsWhatTheRulesSay) {
    playCase(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Stage17, Stage17Rules, ::testing::ValuesIn(kCases), caseName);

// Every play, also one begun again by a retry in the middle of another, brings four questions of
// each kind and six with the bigger fraction on each side.
TEST(Stage17Pools, EveryPlayIsBalancedAlsoAfterARetry) {
    for (int retryAfter : {0, 2, 7}) {
        auto record = std::make_shared<Seen>();
        const auto session = openStage(17, false);
        const nlohmann::json outcome =
            session->playWith(std::make_unique<Script>(answerFractions(3, 0, record, retryAfter)));
        ASSERT_EQ(outcome.value("outcome", ""), "result") << outcome.dump();
        EXPECT_EQ(record->questions, 12) << "retry after " << retryAfter;
        EXPECT_EQ(record->kinds, (std::array<int, 3>{4, 4, 4})) << "retry after " << retryAfter;
        EXPECT_EQ(record->sides, (std::array<int, 2>{6, 6})) << "retry after " << retryAfter;
    }
}

}  // namespace
