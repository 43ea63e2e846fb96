// The developer page: each row's button lies inside the tap band that flips its switch, and a tap
// flips that one switch, its switch picture and its word with it.
#include <string>

#include "menus/OtherGamesLayer.h"
#include "play/ScreenFixture.h"
#include "play/StageTypes.h"

namespace {

class DeveloperPageTest : public screentest::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        picture("developer_bg.jpg", 320, 533);
        picture("developer_panel.png", 304, 300);
        picture("developer_row.png", 288, 46);
        picture("developer_on.png", 72, 32);
        picture("developer_off.png", 72, 32);
        picture("developer_home.png", 170, 36);
        FastPassMode = LeftFailRightPassMode = RunWithOutInstantFail = HeaderTestMode = false;
    }
    void TearDown() override {
        FastPassMode = LeftFailRightPassMode = RunWithOutInstantFail = HeaderTestMode = false;
        ScreenTest::TearDown();
    }
};

TEST_F(DeveloperPageTest, EachRowButtonFlipsOnlyItsOwnSwitch) {
    eng::Scene* page = OtherGamesLayer::scene();
    eng::Director::shared().replaceScene(page);
    step();
    auto* layer = static_cast<OtherGamesLayer*>(page->children().front());
    bool* flags[] = {&FastPassMode, &LeftFailRightPassMode, &RunWithOutInstantFail, &HeaderTestMode};
    for (int row = 0; row < 4; ++row) {
        eng::Node* button = layer->valueLabel(row)->parent();
        ASSERT_NE(button, nullptr);
        const eng::Rect box = Utility::getBoundingBox(button);
        const float bandBottom = 533 * 0.1f * float(6 - row);  // H x 0.6 x k / 6, k = 6 - row
        EXPECT_GE(box.minY(), bandBottom) << row;
        EXPECT_LE(box.maxY(), bandBottom + 533 * 0.1f) << row;
        const eng::Vec2 wordBefore = layer->valueLabel(row)->position();
        // Its top and bottom edges flip this row's switch and no other.
        for (const float y : {box.minY() + 1, box.maxY() - 1}) {
            tap(box.midX(), y);
            for (int other = 0; other < 4; ++other)
                EXPECT_EQ(*flags[other], other == row) << row << " " << other;
            EXPECT_EQ(Utility::getLabelNodeString(layer->valueLabel(row)), "[ON]");
            EXPECT_NE(layer->valueLabel(row)->position().x, wordBefore.x) << "the word stays under the knob";
            tap(box.midX(), y);
            EXPECT_FALSE(*flags[row]);
            EXPECT_EQ(layer->valueLabel(row)->position(), wordBefore);
        }
    }
}

}  // namespace
