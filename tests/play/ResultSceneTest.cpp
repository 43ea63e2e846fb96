#include <string>
#include <vector>

#include <fmt/format.h>

#include "ScreenFixture.h"
#include "core/DataManager.h"
#include "engine/audio/AudioEngine.h"
#include "play/GameScene.h"
#include "play/MenuScreens.h"
#include "play/ResultScene.h"
#include "play/ResultScoreStandardNode.h"
#include "play/StageTypes.h"

namespace {

constexpr const char* kChineseTable = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
    <key>RESULT_FAIL_REASON_MSG1</key><string>你的成绩：%s</string>
    <key>RESULT_FAIL_REASON_MSG2</key><string>一星需要 %s</string>
</dict></plist>)";

// A points stage: MIN 70, MAX 165; the grade steps are 70, 89, 108, 127, 146, 165.
struct Play {
    float score = 100;
    int stars = 2;
    float previousBest = -1;
    GAME_STATUS state = GAME_STATUS_NEW_RECORD;
    std::vector<float> thresholds{70, 165};
};

class ResultSceneTest : public screentest::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        for (const char* name : {"Result_Scene_score01.png", "Result_Scene_score02.png"})
            picture(name, 45, 40);
        for (const char* name : {"Result_Scene_score03.png", "Result_Scene_score04.png"})
            picture(name, 20, 20);
        for (char letter : std::string("fedcbas"))
            picture(std::string("Result_Scene_") + letter + ".png", 60, 60);
        picture("FBrank_bg.jpg", 320, 533);
        picture("Result_Scene_bg.png", 320, 533);
        picture("Result_Scene_high.png", 150, 40);
        for (const char* name :
             {"Result_Scene_light02.png", "Result_Scene_light03.png", "Result_Scene_light04.png"})
            picture(name, 200, 200);
        picture("Result_Scene_new01.png", 80, 40);
        picture("FBrank_button01.png", 90, 60);
        picture("FBrank_button02.png", 120, 60);
        picture("fail_boy.png", 170, 120);
        picture("fail_prison.png", 320, 533);
        picture("fail_kanban.png", 280, 200);
        for (const char* name : {"fail_button01.png", "fail_button03.png"}) picture(name, 50, 50);
        picture("arcade_button06.png", 100, 40);
        picture("arcade_button04.png", 160, 100);
        for (const char* name : {"fail_life01.png", "fail_life02.png"}) picture(name, 30, 26);
        package.write("text/ZH.plist", kChineseTable);
        // The sounds only need to exist, so that starting one is heard rather than missing.
        for (const char* sound : {"scoreGrade02", "scoreGrade03", "scoreGrade04", "scoreGrade05",
                                  "scoreGrade06", "scoreGrade07", "scoreGrade08", "normalScore", "hiScore01",
                                  "hiScore02", "getGradeS", "failDrop", "cageDrop", "failShout", "gen_click"})
            package.write(std::string("sound/") + sound + ".mp3", "-");
        index();
        DataManager::setIntegerForKey(SAVE_KEY_LANGUAGE, 1);
        DataManager::setIntegerForKey(SAVE_KEY_GAME_MODE, 1);
        DataManager::setIntegerForKey(SAVE_KEY_CURRENT_STAGE, 1);
    }

    ResultScene* open(const Play& play, const char* format = "%.f", const char* unit = "分") {
        eng::Scene* next = ResultScene::scene();
        auto* result = static_cast<ResultScene*>(next->children().back());
        result->resetPassWithScoreAndStar(0, play.previousBest, play.score, 1, format, unit, play.stars,
                                          play.state, play.thresholds, nullptr);
        eng::Director::shared().replaceScene(next);
        step();
        return result;
    }
    // Steps until `done` holds; the seconds that took (or -1 after `limit` seconds).
    template <class Done>
    float secondsUntil(Done done, float limit = 10) {
        for (int n = 0; n <= int(limit * 60); ++n) {
            if (done()) return float(n) / 60;
            step();
        }
        return -1;
    }
    std::vector<std::string> effects() const { return events.namesOf(eng::EventKind::Effect); }
    void tapOn(eng::Node* node) {
        const eng::Rect box = Utility::getBoundingBox(node);
        tap(box.midX(), box.midY());
    }
};

