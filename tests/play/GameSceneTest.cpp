// The play host: its numbers, its stage factory, and when it lets a stage start or pause.
#include "StageFixture.h"
#include "core/BoxedNumber.h"
#include "engine/text/LabelTTF.h"
#include "host/PlayHostSeam.h"
#include "play/GameScene.h"
#include "play/InstructionLayer.h"
#include "play/MenuScreens.h"
#include "play/PauseLayer.h"
#include "play/ScoreFormat.h"
#include "play/StageRegistry.h"

namespace stagetest {
namespace {

constexpr int kProbeNumber = 44;    // borrowed for the probe stage; the real one is put back after
constexpr int kNoStageNumber = 51;  // past the last stage: no stage will ever take it

class Host : public StageTest {
  protected:
    void SetUp() override {
        StageTest::SetUp();
        // Read before the next line overwrites the entry; the other way round, TearDown would put
        // the probe back instead of the stage that belongs there.
        borrowed_ = jiffy::stageFactory(kProbeNumber);
        // The cast fixes the lambda's return type as StageLayer*, whatever pointer type create()
        // hands back.
        jiffy::registerStage(kProbeNumber, [] { return static_cast<StageLayer*>(ProbeStage::create()); });
    }
    void TearDown() override {
        jiffy::registerStage(kProbeNumber, borrowed_);
        StageTest::TearDown();
    }
    jiffy::StageFactory borrowed_ = nullptr;
    // A play host for the stage in stage mode, running as the only layer of a new scene.
    GameScene* openHost(int stage) {
        // Pack and stage are saved before the scene is made because the host takes its stage from
        // them. The single step() puts the new scene in place and already uses up one frame of the
        // banner's time. The result is null if the first child is not a GameScene.
        DataManager::setBoolForKey(SAVE_KEY_EXTREME_PACK, false);
        DataManager::setIntegerForKey(SAVE_KEY_CURRENT_STAGE, stage);
        eng::Scene* next = GameScene::scene();
        eng::Director::shared().replaceScene(next);
        step();
        return dynamic_cast<GameScene*>(next->children().front());
    }
    // The tests below use three values: 1 pauses a running play, 0 also blocks the pause overlay
    // and stops the animation, 2 lifts that block again.
    void clickAd(int value) {
        eng::NotificationCenter::shared().post("CLICK_AD", BoxedNumber<int>::numberWithValue(value));
    }
};

TEST_F(Host, DisplayNumbersFollowThePlayOrder) {
    struct Case {
        int stage;
        bool arcade, secondPack;
        int shown;
    };
    // 0 stands for a stage without a place in the chosen order: 7 comes first in arcade but has no
    // place in the second pack. 35 shows 26 there whether arcade is set or not.
    const std::vector<Case> cases = {{14, false, false, 9}, {35, false, true, 26}, {35, true, true, 26},
                                     {7, true, false, 1},   {47, false, true, 48}, {29, false, true, 0},
                                     {43, true, false, 0},  {7, false, true, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(GameScene::displayNumberOf(c.stage, c.arcade, c.secondPack), c.shown) << c.stage;
}

TEST_F(Host, TheBannerMakesWayForTheCardWhichBuildsTheStage) {
    GameScene* host = openHost(kProbeNumber);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->getStageNumber(), kProbeNumber);
    EXPECT_EQ(host->getInstructionLayer(), nullptr);
    wait(2.05f);
    ASSERT_NE(host->getInstructionLayer(), nullptr);
    wait(0.2f);
    ASSERT_NE(host->getStage(), nullptr);
    EXPECT_EQ(host->getStage()->stageId, kProbeNumber);
    EXPECT_EQ(host->getStage()->gameStatus, GAME_STATUS_TUTORIAL);
    EXPECT_EQ(host->getStage()->scoreFormat, "%.f");

    host->enterStage();
    EXPECT_EQ(host->getInstructionLayer(), nullptr);
    EXPECT_EQ(host->getStage()->gameStatus, GAME_STATUS_COUNT_IN);
    // The second enterStage() falls 1 s after the first. Had it restarted the count-in, only 1.1 s
    // would remain for it instead of 2.1 s, and a second start of play would show in the probe's
    // round count.
    wait(1);
    host->enterStage();  // a second tap, or the fake intro's, changes nothing
    wait(1.1f);
    EXPECT_EQ(host->getStage()->gameStatus, GAME_STATUS_PLAYING);
    EXPECT_EQ(static_cast<ProbeStage*>(host->getStage())->rounds, 1);
}

// Searches depth first and compares whole strings, so "关卡 2" does not match "关卡 26". Visibility
// and scale play no part: a label still folded away counts as shown. The node must not be null.
bool showsText(eng::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<eng::LabelTTF*>(node); label && label->string() == text) return true;
    for (eng::Node* child : node->children())
        if (showsText(child, text)) return true;
    return false;
}

TEST_F(Host, TheBannerShowsThePlayersNumber) {
    // Set up by hand because openHost() would switch the second pack off, and 26 is the number of
    // stage 35 in that pack.
    DataManager::setBoolForKey(SAVE_KEY_EXTREME_PACK, true);
    DataManager::setIntegerForKey(SAVE_KEY_CURRENT_STAGE, 35);
    eng::Scene* next = GameScene::scene();
    eng::Director::shared().replaceScene(next);
    step();
    auto* host = dynamic_cast<GameScene*>(next->children().front());
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->getDisplayNumber(), 26);
    EXPECT_TRUE(showsText(host, "关卡 26"));
}

// In the raw string each \n stays a backslash and an n, so the plist carries the two characters
// and the banner has to split the title at them. fmt only fills in the stage number.
TEST_F(Host, TheBannersLinesDropOneByOneAndTheFirstThreeSound) {
    package.write("text/ZH.plist", fmt::format(R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>STAGE_{}_TITLE</key><string>一\n二\n三\n四</string></dict></plist>)",
                                               kProbeNumber));
    for (const char* sound : {"dropTitle01.mp3", "dropTitle02.mp3", "dropTitle03.mp3"})
        package.write(std::string("sounds/") + sound, "sound");
    // Indexing follows the writes so that the new files can be found, and the language is set
    // before the host opens, so its banner takes the title from ZH.plist.
    index();
    DataManager::setIntegerForKey(SAVE_KEY_LANGUAGE, 1);
    GameScene* host = openHost(kProbeNumber);
    EXPECT_TRUE(showsText(host, "一"));
    // Each line unfolds from 0.52, 0.77, 1.02, 1.27 s for 0.25 s, then sounds.
    const std::vector<std::pair<float, int>> soundsBy = {
        {0.74f, 0}, {0.8f, 1}, {1.05f, 2}, {1.3f, 3}, {1.7f, 3}};
    // openHost() has already run one frame, so the first wait is 0.74 s less 1/60 s. Later waits
    // are differences, such as 0.06 s from 0.74 to 0.8, which keeps the times in the table
    // absolute.
    float passed = 1.0f / 60;
    for (const auto& [time, sounds] : soundsBy) {
        wait(time - passed);
        passed = time;
        EXPECT_EQ(
            effectCount("dropTitle01.mp3") + effectCount("dropTitle02.mp3") + effectCount("dropTitle03.mp3"),
            sounds)
            << "by " << time << " s";
    }
    // The sum of 3 could also come from one sound played repeatedly; this pins the third sound to
    // a single play.
    EXPECT_EQ(effectCount("dropTitle03.mp3"), 1);
}

