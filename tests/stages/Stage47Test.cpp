// Stage 47, colour words, played whole by scripts that read the card in front once it has settled.
//
// The working: the answer clock starts in the step the matching card settles; a tap queued on
// seeing it reaches the game at the start of the next step, so the quickest answer is one step,
// 1/60 s. Three rounds; the score is their mean in ms, cut to whole ms; the stars count the
// thresholds reached of MIN 1200 down to MAX 560 in steps of 128: 1200, 1072, 944, 816, 688, 560.
// In arcade mode a miss counts 5 s, a wrong tap 1.5 x MIN = 1.8 s and no answer time.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "StageScript.h"

namespace {

using namespace stagetest;

constexpr float kCardY = 0.55f * 533;

struct Ink {
    const char* word{};
    eng::Color3B colour;
};
constexpr std::array<Ink, 8> kInks = {{{"黄", {255, 255, 0}},
                                       {"蓝", {0, 0, 255}},
                                       {"绿", {0, 255, 0}},
                                       {"红", {255, 0, 0}},
                                       {"品红", {255, 0, 255}},
                                       {"黑", {0, 0, 0}},
                                       {"橙", {255, 127, 0}},
                                       {"灰", {166, 166, 166}}}};

bool namesItsInk(const SeenNode& word) {
    for (const Ink& ink : kInks)
        if (word.text == ink.word)
            return word.color.r == ink.colour.r && word.color.g == ink.colour.g &&
                   word.color.b == ink.colour.b;
    return false;
}

enum class Answer {
    Match,            // the matching card, `delay` after it settles
    FirstMismatch,    // the first card that does not match (a round that starts with its match: none)
    AfterTheTimeOut,  // never the match in time: one step after its 5 s have run out
};

Script::Rule answerCards(Answer answer, double delay = 0) {
    struct State {
        std::string card;
        double settledAt = -1;
        bool tapped = false;
    };
    auto s = std::make_shared<State>();
    return [answer, delay, s](const Screen& seen, double now, Script& script) {
        const SeenNode* front = nullptr;
        const SeenNode* word = nullptr;
        for (const SeenNode& node : seen.nodes) {
            if (node.picture == "stage47_card.png") {
                front = &node;
                word = nullptr;
            } else if (front && !node.text.empty() && front->box.containsPoint(node.center())) {
                word = &node;
            }
        }
        if (!front || !word || std::abs(front->center().y - kCardY) >= 0.5f) {
            s->card.clear();  // dealing
            return;
        }
        const std::string card = word->text + std::to_string(word->color.r + 256 * word->color.b);
        if (card != s->card) *s = {card, now, false};
        if (s->tapped) return;
        const bool match = namesItsInk(*word);
        double wait = -1;
        if (answer == Answer::Match && match) wait = delay;
        if (answer == Answer::FirstMismatch && !match) wait = 0;
        if (answer == Answer::AfterTheTimeOut && match) wait = 5.0 + 2.0 / 60;
        if (wait < 0 || now + 0.5 / 60 < s->settledAt + wait) return;
        script.tapLane(1, now);
        s->tapped = true;
    };
}

const StageCase kCases[] = {
    // Every answer in one step: 16.67 ms, cut to 16; S.
    {"QuickestAnswers", 47, false, [] { return answerCards(Answer::Match); }, "result", 16, 6},
    // 0.7 s after each match: 716.67, cut to 716; it reaches 1200, 1072, 944 and 816, not 688.
    {"LateAnswers", 47, false, [] { return answerCards(Answer::Match, 0.7); }, "result", 716, 4},
    {"TapBeforeTheMatchFails", 47, false, [] { return answerCards(Answer::FirstMismatch); }, "failed", 0, 0},
    {"NoTapFails", 47, false, noTaps, "failed", 0, 0},
    // Arcade: three misses, 5000 ms, no star; a tap just after a time-out adds nothing more.
    {"ArcadeMisses", 47, true, noTaps, "result", 5000, 0},
    {"ArcadeTapAfterTheTimeOut", 47, true, [] { return answerCards(Answer::AfterTheTimeOut); }, "result",
     5000, 0},
    // Arcade, wrong at the first card that does not match: 1.8 s and no answer time. The test's seed
    // deals one round of a single card, which has no such card and times out: (1.8 + 1.8 + 5) / 3 s
    // = 2866.67 ms, cut to 2866; no star.
    {"ArcadeWrongTaps", 47, true, [] { return answerCards(Answer::FirstMismatch); }, "result", 2866, 0},
};

class Stage47Rules : public ::testing::TestWithParam<StageCase> {};
TEST_P(Stage47Rules, ScriptEarnsWhatTheRulesSay) {
    playCase(GetParam());
}
INSTANTIATE_TEST_SUITE_P(Stage47, Stage47Rules, ::testing::ValuesIn(kCases), caseName);

}  // namespace
