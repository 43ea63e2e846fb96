#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/DataManager.h"
#include "menus/MenuKit.h"
#include "menus/SlidePageLayer.h"
#include "menus/StageItem.h"
#include "menus/StageSelectLayer.h"
#include "menus/StageSelectScene.h"
#include "play/ScreenFixture.h"

namespace {

// Pack 0 with its first `open` positions open and their unlock shows played, so that the screen
// builds without shows. Pack 0's order begins 7, 9, 23, 5, 3, 19 | 4, 2, ...; its last stage is 22.
class StageSelectTest : public screentest::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        picture("select_stage01.png", 100, 100);
        DataManager::setBoolForKey(SAVE_KEY_EXTREME_PACK, false);
    }
    void openPositions(int open) {
        std::vector<std::string> locks(jiffy::menus::kPackSize, "0");
        for (int p = 0; p < open; ++p) {
            locks[std::size_t(p)] = "1";
            DataManager::finishUnlockStage(jiffy::menus::packOrder(false)[std::size_t(p)]);
        }
        std::string text;
        for (const std::string& entry : locks) text += (text.empty() ? "" : ",") + entry;
        DataManager::setStringForKey(SAVE_KEY_LOCK_LIST, text);
    }
    static void finish(int stage, int stars) {
        DataManager::saveCompareKeyOfStage(stage, COMPARE_KEY_HIGHER_BETTER);
        eng::KeyValueStore::shared().setInt(fmt::format("Stage{:02d}Star", stage), stars);
    }
    // The number on each page's lock tag, 0 for a page without one; at most one tag a page.
    static std::vector<int> tagNumbers(const StageSelectScene* screen) {
        std::vector<int> numbers;
        for (const StageSelectLayer* page : screen->pages()) {
            int number = 0, tags = 0;
            for (const StageItem* item : page->items()) {
                if (!item->lockTag()) continue;
                ++tags;
                const std::string text = Utility::getLabelNodeString(item->lockTag()->children().back());
                number = std::stoi(text.substr(1));  // "X<n>"
            }
            EXPECT_LE(tags, 1);
            numbers.push_back(number);
        }
        return numbers;
    }
};

TEST_F(StageSelectTest, OpensOnThePageOfTheCurrentStageOrOnTheNewlyOpenedPageAfterIt) {
    struct Case {
        int current, open;
        bool nextPlayed;
        int page;
    } cases[] = {
        {0, 1, false, 1},                        // nothing chosen yet
        {19, 7, false, 2},                       // last of page 1; the first of page 2 is open and waits
        {19, 7, true, 1},                        // ... but was played already
        {19, 6, false, 1},                       // ... or is still locked
        {3, 7, false, 1},                        // not the last of its page
        {22, 24, false, 4}, {29, 24, false, 4},  // in neither pack
    };
    for (const Case& c : cases) {
        eng::KeyValueStore::shared().close();
        DataManager::setBoolForKey(SAVE_KEY_EXTREME_PACK, false);
        openPositions(c.open);
        if (c.nextPlayed) finish(4, 2);
        DataManager::setIntegerForKey(SAVE_KEY_CURRENT_STAGE, c.current);
        eng::Ref<StageSelectScene> screen = StageSelectScene::create();
        EXPECT_EQ(screen->nowPageIdx(), c.page) << "current " << c.current << ", open " << c.open;
    }
}

TEST_F(StageSelectTest, TagsTheFirstLockedItemOfEachPageTheSCountStillKeepsShut) {
    struct Case {
        std::vector<int> sStages;
        std::vector<int> tags;  // pages 1 to 4
    } cases[] = {
        {{7, 9}, {0, 3, 10, 16}},
        {{7, 9, 23}, {0, 0, 10, 16}},  // page 2 needs 3: no tag, though it stays shut (19 unplayed)
    };
    for (const Case& c : cases) {
        eng::KeyValueStore::shared().close();
        DataManager::setBoolForKey(SAVE_KEY_EXTREME_PACK, false);
        openPositions(6);
        for (int stage : c.sStages) finish(stage, 6);
        eng::Ref<StageSelectScene> screen = StageSelectScene::create();
        EXPECT_EQ(tagNumbers(screen.get()), c.tags) << c.sStages.size() << " S grades";
        EXPECT_EQ(screen->pages()[1]->items()[0]->lockTag() != nullptr, c.tags[1] != 0);
    }
}

// A drag further than 30 % of a page turns it, either way; a shorter one springs back. The finger
// first moves 10 points, which starts the drag without moving the strip.
TEST_F(StageSelectTest, TurnsThePageAfterADragOfMoreThanThirtyPercent) {
    openPositions(1);
    StageSelectScene* screen = StageSelectScene::create();
    scene->addChild(screen);
    step();
    const float page = screen->pageWidth();
    const auto drag = [&](float from, float by) {
        auto& input = eng::Director::shared().input();
        input.touchDown(1, {from, 200});
        step();
        const float start = by < 0 ? from - 10 : from + 10;
        input.touchMove(1, {start, 200});
        step();
        input.touchMove(1, {start + by, 200});
        step();
        input.touchUp(1);
        wait(1);
        return screen->nowPageIdx();
    };
    EXPECT_EQ(drag(250, -0.29f * page), 1);
    EXPECT_EQ(drag(250, -0.31f * page), 2);
    EXPECT_EQ(drag(60, 0.29f * page), 2);
    EXPECT_EQ(drag(60, 0.31f * page), 1);
    EXPECT_EQ(drag(60, 0.6f * page), 1);  // nothing before page 1
    EXPECT_EQ(screen->pageDots()[0]->opacity(), 255);
    EXPECT_EQ(screen->pageDots()[1]->opacity(), 100);
}

#ifdef JIFFY_PACKAGE_DIR
// The swipe hint's bubble, with the package's own pictures, stays on the screen and covers no tile
// of any page, nor the back button or the page dots.
TEST_F(StageSelectTest, TheSwipeHintsBubbleCoversNoTileAndNoButtonOnAnyPage) {
    eng::setPackageRoot(JIFFY_PACKAGE_DIR);
    openPositions(1);
    DataManager::setBoolForKey(SAVE_KEY_SWIPE_HINT, true);
    StageSelectScene* screen = StageSelectScene::create();
    scene->addChild(screen);
    step();
    ASSERT_NE(screen->swipeHint(), nullptr);
    const eng::Rect bubble = Utility::getBoundingBox(screen->swipeHint()->hintPicture());
    EXPECT_TRUE(bubble.minX() >= 0 && bubble.maxX() <= 320 && bubble.minY() >= 0) << bubble.origin.x;
    std::vector<eng::Node*> buttons{screen->backButton()};
    for (eng::Sprite* dot : screen->pageDots()) buttons.push_back(dot);
    for (eng::Node* button : buttons) EXPECT_FALSE(bubble.intersectsRect(Utility::getBoundingBox(button)));
    // Every page lies where the one on screen lies when it is turned to.
    const auto originX = [](const eng::Node* page) { return page->convertToWorldSpace({0, 0}).x; };
    const float shown = originX(screen->pages()[std::size_t(screen->nowPageIdx() - 1)]);
    for (std::size_t k = 0; k < screen->pages().size(); ++k)
        for (StageItem* item : screen->pages()[k]->items()) {
            eng::Rect tile = Utility::getBoundingBox(item);
            tile.origin.x += shown - originX(screen->pages()[k]);
            EXPECT_FALSE(bubble.intersectsRect(tile)) << "page " << k + 1 << ", tile at " << tile.origin.y;
        }
}
#endif

}  // namespace
