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
        if (!face || !crosshair || seen.stageState != GAME_STATUS_PLAYING) return;
        const eng::Vec2 at = face->center();
        if (at.y < 0) return;
        const bool atStart =
            at.y < face->box.size.height && std::abs(at.y - 0.5f * face->box.size.height) < 0.01f;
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

// MIN 100, MAX 55 units (stars at 100, 91, 82, 73, 64, 55), a unit a tenth of a point of a
// 480-point screen: 9.0056 a point here. The face is 75 high, so a hit counts up to 37.5 points,
// 338 units; the penalty MIN - (MAX - MIN) / 6 = 107.5 would undercut that, so it is 338.
// Six throws into the centre (within 0.05 points: under half a unit) score 0 each: a mean of 0.
// Six throws 10 points below the centre are 90.06, rounded to 90: a mean of 90, two stars.
// Six throws 37 points below are hits of 333.2, rounded to 333: a play with no star. A throw at
// once from the bottom edge misses (229 points away), and a round without a throw times out: both
// fail a stage play, and in arcade play each costs the 338-unit penalty, so six mean 338.
const StageCase kCases[] = {
    {"centre_every_round", 41, false, [] { return steerAndFire(0); }, "result", 0, 6},
    {"centre_every_round_in_arcade", 41, true, [] { return steerAndFire(0); }, "result", 0, 6},
    {"ten_points_low", 41, false, [] { return steerAndFire(10); }, "result", 90, 2},
    {"near_the_edge_of_the_face", 41, false, [] { return steerAndFire(37); }, "result", 333, 0},
    {"a_miss_fails", 41, false, [] { return steerAndFire(0, true); }, "failed", 0, 0},
    {"misses_in_arcade_cost_the_penalty", 41, true, [] { return steerAndFire(0, true); }, "result", 338, 0},
    {"a_time_out_fails", 41, false, noTaps, "failed", 0, 0},
    {"time_outs_in_arcade_cost_the_penalty", 41, true, noTaps, "result", 338, 0},
};

class Stage41Rules : public ::testing::TestWithParam<StageCase> {};
TEST_P(Stage41Rules, ScriptEarnsWhatTheRulesSay) {
    playCase(GetParam());
}
INSTANTIATE_TEST_SUITE_P(Stage41, Stage41Rules, ::testing::ValuesIn(kCases), caseName);

// The face starts each round on the bottom edge, two starts of three on the fire button: the face is
// drawn over the button, and the crosshair over the face.
TEST(Stage41Look, TheFaceShowsOverTheFireButtonAndUnderTheCrosshair) {
    const auto session = openStage(41, false);
    ASSERT_EQ(session->run("begin"), nlohmann::json::object());
    ASSERT_EQ(session->run("wait 0.1"), nlohmann::json::object());
    const nlohmann::json look = session->run("look");
    auto drawnAt = [&](const std::string& picture) {
        const auto& nodes = look.at("nodes");
        for (std::size_t i = 0; i < nodes.size(); ++i)
            if (nodes[i].value("picture", "") == picture) return int(i);
        ADD_FAILURE() << picture << " is not on screen";
        return -1;
    };
    EXPECT_LT(drawnAt("stage41_btn.png"), drawnAt("stage41_face01.png"));
    EXPECT_LT(drawnAt("stage41_face01.png"), drawnAt("stage41_target.png"));
}

}  // namespace
