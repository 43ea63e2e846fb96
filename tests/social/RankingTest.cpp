// The ranking screen: its pages with friends' records, the drag and its inertia, the prompts and
// playing a stage from it.
#include <algorithm>

#include "SocialFixture.h"
#include "core/DataManager.h"
#include "engine/render/SpriteFrame.h"
#include "host/NativeCallbacks.h"
#include "play/GameScene.h"
#include "social/RankFrame.h"
#include "social/RankLayer.h"
#include "social/RankScene.h"

namespace {

using socialtest::SocialTest;

class RankingTest : public SocialTest {
  protected:
    RankScene* openScreen() {
        eng::Director::shared().replaceScene(RankScene::scene());
        step(2);
        auto* screen = dynamic_cast<RankScene*>(firstLayer());
        wait(0.4f);  // input opens 0.3 s after a page is built
        return screen;
    }
    // The player u0 among three friends on stage 1 (higher is better there).
    void logInWithFriends() {
        host.answers["isLogin"] = true;
        DataManager::setStringForKey(SAVE_KEY_FB_USER_ID, "u0");
        DataManager::setStringForKey(SAVE_KEY_FB_USER_NAME, "Me");
        DataManager::setStringForKey(SAVE_KEY_FB_FRIEND_IDS, "u1,u2,u3");
        DataManager::setStringForKey(SAVE_KEY_FB_FRIEND_NAMES, "Ann,Bo,Cy");
        DataManager::setStringForKey(SAVE_KEY_FRIEND_RECORDS, "u1@30,5;u2@na,5;u3@50");
    }
    static std::vector<std::string> rowTexts(RankLayer* list) {
        std::vector<std::string> rows;
        for (eng::Node* child : list->children())
            if (auto* row = dynamic_cast<RankFrame*>(child); row && row->placeLabel())
                rows.push_back(Utility::getLabelNodeString(row->placeLabel()) + " " +
                               Utility::getLabelNodeString(row->nameLabel()) + " " +
                               Utility::getLabelNodeString(row->scoreLabel()));
        return rows;
    }
    void openPage(RankScene* screen, int page) {
        screen->currentPage = page;
        screen->changeToStage(page);
        wait(0.4f);
    }
};

TEST_F(RankingTest, PagesShowTheirArrows) {
    RankScene* screen = openScreen();
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->pageStages.size(), 48u);
    for (const auto& [page, prev, next] : {std::tuple{0, false, true}, {1, true, true}, {48, true, false}}) {
        openPage(screen, page);
        EXPECT_EQ(screen->prevArrow->isVisible(), prev) << page;
        EXPECT_EQ(screen->nextArrow->isVisible(), next) << page;
    }
}

// Entering the screen purges what no one holds (as every screen does), and a launch is over once
// the player is seen logged in.
TEST_F(RankingTest, EnteringPurgesCachesAndEndsTheLaunch) {
    auto& frames = eng::SpriteFrameCache::shared();
    eng::Sprite* picture = Utility::createSprite<eng::Sprite>("FBrank_head02.png");
    ASSERT_TRUE(picture);
    frames.addSpriteFrame(eng::SpriteFrame::create(picture->texture()), "left over");
    eng::AutoreleasePool::drain();  // the cache alone holds the frame now
    FBManager::setIsAppOpen(true);
    openScreen();
    EXPECT_EQ(frames.spriteFrameByName("left over"), nullptr);
    EXPECT_TRUE(FBManager::getIsAppOpen());  // nobody logged in
    host.answers["isLogin"] = true;
    openScreen();
    EXPECT_FALSE(FBManager::getIsAppOpen());
}

// Friends without a score for the stage have no row; the player who never finished it is last,
// as "ME" with "NA"; a finished stage puts the player where the score sorts.
TEST_F(RankingTest, AStagePageRanksThePlayerAmongFriends) {
    logInWithFriends();
    RankScene* screen = openScreen();
    const auto at = std::find(screen->pageStages.begin(), screen->pageStages.end(), "1");
    ASSERT_NE(at, screen->pageStages.end());
    const int page = int(at - screen->pageStages.begin()) + 1;
    openPage(screen, page);
    EXPECT_EQ(rowTexts(screen->listLayer), (std::vector<std::string>{"1 Cy 50", "2 Ann 30", "3 ME NA"}));
    EXPECT_TRUE(screen->listLayer->inviteButton);
    EXPECT_TRUE(screen->listLayer->playButton);
    DataManager::saveCompareKeyOfStage(1, COMPARE_KEY_HIGHER_BETTER);
    DataManager::saveScoreOfStage(1, 40, 3);
    openPage(screen, page);
    EXPECT_EQ(rowTexts(screen->listLayer), (std::vector<std::string>{"1 Cy 50", "2 ME 40", "3 Ann 30"}));
    // the overview places the player second on stage 1, and nowhere on stages not finished
    openPage(screen, 0);
    const auto& tiles = screen->listLayer->overviewTiles;
    ASSERT_EQ(tiles.size(), 48u);
    EXPECT_EQ(tiles[0]->tag(), 1);
}

