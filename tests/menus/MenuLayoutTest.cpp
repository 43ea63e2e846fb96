#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/DataManager.h"
#include "core/Utility.h"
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

}  // namespace
#endif
