// Stage 46, the card shuffle: scripted plays that know where the asked card lies (they read the
// faces' places, which a person cannot) and answer each prompt a set time after it shows, right or
// wrong as the row says; the first wrong answer ends the play with the points won.
//
// A right answer is worth 6 points within 500 ms of the prompt, 4 within 800 ms, else 1. Answers at
// once take a step or two (6 points), after 0.65 s about 40 steps (4 points), after 1.0 s about 60
// (1 point). The thresholds are MIN 2 and MAX 32 points, higher is better: star steps 2, 8, 14,
// 20, 26, 32.
// - Wrong at once in the first round: 0 points, no star.
// - Three right at once, then wrong: 18 points, three steps reached: 3 stars (arcade the same).
// - Right at once, after 0.65 s, after 1.0 s, then wrong: 6 + 4 + 1 = 11 points: 2 stars.
// - Six right at once, then wrong: 36 points: 6 stars.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "Look.h"
#include "Session.h"
#include "StageScript.h"

namespace {

using namespace stagetest;

constexpr std::array<const char*, 3> kFaces = {"stage46_card01.png", "stage46_card02.png",
                                               "stage46_card03.png"};
constexpr std::array<const char*, 3> kIcons = {"stage46_icon03.png", "stage46_icon02.png",
                                               "stage46_icon01.png"};

struct Answer {
    double after;  // s from the prompt
    bool right;
};

Script::Rule answerPrompts(const std::vector<Answer>& answers) {
    auto asked = std::make_shared<std::size_t>(0);
    auto shown = std::make_shared<bool>(false);
    return [=](const Screen& seen, double now, Script& script) {
        int card = -1;
        for (std::size_t id = 0; id < kIcons.size(); ++id)
            if (seen.find(kIcons[id])) card = int(id);
        if (card < 0) {
            *shown = false;
            return;
        }
        if (*shown || *asked >= answers.size()) return;
        *shown = true;
        const Answer answer = answers[(*asked)++];
        const SeenNode* face = seen.find(kFaces[std::size_t(card)]);
        if (!face) return;
        const int column = laneOfX(face->center().x);
        const int lane = answer.right ? column : (column + 1) % 3;
        script.hands().tap(0, {laneX(lane), kButtonRowY}, now + answer.after, 1.0 / 60);
    };
}

std::vector<Answer> rightThenWrong(const std::vector<double>& delays) {
    std::vector<Answer> answers;
    answers.reserve(delays.size());
    for (double delay : delays) answers.push_back({delay, true});
    answers.push_back({0, false});
    return answers;
}

const StageCase kCases[] = {
    {"wrong_in_the_first_round", 46, false,
     [] {
         return answerPrompts({{0, false}});
     },
     "result", 0, 0},
    {"three_fast_then_wrong", 46, false,
     [] {
         return answerPrompts(rightThenWrong({0, 0, 0}));
     },
     "result", 18, 3},
    {"three_fast_then_wrong_in_arcade", 46, true,
     [] {
         return answerPrompts(rightThenWrong({0, 0, 0}));
     },
     "result", 18, 3},
    {"fast_quick_slow_then_wrong", 46, false,
     [] {
         return answerPrompts(rightThenWrong({0, 0.65, 1.0}));
     },
     "result", 11, 2},
    {"six_fast_then_wrong", 46, false,
     [] {
         return answerPrompts(rightThenWrong({0, 0, 0, 0, 0, 0}));
     },
     "result", 36, 6},
    {"never_answered_waits_for_ever", 46, false, noTaps, "stuck", 0, 0},
};

class Stage46Rules : public ::testing::TestWithParam<StageCase> {};
TEST_P(Stage46Rules, ScriptEarnsWhatTheRulesSay) {
    playCase(GetParam());
}
INSTANTIATE_TEST_SUITE_P(Stage46, Stage46Rules, ::testing::ValuesIn(kCases), caseName);

// The first round begins with the cards turning face up (0.2 s: the back closes, then the face
// opens). A retry in the middle of that turn must leave all three face down through the count-in,
// not let the opening face run on.
TEST(Stage46, RetryMidTurnLeavesTheCardsFaceDown) {
    const auto session = openStage(46, false);
    ASSERT_EQ(session->run("begin"), nlohmann::json::object());
    session->run("wait 0.13");
    session->run("tap 315 506");  // retry, on the right edge at 0.95 H
    session->run("wait 0.5");
    const Screen screen = playtest::captureScreen();
    for (const char* face : kFaces) {
        const SeenNode* node = screen.find(face);
        ASSERT_NE(node, nullptr) << face;
        EXPECT_FLOAT_EQ(node->box.size.width, 0.0f) << face;
    }
    for (const SeenNode* back : screen.findAll("stage46_backcard.png"))
        EXPECT_GT(back->box.size.width, 80.0f);
}

}  // namespace
