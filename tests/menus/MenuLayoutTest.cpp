#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/DataManager.h"
#include "core/Utility.h"
#include "menus/ArcadeGameOver.h"
#include "menus/MenuKit.h"
#include "menus/ModeSelectLayer.h"
#include "play/ScreenFixture.h"

#ifdef JIFFY_PACKAGE_DIR
namespace {

// The words that the menus lay over their own pictures, with the package's pictures, faces and
// language tables, at the widest values they can show. The places painted in the pictures are given
// as drawn, in points from the picture's top-left corner.
class MenuLayoutTest : public screentest::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        eng::setPackageRoot(JIFFY_PACKAGE_DIR);
    }
    // A rectangle drawn in a picture, in world points, for the picture as it stands on the screen.
    static eng::Rect drawn(eng::Node* picture, float left, float top, float right, float bottom) {
        const float height = picture->contentSize().height;
        const eng::Vec2 low = picture->convertToWorldSpace({left, height - bottom});
        const eng::Vec2 high = picture->convertToWorldSpace({right, height - top});
        return {low.x, low.y, high.x - low.x, high.y - low.y};
    }
    static std::string describe(const eng::Rect& r) {
        return fmt::format("x {:.1f} to {:.1f}, y {:.1f} to {:.1f}", r.minX(), r.maxX(), r.minY(), r.maxY());
    }
    // A run of all 48 plays, each with this grade, that lost its last life: the game-over screen is due.
    static void lostRun(int grade) {
        std::string results, cleared;
        for (int e = 0; e < 48; ++e) {
            results += fmt::format("{}{}", e ? "," : "", grade);
            cleared += fmt::format("{}{}", e ? "," : "", e);
        }
        DataManager::setBoolForKey(SAVE_KEY_ARCADE_OVER, true);
        DataManager::setStringForKey(SAVE_KEY_ARCADE_RESULTS_COPY, results);
        DataManager::setStringForKey(SAVE_KEY_ARCADE_CLEARED_COPY, cleared);
    }

    // The eight tables: English, Chinese, French, Italian, German, Russian, Korean, Japanese.
    const std::vector<int> languages{0, 1, 2, 3, 4, 6, 7, 8};
};

// The best run stands in the slot painted on the arcade button (x 14 to 236, y 86 to 116 of the
// 250 x 150 picture), which nothing else of the picture enters: the longest run, 48 stages.
TEST_F(MenuLayoutTest, TheBestRunStaysInsideItsSlotOnTheArcadeButton) {
    DataManager::setIntegerForKey(SAVE_KEY_ARCADE_BEST, 48);
    for (const int language : languages) {
        Utility::setCurrentLanguage(language);
        scene->removeAllChildren(true);
        ModeSelectLayer* modes = ModeSelectLayer::create();
        scene->addChild(modes);
        step();
        ASSERT_EQ(modes->arcadeButton()->children().size(), 1u);
        eng::Node* best = modes->arcadeButton()->children().front();
        const eng::Rect text = Utility::getBoundingBox(best);
        const eng::Rect slot = drawn(modes->arcadeButton(), 14, 86, 236, 116);
        EXPECT_TRUE(text.minX() >= slot.minX() + 4 && text.maxX() <= slot.maxX() - 4 &&
                    text.minY() >= slot.minY() && text.maxY() <= slot.maxY())
            << "language " << language << ": \"" << Utility::getLabelNodeString(best) << "\" at "
            << describe(text) << ", its slot " << describe(slot);
    }
}

// The offer hangs from 0.6 of the panel's height onto the purple board (x 22 to 278, y 80 to 196 of
// the 300 x 250 panel); every line stays on the board's face, clear of its 2.6-point ink border,
// with 48 of 48 stages played.
TEST_F(MenuLayoutTest, TheOfferStaysOnItsBoardWithRoomBelowTheTopBorder) {
    lostRun(1);
    for (const int language : languages) {
        Utility::setCurrentLanguage(language);
        scene->removeAllChildren(true);
        ArcadeGameOver* over = ArcadeGameOver::create();
        scene->addChild(over);
        wait(0.3f);  // the panel has opened to its full size
        const eng::Rect text = Utility::getBoundingBox(over->message());
        const eng::Rect board = drawn(over->message()->parent(), 22, 80, 278, 196);
        EXPECT_TRUE(text.minX() >= board.minX() + 4 && text.maxX() <= board.maxX() - 4 &&
                    text.minY() >= board.minY() + 4 && text.maxY() <= board.maxY() - 6)
            << "language " << language << ": \"" << Utility::getLabelNodeString(over->message()) << "\" at "
            << describe(text) << ", the board " << describe(board);
    }
}

// The summary's average lies wholly on one side of the floor's back edge in the ground picture (an
// ink line 147 points above the bottom at the sides, 153 in the middle), never across it.
TEST_F(MenuLayoutTest, TheAverageOfAGivenUpRunDoesNotStraddleTheFloorsEdge) {
    constexpr float kEdgeLow = 147 - 1.5f, kEdgeHigh = 153 + 1.5f;  // with half the line's width
    for (const int language : languages) {
        Utility::setCurrentLanguage(language);
        lostRun(3);  // D, the widest letter
        scene->removeAllChildren(true);
        ArcadeGameOver* over = ArcadeGameOver::create();
        scene->addChild(over);
        wait(0.3f);
        over->arcadeFail();
        step();
        const std::string shown = jiffy::menus::withWord(Utility::localizeString("平均:%s"), "D");
        eng::Node* average = nullptr;
        for (eng::Node* child : over->children())
            if (Utility::getLabelNodeString(child) == shown) average = child;
        ASSERT_NE(average, nullptr) << "language " << language << ": no \"" << shown << "\"";
        const eng::Rect text = Utility::getBoundingBox(average);
        EXPECT_TRUE(text.maxY() < kEdgeLow || text.minY() > kEdgeHigh)
            << "language " << language << ": \"" << Utility::getLabelNodeString(average) << "\" at "
            << describe(text);
    }
}

}  // namespace
#endif
