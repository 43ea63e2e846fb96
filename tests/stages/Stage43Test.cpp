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
#include <string>

#include <fmt/format.h>

#include "StageScript.h"

namespace {

using namespace stagetest;

constexpr const char* kArrow = "stage43_up.png";
constexpr const char* kWaiting = "stage43_01woman_normal.png";
constexpr const char* kUnder = "stage43_03woman_normal.png";
constexpr const char* kDone = "stage43_03woman_successful.png";
constexpr const char* kBadge = "stage43_finish.png";

struct Plan {
    int startAfter = 1;               // steps after a waiting call shows; 0 never
    int releaseAfter = 1;             // steps after a finished call shows; 0 never
    bool pokeRunning = false;         // also taps a running machine once
    bool retryWhileLowering = false;  // taps retry once, as the first machine starts to come down
};

Script::Rule serve(Plan plan) {
    struct Column {
        bool queued = false;
        const char* call = nullptr;
    };
    auto columns = std::make_shared<std::array<Column, 3>>();
    auto poked = std::make_shared<bool>(false);
    auto retried = std::make_shared<bool>(false);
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
            if (plan.retryWhileLowering && !*retried && shown[std::size_t(c)] == kUnder) {
                if (const SeenNode* retry = seen.find("stage_button02.png")) {
                    *retried = true;
                    script.hands().tap(4, retry->center(), now, 1.0 / 60);
                }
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
    // A retry while the first machine is still coming down (its steam not yet begun) leaves
    // nothing of that attempt behind: the new one calls fifteen, ends at the fifteenth, 100 each.
    {"RetryWhileAMachineLowers", 43, false,
     [] {
         return serve({1, 1, false, true});
     },
     "result", 100, 6},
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

// Each column's patience text ("%3.f%%") and whether her machine is running, as `look` shows them.
struct Columns {
    std::array<std::string, 3> patience;
    std::array<bool, 3> running{};
};

Columns columnsOf(playtest::Session& session) {
    Columns seen;
    const nlohmann::json screen = session.run("look");
    for (const auto& node : screen["nodes"]) {
        const auto& box = node["box"];
        const int lane = laneOfX(box[0].get<float>() + box[2].get<float>() / 2);
        const std::string text = node.value("text", "");
        if (!text.empty() && text.back() == '%') seen.patience[std::size_t(lane)] = text;
        if (node.value("picture", "") == kUnder) seen.running[std::size_t(lane)] = true;
    }
    return seen;
}

// The pause overlay holds every column whole, a running machine's steam included (steam that ran
// on under the overlay would end the machine and let her patience drain there), and after resume
// a running machine still holds her patience while the others drain again.
TEST(Stage43Pause, PatienceHoldsUnderTheOverlayAndWhileAMachineRuns) {
    const auto session = openStage(43, false);
    session->run("begin");
    session->run("wait 2.5");   // every customer has risen (at most 1.4 s and a 0.3 s rise) and waits
    session->run("tap 53 40");  // the left machine comes down
    session->run("wait 0.1");
    const Columns before = columnsOf(*session);
    ASSERT_TRUE(before.running[0]);
    ASSERT_FALSE(before.running[1]);

    session->run("tap 320 453");  // pause
    const nlohmann::json paused = session->run("look");
    ASSERT_NE(paused.dump().find("bt_resume.png"), std::string::npos) << "no pause overlay";
    session->run("wait 12");  // longer than any steam: three spells of at most 3.4 s
    const Columns under = columnsOf(*session);
    EXPECT_EQ(under.patience, before.patience);
    EXPECT_TRUE(under.running[0]);

    const nlohmann::json overlay = session->run("look");
    for (const auto& node : overlay["nodes"])
        if (node.value("picture", "") == "bt_resume.png") {
            const auto& box = node["box"];
            session->run(fmt::format("tap {} {}", box[0].get<float>() + box[2].get<float>() / 2,
                                     box[1].get<float>() + box[3].get<float>() / 2));
            break;
        }
    session->run("wait 1");  // the steam had at least 1.5 s to run, nearly all of it still ahead
    const Columns after = columnsOf(*session);
    ASSERT_TRUE(after.running[0]);
    EXPECT_EQ(after.patience[0], before.patience[0]);
    EXPECT_NE(after.patience[1], before.patience[1]);
    EXPECT_NE(after.patience[2], before.patience[2]);
}

}  // namespace