TEST_F(Host, TheHostsFakeIntroStartsThePlayLikeThePlayButton) {
    GameScene* host = openHost(kProbeNumber);
    EXPECT_TRUE(jiffy::enterStageOf(host));  // too early: nothing to start, but a play host
    // Long enough for the banner and the building of the stage, which the first host test times at
    // 2.05 s and 0.2 s more.
    wait(2.3f);
    EXPECT_TRUE(jiffy::enterStageOf(host));
    EXPECT_EQ(host->getStage()->gameStatus, GAME_STATUS_COUNT_IN);
    // The result only tells whether the node is a play host, not whether play began: it was true
    // before there was a stage to start.
    EXPECT_FALSE(jiffy::enterStageOf(host->getStage()));
}

TEST_F(Host, AStageNumberWithoutAStageGoesToTheTitleScreen) {
    GameScene* host = openHost(kNoStageNumber);
    host->enterStage();  // nothing to start yet
    wait(2.3f);
    // Fetched anew from the running scene; host belongs to the scene that was replaced and must
    // not be used from here on.
    auto* placeholder = dynamic_cast<jiffy::MenuPlaceholder*>(firstLayer());
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->screen(), jiffy::MenuScreen::Home);
}

TEST_F(Host, AdClicksWaitForThePlayAndPauseOpensOneOverlay) {
    GameScene* host = openHost(kProbeNumber);
    clickAd(1);
    wait(2.3f);
    clickAd(1);
    EXPECT_FALSE(host->isPauseOverlayShown()) << "the card still shows";
    host->enterStage();
    wait(2.1f);

    clickAd(1);
    PauseLayer* overlay = host->getPauseLayer();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(host->getStage()->isPauseOverlayShown());
    host->pause(false);
    EXPECT_EQ(host->getPauseLayer(), overlay);
    EXPECT_EQ(host->getBlockLayer(), nullptr);

    // The same overlay stays up under the blocker, but its stop flag keeps its buttons from
    // answering.
    clickAd(0);
    EXPECT_TRUE(overlay->stopFlag());
    EXPECT_NE(host->getBlockLayer(), nullptr);
    EXPECT_FALSE(eng::Director::shared().isAnimating());
    // Restarted by hand, as the click stopped the shared Director and that state could otherwise
    // outlast this test.
    eng::Director::shared().startAnimation();

    clickAd(2);
    EXPECT_EQ(host->getBlockLayer(), nullptr);
    EXPECT_FALSE(overlay->stopFlag());
    host->resume();
    EXPECT_FALSE(host->isPauseOverlayShown());
    EXPECT_TRUE(host->getStage()->isTouchEnabled());
}

