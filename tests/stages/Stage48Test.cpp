// Stage 48, the rattan slap, played whole by scripts that hold both buttons with two fingers and
// lift one as each round's plan says; the points are worked out by hand from the stage's rules.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "LivePlay.h"
#include "StageScript.h"
#include "engine/scene/Sprite.h"

namespace {

using namespace stagetest;

constexpr float kLeftX = 53, kRightX = 267, kPauseX = 310, kPauseY = 453;

// What a script does in a round: lift the struck hand at once or `seconds` after the rattan rose,
// lift the other hand, lift a hand during the feints, or hold on and take the slap.
struct Move {
    enum Kind { Dodge, Wrong, Early, Hold } kind;
    double seconds = 0;
};

// Holds both buttons whenever a round waits for them and plays the rounds' moves in order (Hold
// once they run out); a round waiting for the hands after a move is the next one. With `pauseInRound`, the
// pause button is tapped during that round's feints, the fingers are lifted under the pause menu, and the
// play resumed; the round waits for both hands again, so the script presses them once more.
Script::Rule playRounds(const std::vector<Move>& moves, int pauseInRound = -1) {
    struct State {
        int round = 0;
        bool acted = false, paused = false, resumed = false;
        double raisedAt = -1, resumedAt = -1;
    };
    auto state = std::make_shared<State>();
    return [=](const Screen& seen, double now, Script& script) {
        Hands& hands = script.hands();
        const float fingerX[] = {kLeftX, kRightX};
        if (state->paused && !state->resumed) {
            if (const SeenNode* resume = seen.find("bt_resume.png")) {
                for (int side = 0; side < 2; ++side)
                    if (hands.isHeld(side)) hands.release(side, now);
                state->resumedAt = hands.tap(3, resume->center(), now + 2.0 / 60, 1.0 / 60);
                state->resumed = true;
            }
            return;
        }
        if (seen.find("stage35_prompt.png") || seen.stageState == GAME_STATUS_READY) {
            if (state->acted) {  // a new round after a dodge
                ++state->round;
                state->acted = false;
                state->raisedAt = -1;
            }
            // The resume finger is lifted first: a third finger lifted in the feints would fail.
            if (state->resumedAt >= 0 && now < state->resumedAt + 0.1) return;
            for (int side = 0; side < 2; ++side)
                if (!hands.isHeld(side) && now >= hands.fingerFreeAt(side))
                    hands.press(side, {fingerX[side], kButtonRowY}, now);
            return;
        }
        if (seen.stageState != GAME_STATUS_PLAYING || state->acted) return;
        const Move move =
            state->round < int(moves.size()) ? moves[std::size_t(state->round)] : Move{Move::Hold};
        const SeenNode* raised = seen.find("stage48_ruler02.png");
        if (state->round == pauseInRound && !state->paused && !raised && seen.find("stage48_ruler01.png")) {
            hands.tap(3, {kPauseX, kPauseY}, now, 1.0 / 60);
            state->paused = true;
            return;
        }
        if (move.kind == Move::Early) {
            hands.release(0, now);
            state->acted = true;
            return;
        }
        if (!raised) return;
        if (state->raisedAt < 0) state->raisedAt = now;
        const int struck = raised->center().x < 160 ? 0 : 1;
        if (move.kind == Move::Wrong) {
            hands.release(1 - struck, now);
        } else if (move.kind == Move::Dodge && now >= state->raisedAt + move.seconds) {
            hands.release(struck, now);
        } else {
            return;
        }
        state->acted = true;
    };
}

// MIN 4, MAX 9 points (stars at 4, 5, 6, 7, 8, 9).
// A dodge the step after the rattan is seen to rise comes 2 steps (1/30 s) after the raise, far
// inside 0.8 of every strike delay (at least 0.16 s): 3 points a round. Four dodges and then a
// held hand: the rattan slaps it in the fifth round and the play ends with 12 points, in either
// mode. A lift 1.4 s after the raise in the first round is past 0.9 of its 1.5 s delay but before
// the landing at 1.6 s: 1 point; the slap in the second round ends the play at 1 point. A lift of
// the other hand during the strike, or of any hand during the feints, fails a stage play at once;
// in arcade play it ends the play with the points so far (3 after one dodge).
// A pause during the second round's feints takes both hands off (the fingers are lifted under
// the pause menu): after the resume the round waits for both hands again, keeping the 3 points,
// and three more dodges before the slap make 12.

// A play's plan: the rounds' moves, and the round whose feints a pause cuts.
std::function<Script::Rule()> plan(const std::vector<Move>& moves, int pauseInRound = -1) {
    return [=] { return playRounds(moves, pauseInRound); };
}
const std::vector<Move> kFourDodges = {{Move::Dodge}, {Move::Dodge}, {Move::Dodge}, {Move::Dodge}};

const StageCase kCases[] = {
    {"four_dodges_then_a_slap", 48, false, plan(kFourDodges), "result", 12, 6},
    {"four_dodges_then_a_slap_in_arcade", 48, true, plan(kFourDodges), "result", 12, 6},
    {"a_late_dodge_scores_one", 48, false, plan({{Move::Dodge, 1.4}}), "result", 1, 0},
    {"the_wrong_hand_fails", 48, false, plan({{Move::Dodge}, {Move::Wrong}}), "failed", 0, 0},
    {"the_wrong_hand_in_arcade_ends_the_play", 48, true, plan({{Move::Dodge}, {Move::Wrong}}), "result", 3,
     0},
    {"a_lift_in_the_feints_fails", 48, false, plan({{Move::Dodge}, {Move::Early}}), "failed", 0, 0},
    {"a_lift_in_the_feints_in_arcade_ends_the_play", 48, true, plan({{Move::Dodge}, {Move::Early}}), "result",
     3, 0},
    {"a_pause_takes_the_hands_off_and_keeps_the_points", 48, false, plan(kFourDodges, 1), "result", 12, 6},
};

class Stage48Rules : public ::testing::TestWithParam<StageCase> {};
TEST_P(Stage48Rules, ScriptEarnsWhatTheRulesSay) {
    playCase(GetParam());
}
INSTANTIATE_TEST_SUITE_P(Stage48, Stage48Rules, ::testing::ValuesIn(kCases), caseName);

// A lift in the feints in arcade mode freezes the rattan where it is, with a bad verdict; a pause
// and resume in the second before the play ends leave it frozen: it neither slides on nor rises
// with its grunt.
TEST(Stage48Pause, AFrozenRattanStaysFrozenAfterResume) {
    const auto session = openStage(48, true);
    const nlohmann::json reached = session->playWith(
        std::make_unique<Script>(playRounds({{Move::Dodge}, {Move::Early}})),
        [](const Screen& seen) { return seen.find("00_cross.png") != nullptr; }, false);
    ASSERT_EQ(reached.value("outcome", ""), "reached") << reached.dump();
    const Screen frozen = playtest::captureScreen();
    const SeenNode* rattan = frozen.find("stage48_ruler01.png");
    ASSERT_NE(rattan, nullptr);
    const eng::Vec2 at = rattan->center();

    ASSERT_NO_FATAL_FAILURE(tapPicture(*session, "stage_button01.png"));
    session->run("wait 0.3");
    session->run("events");
    ASSERT_NO_FATAL_FAILURE(tapPicture(*session, "bt_resume.png"));
    session->run("wait 0.5");  // the play ends a second after the miss
    const Screen resumed = playtest::captureScreen();
    const SeenNode* later = resumed.find("stage48_ruler01.png");
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->center(), at) << "the frozen rattan moved on after resume";
    EXPECT_EQ(session->run("events").dump().find("019-Grunt1.mp3"), std::string::npos)
        << "the frozen rattan rose after resume";
}

}  // namespace