TEST_F(ResultSceneTest, TheCountClimbsGradeByGradeAndEndsOnThePassScreen) {
    ResultScene* result = open({});
    wait(0.5f);
    EXPECT_EQ(result->step(), ResultScene::kStep_SlideIn);
    tap(160, 266);  // a tap while the panel slides in does nothing
    EXPECT_EQ(result->step(), ResultScene::kStep_SlideIn);
    ASSERT_GE(secondsUntil([&] { return result->step() == ResultScene::kStep_Count; }), 0);
    // F at once, E 0.3 s later, and the play's grade D 0.6 s after E.
    EXPECT_NEAR(secondsUntil([&] { return result->lightIndex() == 1; }), 0.3, 0.04);
    EXPECT_NEAR(secondsUntil([&] { return result->lightIndex() == 2; }), 0.6, 0.04);
    // The count lasts (2 + 2) x 0.3 s; the pointer stops at 11/19 of the D cell before that.
    EXPECT_NEAR(secondsUntil([&] { return Utility::getLabelNodeString(result->scoreLabel()) == "100"; }), 0.3,
                0.04);
    step(2);  // the shown value passes the score a frame after its text rounds to it
    const auto* scale = result->gradeScale();
    for (int letter = 0; letter < 7; ++letter)
        EXPECT_EQ(scale->cell(letter).lit->isVisible(), letter >= 4) << letter;
    const eng::Rect d = scale->cell(4).lit->boundingBox();
    EXPECT_NEAR(scale->pointer()->x(), d.minX() + 0.84f * d.size.width * (1 - 11.0f / 19), 0.01);
    EXPECT_EQ(result->gradeLetter()->texture()->name(), "Result_Scene_d.png");
    EXPECT_EQ(effects(), (std::vector<std::string>{"scoreGrade02.mp3", "scoreGrade03.mp3", "scoreGrade04.mp3",
                                                   "normalScore.mp3"}));
    EXPECT_FALSE(result->isNewBest());  // a first finished play
    EXPECT_NEAR(secondsUntil([&] { return result->step() == ResultScene::kStep_StagePassWaits; }), 2.2, 0.05);
    EXPECT_TRUE(DataManager::getBoolForKey(SAVE_KEY_FIRST_PASS_DONE));
    // Retry and next rose from below to 0.65 of their heights.
    EXPECT_FLOAT_EQ(result->firstButton()->position().y, 0.65f * 60);
    EXPECT_FLOAT_EQ(result->firstButton()->position().x, 48);
    EXPECT_FLOAT_EQ(result->secondButton()->position().x, 160);
    // Two fingers on retry in one event: the first leaves and switches touches off for the second.
    const eng::Rect retry = Utility::getBoundingBox(result->firstButton());
    auto& input = eng::Director::shared().input();
    input.touchDown(1, retry.center());
    input.touchDown(2, retry.center());
    eng::NullRenderer none;
    eng::Director::shared().step(none);
    EXPECT_NE(runningLayer<GameScene>(), nullptr);
    const auto heard = effects();
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "gen_click.mp3"), 1);
}

TEST_F(ResultSceneTest, ABetterStarredBestGetsItsShowUnlessATapComesFirst) {
    Play better{.score = 120, .stars = 3, .previousBest = 95};
    ResultScene* result = open(better);
    ASSERT_GE(secondsUntil([&] { return result->isNewBest(); }), 0);
    EXPECT_EQ(result->newBestBackdrop(), nullptr);
    wait(0.4f + 0.1f + 0.05f);  // the show, then the stamp lands and everything shakes
    ASSERT_NE(result->newBestBackdrop(), nullptr);
    EXPECT_TRUE(result->newBestBackdrop()->isVisible());
    EXPECT_TRUE(result->newBestLight()->isVisible());
    EXPECT_TRUE(result->gradeScale()->isNewBestMode());
    const auto heard = effects();
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "hiScore01.mp3"), 1);

    ResultScene* cancelled = open(better);
    ASSERT_GE(secondsUntil([&] { return cancelled->isNewBest(); }), 0);
    tap(160, 100);  // within the 0.4 s before the show
    wait(1);
    EXPECT_EQ(cancelled->newBestBackdrop(), nullptr);
    EXPECT_EQ(cancelled->step(), ResultScene::kStep_StagePassWaits);  // 0.2 s after the tap
}

