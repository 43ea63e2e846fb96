// Stage 32's scripted plays: a script reads the sum on the paper, and once the answer window is
// open (state 5, c shown) answers a fixed number of steps later.
//
// The working. The score timer ticks 1/60 s a step from the step that opens the window (state
// 5, c shown); a tap the script queues k steps after it sees that reaches the game in the step
// after those k, after k + 1 ticks: (k + 1) / 60 s. Thresholds 1300 / 550 ms: stars at 1300, 1150,
// 1000, 850, 700 and 550 (lower is better); the score is floored to whole ms.
// - k = 30 every sum: 31 / 60 s = 516.67 ms, mean 516: 6 stars.
// - k = 70 every sum: 71 / 60 s = 1183.33 ms: only 1300 reached, 1 star.
// - arcade, the first sum answered wrongly, the other seven at k = 30: (10 + 7 x 31 / 60) s / 8 =
//   1702.08 ms: no star. Every sum wrong, or none answered: 10 s each, 10000 ms.
#include <algorithm>
#include <charconv>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "StageScript.h"

namespace {

using namespace stagetest;

constexpr float kWrongX = 40, kRightX = 160;  // x = W/2 already counts as the right button

bool readNumber(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && ptr == end;
}

// The sum on the paper, when all of it shows: whether it is true.
bool readSum(const Screen& seen, bool& isTrue) {
    const SeenNode* paper = seen.find("stage32_problem.png");
    if (!paper) return false;
    std::vector<const SeenNode*> row;
    for (const SeenNode& node : seen.nodes)
        if (!node.text.empty() && paper->box.containsPoint(node.center())) row.push_back(&node);
    std::sort(row.begin(), row.end(), [](auto* l, auto* r) { return l->center().x < r->center().x; });
    int a = 0, b = 0, c = 0;
    if (row.size() != 5 || !readNumber(row[0]->text, a) || !readNumber(row[2]->text, b) ||
        !readNumber(row[4]->text, c))
        return false;
    isTrue = (row[1]->text == "+" ? a + b : a - b) == c;
    return true;
}

// Answers each sum `steps` after its window opens; `wrongOn(sum)` picks the sums to get wrong.
// With `pokeEarly`, also taps the wrong answer's button while the numbers are still turning.
Script::Rule answerAfter(int steps, const std::function<bool(int sum)>& wrongOn, bool pokeEarly = false) {
    struct State {
        bool answered = false;
        int sums = 0;
    };
    auto state = std::make_shared<State>();
    return [=](const Screen& seen, double now, Script& script) {
        bool isTrue = false;
        const bool shown = readSum(seen, isTrue);
        if (seen.stageState != GAME_STATUS_PLAYING) {
            if (state->answered && seen.stageState == GAME_STATUS_READY && !shown) state->answered = false;
            if (pokeEarly && seen.stageState == GAME_STATUS_READY && script.hands().fingerFreeAt(1) <= now)
                script.hands().tap(1, {kWrongX, kButtonRowY}, now, 1.0 / 60);
            return;
        }
        if (!shown || state->answered) return;
        state->answered = true;
        const bool answerTrue = wrongOn(state->sums++) ? !isTrue : isTrue;
        script.hands().tap(0, {answerTrue ? kRightX : kWrongX, kButtonRowY}, now + (steps - 0.5) / 60,
                           1.0 / 60);
    };
}

auto never = [](int) { return false; };
auto always = [](int) { return true; };
auto firstOnly = [](int sum) { return sum == 0; };

const StageCase kCases[] = {
    {"RightInHalfASecond", 32, false, [] { return answerAfter(30, never); }, "result", 516, 6},
    {"RightInHalfASecondInArcade", 32, true, [] { return answerAfter(30, never); }, "result", 516, 6},
    {"TapsDuringTheRevealDoNothing", 32, false, [] { return answerAfter(30, never, true); }, "result", 516,
     6},
    {"SlowAnswers", 32, false, [] { return answerAfter(70, never); }, "result", 1183, 1},
    {"WrongAnswerFails", 32, false, [] { return answerAfter(30, firstOnly); }, "failed", 0, 0},
    {"NoAnswerTimesOut", 32, false, noTaps, "failed", 0, 0},
    {"ArcadeWrongAnswerCountsTenSeconds", 32, true, [] { return answerAfter(30, firstOnly); }, "result", 1702,
     0},
    {"ArcadeAllWrong", 32, true, [] { return answerAfter(30, always); }, "result", 10000, 0},
    {"ArcadeNoAnswers", 32, true, noTaps, "result", 10000, 0},
};

class Stage32Rules : public ::testing::TestWithParam<StageCase> {};
TEST_P(Stage32Rules, ScriptEarnsWhatTheRulesSay) {
    playCase(GetParam());
}
INSTANTIATE_TEST_SUITE_P(Stage32, Stage32Rules, ::testing::ValuesIn(kCases), caseName);

}  // namespace
