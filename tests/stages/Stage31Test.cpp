// Stage 31, pimple squeeze, played whole by scripts that rest a finger near each edge while the
// pimple grows and drag both inward, mirrored about the middle as the desktop's right button does.
//
// The working: the round's clock starts in the step the sign appears; a drag queued on seeing it
// reaches the game at the start of the next step, so the quickest pop takes one step, 1/60 s.
// Five rounds; the score is their mean in ms, cut to whole ms; the stars count the thresholds
// reached of MIN 900 down to MAX 420 in steps of 96: 900, 804, 708, 612, 516, 420. A failed round
// in arcade mode counts 10 s and nothing else.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "StageScript.h"

namespace {

using namespace stagetest;

constexpr int kLeft = 0, kRight = 1, kThird = 2;
constexpr float kY = 200;
constexpr float kRest = 8;          // from each edge: the fingertips rest 100 points inward, at 108 and 212
constexpr float kSqueeze = 24;      // the fingertips reach 132 and 188, inside the ripe pimple's 120..200
constexpr float kToTheMiddle = 60;  // both fingertips stop at 160, on the pimple at any size
constexpr int kGrowing = 4, kPlaying = 5;

enum class Squeeze {
    OnSign,        // once the sign shows, `delay` seconds later
    WhileGrowing,  // at once, before the sign
    AfterPause,    // once the sign shows, but a pause came between the press and the drag
};

Script::Rule squeezePimples(Squeeze when, double delay = 0) {
    struct State {
        bool holding = false, squeezed = false, paused = false, resumed = false;
        double signAt = -1;
    };
    auto s = std::make_shared<State>();
    return [when, delay, s](const Screen& seen, double now, Script& script) {
        Hands& hands = script.hands();
        const SeenNode* resume = seen.find("bt_resume.png");
        if (resume) {  // the pause overlay: resume it
            if (!s->resumed) hands.tap(kThird, resume->center(), now);
            s->resumed = true;
            return;
        }
        if (seen.stageState == kGrowing && s->holding && s->squeezed) {  // a new round: lift both
            hands.release(kLeft, now);
            hands.release(kRight, now);
            s->holding = false;
            return;
        }
        if (seen.stageState == kGrowing && !s->holding && hands.idle()) {
            hands.press(kLeft, {kRest, kY}, now);
            hands.press(kRight, {320 - kRest, kY}, now);
            *s = {true, false, false, false, -1};
            return;
        }
        if (!s->holding) return;
        if (when == Squeeze::AfterPause && !s->paused && seen.stageState == kGrowing) {
            hands.tap(kThird, {320, 0.85f * 533}, now);  // the pause button
            s->paused = true;
            return;
        }
        const bool sign = seen.find("stage31_now.png") != nullptr && seen.stageState == kPlaying;
        if (sign && s->signAt < 0) s->signAt = now;
        const bool due = when == Squeeze::WhileGrowing ? seen.stageState == kGrowing
                                                       : sign && now + 0.5 / 60 >= s->signAt + delay;
        if (!s->squeezed && due) {
            const float drag = when == Squeeze::WhileGrowing ? kToTheMiddle : kSqueeze;
            hands.move(kLeft, {kRest + drag, kY}, now);
            hands.move(kRight, {320 - kRest - drag, kY}, now);
            s->squeezed = true;
            return;
        }
    };
}

const StageCase kCases[] = {
    // Every pop in one step: 16.67 ms, cut to 16; S.
    {"QuickestPops", 31, false, [] { return squeezePimples(Squeeze::OnSign); }, "result", 16, 6},
    // 0.6 s after each sign: 616.67, cut to 616; it reaches 900, 804 and 708 but not 612.
    {"LatePops", 31, false, [] { return squeezePimples(Squeeze::OnSign, 0.6); }, "result", 616, 3},
    {"EarlySqueezeFails", 31, false, [] { return squeezePimples(Squeeze::WhileGrowing); }, "failed", 0, 0},
    {"NoSqueezeTimesOut", 31, false, noTaps, "failed", 0, 0},
    // The pause lets go of the hands: the fingers still down drag nothing, and the round times out.
    {"PauseReleasesTheHands", 31, false, [] { return squeezePimples(Squeeze::AfterPause); }, "failed", 0, 0},
    // Arcade: five time-outs, or five early squeezes, of 10 s each: 10000 ms, no star.
    {"ArcadeTimeOuts", 31, true, noTaps, "result", 10000, 0},
    {"ArcadeEarlySqueezes", 31, true, [] { return squeezePimples(Squeeze::WhileGrowing); }, "result", 10000,
     0},
};

class Stage31Rules : public ::testing::TestWithParam<StageCase> {};
TEST_P(Stage31Rules, ScriptEarnsWhatTheRulesSay) {
    playCase(GetParam());
}
INSTANTIATE_TEST_SUITE_P(Stage31, Stage31Rules, ::testing::ValuesIn(kCases), caseName);

// The left hand's fingertip: the right edge of the leftmost hand on screen.
float leftFingertip(playtest::Session& session) {
    float tip = std::numeric_limits<float>::max();
    bool found = false;
    const nlohmann::json seen = session.run("look");
    for (const auto& node : seen["nodes"]) {
        if (node.value("picture", "") != "stage31_hand.png") continue;
        const float right = node["box"][0].get<float>() + node["box"][2].get<float>();
        if (!found || right < tip) tip = right;
        found = true;
    }
    return tip;
}

int stageState(playtest::Session& session) {
    return session.run("look")["stage"].value("state", -1);
}

// A finger that the system takes away (a cancel) ends as a lifted one does. While the sign shows,
// a finger put down at x 50 brings the left fingertip to 150; lifted, or cancelled, on the left
// hold area (the bottom row's left half) the hand goes back to the edge, x 0, not to its waiting
// place at 100.
TEST(Stage31Cancel, ACancelledFingerEndsLikeALiftedOne) {
    for (const std::string end : {"up 1", "cancel 1"}) {
        const auto session = openStage(31, false);
        session->run("begin");
        for (int i = 0; i < 700 && stageState(*session) != kPlaying; ++i) session->run("wait 0.0167");
        ASSERT_EQ(stageState(*session), kPlaying) << end;
        session->run("down 1 50 40");
        session->run("wait 0.0167");
        EXPECT_FLOAT_EQ(leftFingertip(*session), 150) << end;
        session->run(end);
        session->run("wait 0.0167");
        EXPECT_FLOAT_EQ(leftFingertip(*session), 0) << end;
    }
}

}  // namespace
