// Stage 50, bubble blowing, played whole by scripts that hold the button as each round starts and
// let go by what they see of the bubble against the first thumbtack's circle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>

#include "StageScript.h"

namespace {

using namespace stagetest;

constexpr eng::Vec2 kButton{160, kButtonRowY};
constexpr eng::Vec2 kRetry{300, 506};

enum class LetGo { OnTheCircle, AtOnce, Never, BurstThenRetry };  // the last bursts once, then as the first

// A tack's point, its picture's lower left corner: the box's centre less the turned half-diagonal.
eng::Vec2 tackPoint(const SeenNode& tack) {
    const double turn = tack.rotation * std::numbers::pi / 180, c = std::cos(turn), s = std::sin(turn);
    const double half = tack.box.size.width / (std::abs(c) + std::abs(s)) / 2;
    const eng::Vec2 centre = tack.center();
    return {float(centre.x - (half * c + half * s)), float(centre.y - (-half * s + half * c))};
}

// The radius of the first tack's circle: the nearest tack's point from the bubble's centre.
double targetRadius(const Screen& seen, eng::Vec2 centre) {
    double nearest = std::numeric_limits<double>::max();
    for (const SeenNode* tack : seen.findAll("stage50_thumbtack.png")) {
        const eng::Vec2 point = tackPoint(*tack);
        nearest = std::min(nearest, std::hypot(double(point.x - centre.x), double(point.y - centre.y)));
    }
    return nearest;
}

Script::Rule blow(LetGo letGo) {
    struct State {
        bool holding = false, retried = false;
    };
    auto state = std::make_shared<State>();
    return [=](const Screen& seen, double now, Script& script) {
        Hands& hands = script.hands();
        const SeenNode* bubble = seen.find("stage50_ball01.png");
        if (seen.stageState != GAME_STATUS_PLAYING || !bubble) return;
        const bool atRest = bubble->box.size.width < 60 && seen.find("stage50_boy01.png");
        if (!state->holding) {
            if (atRest && !hands.isHeld(0)) {
                hands.press(0, kButton, now);
                state->holding = true;
            }
            return;
        }
        if (atRest) return;  // the press has not reached the game yet
        const double radius = bubble->box.size.width / 2, target = targetRadius(seen, bubble->center());
        const bool onTheCircle =
            letGo == LetGo::OnTheCircle || (letGo == LetGo::BurstThenRetry && state->retried);
        if (letGo == LetGo::AtOnce || (onTheCircle && radius >= target + 1.5)) {
            hands.release(0, now);
            state->holding = false;
        } else if ((letGo == LetGo::Never || (letGo == LetGo::BurstThenRetry && !state->retried)) &&
                   radius >= 1.03 * target - 0.5) {
            hands.release(0, now + 0.3);  // after the burst, when letting go no longer counts
            if (letGo == LetGo::BurstThenRetry && !state->retried) {
                hands.tap(3, kRetry, now + 0.5, 1.0 / 60);  // before the burst's second is up
                state->retried = true;
            }
            state->holding = false;
        }
    };
}

// The bubble grows about 0.55 points of radius a step, so a release seen one point past the target
// circle (about 100 across) lies inside the 3 % before it bursts: 100 % every round, a mean of
// 100.0 and S. A release at once leaves it at its rest scale, 0.2, a quarter of any target (0.7 to
// 0.9): under half, which ends the play. Held on, it reaches the bursting size and bursts, which
// ends the play a second later in stage mode and scores 0 in arcade mode: a mean of 0.0. A retry
// in that second starts afresh, and the burst does not end the new attempt.
const StageCase kCases[] = {
    {"LetGoOnTheCircle", 50, false, [] { return blow(LetGo::OnTheCircle); }, "result", 100, 6},
    {"LetGoAtOnceIsTooLittle", 50, false, [] { return blow(LetGo::AtOnce); }, "failed", 0, 0},
    {"HoldingOnBursts", 50, false, [] { return blow(LetGo::Never); }, "failed", 0, 0},
    {"ArcadeBurstsScoreNothing", 50, true, [] { return blow(LetGo::Never); }, "result", 0, 0},
    {"RetryAfterABurstPlaysOn", 50, false, [] { return blow(LetGo::BurstThenRetry); }, "result", 100, 6},
};

class Stage50Rules : public ::testing::TestWithParam<StageCase> {};
TEST_P(Stage50Rules, ScriptEarnsWhatTheRulesSay) {
    playCase(GetParam());
}
INSTANTIATE_TEST_SUITE_P(Stage50, Stage50Rules, ::testing::ValuesIn(kCases), caseName);

}  // namespace
