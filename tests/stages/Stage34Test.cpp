// Stage 34 played whole: scripts that press the button of the top mask.
//
// The working, in steps of 1/60 s. A round's time runs from its start to the third right press. A
// script sees each mask the step it shows and its press lands a step later, so a round pressed at
// once takes 3 steps: the timer ticks in the step the round starts, then in the two steps of the
// first two presses, and the third stops it. Round 1 starts from the count-in's action, before the
// step's timers, and gets all 3 ticks (50 ms); rounds 2 to 5 start from a timer, after the step's
// timers have run, and get 2 (33.3 ms). The mean, (50 + 4 x 33.3) / 5 = 36.7 ms, is cut to 36.
// Waiting 0.5 s (30 steps) before each press adds 90 steps a round: 93 ticks (1.55 s), then 92
// (1.533 s) four times: a mean of 1536.7 ms, cut to 1536. Stars with MIN 2800 and MAX 1350 (step
// 290): 36 reaches all six; 1536 reaches 2800, 2510, 2220, 1930 and 1640: 5.
// A wrong press ends a stage-mode play at once. In arcade mode it costs its round MIN + 1 ms: a
// wrong first press in round 2 gives (50 + 2801 + 3 x 33.3) / 5 = 590.2 ms, cut to 590: 6 stars.
#include <memory>
#include <string>

#include "LivePlay.h"
#include "StageScript.h"
#include "core/D.h"
#include "play/StageKit.h"
#include "stages/34-masks/Stage34.h"

namespace {

using namespace stagetest;

constexpr const char* kMasks[] = {"stage34_mask_r01.png", "stage34_mask_y01.png", "stage34_mask_b01.png"};

struct Presses {
    int pressedFor = -1;  // masks on at the last press
    int presses = 0;
    double seenAt = -1;  // when the masks now on were first seen
    double lastLook = 0;
};

// Presses the top mask's button `wait` seconds after it shows; the press numbered `wrongAt`
// (counted from 0 over the play) goes to the next button instead.
Script::Rule pressTopMask(double wait, int wrongAt) {
    auto state = std::make_shared<Presses>();
    return [=](const Screen& seen, double now, Script& script) {
        // Between rounds (state 4), or after a wrong press (state 7, when scripts are not asked).
        if (seen.stageState != GAME_STATUS_PLAYING || now - state->lastLook > 0.05) state->pressedFor = -1;
        state->lastLook = now;
        if (seen.stageState != GAME_STATUS_PLAYING) return;
        int top = -1, count = 0;
        for (const SeenNode& node : seen.nodes)
            for (int lane = 0; lane < 3; ++lane)
                if (node.picture == kMasks[lane]) top = lane, ++count;
        if (top < 0 || state->pressedFor == count) return;
        if (state->seenAt < 0) state->seenAt = now;
        if (now - state->seenAt < wait - 1e-6) return;
        const bool wrong = state->presses++ == wrongAt;
        script.tapLane(wrong ? (top + 1) % 3 : top, now);
        state->pressedFor = count;
        state->seenAt = -1;
    };
}

const StageCase kCases[] = {
    {"AtOnce", 34, false, [] { return pressTopMask(0, -1); }, "result", 36, 6},
    {"HalfASecondEach", 34, false, [] { return pressTopMask(0.5, -1); }, "result", 1536, 5},
    {"WrongButtonEndsAtOnce", 34, false, [] { return pressTopMask(0, 7); }, "failed", 0, 0},
    {"ArcadeWrongButtonCostsTheRound", 34, true, [] { return pressTopMask(0, 3); }, "result", 590, 6},
};

class Stage34Rules : public ::testing::TestWithParam<StageCase> {};
TEST_P(Stage34Rules, ScriptEarnsWhatTheRulesSay) {
    playCase(GetParam());
}
INSTANTIATE_TEST_SUITE_P(Stage34, Stage34Rules, ::testing::ValuesIn(kCases), caseName);

// Both borders belong to the button on their left.
TEST(Stage34Buttons, BordersCountForTheLeftButton) {
    D::detectTarget();
    const float W = D::W();
    const std::pair<float, int> cases[] = {{0, 1},          {0.333f * W, 1}, {0.334f * W, 2},
                                           {0.667f * W, 2}, {0.668f * W, 3}, {W, 3}};
    for (const auto& [x, button] : cases) EXPECT_EQ(Stage34::buttonAt(x), button) << x;
}

// A torn mask shows for 0.2 s: paused in that time, it stays torn under the overlay and goes
// after resume, 0.2 s after the tear in play time.
TEST(Stage34Pause, TheTornMaskWaitsUnderTheOverlay) {
    const auto session = openLivePlay(34, false);
    const auto* stage = dynamic_cast<const Stage34*>(playHostOnScreen()->getStage());
    ASSERT_NE(stage, nullptr);
    ASSERT_EQ(stage->gameStatus, GAME_STATUS_PLAYING);
    const int top = stage->maskValues().back();
    const std::string torn = std::string("stage34_mask_") + "ryb"[top - 1] + "02.png";
    session->run("tap " + std::to_string(jiffy::laneCentreX(top - 1)) + " 20");
    ASSERT_EQ(stage->maskValues().size(), 2u) << "the press tore no mask";
    ASSERT_NE(playtest::captureScreen().find(torn), nullptr);

    session->run("background");
    session->run("foreground");
    session->run("wait 1");
    EXPECT_NE(playtest::captureScreen().find(torn), nullptr) << "the torn mask went under the overlay";
    ASSERT_NO_FATAL_FAILURE(tapPicture(*session, "bt_resume.png"));
    EXPECT_NE(playtest::captureScreen().find(torn), nullptr) << "the torn mask went at resume";
    session->run("wait 0.2");
    EXPECT_EQ(playtest::captureScreen().find(torn), nullptr) << "the torn mask stayed";
}

}  // namespace
