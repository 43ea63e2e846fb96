// Stage 41, tilt and throw, played whole by scripts that steer the face with exact tilts and fire
// from the middle lane; the units they score are worked out by hand from the stage's rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "StageScript.h"

namespace {

using namespace stagetest;

constexpr eng::Vec2 kFire{160, 40};  // the middle lane, on the fire button

// Steers the face to `below` points under the crosshair's centre (a tilt of half the gap's worth
// each step: the face slides 30 points a frame and g) and fires once it is within 0.05 points of
// that spot; with `fireAtOnce` it fires as soon as the face shows, without steering.
Script::Rule steerAndFire(float below, bool fireAtOnce = false) {
    auto fired = std::make_shared<bool>(false);
    return [=](const Screen& seen, double now, Script& script) {
        const SeenNode* face = seen.find("stage41_face01.png");
        const SeenNode* crosshair = seen.find("stage41_target.png");
        if (!face || !crosshair || seen.stageState != 5) return;
        const eng::Vec2 at = face->center();
        if (at.y < 0) return;
        const bool atStart = at.y < face->box.size.height && std::abs(at.y - 0.5f * face->box.size.height) < 0.01f;
        if (atStart) *fired = false;
        if (*fired) return;
        const eng::Vec2 gap = crosshair->center() - eng::Vec2{0, below} - at;
        if (fireAtOnce || gap.length() < 0.05f) {
            script.hands().tilt(0, 0, -1, now);
            script.hands().tap(0, kFire, now, 1.0 / 60);
            *fired = true;
            return;
        }
        const double x = std::clamp(gap.x / 60.0, -1.0, 1.0), y = std::clamp(gap.y / 60.0, -1.0, 1.0);
        script.hands().tilt(x, y, -0.5, now);
    };
}

// MIN 300, MAX 60 units, a unit a tenth of a point of a 480-point screen (9.006 a point here);
// the penalty is MIN - (MAX - MIN) / 6 = 340, above the farthest hit: the face is 68 high, so a
// hit counts up to 34 points, 306 units.
// Six throws into the centre (within 0.05 points: under half a unit) score 0 each: a mean of 0.
// Six throws 33 points below the centre are hits of 33 x 9.006 = 297.2, rounded to 297: a mean of
// 297, inside MIN, one star. A throw at once from the bottom edge misses (232.5 points away), and
// a round without a throw times out: both fail a stage play, and in arcade play each costs the
// 340-unit penalty, so six of them mean 340, no star.
const StageCase kCases[] = {
    {"centre_every_round", 41, false, [] { return steerAndFire(0); }, "result", 0, 6},
    {"centre_every_round_in_arcade", 41, true, [] { return steerAndFire(0); }, "result", 0, 6},
    {"near_the_edge_of_the_face", 41, false, [] { return steerAndFire(33); }, "result", 297, 1},
    {"a_miss_fails", 41, false, [] { return steerAndFire(0, true); }, "failed", 0, 0},
    {"misses_in_arcade_cost_the_penalty", 41, true, [] { return steerAndFire(0, true); }, "result", 340, 0},
    {"a_time_out_fails", 41, false, noTaps, "failed", 0, 0},
    {"time_outs_in_arcade_cost_the_penalty", 41, true, noTaps, "result", 340, 0},
};

class Stage41Rules : public ::testing::TestWithParam<StageCase> {};
TEST_P(Stage41Rules, ScriptEarnsWhatTheRulesSay) {
    playCase(GetParam());
}
INSTANTIATE_TEST_SUITE_P(Stage41, Stage41Rules, ::testing::ValuesIn(kCases), caseName);

}  // namespace