TEST_F(ResultSceneTest, ATapSkipsTheCountToItsEnd) {
    ResultScene* result = open({.score = 170, .stars = 6, .previousBest = 150});
    ASSERT_GE(secondsUntil([&] { return result->step() == ResultScene::kStep_Count; }), 0);
    step(3);
    tap(160, 100);
    EXPECT_EQ(Utility::getLabelNodeString(result->scoreLabel()), "170");
    EXPECT_EQ(result->gradeLetter()->texture()->name(), "Result_Scene_s.png");
    EXPECT_TRUE(result->isNewBest());  // the skip starts the show at once
    const eng::Rect s = result->gradeScale()->cell(0).lit->boundingBox();
    EXPECT_NEAR(result->gradeScale()->pointer()->x(), s.minX() + 0.84f * s.size.width * 0.5f, 0.01);
    EXPECT_NEAR(secondsUntil([&] { return result->step() >= ResultScene::kStep_Ending; }), 0.2, 0.04);
}

#ifdef JIFFY_PACKAGE_DIR
// The tilted score and its unit stay whole on the screen from the end of the slide-in, through
// every value the count passes, to the end of the drift, and the unit never runs into the number;
// with the package's own font, faces and language tables. The widest rows: four digits at full size
// counted up from 0, two-character units, and the longest unit words of the other tables.
TEST_F(ResultSceneTest, TheScoreAndItsUnitStayOnTheScreenApartAtEveryValueOfTheCount) {
    eng::setPackageRoot(JIFFY_PACKAGE_DIR);
    enum Language { English = 0, Chinese = 1, German = 4, Russian = 6, Japanese = 8 };
    struct Case {
        Language language;
        const char* format;
        const char* unit;
        Play play;
    };
    const std::vector<Case> cases = {
        {Chinese, "%.2f", "秒", {.score = 22.04f, .stars = 3, .thresholds = {30, 13}}},  // down from 39.04
        {Chinese,
         "%.2f",
         "秒",
         {.score = 117.5f, .stars = 0, .state = GAME_STATUS_PASSED, .thresholds = {30, 13}}},
        {Chinese, "%.2f", "秒", {.score = 9.5f, .stars = 6, .thresholds = {19, 8.5f}}},  // down through 10.00
        {Chinese, "%.f", "分", {.score = 1073, .stars = 6, .thresholds = {80, 900}}},    // up from 0
        {Chinese,
         "%.f",
         "毫秒",
         {.score = 3150, .stars = 0, .state = GAME_STATUS_PASSED, .thresholds = {2800, 1050}}},
        {Chinese, "%.f", "毫秒", {.score = 1068, .stars = 6, .thresholds = {1800, 1100}}},  // down from 1768
        {Chinese,
         "%.f",
         "毫秒",
         {.score = 9999, .stars = 6, .thresholds = {80, 900}}},  // up from 0, full size
        {Chinese, "%.f", "毫米", {.score = 950, .stars = 3, .thresholds = {2000, 500}}},  // down from 2450
        {Chinese, "%.f", "毫米", {.score = 999, .stars = 6, .thresholds = {80, 900}}},
        {Chinese, "%.1f", "%", {.score = 91, .stars = 6, .thresholds = {80, 91}}},
        {Chinese, "%.f", "分", {.score = 9999999, .stars = 6, .thresholds = {80, 900}}},  // shrunk to fit
        {English, "%.f", "毫秒", {.score = 9999, .stars = 6, .thresholds = {80, 900}}},   // ms
        {German, "%.f", "分", {.score = 9999, .stars = 6, .thresholds = {80, 900}}},      // Pkt.
        {German, "%.f", "次", {.score = 999, .stars = 6, .thresholds = {20, 120}}},       // Treffer
        {Russian, "%.f", "分", {.score = 9999, .stars = 6, .thresholds = {80, 900}}},     // очк.
        {Japanese, "%.f", "毫秒", {.score = 9999, .stars = 6, .thresholds = {80, 900}}},  // ミリ秒
        {Japanese, "%.f", "毫秒", {.score = 1068, .stars = 6, .thresholds = {1800, 1100}}},
    };
    auto offScreen = [](eng::Node* label) {
        const eng::Size size = label->contentSize();
        for (const eng::Vec2 corner :
             {eng::Vec2{0, 0}, {size.width, 0}, {0, size.height}, {size.width, size.height}})
            if (const float x = label->convertToWorldSpace(corner).x; x < 0 || x > 320) return x;
        return 0.0f;
    };
    for (const Case& c : cases) {
        Utility::setCurrentLanguage(c.language);
        ResultScene* result = open(c.play, c.format, c.unit);
        const std::string row = fmt::format("{} {} in language {}", c.play.score, c.unit, int(c.language));
        ASSERT_GE(secondsUntil([&] { return result->step() == ResultScene::kStep_Count; }), 0) << row;
        int checked = 0;
        for (; result->step() == ResultScene::kStep_Count && checked < 600; ++checked, step()) {
            const std::string shown = Utility::getLabelNodeString(result->scoreLabel());
            ASSERT_EQ(offScreen(result->scoreLabel()), 0) << row << ": the score at " << shown;
            ASSERT_EQ(offScreen(result->unitLabel()), 0) << row << ": the unit at " << shown;
            // Both lie untilted in the tilted row, so their boxes there are their true extents; the
            // unit tucks no more than a twentieth of its width under the last digit.
            const eng::Rect unit = result->unitLabel()->boundingBox();
            ASSERT_GE(unit.minX() + 0.05f * unit.size.width + 0.01f,
                      result->scoreLabel()->boundingBox().maxX())
                << row << ": the unit runs into " << shown;
        }
        EXPECT_GT(checked, 10) << row;
    }
    Utility::setCurrentLanguage(German);
    const ResultScene* german = open({.score = 20, .stars = 0, .state = GAME_STATUS_PASSED}, "%.f", "毫秒");
    wait(0.5f);
    EXPECT_EQ(Utility::getLabelNodeString(german->unitLabel()), "ms")
        << "the unit speaks the player's language";
}
#endif

