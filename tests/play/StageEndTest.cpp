// How a play ends: the instant fail, grading, saving and the arcade report.
#include "StageFixture.h"
#include "play/ArcadeRun.h"
#include "play/FailLayer.h"
#include "play/GameScene.h"
#include "play/ResultScene.h"

namespace stagetest {
namespace {

using End = StageTest;

// --- instant fail

TEST_F(End, InArcadeModeAnInstantFailChangesNothing) {
    stageMode(false);
    ProbeStage* stage = playingProbe();
    // Starting the stage may already have played sounds, so the record is emptied here and the
    // effect check below hears only what instantFail does.
    events.events.clear();
    EXPECT_FALSE(stage->instantFail("INSTANT_FAIL_STAGE01_DROP_TO_FACE"));
    EXPECT_EQ(stage->gameStatus, GAME_STATUS_PLAYING);
    EXPECT_TRUE(events.namesOf(eng::EventKind::Effect).empty());
    EXPECT_EQ(DataManager::getIntegerForKey(SAVE_KEY_INSTANT_FAIL_COUNT), 0);
    EXPECT_EQ(stage->getChildByTag(StageLayer::kInstantFailTag), nullptr);

    // Back in stage mode, where an instant fail would count, so the refusal below can only come
    // from the switch.
    stageMode(true);
    RunWithOutInstantFail = true;
    EXPECT_FALSE(stage->instantFail("INSTANT_FAIL_STAGE01_DROP_TO_FACE"));
}

TEST_F(End, AnInstantFailOpensTheFailScreenAfterTheShow) {
    ProbeStage* stage = playingProbe();
    // Touches go off first, so that finding them on further down proves that instantFail itself
    // switched them on.
    stage->setTouchEnabled(false);  // as some stages do during a round
    EXPECT_TRUE(stage->instantFail("INSTANT_FAIL_STAGE01_DROP_TO_FACE"));
    EXPECT_EQ(stage->gameStatus, GAME_STATUS_FAILED);
    EXPECT_TRUE(stage->isTouchEnabled()) << "the retry button must work during the show";
    EXPECT_EQ(effectCount("whistle.mp3"), 1);
    wait(0.65f);
    EXPECT_EQ(effectCount("instantFail01.mp3"), 1);
    wait(1.0f);
    EXPECT_EQ(firstLayer(), stage);
    wait(0.1f);
    EXPECT_NE(dynamic_cast<FailLayer*>(firstLayer()), nullptr);
    EXPECT_EQ(DataManager::getIntegerForKey(SAVE_KEY_INSTANT_FAIL_COUNT), 1);
}

// The retry comes 0.5 s into a show that would open the fail screen after about 1.7 s. The later
// wait of 2.1 s goes well past that moment, so a change of screen that was still pending would
// show up as another first layer. The same wait covers the count-in, after which the stage plays
// again.
TEST_F(End, ARetryDuringTheShowCancelsTheFailScreen) {
    ProbeStage* stage = playingProbe();
    ASSERT_TRUE(stage->instantFail("INSTANT_FAIL_STAGE01_DROP_TO_FACE"));
    wait(0.5f);
    EXPECT_NE(stage->retryButton->rotation(), 0) << "the retry button wobbles";
    tap(retryPlace());
    EXPECT_EQ(stage->getChildByTag(StageLayer::kInstantFailTag), nullptr);
    EXPECT_EQ(stage->retryButton->rotation(), 0);
    wait(2.1f);
    EXPECT_EQ(firstLayer(), stage);
    EXPECT_EQ(stage->gameStatus, GAME_STATUS_PLAYING);
}

// The count starts at 4, so this fail makes it 5 and brings the hint. The sixth fail opens the
// fail screen as usual and leaves the count at 5, so the hint does not come back.
TEST_F(End, TheFifthInstantFailPointsAtRetryInstead) {
    DataManager::setIntegerForKey(SAVE_KEY_INSTANT_FAIL_COUNT, 4);
    ProbeStage* stage = playingProbe();
    // Children of the stage's own that carry small tags, as some stages' do.
    eng::Node* own0 = eng::Node::create();
    // Tags 0 and 1 would clash with a hint or shade that used the same small tags: a removal by
    // tag could then take the stage's own child and leave the hint standing.
    eng::Node* own1 = eng::Node::create();
    stage->addChild(own0, 0, 0);
    stage->addChild(own1, 0, 1);
    // Counted with both own children in place. The show, the hint and its shade add at least three
    // nodes; after the retry one node more than this remains, the count-in.
    const std::size_t before = stage->childCount();
    ASSERT_TRUE(stage->instantFail("INSTANT_FAIL_STAGE01_DROP_TO_FACE"));
    wait(3);
    EXPECT_EQ(firstLayer(), stage) << "no fail screen: the hint waits for a retry";
    EXPECT_EQ(DataManager::getIntegerForKey(SAVE_KEY_INSTANT_FAIL_COUNT), 5);
    EXPECT_EQ(stage->gameStatus, GAME_STATUS_FAILED);
    EXPECT_GT(stage->childCount(), before + 2);
    tap(retryPlace());
    EXPECT_EQ(stage->childCount(), before + 1)
        << "the retry removes the hint, its shade and the show, nothing else, and counts in";
    EXPECT_EQ(own0->parent(), stage);
    EXPECT_EQ(own1->parent(), stage);

    // Lets the count-in finish, so that the next instant fail strikes a stage that is playing
    // again.
    wait(2.1f);
    ASSERT_TRUE(stage->instantFail("INSTANT_FAIL_STAGE01_DROP_TO_FACE"));
    wait(1.8f);
    EXPECT_NE(dynamic_cast<FailLayer*>(firstLayer()), nullptr) << "the sixth opens the fail screen again";
    EXPECT_EQ(DataManager::getIntegerForKey(SAVE_KEY_INSTANT_FAIL_COUNT), 5);
}

// --- grading and saving

// The stage ends with `total` in stage mode; answers the stars saved for it.
int starsSavedFor(StageTest& test, ProbeStage* stage, float total) {
    // Read before goPass, because the step below puts the result screen in the stage's place and
    // the stage should not be touched after that.
    const int number = stage->stageId;
    stage->totalScore = total;
    stage->goPass();
    test.step();  // the result screen replaces the stage
    return DataManager::getStarOfStage(number);
}

// The first star comes at min and the sixth at max, with four even steps between. For 10 to 60 a
// step is 10, so 19.99 has one star and 20 has two. When min is above max a lower total is better:
// for 900 to 400, 901 has none and 401 has five. Equal thresholds count as lower is better, so at
// 7 and 7 a total of 7 earns all six stars and 7.5 none.
TEST_F(End, StarsAtAndAroundEveryThresholdInBothDirections) {
    struct Case {
        float min, max, total;
        int stars;
    };
    const std::vector<Case> cases = {
        {10, 60, 9.99f, 0},      {10, 60, 10, 1},        {10, 60, 19.99f, 1}, {10, 60, 20, 2},
        {10, 60, 59.9f, 5},      {10, 60, 60, 6},        {10, 60, 900, 6},    {900, 400, 901, 0},
        {900, 400, 900, 1},      {900, 400, 401, 5},     {900, 400, 400, 6},  {900, 400, 0, 6},
        {0.3f, 1.05f, 1.05f, 6}, {1.05f, 0.3f, 0.3f, 6}, {7, 7, 7, 6},        {7, 7, 7.5f, 0},
    };
    for (const Case& c : cases) {
        setSettings(c.min, c.max);
        // Without a stored star or compare key each row is a first finish, which is saved whatever
        // its score. Otherwise the six stars of one row could outlast a worse row after it.
        eng::KeyValueStore::shared().remove("Stage01Star");
        eng::KeyValueStore::shared().remove("CompareKey01");
        ProbeStage* stage = addProbe();
        stage->stageId = 1;
        // Two decimals keep the totals as given. Cut to whole numbers, 7.5 would become 7 and jump
        // from no star to six.
        stage->scoreFormat = "%.2f";
        EXPECT_EQ(starsSavedFor(*this, stage, c.total), c.stars)
            << c.min << " to " << c.max << ": " << c.total;
    }
}

TEST_F(End, TheTotalIsCutToTheScoreFormat) {
    struct Case {
        const char* format;
        float total, saved;
    };
    // The cut goes down, not towards zero, so -2.5 becomes -3. The float 1.05f is really about
    // 1.04999995, and a plain floor of its hundredths would give 1.04, yet it has to stay 1.05. A
    // format without a count of decimals, such as "%d", leaves the total alone.
    const std::vector<Case> cases = {{"%.f", 12.7f, 12},   {"%.2f", 1.239f, 1.23f}, {"%.2f", 1.05f, 1.05f},
                                     {"%.1f", 0.3f, 0.3f}, {"%.f", -2.5f, -3},      {"%d", 4.75f, 4.75f}};
    for (const Case& c : cases) {
        for (const char* key : {"CompareKey01", "Stage01Star", "Stage01Score"})
            eng::KeyValueStore::shared().remove(key);
        ProbeStage* stage = addProbe();
        stage->stageId = 1;
        stage->scoreFormat = c.format;
        stage->totalScore = c.total;
        stage->goPass();
        // goPass rewrites totalScore itself, so the stage is checked here, before the step
        // replaces it.
        EXPECT_EQ(stage->totalScore, c.saved) << c.format << " " << c.total;
        EXPECT_EQ(DataManager::getScoreOfStage(1), c.saved);
        step();
    }
}

// Rounds timed by the score timer itself: the saved score keeps what the display showed, and never
// more than was played, for many short rounds (whose float total falls a little short: eleven rounds
// of 1.25 s come to 13.7499962) and for one long run. A milliseconds stage scores the mean round, as its
// stages do.
TEST_F(End, ATimedTotalKeepsWhatItsDisplayShowed) {
    struct Case {
        SCORE_MODE mode;
        const char* format;
        std::vector<int> steps;  // of each round
        float saved;
    };
    // Sixty steps make a second. Eleven rounds of 75 steps are 825 steps, or 13.75 s; twenty
    // rounds of 61 are 1220 steps, or 20.333 s, cut to 20.33. In the milliseconds row of 52 and
    // six times 53, 370 steps over seven rounds average 0.88095 s, saved as 880.
    const std::vector<Case> cases = {
        {SCORE_MODE_SECONDS, "%.2f", std::vector<int>(11, 75), 13.75f},
        {SCORE_MODE_SECONDS, "%.2f", std::vector<int>(8, 60), 8},
        {SCORE_MODE_SECONDS, "%.2f", {1, 1, 1}, 0.05f},
        {SCORE_MODE_SECONDS, "%.2f", std::vector<int>(20, 61), 20.33f},  // 20.333 s
        {SCORE_MODE_SECONDS_ALT, "%.2f", {90, 45, 135, 30}, 5},
        {SCORE_MODE_MILLISECONDS, "%.f", std::vector<int>(5, 60), 1000},
        {SCORE_MODE_MILLISECONDS, "%.f", std::vector<int>(12, 39), 650},
        {SCORE_MODE_MILLISECONDS, "%.f", {52, 53, 53, 53, 53, 53, 53}, 880},  // 880.95 ms
        // One long run, where a float sum of the steps drifts a hundredth below the time played.
        {SCORE_MODE_SECONDS, "%.2f", {873}, 14.55f},
        {SCORE_MODE_SECONDS, "%.2f", {1140}, 19},
        {SCORE_MODE_SECONDS_ALT, "%.2f", {3600}, 60},
        {SCORE_MODE_MILLISECONDS, "%.f", {873}, 14550},
    };
    for (const Case& c : cases) {
        for (const char* key : {"CompareKey01", "Stage01Star", "Stage01Score"})
            eng::KeyValueStore::shared().remove(key);
        ProbeStage* stage = addProbe();
        stage->setScoreMode(c.mode);
        stage->stageId = 1;
        stage->scoreFormat = c.format;
        int played = 0;
        // Each round starts and stops the timer anew while the stage adds up the time, so rounding
        // errors can gather at both the steps and the rounds.
        for (int steps : c.steps) {
            stage->startTimeModeTimer();
            step(steps);
            stage->stopTimerModeTimer();
            played += steps;
        }
        stage->countTotalScore();
        // Taken before the conversion below, while the total is still the time in seconds that the
        // display shows.
        const std::string shown = digitsOf(stage);
        // The total is the sum of all rounds in seconds: five rounds of 60 steps give 5, and 5 / 5
        // * 1000 = 1000 ms.
        if (c.mode == SCORE_MODE_MILLISECONDS)
            stage->totalScore = stage->totalScore / float(c.steps.size()) * 1000;
        stage->goPass();
        const std::string label = fmt::format("{} steps in {} rounds", played, c.steps.size());
        EXPECT_EQ(DataManager::getScoreOfStage(1), c.saved) << label;
        if (c.mode != SCORE_MODE_MILLISECONDS) {
            // The display holds hundredths in four digits: 13.75 shows as 1375 and 0.05 as 0005.
            // From 100 s on the remainder would drop the leading digit, but no row lasts that
            // long.
            EXPECT_EQ(shown, fmt::format("{:04d}", std::lround(c.saved * 100) % 10000)) << label;
            // The small slack is for float rounding alone: 14.55f lies a hair above 14.55. A score
            // one hundredth too high still fails.
            EXPECT_LE(double(c.saved), played / 60.0 + 1e-6) << label;
        }
        step();
    }
}

TEST_F(End, StageModeSavesTheRecordAndUnlocksOnABetterStarredScore) {
    ProbeStage* stage = addProbe();
    stage->stageId = 1;
    stage->totalScore = 5;  // no star, yet a first finish
    stage->goPass();
    EXPECT_EQ(stage->gameStatus, GAME_STATUS_NEW_RECORD);
    EXPECT_EQ(DataManager::getCompareKeyOfStage(1), COMPARE_KEY_HIGHER_BETTER);
    EXPECT_EQ(DataManager::getIntegerForKey(SAVE_KEY_UPLOAD_COUNT), 1);
    EXPECT_EQ(DataManager::getIntegerForKey(SAVE_KEY_NEW_RECORD_STAGE), 1);
    // Only plays with a star count as passes, so this first finish adds none even though it is a
    // new record.
    EXPECT_EQ(DataManager::getIntegerForKey(SAVE_KEY_PASS_COUNT), 0);
    step();
    EXPECT_NE(dynamic_cast<ResultScene*>(firstLayer()), nullptr);

    struct Case {
        float total;
        bool newRecord;
        int passes;
    };
    // 5 is stored; equal is no record, better with stars is, worse with stars only counts a pass.
    for (const Case& c : std::vector<Case>{{5, false, 0}, {30, true, 1}, {20, false, 2}}) {
        // The running scene is now the result screen of the play before, so the next stage is put
        // straight into that.
        ProbeStage* next = ProbeStage::create();
        eng::Director::shared().runningScene()->addChild(next);
        next->stageId = 1;
        // Set to plain passed, so that a new record seen afterwards must have been decided by
        // goPass.
        next->gameStatus = GAME_STATUS_PASSED;
        next->totalScore = c.total;
        next->goPass();
        EXPECT_EQ(next->gameStatus == GAME_STATUS_NEW_RECORD, c.newRecord) << c.total;
        EXPECT_EQ(DataManager::getIntegerForKey(SAVE_KEY_PASS_COUNT), c.passes) << c.total;
        step();
    }
    // The 20 that came after the 30 was counted as a pass but did not overwrite the better score.
    EXPECT_EQ(DataManager::getScoreOfStage(1), 30);
}

TEST_F(End, ABeatenWorldRecordWaitsForUpload) {
    DataManager::setBoolForKey(SAVE_KEY_WORLD_LOADED, true);
    // 45 beats the 40 of the first entry but not the 50 of the second, so only the first can make
    // the upload pending.
    DataManager::setStringForKey(SAVE_KEY_WORLD_RECORDS, "40,ann;50,bob");
    ProbeStage* stage = addProbe();
    stage->stageId = 1;
    stage->totalScore = 45;
    stage->goPass();
    EXPECT_TRUE(DataManager::getBoolForKey(SAVE_KEY_UPLOAD_PENDING));
    step();

    // The first play left this set, and it has to be cleared for the check at the end to mean
    // anything.
    DataManager::setBoolForKey(SAVE_KEY_UPLOAD_PENDING, false);
    DataManager::setStringForKey(SAVE_KEY_WORLD_RECORDS, "50,ann");
    ProbeStage* second = ProbeStage::create();
    eng::Director::shared().runningScene()->addChild(second);
    second->stageId = 1;
    second->totalScore = 45;
    second->goPass();
    EXPECT_FALSE(DataManager::getBoolForKey(SAVE_KEY_UPLOAD_PENDING));
}

// An arcade screen that keeps what the stage reports.
class FakeArcade : public eng::Layer, public ArcadeRun {
  public:
    // Keeps every call, so a play reported twice shows as two entries.
    void saveArcade(int stage, int grade) override { saved.emplace_back(stage, grade); }
    void resetArcade() override { ++resets; }
    std::vector<std::pair<int, int>> saved;
    int resets = 0;
};

TEST_F(End, ArcadePlaysReportTheirGradeAndCostALifeWithoutAStar) {
    stageMode(false);
    struct Case {
        float total;
        int livesBefore, livesAfter, grade;
        bool over;
    };
    // The grade is the number of stars plus one: 60 has six stars and reports 7, 25 has two and
    // reports 3, and 3 has none and reports 1. A play without a star takes a life, but never below
    // zero, and the run is over when none is left.
    const std::vector<Case> cases = {{60, 2, 2, 7, false},
                                     {25, 2, 2, 3, false},
                                     {3, 3, 2, 1, false},
                                     {3, 1, 0, 1, true},
                                     {3, 0, 0, 1, true}};
    for (const Case& c : cases) {
        DataManager::setIntegerForKey(SAVE_KEY_ARCADE_LIVES, c.livesBefore);
        DataManager::setBoolForKey(SAVE_KEY_ARCADE_OVER, false);
        auto* arcade = eng::makeAutoreleased<FakeArcade>();
        eng::Director::shared().runningScene()->addChild(arcade);
        // Nothing here hands the arcade to the stage. What links them is the nesting, with the
        // stage inside a GameScene inside the arcade screen, so it must be complete before goPass.
        GameScene* host = GameScene::create();
        arcade->addChild(host);
        ProbeStage* stage = ProbeStage::create();
        host->addChild(stage);
        stage->stageId = 9;
        stage->totalScore = c.total;
        stage->goPass();
        // An assertion, because the next line reads the first entry. The arcade's records are read
        // before the step, which replaces the scene that holds it.
        ASSERT_EQ(arcade->saved.size(), 1u) << c.total;
        EXPECT_EQ(arcade->saved[0], (std::pair{9, c.grade}));
        EXPECT_EQ(DataManager::getIntegerForKey(SAVE_KEY_ARCADE_LIVES), c.livesAfter);
        EXPECT_EQ(DataManager::getBoolForKey(SAVE_KEY_ARCADE_OVER), c.over);
        EXPECT_EQ(arcade->resets, c.over ? 1 : 0);
        EXPECT_EQ(DataManager::getStarOfStage(9), 0) << "arcade plays save no record";
        EXPECT_EQ(stage->gameStatus, GAME_STATUS_NEW_RECORD) << "never finished in stage mode";
        step();
        EXPECT_NE(dynamic_cast<ResultScene*>(firstLayer()), nullptr);
    }
    EXPECT_EQ(DataManager::getCompareKeyOfStage(9), COMPARE_KEY_NONE);
}

TEST_F(End, TheFastPassSwitchEndsThePlayWithTheMaxScore) {
    ProbeStage* stage = playingProbe();
    stage->stageId = 1;
    FastPassMode = true;
    tap({20, 10});
    // The switch takes the tap for itself, so the stage never sees a click.
    EXPECT_TRUE(stage->clicks.empty());
    wait(1.05f);
    EXPECT_NE(dynamic_cast<ResultScene*>(firstLayer()), nullptr);
    EXPECT_EQ(DataManager::getStarOfStage(1), 6);
}

TEST_F(End, TheLeftRightSwitchScoresByWhereTheTouchLands) {
    struct Case {
        float x;
        int stars;
    };
    // The left edge scores below the first star and the right edge reaches the sixth. The middle
    // earns what a score halfway between min and max does: 2.5 of the five steps, so 1 + 2 = 3
    // stars.
    for (const Case& c : std::vector<Case>{{5, 0}, {D::W() / 2, 3}, {D::W() - 5, 6}}) {
        eng::KeyValueStore::shared().remove("Stage01Star");
        eng::KeyValueStore::shared().remove("CompareKey01");
        LeftFailRightPassMode = true;
        ProbeStage* stage = playingProbe();
        stage->stageId = 1;
        tap({c.x, 300});
        wait(1.05f);
        LeftFailRightPassMode = false;
        EXPECT_EQ(DataManager::getStarOfStage(1), c.stars) << c.x;
        // The result screen has replaced the scene that the fixture's pointer named, so the
        // pointer gets a fresh running scene before the next stage is made.
        scene = eng::Scene::create();
        eng::Director::shared().replaceScene(scene);
        step();
    }
}

}  // namespace
}  // namespace stagetest
