#include <string>

#include "ScreenFixture.h"
#include "core/DataManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/text/LabelTTF.h"
#include "play/FailLayer.h"
#include "play/GameScene.h"
#include "play/InstructionLayer.h"
#include "play/LoadingLayer.h"
#include "play/MenuScreens.h"
#include "play/PauseLayer.h"

namespace {

class StageSelectStandIn : public eng::Layer {};

eng::Scene* stageSelect(bool) {
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(eng::makeAutoreleased<StageSelectStandIn>());
    return scene;
}

class PlayOverlaysTest : public screentest::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        for (const char* name : {"bt_home.png", "bt_setting.png", "bt_resume.png"}) picture(name, 40, 40);
        picture("Instant_button01.png", 60, 50);
        picture("arcade_button06.png", 100, 40);
        picture("title_btplay.png", 100, 55);
        picture("title_loading.png", 90, 30);
        picture("title_play.png", 60, 30);
        picture("title_blog.png", 290, 380);
        picture("score01.png", 280, 40);
        picture("score02.png", 12, 20);
        Utility::setStageSelectSceneMaker(&stageSelect);
        DataManager::setIntegerForKey(SAVE_KEY_GAME_MODE, 1);
    }
    void TearDown() override {
        Utility::setStageSelectSceneMaker(nullptr);
        ScreenTest::TearDown();
    }
    // A play host on its own, without its banner's timers getting far.
    GameScene* addHost() {
        GameScene* host = GameScene::create();
        scene->addChild(host);
        step();
        return host;
    }
};

// Buttons 40 wide at x = 53.3, 160 and 266.7, their centres 26 above the bottom edge.
TEST_F(PlayOverlaysTest, PauseButtonsTakeTapsThirtyPointsAroundThem) {
    GameScene* host = addHost();
    host->pause(false);
    host->pause(false);
    PauseLayer* overlay = host->getPauseLayer();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->resumeButton()->position(), (eng::Vec2{5 * 320.0f / 6, 26}));
    tap(107, 26);  // between home and settings: nothing, and the overlay still answers
    EXPECT_EQ(host->getPauseLayer(), overlay);
    // Two fingers at once: the first hits nothing, the second resume, 30 points above its picture.
    auto& input = eng::Director::shared().input();
    input.touchDown(1, {107, 26});
    input.touchDown(2, {5 * 320.0f / 6, 26 + 20 + 29});
    step();
    EXPECT_EQ(host->getPauseLayer(), nullptr);
    input.touchUp(1);
    input.touchUp(2);
    step();

    host->pause(false);
    tap(320.0f / 6 - 20 - 29, 26);
    step();
    EXPECT_TRUE(runs(jiffy::MenuScreen::Home));
}

TEST_F(PlayOverlaysTest, SettingsLeaveThePlayAndABlockerStopsEveryButton) {
    GameScene* host = addHost();
    host->pause(true);
    ASSERT_NE(host->getBlockLayer(), nullptr);
    EXPECT_TRUE(host->getPauseLayer()->stopFlag());
    tap(5 * 320.0f / 6, 26);  // resume is blocked
    EXPECT_NE(host->getPauseLayer(), nullptr);
    host->resume();
    eng::Director::shared().startAnimation();
    host->pause(false);
    tap(160, 26);
    step();
    EXPECT_TRUE(runs(jiffy::MenuScreen::Settings));
}

