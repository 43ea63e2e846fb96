// Stage 30, the speed camera: scripted plays that tap a vehicle's lane a set number of times from
// the moment it shows, one tap every three steps, well before it reaches the top edge (1 s).
//
// A play is ten vehicles, four of them turtles, never the first or the last; each accepted tap on
// a car is one photo. The thresholds are MIN 3 and MAX 45 photos, higher is better, so the star
// steps are 3, 11.4, 19.8, 28.2, 36.6, 45.
// - 5 taps a car: 6 x 5 = 30 photos, four steps reached: 4 stars.
// - 8 taps a car: 48 photos, 6 stars.
// - Taps on the lanes beside the vehicles: no photo, no fail: 0.
// - In arcade mode, 8 taps a car and 1 a turtle: a turtle photo costs one, never going below 0,
//   and the first vehicle is a car, so 48 - 4 = 44: 5 stars. In stage mode that first turtle tap
//   ends the play.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "StageScript.h"
#include "stages/30-camera/Stage30.h"

namespace {

using namespace stagetest;

constexpr const char* kCars[] = {"stage30_car.png", "stage30_yellwcar.png"};
constexpr const char* kTurtles[] = {"stage30_greenturtle01.png", "stage30_greenturtle02.png",
                                    "stage30_yellowturtle01.png", "stage30_yellowturtle02.png"};
constexpr float kScreenTop = 533;
constexpr double kTapGap = 3.0 / 60;

enum class Aim { Lane, Beside };

float aimAt(int lane, Aim aim) {
    return laneX(aim == Aim::Beside ? (lane + 1) % 3 : lane);
}

// The vehicle on screen and below the top edge, and whether it is a turtle.
const SeenNode* vehicleOn(const Screen& seen, bool& turtle) {
    for (const char* name : kCars)
        if (const SeenNode* node = seen.find(name); node && node->box.origin.y < kScreenTop) {
            turtle = false;
            return node;
        }
    for (const char* name : kTurtles)
        if (const SeenNode* node = seen.find(name); node && node->box.origin.y < kScreenTop) {
            turtle = true;
            return node;
        }
    return nullptr;
}

Script::Rule photograph(int carTaps, int turtleTaps, Aim aim) {
    struct State {
        bool tracking = false;
        float lastY = 0;
        int taps = 0;
        double nextAt = 0;
    };
    auto state = std::make_shared<State>();
    return [=](const Screen& seen, double now, Script& script) {
        bool turtle = false;
        const SeenNode* vehicle = seen.stageState == GAME_STATUS_PLAYING ? vehicleOn(seen, turtle) : nullptr;
        if (!vehicle) {
            state->tracking = false;
            return;
        }
        if (!state->tracking || vehicle->box.origin.y < state->lastY) state->taps = 0;  // a new one
        state->tracking = true;
        state->lastY = vehicle->box.origin.y;
        if (state->taps >= (turtle ? turtleTaps : carTaps) || now < state->nextAt) return;
        ++state->taps;
        state->nextAt = now + kTapGap - 0.001;
        script.hands().tap(0, {aimAt(laneOfX(vehicle->center().x), aim), kButtonRowY}, now, 1.0 / 60);
    };
}

const StageCase kCases[] = {
    {"five_photos_a_car", 30, false, [] { return photograph(5, 0, Aim::Lane); }, "result", 30, 4},
    {"eight_photos_a_car", 30, false, [] { return photograph(8, 0, Aim::Lane); }, "result", 48, 6},
    {"eight_photos_a_car_in_arcade", 30, true, [] { return photograph(8, 0, Aim::Lane); }, "result", 48, 6},
    {"taps_beside_the_vehicles_take_none", 30, false, [] { return photograph(8, 8, Aim::Beside); }, "result",
     0, 0},
    {"a_turtle_photo_fails", 30, false, [] { return photograph(8, 1, Aim::Lane); }, "failed", 0, 0},
    {"turtle_photos_in_arcade_cost_one_each", 30, true, [] { return photograph(8, 1, Aim::Lane); }, "result",
     44, 5},
    {"nothing_photographed", 30, false, noTaps, "result", 0, 0},
};

class Stage30Rules : public ::testing::TestWithParam<StageCase> {};
TEST_P(Stage30Rules, ScriptEarnsWhatTheRulesSay) {
    playCase(GetParam());
}
INSTANTIATE_TEST_SUITE_P(Stage30, Stage30Rules, ::testing::ValuesIn(kCases), caseName);

// The start delays 0.8 + 1.7 j / 9 s for j = 0 to 9, each once, as the six-decimal texts of the
// round table hold them: the float sum 1.9333334 s is kept as 1.933333 s, just under 116 steps of
// 1/60 s rather than just over.
TEST(Stage30Delays, StartDelaysAreTheSixDecimalSteps) {
    std::vector<float> delays = Stage30::drawStartDelays(10);
    std::sort(delays.begin(), delays.end());
    const std::vector<float> expected = {0.8f,      0.988889f, 1.177778f, 1.366667f, 1.555556f,
                                         1.744445f, 1.933333f, 2.122222f, 2.311111f, 2.5f};
    EXPECT_EQ(delays, expected);
}

}  // namespace
