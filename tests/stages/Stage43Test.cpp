// Stage 43's scripted plays: a script watches each column's arrow and customer and taps the
// column a fixed number of steps after its call shows (or never, or once too early).
//
// The working. Patience drains 1 % a tick, a tick every 0.1 s (6 steps) of waiting, counted from
// the step her wait starts; the machine holds the count, and the release wait goes on from where
// the start wait left it. A call answered the step after it shows costs no tick: 100 % for each of
// the fifteen, a mean of 100.0. Answering each call 30 steps late lets five ticks pass in each
// wait: 90 % each, 90.0. Thresholds 80 / 91: stars at 80, 82.2, 84.4, 86.6, 88.8 and 91, so 90.0
// earns 5. In arcade play a customer who runs out of patience (10 s of waiting) costs 10 and
// counts as served: nobody served at all is -150 / 15 = -10.0.
#include <array>
#include <memory>

#include "StageScript.h"

namespace {

using namespace stagetest;

constexpr const char* kArrow = "stage43_up.png";
constexpr const char* kWaiting = "stage43_01woman_normal.png";
constexpr const char* kUnder = "stage43_03woman_normal.png";
constexpr const char* kDone = "stage43_03woman_successful.png";
constexpr const char* kBadge = "stage43_finish.png";

struct Plan {
    int startAfter = 1;        // steps after a waiting call shows; 0 never
    int releaseAfter = 1;      // steps after a finished call shows; 0 never
    bool pokeRunning = false;  // also taps a running machine once
};

Script::Rule serve(Plan plan) {
    struct Column {
        bool queued = false;
        const char* call = nullptr;
    };
    auto columns = std::make_shared<std::array<Column, 3>>();
    auto poked = std::make_shared<bool>(false);
    return [=](const Screen& seen, double now, Script& script) {
        std::array<const char*, 3> shown{};
        std::array<bool, 3> arrow{}, badge{};
        for (const SeenNode* node : seen.findAll(kArrow))
            arrow[std::size_t(laneOfX(node->center().x))] = true;
        for (const SeenNode* node : seen.findAll(kBadge))
            badge[std::size_t(laneOfX(node->center().x))] = true;
        for (const char* picture : {kWaiting, kUnder, kDone})
            for (const SeenNode* node : seen.findAll(picture))
                if (node->box.origin.y >= 79) shown[std::size_t(laneOfX(node->center().x))] = picture;
        for (int c = 0; c < 3; ++c) {
            Column& column = (*columns)[std::size_t(c)];
            const char* call = !arrow[std::size_t(c)]                                    ? nullptr
                               : shown[std::size_t(c)] == kWaiting                       ? kWaiting
                               : shown[std::size_t(c)] == kDone && badge[std::size_t(c)] ? kDone
                                                                                         : nullptr;
            if (plan.pokeRunning && !*poked && shown[std::size_t(c)] == kUnder) {
                *poked = true;
                script.tapLane(c, now);
            }
            if (call != column.call) column.queued = false;
            column.call = call;
            if (!call || column.queued) continue;
            const int after = call == kWaiting ? plan.startAfter : plan.releaseAfter;
            if (after == 0) continue;
            column.queued = true;
            script.hands().tap(c, {laneX(c), kButtonRowY}, now + (after - 1.5) / 60, 1.0 / 60);
        }
    };
}

const StageCase kCases[] = {
    {"AnsweredAtOnce", 43, false, [] { return serve({}); }, "result", 100, 6},
    {"AnsweredAtOnceInArcade", 43, true, [] { return serve({}); }, "result", 100, 6},
    {"AnsweredHalfASecondLate", 43, false,
     [] {
         return serve({30, 30});
     },
     "result", 90, 5},
    {"TapOnARunningMachineFails", 43, false,
     [] {
         return serve({1, 1, true});
     },
     "failed", 0, 0},
    {"NeverStartedTimesOut", 43, false, noTaps, "failed", 0, 0},
    {"NeverReleasedFails", 43, false,
     [] {
         return serve({1, 0});
     },
     "failed", 0, 0},
    {"ArcadeNobodyServed", 43, true, noTaps, "result", -10, 0},
    {"ArcadeNeverReleased", 43, true,
     [] {
         return serve({1, 0});
     },
     "result", -10, 0},
};

class Stage43Rules : public ::testing::TestWithParam<StageCase> {};
TEST_P(Stage43Rules, ScriptEarnsWhatTheRulesSay) {
    playCase(GetParam());
}
INSTANTIATE_TEST_SUITE_P(Stage43, Stage43Rules, ::testing::ValuesIn(kCases), caseName);

}  // namespace