TEST_F(Host, TheStagesPauseButtonPausesThePlay) {
    GameScene* host = openHost(kProbeNumber);
    wait(2.3f);
    host->enterStage();
    wait(2.1f);
    // Puts a result on show before the pause, so there is something for the pause to hold through
    // the 2 s wait.
    host->getStage()->displayRoundResult(ROUND_RESULT_GOOD);
    tap(pausePlace());
    EXPECT_TRUE(host->isPauseOverlayShown());
    // Taken after the pausing tap, so the later comparison covers paused time only.
    const int rounds = static_cast<ProbeStage*>(host->getStage())->rounds;
    EXPECT_FALSE(host->getStage()->isTouchEnabled());
    wait(2);
    EXPECT_TRUE(host->getStage()->roundResultNode) << "held while paused";
    EXPECT_EQ(static_cast<ProbeStage*>(host->getStage())->rounds, rounds);
}

TEST_F(Host, ScoreFormatsComeFromTheAssetWithAPlainDefault) {
    package.write("text/ScoreFormat.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>Stage03</key><dict><key>format</key><string>%.2f</string><key>unit-zh</key><string>秒</string></dict>
<key>Stage04</key><dict><key>unit-zh</key><string>次</string></dict>
</dict></plist>)");
    index();
    struct Case {
        int stage;
        const char* format;
        const char* unit;
    };
    // Format and unit fall back separately: stage 4 has a unit but no format and gets "%.f", while
    // stage 5 has no entry and gets "%.f" with an empty unit.
    for (const Case& c : std::vector<Case>{{3, "%.2f", "秒"}, {4, "%.f", "次"}, {5, "%.f", ""}}) {
        const jiffy::ScoreFormat format = jiffy::scoreFormatOfStage(c.stage);
        EXPECT_EQ(format.format, c.format) << c.stage;
        EXPECT_EQ(format.unit, c.unit) << c.stage;
    }
}

// A linker may leave out a library's object file when nothing refers to it, and its registration
// would go with it. Stage 99 would then have no factory.
TEST(StageRegistry, KeepsStagesThatNothingElseReferences) {
    // The probe library registers stage 99 from a file no code refers to; it is linked like the game.
    ASSERT_NE(jiffy::stageFactory(99), nullptr);
    StageLayer* stage = jiffy::createStage(99);
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->gameStatus, GAME_STATUS_START);
    EXPECT_EQ(jiffy::createStage(98), nullptr);
    // A plain TEST has no fixture around it, so the pool is emptied here; stage must not be used
    // afterwards.
    eng::AutoreleasePool::drain();
}

}  // namespace
}  // namespace stagetest
