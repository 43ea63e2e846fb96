/*
 * Plays a probe stage through fixed steps of a sixtieth of a second and checks its count-in,
 * touches, score display, timer and round verdicts. A probe starts in its tutorial; stopTutorial
 * moves it on to the demonstration or the count-in, and playingProbe waits the count-in out, so
 * the tests differ mainly in where they take over. Touches are queued on the director's input and
 * handled by the step that follows. Results are read from the stage's own fields, the clicks it
 * collected and the sound effects recorded by the fixture.
 */
#include "StageFixture.h"
#include "play/StageKit.h"

namespace stagetest {
namespace {

using Play = StageTest;

TEST_F(Play, CountsInForTwoSecondsThenPlaysAndCountsEveryReset) {
    ProbeStage* stage = addProbe();
    EXPECT_EQ(stage->gameStatus, GAME_STATUS_TUTORIAL);
    stage->stopTutorial();
    EXPECT_EQ(stage->gameStatus, GAME_STATUS_COUNT_IN);
    EXPECT_EQ(effectCount("readyGo.mp3"), 1);
    // 1.95 s is 117 steps and the later 0.1 s is 6 more, so the two checks stand on either side of
    // step 120, the end of the two seconds.
    wait(1.95f);
    EXPECT_EQ(stage->gameStatus, GAME_STATUS_COUNT_IN);
    EXPECT_EQ(stage->rounds, 0);
    wait(0.1f);
    EXPECT_EQ(stage->gameStatus, GAME_STATUS_PLAYING);
    EXPECT_EQ(stage->rounds, 1);
    EXPECT_EQ(stage->countDownNode, nullptr);
    step();
    int atCountInZ = 0;
    for (eng::Node* child : stage->children()) atCountInZ += child->zOrder() == 22;
    EXPECT_EQ(atCountInZ, 2) << "pause and retry are left; the count-in node has gone";
    EXPECT_TRUE(stage->scoreWord->isVisible());

    // A later round skips the count-in.
    stage->roundCount = 1;
    // No step runs between this call and the check, so the round has to start inside startToPlay
    // itself.
    stage->startToPlay();
    EXPECT_EQ(stage->rounds, 2);

    // The first start counted as a retry, in the store and, in stage mode, in the saved state.
    EXPECT_EQ(eng::KeyValueStore::shared().getInt("STAGE_RETRY_COUNT"), 1);
    EXPECT_EQ(DataManager::getIntegerForKey(SAVE_KEY_RETRY_COUNT), 1);
    stageMode(false);
    // With stage mode off the same reset still raises the store's count from 1 to 2, but the saved
    // state stays at 1.
    stage->resetStage();
    EXPECT_EQ(eng::KeyValueStore::shared().getInt("STAGE_RETRY_COUNT"), 2);
    EXPECT_EQ(DataManager::getIntegerForKey(SAVE_KEY_RETRY_COUNT), 1);
}

TEST_F(Play, PausingHoldsTheCountInAndResumingGoesOn) {
    ProbeStage* stage = addProbe();
    stage->stopTutorial();
    wait(0.5f);
    stage->pause();
    // Longer than the whole count-in, so a stage that ignored the pause would be playing by now.
    // Only 0.5 s before it and 1.6 s after it count, 2.1 s together.
    wait(3);
    EXPECT_EQ(stage->gameStatus, GAME_STATUS_COUNT_IN);
    stage->resume();
    wait(1.6f);
    EXPECT_EQ(stage->gameStatus, GAME_STATUS_PLAYING);
}

TEST_F(Play, ShowsTheDemonstrationUntilTheStageHasAStar) {
    ProbeStage* stage = addProbe();
    // Has to be set before stopTutorial, which is where the stage chooses between the
    // demonstration and the count-in.
    stage->controlDemoKind = 3;
    stage->stopTutorial();
    EXPECT_EQ(stage->gameStatus, GAME_STATUS_DEMO);
    ASSERT_TRUE(stage->demoSprite);
    tap({160, 300});
    EXPECT_EQ(stage->demoSprite, nullptr);
    EXPECT_EQ(stage->gameStatus, GAME_STATUS_COUNT_IN);

    // Gives stage 0, the one both probes play here, a score of 20 with one star. The second probe
    // asks for the same demonstration and goes straight to the count-in.
    DataManager::saveCompareKeyOfStage(0, COMPARE_KEY_HIGHER_BETTER);
    DataManager::saveScoreOfStage(0, 20, 1);
    ProbeStage* starred = addProbe();
    starred->controlDemoKind = 3;
    starred->stopTutorial();
    EXPECT_EQ(starred->gameStatus, GAME_STATUS_COUNT_IN);
}

TEST_F(Play, RoundPauseShrinksByStepsAndKeepsATenth) {
    ProbeStage* stage = playingProbe();  // 1.0 s, 0.3 s less every 2 rounds
    // The steps taken are the whole pairs of rounds: 5 rounds make 2 steps, 1.0 - 0.6 = 0.4. At 9
    // rounds, 4 steps would give -0.2, so the pause is held at 0.1.
    const std::vector<std::pair<int, float>> cases = {{0, 1.0f}, {1, 1.0f}, {2, 0.7f},
                                                      {5, 0.4f}, {6, 0.1f}, {9, 0.1f}};
    for (const auto& [rounds, pause] : cases) {
        stage->roundCount = rounds;
        EXPECT_NEAR(stage->roundPause(), pause, 1e-5) << rounds << " rounds";
    }
    stage->roundsPerStep = 0;  // no steps, rather than a division by zero
    EXPECT_NEAR(stage->roundPause(), 1.0f, 1e-5);
}

TEST_F(Play, DeferredJudgeWaitsForTheLastTouchAndJudgesOnceWhilePlaying) {
    ProbeStage* stage = playingProbe();
    stage->delayToCheckAnswer();
    wait(0.15f);
    stage->delayToCheckAnswer();  // restarts the 0.2 s
    EXPECT_TRUE(stage->isCheckingAnswer);
    // Now 0.3 s have passed since the first arming but only 0.15 s since the second, so nothing
    // may be judged yet. The next wait brings the second to 0.3 s, past its 0.2 s.
    wait(0.15f);
    EXPECT_EQ(stage->judged, 0);
    wait(0.15f);
    EXPECT_EQ(stage->judged, 1);
    EXPECT_FALSE(stage->isCheckingAnswer);
    // judgeCalls also counts the calls that deferredJudgeDue turns down, so a steady count shows
    // that the calls themselves have stopped, not just the judging.
    const int calls = stage->judgeCalls;
    wait(0.5f);
    EXPECT_EQ(stage->judgeCalls, calls) << "the judge disarms itself";

    stage->delayToCheckAnswer();
    // The state changes after the judge was armed. The wait must then end without a judgement and
    // still clear isCheckingAnswer, or the stage would seem to be checking for good.
    stage->gameStatus = GAME_STATUS_FAILED;
    wait(0.5f);
    EXPECT_EQ(stage->judged, 1) << "no judging outside play";
    EXPECT_FALSE(stage->isCheckingAnswer);
}

// --- touches

TEST_F(Play, TouchesReachTheRowOncePerColumnAndEvent) {
    ProbeStage* stage = playingProbe();
    // The row reaches up to 1.2 button heights, 96 points here, with that edge left out: 95.5 is
    // dispatched and 96 is not.
    const float w = D::W(), below = 1.2f * kButtonH - 0.5f;
    touch({{20, 10}, {40, 20}, {0.5f * w, 10}});
    ASSERT_EQ(stage->clicks.size(), 2u) << "two fingers in the left column count once";
    EXPECT_EQ(stage->clicks[0], (eng::Vec2{20, 10}));
    EXPECT_EQ(stage->clicks[1], (eng::Vec2{0.5f * w, 10}));

    struct Case {
        float x, y;
        int lane;  // -1: not dispatched
    };
    // A point on a column's right border still belongs to that column: 0.67 of the width is lane
    // 1, one point further is lane 2.
    const std::vector<Case> cases = {{0.33f * w, 10, 0}, {0.67f * w, 10, 1},        {0.67f * w + 1, 10, 2},
                                     {10, below, 0},     {10, 1.2f * kButtonH, -1}, {10, 200, -1}};
    for (const Case& c : cases) {
        stage->clicks.clear();
        tap({c.x, c.y});
        ASSERT_EQ(stage->clicks.size(), c.lane < 0 ? 0u : 1u) << c.x << "," << c.y;
        if (c.lane >= 0) {
            EXPECT_EQ(jiffy::laneOf(stage->clicks[0].x, 3), c.lane);
        }
    }

    stage->setBtnNum(2);
    stage->clicks.clear();
    // The fingers at 0.5 and 0.4 of the width share the left column and give one click; the one a
    // point past the middle gives the other.
    touch({{0.5f * w, 10}, {0.5f * w + 1, 10}, {0.4f * w, 10}});
    EXPECT_EQ(stage->clicks.size(), 2u) << "two columns: left up to the middle, right after it";

    stage->gameStatus = GAME_STATUS_FAILED;
    stage->clicks.clear();
    tap({20, 10});
    EXPECT_TRUE(stage->clicks.empty()) << "no row in state 7";
}

TEST_F(Play, RetryAndPauseEndTheEventForTheOtherFingers) {
    ProbeStage* stage = playingProbe();
    // Fingers go down in list order, so the retry button is met first and the finger on the row
    // gets no click.
    touch({retryPlace(), {20, 10}});
    EXPECT_TRUE(stage->clicks.empty());
    EXPECT_EQ(stage->gameStatus, GAME_STATUS_COUNT_IN) << "the retry started a fresh attempt";
    EXPECT_EQ(effectCount("gen_click.mp3"), 1);

    tap(retryPlace());
    EXPECT_EQ(effectCount("gen_click.mp3"), 1) << "retry does nothing during the count-in";
    wait(2.1f);
    touch({pausePlace(), {20, 10}, {300, 10}});
    EXPECT_TRUE(stage->clicks.empty());
    EXPECT_EQ(effectCount("gen_click.mp3"), 2);

    // The buttons' boxes reach 30 points to the side, not above.
    tap({D::W() - kHudButton / 2 - 29, 0.85f * D::H()});
    // The click sound tells whether a button took the tap: the count rises for the tap at the side
    // and stays at 3 for the one above.
    EXPECT_EQ(effectCount("gen_click.mp3"), 3);
    tap({D::W() - 10, 0.85f * D::H() + kHudButton / 2 + 2});
    EXPECT_EQ(effectCount("gen_click.mp3"), 3);
}

TEST_F(Play, ArcadeModeHasNoRetryButton) {
    // Set before the stage is created, because SetUp has turned stage mode on.
    stageMode(false);
    ProbeStage* stage = playingProbe();
    EXPECT_EQ(stage->retryButton, nullptr);
    tap(retryPlace());
    EXPECT_EQ(stage->gameStatus, GAME_STATUS_PLAYING);
    EXPECT_EQ(stage->colorButtons->size(), 3u);
}

// --- score display

TEST_F(Play, TheDisplayShowsTheDigitsOfItsMode) {
    struct Case {
        SCORE_MODE mode;
        float value;
        const char* shown;
    };
    // Seconds show two whole digits and two decimals, so 123.45 loses its hundreds and 7.5 is
    // padded to 0750. Milliseconds show three decimals, with a whole digit in front only from 1 s
    // on. Points keep the last three places, and a minus sign takes the first of them.
    const std::vector<Case> cases = {
        {SCORE_MODE_SECONDS, 123.45f, "2345"},
        {SCORE_MODE_SECONDS, 7.5f, "0750"},
        {SCORE_MODE_MILLISECONDS, 12.345f, "2345"},
        {SCORE_MODE_MILLISECONDS, 0.999f, "999"},
        {SCORE_MODE_MILLISECONDS, 1.0f, "1000"},
        {SCORE_MODE_POINTS, 1234, "234"},
        {SCORE_MODE_POINTS, 7, "007"},
        {SCORE_MODE_POINTS, -7, "-07"},
    };
    for (const Case& c : cases) {
        ProbeStage* stage = ProbeStage::create();
        stage->setScoreMode(c.mode);
        stage->updateScoreLb(c.value);
        EXPECT_EQ(digitsOf(stage), c.shown) << c.value;
        if (c.mode == SCORE_MODE_MILLISECONDS) {
            // The word moves to make room for the fourth digit, so its place changes at exactly 1
            // s.
            EXPECT_FLOAT_EQ(stage->scoreWord->x(),
                            c.value >= 1 ? stage->wordPlaces.longPlace : stage->wordPlaces.shortPlace);
        }
    }
}

TEST_F(Play, TheTimerStopsExactlyAtItsLimitOnce) {
    struct Probe : ProbeStage {
        void timerTimeOut() override { ++timeOuts; }
        int timeOuts = 0;
    };
    for (bool down : {false, true}) {
        auto* stage = eng::makeAutoreleased<Probe>();
        scene->addChild(stage);
        stage->setScoreMode(SCORE_MODE_SECONDS);
        stage->setIsTimerCountDown(down);
        stage->setTimerLimit(down ? 0 : 3);
        // Counting down starts from these 2 s, which last 120 steps; counting up starts from 0
        // towards the limit of 3.
        stage->roundScore = down ? 2.0f : 0;
        stage->startTimeModeTimer();
        // Up: step 180 reaches 3 s, step 181 passes it. Down: step 120 reaches 0.
        const int due = down ? 120 : 181;
        step(due - 1);
        EXPECT_EQ(stage->timeOuts, 0) << (down ? "down" : "up");
        step();
        EXPECT_EQ(stage->timeOuts, 1) << (down ? "down" : "up");
        // Another second must change nothing. Counting up, step 181 went past 3 s, yet the score
        // has to read exactly 3, so it is set back to the limit.
        wait(1);
        EXPECT_EQ(stage->roundScore, down ? 0.0f : 3.0f);
        EXPECT_EQ(stage->timeOuts, 1);
        EXPECT_FALSE(stage->isTimerRunning);
    }
}

TEST_F(Play, ACountUpTimerBanksThePreviousRound) {
    ProbeStage* stage = ProbeStage::create();
    scene->addChild(stage);
    stage->setScoreMode(SCORE_MODE_SECONDS);
    stage->roundScore = 1.5f;
    stage->totalScore = 2;
    // The old round is added to the total before the round score is cleared: 2 + 1.5 = 3.5. In the
    // other order the 1.5 s would be lost.
    stage->startTimeModeTimer();
    EXPECT_EQ(stage->totalScore, 3.5f);
    EXPECT_EQ(stage->roundScore, 0);
}

TEST_F(Play, ResettingTheTimerTouchesOnlyTheDigitsItsModeHas) {
    for (SCORE_MODE mode : {SCORE_MODE_NONE, SCORE_MODE_POINTS, SCORE_MODE_MILLISECONDS}) {
        ProbeStage* stage = ProbeStage::create();
        stage->setScoreMode(mode);
        // Leaves digits other than 0 where the mode has them, so that the reset has something to
        // clear. Places the mode lacks are null and are skipped below.
        stage->updateScoreLb(5.25f);
        stage->roundScore = 4;
        stage->resetTimerModeTimer();
        EXPECT_EQ(stage->roundScore, 0);
        for (const auto& digit : stage->scoreDigits) {
            if (digit) {
                EXPECT_EQ(digit->string(), "0");
            }
        }
    }
}

// --- verdicts

TEST_F(Play, VerdictsStayForTheirFlourishOrTheirDelay) {
    struct Case {
        ROUND_RESULT result;
        bool quick;
        float delay;
        float seconds;  // until it is gone
    };
    // Without quick, the verdict stays for its own flourish: 0.8 s for perfect, 0.66 s for okay.
    // With quick, the delay decides but cannot outlast the flourish, so perfect with 1.0 goes at
    // 0.8 and bad with 0.7 at 0.6. A delay of -1 becomes 0.1.
    const std::vector<Case> cases = {
        {ROUND_RESULT_PERFECT, true, 0.1f, 0.1f},  {ROUND_RESULT_PERFECT, true, 1.0f, 0.8f},
        {ROUND_RESULT_PERFECT, false, 0.1f, 0.8f}, {ROUND_RESULT_OKAY, true, 0.5f, 0.5f},
        {ROUND_RESULT_OKAY, false, 0, 0.66f},      {ROUND_RESULT_GOOD, true, -1, 0.1f},
        {ROUND_RESULT_BAD, true, 0.7f, 0.6f},
    };
    ProbeStage* stage = playingProbe();
    for (const Case& c : cases) {
        stage->displayRoundResult(c.result, c.quick, c.delay);
        // The two waits look 0.05 s before and 0.05 s after the expected end, and leave no verdict
        // over for the next case.
        wait(c.seconds - 0.05f);
        EXPECT_TRUE(stage->roundResultNode) << c.result << " still shows";
        wait(0.1f);
        EXPECT_FALSE(stage->roundResultNode) << c.result << " has gone after " << c.seconds;
    }
    stage->displayRoundResult(ROUND_RESULT_GREAT);
    eng::Node* first = stage->roundResultNode;
    stage->displayRoundResult(ROUND_RESULT_GOOD);
    EXPECT_NE(stage->roundResultNode.get(), first);
    EXPECT_EQ(first->parent(), nullptr) << "a new verdict replaces the old at once";
}

TEST_F(Play, ABadVerdictPlaysOneOfThreeSoundsNeverTheWhistle) {
    ProbeStage* stage = playingProbe();
    for (int i = 0; i < 30; ++i) stage->displayRoundResult(ROUND_RESULT_BAD);
    // A sum of 30 means one of these three sounds for each verdict. The checks for 02 and 04 make
    // sure that both ends of the range are drawn.
    EXPECT_EQ(effectCount("instantFail02.mp3") + effectCount("instantFail03.mp3") +
                  effectCount("instantFail04.mp3"),
              30);
    EXPECT_GT(effectCount("instantFail02.mp3"), 0);
    EXPECT_GT(effectCount("instantFail04.mp3"), 0);
    EXPECT_EQ(effectCount("instantFail01.mp3"), 0);
}

TEST_F(Play, ASmallerVerdictSitsLower) {
    ProbeStage* stage = playingProbe();
    picture("00_circle.png", 100, 100);
    // SetUp set the package root before this picture existed, so it is set again once the file is
    // written.
    index();
    stage->setRoundResultSize(0.8f);
    stage->displayRoundResult(ROUND_RESULT_GOOD);
    EXPECT_FLOAT_EQ(stage->roundResultNode->y(), 0.43f * D::H() - 10);
    EXPECT_FLOAT_EQ(stage->roundResultNode->scale(), 0.8f);
}

}  // namespace
}  // namespace stagetest
