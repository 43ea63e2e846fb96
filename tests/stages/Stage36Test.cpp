// Stage 36 (wire cut), played whole by scripts that swipe when a lamp shows.
#include <memory>

#include "StageScript.h"

namespace {

using namespace stagetest;

constexpr double kStep = 1.0 / 60;

int litLamps(const Screen& seen, const char* picture) {
    int lit = 0;
    for (const SeenNode* lamp : seen.findAll(picture)) lit += lamp->opacity == 255;
    return lit;
}

// A finger down in the next step, 60 points to the right in the one after (a cut), up after that.
void swipe(Script& script, double now) {
    const double at = script.hands().press(0, {60, 150}, now);
    script.hands().move(0, {120, 150}, at + 0.5 * kStep);
    script.hands().release(0, at + 1.5 * kStep);
}

struct Cutting {
    int earlyAtRed = 0;             // > 0: cut once this many red lamps are lit
    bool earlyEveryRound = false;   // or only in the first round
    bool swipeBeforeLamps = false;  // swipe once before the first lamp of the first round
    bool pauseFirst = false;        // pause and resume before the first lamp of the first round
};

Script::Rule cut(Cutting how) {
    struct State {
        bool cutThisRound = false, first = true, paused = false, swipedEarly = false;
    };
    auto state = std::make_shared<State>();
    return [how, state](const Screen& seen, double now, Script& script) {
        const int red = litLamps(seen, "stage36_redlight.png");
        const bool green = litLamps(seen, "stage36_greenlight.png") > 0;
        if (script.hands().isHeld(0) || !script.hands().idle()) return;
        if (const SeenNode* resume = seen.find("bt_resume.png")) {
            script.hands().tap(1, resume->center(), now, 0.5 * kStep);
            return;
        }
        if (seen.stageState == GAME_STATUS_PLAYING && red == 0 && !green) {
            if (state->cutThisRound) state->first = false;
            state->cutThisRound = false;
            if (state->first && how.pauseFirst && !state->paused) {
                state->paused = true;
                script.hands().tap(1, {310, 453}, now, 0.5 * kStep);
                return;
            }
            if (state->first && how.swipeBeforeLamps && !state->swipedEarly) {
                state->swipedEarly = true;
                swipe(script, now);
            }
            return;
        }
        if (seen.stageState != GAME_STATUS_PLAYING || state->cutThisRound) return;
        const bool early =
            how.earlyAtRed > 0 && red >= how.earlyAtRed && (how.earlyEveryRound || state->first);
        if (early || (green && (how.earlyAtRed == 0 || !(how.earlyEveryRound || state->first)))) {
            state->cutThisRound = true;
            swipe(script, now);
        }
    };
}

// The green lamp lights in step L, whose scheduler already ticks the bomb's clock; the script sees
// it, its finger lands in L+1 and moves 60 points (past 0.1 W) in L+2, where the per-frame judge,
// scheduled before the clock, stops it before its third tick: 2 / 60 s a bomb, a mean of 33.3 ms,
// cut to 33, below MAX 420: S. A swipe before the first red lamp is nothing; a pause and resume
// first change nothing either (the tap on pause is no swipe).
// A cut once a red lamp is lit fails in stage mode; in arcade mode it counts 1.5 x MIN 800 =
// 1200 ms: every bomb early, a mean of 1200 and no star; only the first, at the third red lamp,
// with the lamps and the clock stopped there (the green lamp never lights on that bomb, so no
// clock runs on into the next), (1200 + 4 x 33.3) / 5 = 266.7, cut to 266, still below MAX: S.
const StageCase kCases[] = {
    {"wires_cut_on_green", 36, false, [] { return cut({}); }, "result", 33, 6},
    {"wires_a_swipe_before_the_lamps_is_nothing", 36, false,
     [] {
         return cut({0, false, true, false});
     },
     "result", 33, 6},
    {"wires_a_pause_tap_starts_no_swipe", 36, false,
     [] {
         return cut({0, false, false, true});
     },
     "result", 33, 6},
    {"wires_cut_at_the_first_red_fails", 36, false,
     [] {
         return cut({1, true});
     },
     "failed", 0, 0},
    {"wires_early_cuts_in_arcade_cost_one_and_a_half_min", 36, true,
     [] {
         return cut({1, true});
     },
     "result", 1200, 0},
    {"wires_an_early_cut_in_arcade_stops_the_clock", 36, true,
     [] {
         return cut({3, false});
     },
     "result", 266, 6},
};

class Stage36Rules : public ::testing::TestWithParam<StageCase> {};
TEST_P(Stage36Rules, ScriptEarnsWhatTheRulesSay) {
    playCase(GetParam());
}
INSTANTIATE_TEST_SUITE_P(Stage36, Stage36Rules, ::testing::ValuesIn(kCases), caseName);

bool shows(const nlohmann::json& seen, const std::string& picture) {
    for (const auto& node : seen["nodes"])
        if (node.value("picture", "") == picture && node.value("opacity", 0) == 255) return true;
    return false;
}

// With this seed the green lamp is due a few steps after a cut 0.4 s into the third red lamp's
// pause, an early cut. In arcade mode the cut must stop the lamps and the clock: no green lamp
// lights, and the next bomb's clock stands at 00:00 until its own green lamp.
TEST(Stage36EarlyCut, StopsTheLampsAndTheClockBeforeTheNextBomb) {
    playtest::SessionOptions options;
    options.packageDir = JIFFY_PACKAGE_DIR;
    options.seed = 9;
    playtest::Session session(options);
    session.run("launch");
    session.run("open stage 36 arcade");
    session.run("begin");
    for (int step = 0; step < 800; ++step) {
        const nlohmann::json seen = session.run("look");
        int red = 0;
        for (const auto& node : seen["nodes"])
            red += node.value("picture", "") == "stage36_redlight.png" && node.value("opacity", 0) == 255;
        if (red == 3) break;
        session.run("wait 0.0167");
    }
    session.run("wait 0.4");
    ASSERT_FALSE(shows(session.run("look"), "stage36_greenlight.png"));
    session.run("down 1 60 150");
    session.run("wait 0.0167");
    session.run("move 1 120 150");
    session.run("wait 0.0167");
    session.run("up 1");
    for (int step = 0; step < 20; ++step) {
        EXPECT_FALSE(shows(session.run("look"), "stage36_greenlight.png"));
        session.run("wait 0.0167");
    }
    session.run("wait 1.3");  // the bomb changes; the next round begins
    const nlohmann::json seen = session.run("look");
    ASSERT_FALSE(shows(seen, "stage36_greenlight.png"));
    EXPECT_NE(seen.dump().find("\"00:00\""), std::string::npos) << seen.dump();
}

}  // namespace