TEST_F(PlayOverlaysTest, TheFailScreenShowsItsReasonAndRetriesOrGoesBack) {
    eng::Scene* failed = FailLayer::scene();
    auto* layer = static_cast<FailLayer*>(failed->children().back());
    layer->setFailReason("INSTANT_FAIL_STAGE01_DROP_TO_FACE");
    eng::Director::shared().replaceScene(failed);
    step();
    // No table has the key: the key itself shows, in the reason's box from its top-left corner.
    auto* reason = dynamic_cast<eng::LabelTTF*>(layer->reasonLabel());
    ASSERT_NE(reason, nullptr);
    EXPECT_EQ(reason->string(), "INSTANT_FAIL_STAGE01_DROP_TO_FACE");
    EXPECT_EQ(reason->dimensions(), (eng::Size{0.8f * 320, 0.5f * 533}));
    EXPECT_FLOAT_EQ(reason->boundingBox().minX(), 32);
    EXPECT_FLOAT_EQ(reason->boundingBox().maxY(), 0.72f * 533);
    // The back button's top edge stands 55 points below the screen's top.
    EXPECT_FLOAT_EQ(layer->backButton()->boundingBox().maxY(), 533 - 55);
    const eng::Rect back = layer->backButton()->boundingBox();
    tap(back.maxX() + 29, back.midY());
    tap(layer->retryButton()->x(), layer->retryButton()->y());  // touches stay off after back
    EXPECT_EQ(layer->childCount() > 0 && dynamic_cast<LoadingLayer*>(layer->children().back()) != nullptr,
              true);
    wait(0.1f);
    EXPECT_NE(runningLayer<StageSelectStandIn>(), nullptr);

    eng::Director::shared().replaceScene(FailLayer::scene());
    step();
    auto* again = static_cast<FailLayer*>(firstLayer());
    tap(again->retryButton()->x() + 50 + 29, again->retryButton()->y());  // 29 points beside it
    EXPECT_NE(runningLayer<GameScene>(), nullptr);
}

TEST_F(PlayOverlaysTest, TheCardShowsTheHostsNumberAndMarksTheBest) {
    DataManager::setBoolForKey(SAVE_KEY_EXTREME_PACK, true);
    DataManager::setIntegerForKey(SAVE_KEY_CURRENT_STAGE, 35);  // 2nd place of the second pack
    DataManager::saveCompareKeyOfStage(35, COMPARE_KEY_HIGHER_BETTER);
    DataManager::saveScoreOfStage(35, 150, 6);
    GameScene* host = addHost();
    ASSERT_EQ(host->getDisplayNumber(), 26);
    host->enterInstruction();
    step();
    InstructionLayer* card = host->getInstructionLayer();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(Utility::getLabelNodeString(card->numberLabel()), "关卡 26");  // counted from 25 once only
    // The play button waits for the stage; taps meanwhile do nothing.
    tap(160, 500);
    EXPECT_FALSE(card->isPlayShown());
    eng::NotificationCenter::shared().post("888");
    ASSERT_TRUE(card->isPlayShown());
    EXPECT_TRUE(card->playButton()->isVisible());
    const float x = card->playButton()->x();
    EXPECT_GE(x, 5);
    EXPECT_LE(x, 5 + 320 - 100 - 5);
    // Equal thresholds: the marker stands at the right end, no division by zero.
    card->showScoreGaps(100, 100, 6);
    ASSERT_NE(card->bestMarker(), nullptr);
    EXPECT_FLOAT_EQ(card->bestMarker()->x(), 0.975f * 280);
    // A tap 0.2 W beside the button starts play: the music drops to 0.15.
    tap(x - 0.2f * 320 + 1, 500);
    EXPECT_FLOAT_EQ(eng::AudioEngine::shared().musicVolume(), 0.15f);
}

TEST_F(PlayOverlaysTest, AStageInNeitherOrderShowsNumberZeroOnTheCardAsOnItsBanner) {
    for (const int stage : {29, 43}) {
        DataManager::setIntegerForKey(SAVE_KEY_CURRENT_STAGE, stage);
        GameScene* host = addHost();
        ASSERT_EQ(host->getDisplayNumber(), 0) << stage;  // no place in a pack
        host->enterInstruction();
        step();
        ASSERT_NE(host->getInstructionLayer(), nullptr);
        EXPECT_EQ(Utility::getLabelNodeString(host->getInstructionLayer()->numberLabel()), "关卡 0") << stage;
        host->removeFromParent(true);
        step();
    }
}

}  // namespace
