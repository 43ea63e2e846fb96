// Stage 49's scripted plays: a script answers each guest in the first step it sees her or him
// walking in (the answer waits for the arrival), by the picture.
//
// The working, from the rules: the clock runs from the first guest setting off to the last right
// answer. Answered at once, each guest costs the walk; each but the last also the right answer's
// show and the 0.1 s before the next. Walks 0.3 down to 0.0525 in steps of 0.0225, then 0.03 four
// times: 2.235 s. Shows 0.8 down to 0.158333 (twelve, 5.75 s), then 0.1 three times: 6.05 s. Gaps
// 15 x 0.1 = 1.5 s. Together 9.785 s; the clock counts whole 1/60 s steps, so a few steps either
// way. Thresholds 25 / 15.8 s: 6 stars. A mistake on the first guest, in arcade play, adds its
// show (0.8 s) and the extra second before the guest waits for another answer: 11.585 s.
#include <memory>

#include "StageScript.h"

namespace {

using namespace stagetest;

constexpr const char* kMan = "stage49_handsome01.png";
constexpr const char* kWomen[] = {"stage49_beauty01.png", "stage49_beauty02.png"};
constexpr float kPushX = 40, kGiveX = 160;  // x = W/2 already gives
constexpr double kClockSteps = 4.0 / 60;    // seconds the step-counted clock may differ by

// `wrongOn(guest)` picks the guests to answer wrongly first; after a mistake the script presses
// the right answer every other step until the next guest is set up, so only the first press after
// the mistake's show counts.
Script::Rule answer(const std::function<bool(int guest)>& wrongOn) {
    struct State {
        int guest = -1;
        bool answered = true;
        bool correcting = false;
        bool man = false;
        float lastX[2] = {1000, 1000};  // the man's and the women's left edges a step ago
    };
    auto state = std::make_shared<State>();
    return [=](const Screen& seen, double now, Script& script) {
        float x[2] = {1000, 1000};
        for (const SeenNode* node : seen.findAll(kMan)) x[0] = node->box.origin.x;
        for (const char* woman : kWomen)
            for (const SeenNode* node : seen.findAll(woman)) x[1] = node->box.origin.x;
        if (x[0] >= 319.5f && x[1] >= 319.5f) state->answered = state->correcting = false;  // the next guest
        for (int who = 0; who < 2; ++who) {
            const bool walking = x[who] < state->lastX[who] - 0.5f && x[who] < 319.5f;
            state->lastX[who] = x[who];
            if (!walking || state->answered) continue;
            state->answered = true;
            state->guest += 1;
            state->man = who == 0;
            state->correcting = wrongOn(state->guest);
            script.hands().tap(0, {state->man != state->correcting ? kPushX : kGiveX, kButtonRowY}, now,
                               1.0 / 60);
            return;
        }
        if (state->correcting && script.hands().fingerFreeAt(1) <= now)
            script.hands().tap(1, {state->man ? kPushX : kGiveX, kButtonRowY}, now, 1.0 / 60);
    };
}

auto never = [](int) { return false; };
auto first = [](int guest) { return guest == 0; };

const StageCase kCases[] = {
    {"WrongAnswerFails", 49, false, [] { return answer(first); }, "failed", 0, 0},
    {"NoAnswerWaitsForEver", 49, false, noTaps, "stuck", 0, 0},
};

class Stage49Rules : public ::testing::TestWithParam<StageCase> {};
TEST_P(Stage49Rules, ScriptEarnsWhatTheRulesSay) {
    playCase(GetParam());
}
INSTANTIATE_TEST_SUITE_P(Stage49, Stage49Rules, ::testing::ValuesIn(kCases), caseName);

// The clock, to the step: the sum above, in both modes, and the arcade mistake's cost.
struct ClockCase {
    bool arcade;
    std::function<bool(int)> wrongOn;
    double seconds;
};

class Stage49Clock : public ::testing::TestWithParam<ClockCase> {};
TEST_P(Stage49Clock, CountsWalksShowsAndGaps) {
    const ClockCase& c = GetParam();
    const auto session = openStage(49, c.arcade);
    const nlohmann::json outcome = session->playWith(std::make_unique<Script>(answer(c.wrongOn)));
    ASSERT_EQ(outcome.value("outcome", ""), "result") << outcome.dump();
    EXPECT_NEAR(outcome.value("score", -1.0), c.seconds, kClockSteps) << outcome.dump();
    EXPECT_EQ(outcome.value("stars", -1), 6) << outcome.dump();
}
INSTANTIATE_TEST_SUITE_P(Stage49, Stage49Clock,
                         ::testing::Values(ClockCase{false, never, 9.785}, ClockCase{true, never, 9.785},
                                           ClockCase{true, first, 11.585}));

}  // namespace
