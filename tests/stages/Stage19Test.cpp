// Stage 19, slaps: scripted plays that slap at a fixed beat, one slap every 6 steps (0.1 s), from
// the moment the man's yell is gone, and press done 6 steps after the last slap (or never).
//
// The time runs from the first slap to done: with n slaps and done one beat later that is n beats,
// 37 x 6 = 222 steps of 1/60 s, 3.70 s. The thresholds are MIN 6.5 s and MAX 2.7 s, lower is
// better, so the star steps are 6.5, 5.74, 4.98, 4.22, 3.46, 2.7: 3.70 reaches the first four,
// 4 stars. Done 873 steps after the first slap is 14.55 s, and 1140 steps 19.00 s: no star.
// Wrong in arcade mode: MIN + 0.025 s per slap missing, or MIN + 0.925 s (37 x 0.025) for a slap too
// many or none at all; cut to hundredths, 6.525 is 6.52 and 7.425 is 7.42, above MIN: no star.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "Look.h"
#include "Session.h"
#include "StageScript.h"

namespace {

using namespace stagetest;

constexpr const char* kShout = "19_beforegame.jpeg";
constexpr int kBeatSteps = 6;
constexpr double kBeat = kBeatSteps / 60.0;  // s
constexpr eng::Vec2 kSlap{80, kButtonRowY};
constexpr eng::Vec2 kDone{240, kButtonRowY};

// `slaps` slaps at the beat, then done `doneStep` steps after the first slap when there is one.
Script::Rule slapThenDone(int slaps, std::optional<int> doneStep) {
    auto shoutSeen = std::make_shared<bool>(false);
    auto planned = std::make_shared<bool>(false);
    return [=](const Screen& seen, double now, Script& script) {
        if (seen.stageState != GAME_STATUS_PLAYING) return;
        if (seen.find(kShout)) {
            *shoutSeen = true;
            return;
        }
        if (!*shoutSeen || *planned) return;
        *planned = true;
        // A hair early, so that each tap is due exactly six steps after the one before.
        auto beat = [now](int k) { return now + k * kBeat - 0.001; };
        for (int k = 0; k < slaps; ++k) script.hands().tap(0, kSlap, beat(k), 1.0 / 60);
        if (doneStep) script.hands().tap(1, kDone, now + *doneStep / 60.0 - 0.001, 1.0 / 60);
    };
}

// `slaps` slaps at the beat, then done a beat later when `pressDone`.
Script::Rule slapAndPress(int slaps, bool pressDone) {
    return slapThenDone(slaps, pressDone ? std::optional<int>(slaps * kBeatSteps) : std::nullopt);
}

const StageCase kCases[] = {
    {"exactly_37_then_done", 19, false, [] { return slapAndPress(37, true); }, "result", 3.70f, 4},
    {"exactly_37_then_done_in_arcade", 19, true, [] { return slapAndPress(37, true); }, "result", 3.70f, 4},
    {"done_at_once_fails", 19, false, [] { return slapAndPress(0, true); }, "failed", 0, 0},
    {"done_at_once_in_arcade_costs_37_missing", 19, true, [] { return slapAndPress(0, true); }, "result",
     7.42f, 0},
    {"one_short_fails", 19, false, [] { return slapAndPress(36, true); }, "failed", 0, 0},
    {"one_short_in_arcade", 19, true, [] { return slapAndPress(36, true); }, "result", 6.52f, 0},
    {"the_38th_slap_fails_without_done", 19, false, [] { return slapAndPress(38, false); }, "failed", 0, 0},
    {"the_38th_slap_in_arcade_costs_as_much_as_none", 19, true, [] { return slapAndPress(38, false); },
     "result", 7.42f, 0},
    {"done_873_steps_after_the_first_slap", 19, false, [] { return slapThenDone(37, 873); }, "result", 14.55f,
     0},
    {"done_1140_steps_after_the_first_slap", 19, true, [] { return slapThenDone(37, 1140); }, "result",
     19.00f, 0},
};

class Stage19Rules : public ::testing::TestWithParam<StageCase> {};
TEST_P(Stage19Rules, ScriptEarnsWhatTheRulesSay) {
    playCase(GetParam());
}
INSTANTIATE_TEST_SUITE_P(Stage19, Stage19Rules, ::testing::ValuesIn(kCases), caseName);

// The done button's rotation as it stands on screen now.
float doneButtonRotation() {
    const Screen screen = playtest::captureScreen();
    const SeenNode* button = screen.find("00_bigBbt.png");
    EXPECT_NE(button, nullptr);
    return button ? button->rotation : 0;
}

// 37 slaps, then 3.1 s of waiting: the done button is mid-wobble (it tips to -10 degrees in the
// first 0.1 s). A retry then must stand it upright again.
TEST(Stage19, RetryMidWobbleStandsTheDoneButtonUpright) {
    const auto session = openStage(19, false);
    ASSERT_EQ(session->run("begin"), nlohmann::json::object());
    session->run("wait 0.6");  // the yell is over
    for (int k = 0; k < 37; ++k) {
        session->run("tap 80 40");
        session->run("wait 0.05");
    }
    session->run("wait 3.05");
    EXPECT_LT(doneButtonRotation(), -1.0f);
    session->run("tap 320 506");  // retry, on the right edge at 0.95 H
    session->run("wait 0.5");
    EXPECT_FLOAT_EQ(doneButtonRotation(), 0.0f);
}

}  // namespace