TEST_F(ResultSceneTest, AStageModePlayWithNoStarFallsIntoTheCageAndOffersRetry) {
    ResultScene* result = open({.score = 20, .stars = 0, .state = GAME_STATUS_PASSED});
    ASSERT_GE(secondsUntil([&] { return result->step() >= ResultScene::kStep_Ending; }), 0);
    EXPECT_EQ(effects().back(), "scoreGrade02.mp3");  // F and no end sound
    // The boy falls for 0.3 s, 0.2 s later the cage drops for 0.1 s, and 0.3 s later he shouts.
    EXPECT_NEAR(secondsUntil([&] { return result->step() == ResultScene::kStep_StageFailWaits; }), 0.6, 0.05);
    wait(0.35f);
    EXPECT_EQ(result->gradeLetter(), nullptr);  // pressed flat
    EXPECT_EQ(Utility::getLabelNodeString(result->failLine(0)), "你的成绩：20分");
    EXPECT_EQ(Utility::getLabelNodeString(result->failLine(1)), "一星需要 > 70分");
    const auto heard = effects();
    EXPECT_EQ(std::vector<std::string>(heard.end() - 3, heard.end()),
              (std::vector<std::string>{"failDrop.mp3", "cageDrop.mp3", "failShout.mp3"}));
    // The retry button sits on the signboard's lower edge.
    const eng::Rect board{20, 0.55f * 533 - 100, 280, 200};
    EXPECT_FLOAT_EQ(result->stageFailRetryButton()->y(), board.minY() + 0.075f * 200);
    tapOn(result->stageFailRetryButton());
    EXPECT_NE(runningLayer<GameScene>(), nullptr);
}

TEST_F(ResultSceneTest, ArcadeEndingsFollowTheLivesLeft) {
    DataManager::setIntegerForKey(SAVE_KEY_GAME_MODE, 0);
    ResultScene* passed = open({.score = 100, .stars = 2, .state = GAME_STATUS_PASSED});
    ASSERT_GE(secondsUntil([&] { return runs(jiffy::MenuScreen::Arcade); }), 0);

    struct Case {
        int lives;
        jiffy::MenuScreen next;
    };
    for (const Case& c : {Case{2, jiffy::MenuScreen::Arcade}, Case{0, jiffy::MenuScreen::ArcadeGameOver}}) {
        DataManager::setIntegerForKey(SAVE_KEY_ARCADE_LIVES, c.lives);
        ResultScene* failed = open({.score = 20, .stars = 0, .state = GAME_STATUS_PASSED});
        ASSERT_GE(secondsUntil([&] {
                      return failed->touchFlag() && failed->step() == ResultScene::kStep_ArcadeFailWaits;
                  }),
                  0);
        // Three empty slots, and a full heart over each life left.
        EXPECT_EQ(failed->secondButton()->childCount(), std::size_t(3 + c.lives)) << c.lives;
        tapOn(failed->secondButton());
        step();
        EXPECT_TRUE(runs(c.next)) << c.lives;
    }
    (void)passed;
}

}  // namespace
