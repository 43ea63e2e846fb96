// Stage 42, ping-pong, played whole by a script that keeps the table under the lowest falling ball
// until it has caught a given number, and then keeps it away from every ball.
//
// The working: the score is the number of balls caught; after the catches the script lets three
// balls fall and the play ends with the third. The stars count the thresholds reached of MIN 20 up
// to MAX 400 in steps of 76: 20, 96, 172, 248, 324, 400, each reached when the score is at least
// that (so 20 is one star, 19 none, and 96 two).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "StageScript.h"
#include "engine/base/Geometry.h"
#include "stages/42-pingpong/Stage42.h"

namespace {

using namespace stagetest;

constexpr int kFinger = 0;
constexpr float kFingerY = 200;
constexpr float kMostInAFrame = 30;  // points: no ball falls further in a step

// The points on the score display: its three digits, left to right.
int shownPoints(const Screen& seen) {
    std::vector<std::pair<float, char>> digits;
    for (const SeenNode& node : seen.nodes)
        if (node.text.size() == 1 && std::isdigit(static_cast<unsigned char>(node.text[0])) &&
            node.center().y > 420)
            digits.emplace_back(node.center().x, node.text[0]);
    std::sort(digits.begin(), digits.end());
    int points = 0;
    for (const auto& [x, digit] : digits) points = 10 * points + (digit - '0');
    return points;
}

Script::Rule catchThenDodge(int catches) {
    struct Ball {
        float x, bottom;
        bool falling;
    };
    struct State {
        std::vector<Ball> last;
        bool pressed = false;
    };
    auto s = std::make_shared<State>();
    return [catches, s](const Screen& seen, double now, Script& script) {
        std::vector<Ball> balls;
        for (const SeenNode* node : seen.findAll("stage42_ball.png")) {
            const eng::Rect& box = node->box;
            if (box.size.height > 2 * box.size.width || box.origin.y >= 532)
                continue;  // a streak, or waiting
            Ball ball{node->center().x, box.origin.y, false};
            for (const Ball& before : s->last)
                if (before.x == ball.x && before.bottom > ball.bottom &&
                    before.bottom - ball.bottom <= kMostInAFrame)
                    ball.falling = true;
            balls.push_back(ball);
        }
        s->last = balls;
        const Ball* lowest = nullptr;
        for (const Ball& ball : s->last)
            if (ball.falling && (!lowest || ball.bottom < lowest->bottom)) lowest = &ball;
        if (!s->pressed) {
            script.hands().press(kFinger, {160, kFingerY}, now);
            s->pressed = true;
            return;
        }
        if (!lowest) return;
        const float x = shownPoints(seen) < catches ? lowest->x : lowest->x < 160 ? 300 : 20;
        script.hands().move(kFinger, {x, kFingerY}, now);
    };
}

const StageCase kCases[] = {
    {"TwentyCatchesReachMin", 42, false, [] { return catchThenDodge(20); }, "result", 20, 1},
    {"NineteenCatchesEarnNoStar", 42, false, [] { return catchThenDodge(19); }, "result", 19, 0},
    {"NinetySixCatchesEarnTwoStars", 42, false, [] { return catchThenDodge(96); }, "result", 96, 2},
    {"ArcadePlaysTheSame", 42, true, [] { return catchThenDodge(20); }, "result", 20, 1},
};

class Stage42Rules : public ::testing::TestWithParam<StageCase> {};
TEST_P(Stage42Rules, ScriptEarnsWhatTheRulesSay) {
    playCase(GetParam());
}
INSTANTIATE_TEST_SUITE_P(Stage42, Stage42Rules, ::testing::ValuesIn(kCases), caseName);

// A fast small ball can fall further in one step than the table's window and its own height
// together: it is caught when the way it fell since the last test crosses the window.
TEST(Stage42Catch, AFastBallCannotPassThroughTheTable) {
    const eng::Rect window{100, 85, 21, 8};  // a table at a quarter of its size
    const float none = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        eng::Rect ball;
        float lastBottom{};
        bool caught{};
    } cases[] = {
        {{105, 70, 7.5f, 7.5f}, 96, true},     // from above the window to below it in one step
        {{105, 70, 7.5f, 7.5f}, none, false},  // its first test sees only where it is
        {{105, 88, 7.5f, 7.5f}, none, true},   // on the window
        {{105, 70, 7.5f, 7.5f}, 76, false},    // below the window all the way
        {{130, 70, 7.5f, 7.5f}, 96, false},    // beside the table
    };
    for (const Case& c : cases)
        EXPECT_EQ(Stage42::fellThrough(c.ball, c.lastBottom, window), c.caught)
            << c.ball.origin.x << ", " << c.ball.origin.y << " from " << c.lastBottom;
}

// A step that would put the next ball across an edge turns back, and is shortened to touch the
// edge when that too is too far.
TEST(Stage42Drops, StepsKeepTheBallsOnScreen) {
    struct Case {
        float prevX, step, expected;
    } cases[] = {
        {160, 40, 40},     // inside: kept
        {290, 40, -40},    // across the right edge: turned back
        {20, -40, 40},     // across the left edge: turned back
        {160, 189, -145},  // turned back it still crosses the left edge: shortened to touch it
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Stage42::boundedStep(c.prevX, c.step, 30, 0, 320), c.expected)
            << c.prevX << " + " << c.step;
}

}  // namespace