// Photos come one row at a time; one the server does not have keeps the placeholder once, and the
// next row goes on (it is not asked again and again).
TEST_F(RankingTest, AMissingPhotoIsAskedForOnce) {
    logInWithFriends();
    server_->serve("/u1/picture", socialtest::pngBytes(50, 50, package.path()));
    RankScene* screen = openScreen();
    const auto at = std::find(screen->pageStages.begin(), screen->pageStages.end(), "1");
    std::map<std::string, int> before;
    for (const char* id : {"u0", "u1", "u3"}) before[id] = server_->asked(std::string("/") + id + "/picture");
    openPage(screen, int(at - screen->pageStages.begin()) + 1);
    for (int i = 0; i < 20; ++i) {
        awaitAnswers();
        step();
    }
    for (const char* id : {"u0", "u1", "u3"})
        EXPECT_EQ(server_->asked(std::string("/") + id + "/picture") - before[id], 1) << id;
    EXPECT_TRUE(screen->listLayer->photoQueue.empty());
    EXPECT_TRUE(std::filesystem::exists(photoPath("u1")));
}

// Logged out, a stage page has the player and a friend to come, a log-in button, and no play or
// invite button; it does not scroll, while the overview always does.
TEST_F(RankingTest, LoggedOutPagesOfferTheLogin) {
    RankScene* screen = openScreen();
    openPage(screen, 1);
    RankLayer* list = screen->listLayer;
    EXPECT_EQ(rowTexts(list), (std::vector<std::string>{"1 ME NA", "2 Friend 0"}));
    EXPECT_TRUE(list->loginButton);
    EXPECT_FALSE(list->playButton);
    EXPECT_FALSE(list->inviteButton);
    auto& input = eng::Director::shared().input();
    input.touchDown(1, {160, 200});
    step();
    input.touchMove(1, {160, 260});
    step();
    input.touchUp(1);
    step(10);
    EXPECT_EQ(list->position().y, 0);
    openPage(screen, 0);
    input.touchDown(1, {160, 200});
    step();
    input.touchMove(1, {160, 230});
    step();
    EXPECT_EQ(screen->listLayer->position().y, 30);
    input.touchUp(1);
    step(3);
    EXPECT_GT(screen->listLayer->position().y, 30 + 3 * 10);  // flung at 40 x the last move
    wait(3);
    const float y = screen->listLayer->position().y;
    EXPECT_GE(y, screen->scrollMinPoint.y);
    EXPECT_LE(y, screen->scrollMaxPoint.y);
    EXPECT_EQ(screen->scrollSpeed, 0);
}

// A finger that moves less than 1 point an event never drags: it taps where it lifts.
TEST_F(RankingTest, TinyMovesAreATap) {
    RankScene* screen = openScreen();
    openPage(screen, 1);
    const eng::Rect login = Utility::getBoundingBox(screen->listLayer->loginButton);
    auto& input = eng::Director::shared().input();
    input.touchDown(1, {login.midX() - 5, login.midY()});
    step();
    for (int i = 1; i <= 5; ++i) {
        input.touchMove(1, {login.midX() - 5 + float(i) * 0.9f, login.midY()});
        step();
    }
    input.touchUp(1);
    step();
    EXPECT_EQ(screen->listLayer->position().y, 0);
    EXPECT_FALSE(screen->isInputEnabled);  // the log-in prompt is up
    jiffy::native::alertClicked("131", 0);
    EXPECT_TRUE(screen->isInputEnabled);
}

// A tile's play button plays its stage in stage mode, the second pack from page 25 on.
TEST_F(RankingTest, PlayingFromATileSetsTheStageAndPack) {
    DataManager::setStringForKey(SAVE_KEY_LOCK_LIST, "1,1,0");
    RankScene* screen = openScreen();
    const auto& tiles = screen->listLayer->overviewTiles;
    EXPECT_TRUE(tiles[0]->tilePlayButton());
    EXPECT_FALSE(tiles[2]->tilePlayButton());  // locked
    const int stage = std::stoi(screen->pageStages[1]);
    const eng::Rect play = Utility::getBoundingBox(tiles[1]->tilePlayButton());
    tap(play.midX(), play.midY());  // the screen goes
    step(2);
    EXPECT_EQ(DataManager::getIntegerForKey(SAVE_KEY_GAME_MODE), 1);
    EXPECT_FALSE(DataManager::getBoolForKey(SAVE_KEY_EXTREME_PACK));
    EXPECT_EQ(DataManager::getIntegerForKey(SAVE_KEY_CURRENT_STAGE), stage);
}

}  // namespace
