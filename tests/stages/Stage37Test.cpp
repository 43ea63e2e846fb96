// Stage 37, the high striker, played whole by scripts that see the padlocks at once. MIN 100 and MAX
// 900 points: the bell rings at power 10, the mallet is raised all the way at power 90, and the stars
// start at 100, 260, 420, 580, 740 and 900.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "StageScript.h"

namespace {

using namespace stagetest;

// The count-down reads under one second: its big digits (whole seconds) show "00".
bool belowOneSecond(const Screen& seen) {
    std::string whole;
    for (const SeenNode& node : seen.nodes)
        if (node.center().y > 440 && node.box.size.height > 60 && node.text.size() == 1) whole += node.text;
    return whole == "00";
}

// The column without a padlock, or -1 outside the round.
int openColumn(const Screen& seen) {
    std::array<bool, 3> locked{};
    int locks = 0;
    for (const SeenNode* lock : seen.findAll("stage37_lock.png")) {
        locked[std::size_t(laneOfX(lock->center().x))] = true;
        ++locks;
    }
    if (locks != 2) return -1;
    int open = 0;
    while (locked[std::size_t(open)]) ++open;
    return open;
}

struct Drum {
    int every = 1;            // a tap every this many steps
    bool covered = false;     // aim at a covered column instead of the open one
    bool together = false;    // two fingers in one event each time
    bool borders = false;     // in the middle column, at x 0.33 W and 0.67 W
    bool lastSecond = false;  // only while the count-down reads under a second
};

Script::Rule drum(Drum d) {
    auto step = std::make_shared<int>(0);
    return [d, step](const Screen& seen, double now, Script& script) {
        const int open = openColumn(seen);
        if (seen.stageState != GAME_STATUS_PLAYING || open < 0 || (d.lastSecond && !belowOneSecond(seen)))
            return;
        const int n = (*step)++;
        if (n % d.every) return;
        const int lane = d.covered ? (open + 1) % 3 : open;
        const float x = lane == 1 && d.borders ? (n / d.every % 2 ? 0.33f * 320 : 0.67f * 320) : laneX(lane);
        const int finger = n / d.every % 2;  // two fingers in turn, so that neither is still down
        script.hands().tap(finger, {x, kButtonRowY}, now, 1.0 / 60);
        if (d.together) script.hands().tap(finger + 2, {x, kButtonRowY + 10}, now, 1.0 / 60);
    };
}

const StageCase kCases[] = {
    // No accepted tap: power 0, the mallet swings from -150 degrees and the puck stays down.
    {"striker_idle_scores_0", 37, false, noTaps, "result", 0, 0},
    {"striker_idle_in_arcade_scores_0", 37, true, noTaps, "result", 0, 0},
    {"striker_covered_columns_give_nothing", 37, false, [] { return drum({.covered = true}); }, "result", 0,
     0},
};

class Stage37Rules : public ::testing::TestWithParam<StageCase> {};
TEST_P(Stage37Rules, ScriptEarnsWhatTheRulesSay) {
    playCase(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Stage37, Stage37Rules, ::testing::ValuesIn(kCases), caseName);

nlohmann::json play(Drum d) {
    const auto session = openStage(37, false);
    return session->playWith(std::make_unique<Script>(drum(d)));
}

// A tap every second step in the last second: about 30 taps of 4, 120 power, less the drain of
// about 60 steps at 15 to 27 a second (15 to 27 power): 93 to 105 power, 930 to 1050 points.
// The same taps made with two fingers at once count once each, and the middle column takes taps
// on both of its borders.
TEST(Stage37Power, TapsCountOncePerEventAndTheBordersAreTheMiddleColumns) {
    const nlohmann::json single = play({.every = 2, .lastSecond = true});
    ASSERT_EQ(single.value("outcome", ""), "result") << single.dump();
    EXPECT_GE(single.value("score", 0.0), 930);
    EXPECT_LE(single.value("score", 0.0), 1050);
    EXPECT_EQ(single.value("stars", 0), 6);
    EXPECT_EQ(play({.every = 2, .together = true, .lastSecond = true}), single);

    const nlohmann::json centres = play({});
    EXPECT_EQ(play({.borders = true}), centres);
    // A tap every step all round: power grows on past the mallet's top (90) at up to 240 a second
    // against a drain of at most 27 a second.
    EXPECT_GT(centres.value("score", 0.0), 10000) << centres.dump();
}

}  // namespace
