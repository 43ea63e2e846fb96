// Stage 28 (hair plucking), played whole by scripts that press the shuttling button where it is.
#include <fmt/format.h>

#include <memory>

#include "StageScript.h"

namespace {

using namespace stagetest;

constexpr double kStep = 1.0 / 60;

const SeenNode* movingButton(const Screen& seen) {
    if (const SeenNode* up = seen.find("stage28_btn01.png")) return up;
    return seen.find("stage28_btn03.png");
}

// Presses the button every other step (down one step, up the next), two fingers in turn so that
// neither waits on its own tap rate; with `firstOffTheButton`, the first press is dragged far up
// before it lifts.
Script::Rule pluck(bool firstOffTheButton) {
    struct State {
        bool offFirst;
        double lastTap = -1;
        int finger = 0;
    };
    auto state = std::make_shared<State>(State{firstOffTheButton});
    return [state](const Screen& seen, double now, Script& script) {
        const SeenNode* button = movingButton(seen);
        if (seen.stageState != GAME_STATUS_PLAYING || !button || now < state->lastTap + 1.5 * kStep) return;
        const eng::Vec2 at{button->center().x, kButtonRowY};
        if (state->offFirst) {
            state->offFirst = false;
            script.hands().press(2, at, now);
            script.hands().move(2, {at.x, 400}, now + 0.5 * kStep);
            script.hands().release(2, now + 1.5 * kStep);
            state->lastTap = now + 2 * kStep;  // the next press comes two steps after the lift
            return;
        }
        script.hands().tap(state->finger, at, now, 0.5 * kStep);  // lifts in the next step
        state->finger = 1 - state->finger;
        state->lastTap = now;
    };
}

// The round begins in step G (the count-in's last action), whose scheduler already ticks the
// timer; the script sees it and its first press lands in G+1, the i-th (from 0) in G+1+2i: the
// 21st in G+41, whose input stops the timer before it ticks: 41 ticks, 0.6833 s, cut to 0.68,
// below MAX 7: S. There is no way to fail, and arcade mode is the same.
// A first press lifted 360 points above the button (down G+1, moved G+2, up G+3) leaves presses
// blocked: the next tap (G+5) is ignored, but its lift near the button frees them; presses 2 to
// 21 land in G+7 to G+45: 45 ticks, 0.75 s, which the sum of 45 float steps puts just under and
// the display still shows as 0.75; so does the score.
const StageCase kCases[] = {
    {"pluck_a_press_every_other_step", 28, false, [] { return pluck(false); }, "result", double(0.68f), 6},
    {"pluck_in_arcade", 28, true, [] { return pluck(false); }, "result", double(0.68f), 6},
    {"pluck_a_lift_far_away_blocks_the_next_press", 28, false, [] { return pluck(true); }, "result",
     double(0.75f), 6},
};

class Stage28Rules : public ::testing::TestWithParam<StageCase> {};
TEST_P(Stage28Rules, ScriptEarnsWhatTheRulesSay) {
    playCase(GetParam());
}
INSTANTIATE_TEST_SUITE_P(Stage28, Stage28Rules, ::testing::ValuesIn(kCases), caseName);

int hairsOnTheLeg(playtest::Session& session) {
    int hairs = 0;
    const nlohmann::json seen = session.run("look");
    for (const auto& node : seen["nodes"]) {
        const std::string picture = node.value("picture", "");
        hairs += picture == "stage28_hair01.png" || picture == "stage28_hair02.png";
    }
    return hairs;
}

std::string fingerOnTheButton(playtest::Session& session, const char* command) {
    const nlohmann::json seen = session.run("look");
    for (const auto& node : seen["nodes"]) {
        const std::string picture = node.value("picture", "");
        if (picture == "stage28_btn01.png" || picture == "stage28_btn03.png") {
            const auto& box = node["box"];
            return fmt::format("{} {:.0f} 40", command, box[0].get<float>() + box[2].get<float>() / 2);
        }
    }
    return command;
}

// A finger taken away by the system (a cancel) lifts like one that ends: the next press counts.
TEST(Stage28Cancel, ACancelledFingerLiftsLikeAnEndedOne) {
    const auto session = openStage(28, false);
    session->run("begin");
    ASSERT_EQ(hairsOnTheLeg(*session), 42);
    session->run(fingerOnTheButton(*session, "down 1"));
    session->run("wait 0.0167");
    session->run("cancel 1");
    session->run("wait 0.0167");
    session->run(fingerOnTheButton(*session, "tap"));
    session->run("wait 0.5");
    EXPECT_EQ(hairsOnTheLeg(*session), 38);
}

}  // namespace
