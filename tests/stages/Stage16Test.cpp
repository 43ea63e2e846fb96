// Stage 16, the bone balance, played whole by scripts that tilt the phone; the seconds they keep the
// bone up are worked out by hand from the stage's physics.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "StageScript.h"

namespace {

using namespace stagetest;

constexpr float kPauseX = 310, kPauseY = 453;  // the pause button, at (W, 0.85 H)

// Holds the phone tilted by `x` g from the first moment of the play, before the bone lands.
Script::Rule holdTilt(double x) {
    auto held = std::make_shared<bool>(false);
    return [held, x](const Screen&, double now, Script& script) {
        if (*held) return;
        *held = true;
        script.hands().tilt(x, 0, -0.714, now);
    };
}

// The same tilt, with the play paused by the pause button (or sent to the background and brought
// back) once the bone has first moved, and resumed `pauseSeconds` later from the pause menu.
Script::Rule holdTiltThroughAPause(double x, bool background, double pauseSeconds) {
    auto stage = std::make_shared<int>(0);  // 0 tilting, 1 pausing, 2 paused, 3 resumed
    auto pausedAt = std::make_shared<double>(0);
    return [=](const Screen& seen, double now, Script& script) {
        const SeenNode* bone = seen.find("16_bone.png");
        if (*stage == 0) {
            script.hands().tilt(x, 0, -0.714, now);
            *stage = 1;
        } else if (*stage == 1 && bone && bone->rotation != 0) {
            if (background) {
                script.hands().lifeCycle(Hands::Action::Kind::Background, now);
                script.hands().lifeCycle(Hands::Action::Kind::Foreground, now + 1.0 / 60);
            } else {
                script.hands().tap(0, {kPauseX, kPauseY}, now, 1.0 / 60);
            }
            *pausedAt = now;
            *stage = 2;
        } else if (*stage == 2 && now >= *pausedAt + pauseSeconds) {
            if (const SeenNode* resume = seen.find("bt_resume.png")) {
                script.hands().tap(1, resume->center(), now, 1.0 / 60);
                *stage = 3;
            }
        }
    };
}

// MIN 9.5, MAX 19 seconds.
// A tilt of 0.7 g held from the start, the head still at 0 (it first moves 1.5 s after the
// landing): the filtered tilt runs -0.07, -0.133, -0.1897, -0.24073, -0.28666; at 80 degrees a g,
// cut to hundredths, the targets are -5.6, -10.64, -15.17, -19.25, -22.93 (clamped to -20). The
// lean, with 8 x lean / 75 added each step: -5.6, -16.84, -33.80, -56.66, then -56.66 - 20 - 6.04
// = -82.70, past 75: it falls on the fifth used sample, 0.4 s after the first. The last step before
// the landing (two frames before it) keeps the newest timestamp, so the first used sample comes
// 0.1 s after that: 1/15 + 0.4 = 0.4667 s, kept at hundredths as 0.46. No star; the other way
// round alike, in either mode.
//
// A pause (the button, or the background) in the step after the first used sample holds the bone
// and the clock together: the three seconds under the pause menu add nothing. Four frames were
// counted up to that sample; the pause comes before the physics step (every two frames) has run a
// frame of its interval, so after the resume it fires on the second frame and takes the newest
// sample at once, long past the last one used; the fall comes three samples later, on frame 2 + 18
// after the resume: 4 + 20 frames = 0.40 s.
const StageCase kCases[] = {
    {"tilted_hard_falls_on_the_fifth_step", 16, false, [] { return holdTilt(0.7); }, "result", double(0.46f),
     0},
    {"tilted_hard_in_arcade_falls_alike", 16, true, [] { return holdTilt(-0.7); }, "result", double(0.46f),
     0},
    {"a_pause_holds_bone_and_clock", 16, false, [] { return holdTiltThroughAPause(0.7, false, 3); }, "result",
     double(0.40f), 0},
    {"the_background_holds_bone_and_clock", 16, false, [] { return holdTiltThroughAPause(-0.7, true, 3); },
     "result", double(0.40f), 0},
};

class Stage16Rules : public ::testing::TestWithParam<StageCase> {};
TEST_P(Stage16Rules, ScriptEarnsWhatTheRulesSay) {
    playCase(GetParam());
}
INSTANTIATE_TEST_SUITE_P(Stage16, Stage16Rules, ::testing::ValuesIn(kCases), caseName);

}  // namespace
