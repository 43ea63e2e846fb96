#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/platform/TargetPlatform.h"

namespace {

using eng::Director;

class DesignResolution : public testing::Test {
  protected:
    void TearDown() override {
        Director::shared().setFramePixels(320, 533);
        Director::shared().setDesignResolutionSize({320, 533}, eng::ResolutionPolicy::ShowAll);
        Director::shared().setContentScaleFactor(1);
    }
};

// The frame may be known before the design size is chosen (the front opens its window first):
// choosing it then must refit the viewport, not keep the old fit.
TEST_F(DesignResolution, ChoosingTheDesignSizeRefitsTheKnownFrame) {
    Director& director = Director::shared();
    director.setFramePixels(1080, 1920);
    EXPECT_EQ(director.framePixels(), (eng::Size{1080, 1920}));
    director.setDesignResolutionSize({360, 480}, eng::ResolutionPolicy::ShowAll);
    EXPECT_EQ(director.designSize(), (eng::Size{360, 480}));
    EXPECT_FLOAT_EQ(director.pixelsPerPoint(), 3);  // min(1080 / 360, 1920 / 480)
    const eng::Rect viewport = director.viewportPixels();
    EXPECT_FLOAT_EQ(viewport.minX(), 0);
    EXPECT_FLOAT_EQ(viewport.minY(), (1920 - 1440) / 2.0f);
    EXPECT_FLOAT_EQ(viewport.size.width, 1080);
}

TEST_F(DesignResolution, ContentScaleIsKeptAndFrontsReportAndroid) {
    EXPECT_EQ(eng::targetPlatform(), eng::TargetPlatform::Android);
    EXPECT_EQ(int(eng::targetPlatform()), 3);
    EXPECT_FLOAT_EQ(Director::shared().contentScaleFactor(), 1);
    Director::shared().setContentScaleFactor(2);
    EXPECT_FLOAT_EQ(Director::shared().contentScaleFactor(), 2);
}

}  // namespace
