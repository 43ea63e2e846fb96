// Stage 6 (fishing), played whole by scripts that jerk the phone the way the desktop's up arrow
// does: the reading leans 0.7 g / 0.25 s, 0.0467 g a step, one step at a time.
#include <algorithm>
#include <cmath>
#include <memory>

#include "StageScript.h"
#include "desktop/KeyTilt.h"

namespace {

using namespace stagetest;

constexpr double kStep = 1.0 / 60;
constexpr const char* kBite = "06_water02.png";

bool fishShown(const Screen& seen) {
    for (const char* fish : {"06_success01.png", "06_success02.png", "06_success03.png"})
        if (seen.find(fish)) return true;
    return false;
}

// The up arrow held from `at` (leaning further each step), or let go.
void arrowKey(Script& script, bool held, double at) {
    constexpr double full = jiffy::desktop::KeyTilt::kFullTilt;
    constexpr double rate = full / jiffy::desktop::KeyTilt::kRampSeconds;  // g a second
    for (int i = 1; double(i - 1) * kStep * rate < full; ++i) {
        const double lean = std::min(full, rate * double(i) * kStep);
        const double y = held ? -lean : lean - full;
        script.hands().tilt(0, y, -std::sqrt(1 - y * y), at + double(i - 1) * kStep);
    }
}

struct Fishing {
    bool earlyTap = false;  // tap lane 0 once as each round begins, before its bite
    int wrongLaneSteps =
        0;  // > 0: at the bite tap the lane to its right and lean, the right lane this many steps later
};

// Taps the biting lane the step its ripple shows and holds the up arrow from then on; lets go
// when the fish is out.
Script::Rule fish(Fishing how) {
    struct State {
        bool planned = false, leaning = false, roundOpen = false;
    };
    auto state = std::make_shared<State>();
    return [how, state](const Screen& seen, double now, Script& script) {
        if (seen.stageState != GAME_STATUS_PLAYING || fishShown(seen)) {
            if (state->leaning) arrowKey(script, false, now);
            state->leaning = state->planned = state->roundOpen = false;
            return;
        }
        const SeenNode* bite = seen.find(kBite);
        if (!bite) {
            if (how.earlyTap && !state->roundOpen) script.tapLane(0, now);
            state->roundOpen = true;
            return;
        }
        if (state->planned) return;
        state->planned = state->leaning = true;
        const int lane = laneOfX(bite->center().x);
        if (how.wrongLaneSteps > 0) {
            script.hands().tap(1, {laneX((lane + 1) % 3), kButtonRowY}, now, kStep);
            script.hands().tap(2, {laneX(lane), kButtonRowY}, now + how.wrongLaneSteps * kStep, kStep);
        } else {
            script.tapLane(lane, now);
        }
        arrowKey(script, true, now);
    };
}

// Every round alike. The bite (B, the rod's action) starts the timer, which ticks in B already, and
// the ripple shows in B's picture, so the tap and the first tilt reach the game in B+1. The
// reference is the old reading, 0; the lean passes 0.2 g in the fifth reading (B+5: 0.233). The
// jerk check, scheduled in B+1's input every 0.05 s, first looks in B+3 (0.14, no) and then in
// B+6, where it stops the timer after its seventh tick: 7 / 60 s = 116.67 ms a round, the mean
// cut to 116 (format %.f), below MAX 550: S.
// A wrong-lane tap in B+1 takes the reference and starts the lean; the right lane 12 steps later
// (B+13) sets the hook with the lean long past 0.2 g, and the next check (B+15) stops the timer
// after 16 ticks: 266.67, cut to 266, still S.
// In arcade mode an early tap costs 1 s a round: 1116.67, cut to 1116, above MIN 1100: no star.
const StageCase kCases[] = {
    {"fish_with_the_arrow_key", 6, false, [] { return fish({}); }, "result", 116, 6},
    {"fish_after_a_free_wrong_lane_tap", 6, false,
     [] {
         return fish({false, 12});
     },
     "result", 266, 6},
    {"fish_an_early_tap_fails", 6, false,
     [] {
         return fish({true, 0});
     },
     "failed", 0, 0},
    {"fish_an_early_tap_in_arcade_costs_a_second", 6, true,
     [] {
         return fish({true, 0});
     },
     "result", 1116, 0},
};

class Stage06Rules : public ::testing::TestWithParam<StageCase> {};
TEST_P(Stage06Rules, ScriptEarnsWhatTheRulesSay) {
    playCase(GetParam());
}
INSTANTIATE_TEST_SUITE_P(Stage06, Stage06Rules, ::testing::ValuesIn(kCases), caseName);

// --- single plays through a session

nlohmann::json look(playtest::Session& session) {
    return session.run("look");
}

bool shows(const nlohmann::json& seen, const std::string& picture) {
    return std::any_of(seen["nodes"].begin(), seen["nodes"].end(),
                       [&](const nlohmann::json& node) { return node.value("picture", "") == picture; });
}

// Waits for the bite and answers the x of its ripple.
float waitForBite(playtest::Session& session) {
    for (int step = 0; step < 600; ++step) {
        const nlohmann::json seen = look(session);
        for (const auto& node : seen["nodes"])
            if (node.value("picture", "") == kBite) return node["box"][0].get<float>() + 30;
        session.run("wait 0.0167");
    }
    ADD_FAILURE() << "no bite";
    return 0;
}

bool caughtAfter(playtest::Session& session, const char* tilt) {
    session.run(tilt);
    session.run("wait 0.3");
    const nlohmann::json seen = look(session);
    return shows(seen, "06_success01.png") || shows(seen, "06_success02.png") ||
           shows(seen, "06_success03.png");
}

// A jerk of exactly 0.2 g does not count, in either direction; a little more does.
TEST(Stage06Jerk, CountsOnlyBeyondPointTwo) {
    const auto session = openStage(6, false);
    session->run("begin");
    const float x = waitForBite(*session);
    session->run("tap " + std::to_string(int(laneX(laneOfX(x)))) + " 40");
    EXPECT_FALSE(caughtAfter(*session, "tilt 0 -0.2 -0.98"));
    EXPECT_FALSE(caughtAfter(*session, "tilt 0 0.2 -0.98"));
    EXPECT_TRUE(caughtAfter(*session, "tilt 0 0.21 -0.98"));
}

// The round's own handler takes every touch before anyone else: it leaves the pause overlay's to
// the overlay, and is back after resume, so that a tap high above the buttons before the bite
// still counts as too early.
TEST(Stage06Pause, TheOverlayGetsItsTouchesAndTheRoundHandlerComesBack) {
    const auto session = openStage(6, false);
    session->run("begin");
    session->run("tap 310 453");  // pause, with at least 1.2 s to the first bite
    nlohmann::json seen = look(*session);
    ASSERT_TRUE(shows(seen, "bt_resume.png"));
    for (const auto& node : seen["nodes"])
        if (node.value("picture", "") == "bt_resume.png") {
            const auto& box = node["box"];
            const float cx = box[0].get<float>() + box[2].get<float>() / 2;
            const float cy = box[1].get<float>() + box[3].get<float>() / 2;
            session->run("tap " + std::to_string(int(cx)) + " " + std::to_string(int(cy)));
        }
    seen = look(*session);
    ASSERT_FALSE(shows(seen, "bt_resume.png"));
    session->run("tap 160 300");
    session->run("wait 2");
    EXPECT_EQ(look(*session)["screen"], "FailLayer");
}

// A retry in mid-play starts the twelve rounds afresh: the catches after it are twelve, and the
// score is that of a clean play.
TEST(Stage06Retry, StartsTheTwelveRoundsAfresh) {
    const auto session = openStage(6, false);
    auto catches = std::make_shared<int>(0);
    auto retried = std::make_shared<bool>(false);
    auto fishSeen = std::make_shared<bool>(false);
    const Script::Rule play = fish({});
    auto script = std::make_unique<Script>([=](const Screen& seen, double now, Script& self) {
        const bool shown = fishShown(seen);
        if (shown && !*fishSeen) ++*catches;
        *fishSeen = shown;
        if (!*retried && *catches == 3 && seen.stageState == GAME_STATUS_PLAYING && !shown) {
            *retried = true;
            *catches = 0;
            self.hands().tap(3, {310, 506}, now, kStep);
            return;
        }
        play(seen, now, self);
    });
    const nlohmann::json outcome = session->playWith(std::move(script));
    EXPECT_EQ(outcome.value("outcome", ""), "result") << outcome.dump();
    EXPECT_DOUBLE_EQ(outcome.value("score", -1.0), 116);
    EXPECT_EQ(*catches, 12);
}

}  // namespace
