// Stage 33, alarm clocks, played whole by scripts that see at once and tap on time; the times are
// counted in steps of 1/60 s from the rules (below).
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "LivePlay.h"
#include "StageScript.h"

namespace {

using namespace stagetest;

// The lane whose bells rock, or -1.
int ringingLane(const Screen& seen) {
    for (const SeenNode* bells : seen.findAll("stage33_clock02.png"))
        if (bells->rotation != 0) return laneOfX(bells->center().x);
    return -1;
}

// The clock of `lane` shows `picture`.
bool clockShows(const Screen& seen, int lane, const char* picture) {
    for (const SeenNode* clock : seen.findAll(picture))
        if (laneOfX(clock->center().x) == lane) return true;
    return false;
}

// Hits the ringing clock (or, with `offset`, the one that many lanes to its right) three times,
// each tap once the last hit is seen to land. With `earlyRounds`, the first that many rounds get one
// tap on lane 0 while the clocks wait instead.
Script::Rule smashClocks(int offset = 0, int earlyRounds = 0) {
    struct State {
        int lane = -1, hits = 0, rounds = 0;
        bool waiting = false, early = false;
    };
    auto state = std::make_shared<State>();
    return [=](const Screen& seen, double now, Script& script) {
        if (seen.stageState == GAME_STATUS_READY && seen.find("stage33_clock01.png")) {
            if (!state->waiting) {
                state->waiting = true;
                ++state->rounds;
                state->early = false;
            }
            if (state->rounds <= earlyRounds && !state->early) {
                script.tapLane(0, now);
                state->early = true;
            }
            state->lane = -1;
            return;
        }
        state->waiting = false;
        if (seen.stageState != GAME_STATUS_PLAYING) return;
        if (state->lane < 0) {
            const int ringing = ringingLane(seen);
            if (ringing < 0) return;
            state->lane = (ringing + offset) % 3;
            state->hits = 0;
        }
        static constexpr const char* kAfterHit[] = {"stage33_clock01.png", "stage33_clock05.png",
                                                    "stage33_clock06.png"};
        if (state->hits < 3 && script.hands().idle() &&
            clockShows(seen, state->lane, kAfterHit[state->hits])) {
            script.tapLane(state->lane, now);
            ++state->hits;
        }
    };
}

// The ring starts the round's timer in its step (n), which already counts that step. The script
// sees the ring after step n and its tap goes down in step n + 1, where the swing takes its first
// step; 0.05 s is three steps, so it lands in n + 3. Seen, the next tap goes down in n + 4 and lands
// in n + 6, the third in n + 9, where the judge stops the timer before it counts: steps n to n + 8,
// 9/60 s = 150 ms a round, whatever the wait.
//
// Arcade: a tap while the clocks wait costs 5 s and nothing else (it swings no mallet, which would
// land on a quiet clock and cost 5 s more); with it in the first two rounds and three clean ones
// the mean is (10000 + 3 x 150) / 5 = 2090 ms, which the sum of single-precision steps misses by a
// hair that the cut forgives: 2090, no star. Each way of failing in every round: 5000 ms.
const StageCase kCases[] = {
    {"SmashEachRingingClock", 33, false, [] { return smashClocks(); }, "result", 150, 6},
    {"TapBeforeTheRingFails", 33, false, [] { return smashClocks(0, 1); }, "failed", 0, 0},
    {"HitAQuietClockFails", 33, false, [] { return smashClocks(1); }, "failed", 0, 0},
    {"NineSecondsOfRingingFail", 33, false, noTaps, "failed", 0, 0},
    {"ArcadeEarlyTapCostsFiveSecondsOnce", 33, true, [] { return smashClocks(0, 2); }, "result", 2090, 0},
    {"ArcadeQuietClocksCostFiveSeconds", 33, true, [] { return smashClocks(1); }, "result", 5000, 0},
    {"ArcadeRingingOutCostsFiveSeconds", 33, true, noTaps, "result", 5000, 0},
};

class Stage33Rules : public ::testing::TestWithParam<StageCase> {};
TEST_P(Stage33Rules, ScriptEarnsWhatTheRulesSay) {
    playCase(GetParam());
}
INSTANTIATE_TEST_SUITE_P(Stage33, Stage33Rules, ::testing::ValuesIn(kCases), caseName);

bool shows(const nlohmann::json& look, const std::string& picture) {
    for (const nlohmann::json& node : look["nodes"])
        if (node.value("picture", "") == picture) return true;
    return false;
}

// The boy is asleep from the moment the stage is built: under the instruction card his two
// pictures take turns, 1.5 s each, before any play has started.
TEST(Stage33Card, TheBoySleepsUnderTheInstructionCard) {
    const auto session = openStage(33, false);
    session->run("wait 2.5");
    const nlohmann::json first = session->run("look");
    ASSERT_EQ(first["stage"].value("state", -1), 1) << first.dump();
    session->run("wait 1.5");
    const nlohmann::json later = session->run("look");
    ASSERT_EQ(later["stage"].value("state", -1), 1);
    EXPECT_NE(shows(first, "stage33_boy01.png"), shows(later, "stage33_boy01.png"));
    EXPECT_NE(shows(first, "stage33_boy02.png"), shows(later, "stage33_boy02.png"));
}

// What turns while a clock rings: its own bells, and the minute hands of the two quiet clocks.
std::vector<float> turningPartRotations(const Screen& seen) {
    const int ringing = ringingLane(seen);
    std::vector<float> rotations;
    for (const SeenNode* bells : seen.findAll("stage33_clock02.png"))
        if (laneOfX(bells->center().x) == ringing) rotations.push_back(bells->rotation);
    for (const SeenNode* hand : seen.findAll("stage33_clock04.png"))
        if (laneOfX(hand->center().x) != ringing) rotations.push_back(hand->rotation);
    return rotations;
}

// The pause overlay holds the clocks' bells and hands (see PauseHoldTest); after resume they swing
// and turn again.
TEST(Stage33Pause, BellsAndHandsMoveAgainAfterResume) {
    const auto session = openLivePlay(33, false);
    ASSERT_EQ(playtest::stageOnScreen().state, GAME_STATUS_PLAYING);  // one clock rings
    session->run("background");
    session->run("foreground");
    session->run("wait 1");
    const std::vector<float> held = turningPartRotations(playtest::captureScreen());
    ASSERT_EQ(held.size(), 3u);
    ASSERT_NO_FATAL_FAILURE(tapPicture(*session, "bt_resume.png"));
    session->run("wait 0.5");
    const std::vector<float> later = turningPartRotations(playtest::captureScreen());
    ASSERT_EQ(later.size(), held.size());
    for (std::size_t i = 0; i < held.size(); ++i) EXPECT_NE(later[i], held[i]) << "part " << i;
}

}  // namespace
