// Stage 38, the shooting gallery: scripted plays that act a set number of steps after each wave
// begins (the step the play turns to state 5 and the wave's targets stand upside down behind the
// meadow), tapping either every target's column or one column without a target.
//
// The thresholds are MIN 1150 ms and MAX 670 ms, lower is better. In arcade mode a wrong tap loses
// the wave and enters the wave clock into the mean, but never less than MIN / 1000 + 0.001 s:
// - tapping an empty column at once, the clock is a step or two, so every one of the 13 waves
//   enters 1.151 s: the mean is 1151 ms, above MIN: no star;
// - tapping it 90 steps after the wave began, the tap lands in step 91 and is judged in that step,
//   by when the wave clock has counted 90 steps of 1/60 s: the waves that begin from the pause
//   after a wave (a timer) start their clock with the next step. The first wave begins from the
//   count-in (an action, which runs before the timers of its step), so its clock counts that step
//   too: 91 steps. The mean is (91 + 12 x 90) / 13 steps = 1501.3 ms, cut to 1501: no star.
// In stage mode either wrong tap ends the play, also one made in the 0.2 s between a wave's last
// knock-down and its end.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "StageScript.h"

namespace {

using namespace stagetest;

constexpr const char* kTarget = "38_target.png";

std::array<bool, 3> targetColumns(const Screen& seen) {
    std::array<bool, 3> columns{};
    for (const SeenNode* target : seen.findAll(kTarget))
        columns[std::size_t(laneOfX(target->center().x))] = true;
    return columns;
}

// `act` gets the steps since the wave began and acts on the wave's target columns.
using Act = std::function<void(int step, const std::array<bool, 3>& targets, double now, Script& script)>;

Script::Rule eachWave(const Act& act) {
    struct State {
        bool inWave = false;
        double lastCall = 0;
        int step = 0;
        std::array<bool, 3> targets{};
    };
    auto state = std::make_shared<State>();
    return [=](const Screen& seen, double now, Script& script) {
        // Scripts are not asked while a wrong tap's verdict shows (state 7): a gap is a new wave too.
        const bool gap = now - state->lastCall > 0.05;
        state->lastCall = now;
        if (seen.stageState != GAME_STATUS_PLAYING || gap) state->inWave = false;
        if (seen.stageState != GAME_STATUS_PLAYING) return;
        if (!state->inWave) {
            state->inWave = true;
            state->step = 0;
            state->targets = targetColumns(seen);
        }
        act(state->step++, state->targets, now, script);
    };
}

int emptyColumn(const std::array<bool, 3>& targets) {
    for (int c = 0; c < 3; ++c)
        if (!targets[std::size_t(c)]) return c;
    return 0;
}

Script::Rule wrongTapAfter(int steps) {
    return eachWave([steps](int step, const std::array<bool, 3>& targets, double now, Script& script) {
        if (step == steps) script.tapLane(emptyColumn(targets), now);
    });
}

// Every target's column at once; then, 6 steps later (after the knock-down, before the wave ends
// 0.2 s after it), an empty column.
Script::Rule wrongTapAfterClearing() {
    return eachWave([](int step, const std::array<bool, 3>& targets, double now, Script& script) {
        for (int c = 0; c < 3; ++c)
            if (step == 0 && targets[std::size_t(c)]) script.tapLane(c, now);
        if (step == 6) script.tapLane(emptyColumn(targets), now);
    });
}

const StageCase kCases[] = {
    {"wrong_tap_fails", 38, false, [] { return wrongTapAfter(0); }, "failed", 0, 0},
    {"wrong_tap_after_clearing_fails", 38, false, wrongTapAfterClearing, "failed", 0, 0},
    {"wrong_taps_at_once_in_arcade_cost_min", 38, true, [] { return wrongTapAfter(0); }, "result", 1151, 0},
    {"wrong_taps_late_in_arcade_cost_the_clock", 38, true, [] { return wrongTapAfter(90); }, "result", 1501,
     0},
    {"nothing_shot_waits_for_ever", 38, false, noTaps, "stuck", 0, 0},
};

class Stage38Rules : public ::testing::TestWithParam<StageCase> {};
TEST_P(Stage38Rules, ScriptEarnsWhatTheRulesSay) {
    playCase(GetParam());
}
INSTANTIATE_TEST_SUITE_P(Stage38, Stage38Rules, ::testing::ValuesIn(kCases), caseName);

// Shooting every target's column at once, twice (the second tap is ignored): each knock-down is
// found by the 0.04 s check after the tap, a tap's step and two or three more, so no time reaches
// 100 ms, and the mean is far under MAX.
TEST(Stage38, ShootingAtOnceScoresUnderATenthOfASecond) {
    const auto session = openStage(38, false);
    const auto rule = eachWave([](int step, const std::array<bool, 3>& targets, double now, Script& script) {
        for (int c = 0; c < 3; ++c)
            if ((step == 0 || step == 3) && targets[std::size_t(c)]) script.tapLane(c, now);
    });
    const nlohmann::json outcome = session->playWith(std::make_unique<Script>(rule));
    ASSERT_EQ(outcome.value("outcome", ""), "result") << outcome.dump();
    EXPECT_LT(outcome.value("score", -1.0), 100) << outcome.dump();
    EXPECT_EQ(outcome.value("stars", -1), 6) << outcome.dump();
}

}  // namespace
