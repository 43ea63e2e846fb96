/*
 * Checks which row of the screen table is chosen for a platform and frame size, and the window
 * size, centre and scale that follow from it. The platform, the Director and the screen manager
 * are shared by the whole process, so each test sets its own frame through detect, and TearDown
 * returns to a portrait Android frame.
 */
#include <gtest/gtest.h>

#include "core/D.h"
#include "engine/director/Director.h"
#include "engine/platform/TargetPlatform.h"

namespace {

using eng::Director;

class ScreenTarget : public testing::Test {
  protected:
    void TearDown() override {
        eng::setTargetPlatform(eng::TargetPlatform::Android);
        Director::shared().setFramePixels(320, 533);
        D::detectTarget();
    }
    // Detection reads the platform and the frame, so both must be set before it runs.
    static void detect(eng::TargetPlatform platform, float width, float height) {
        eng::setTargetPlatform(platform);
        Director::shared().setFramePixels(int(width), int(height));
        D::detectTarget();
    }
};

TEST_F(ScreenTarget, EveryPortraitAndroidFrameGetsMdpiAtScaleOne) {
    // The last frame is portrait by a single pixel, and none of the sizes changes the 320 x 533
    // design.
    for (const eng::Size frame : {eng::Size{320, 533}, eng::Size{1080, 2400}, eng::Size{480, 481}}) {
        SCOPED_TRACE(testing::Message() << frame.width << " x " << frame.height);
        detect(eng::TargetPlatform::Android, frame.width, frame.height);
        EXPECT_EQ(D::getTargetResource().nameView(), "R_mdpi");
        EXPECT_EQ(D::getPlatMode(), 6u);
        EXPECT_FLOAT_EQ(D::SF(), 1);
        EXPECT_FLOAT_EQ(D::SFX(), 1);
        EXPECT_FLOAT_EQ(D::SFY(), 1);
        EXPECT_FLOAT_EQ(D::W(), 320);
        EXPECT_FLOAT_EQ(D::H(), 533);
        EXPECT_FLOAT_EQ(D::Center().x, 160);
        // Half of 533 is kept as a fraction, not rounded to a whole point.
        EXPECT_FLOAT_EQ(D::Center().y, 266.5f);
        EXPECT_FLOAT_EQ(D::CY(), 266.5f);
        EXPECT_EQ(Director::shared().designSize(), (eng::Size{320, 533}));
        EXPECT_FLOAT_EQ(Director::shared().contentScaleFactor(), 1);
    }
}

// The table is turned in place, so a second landscape detection turns it back (detection runs
// once per process); the second run here also restores the table for the other tests.
TEST_F(ScreenTarget, LandscapeTurnsTheTableFirst) {
    detect(eng::TargetPlatform::Android, 1920, 1080);
    EXPECT_EQ(D::getWinSize(), (eng::Size{533, 320}));
    EXPECT_EQ(Director::shared().designSize(), (eng::Size{533, 320}));
    // A portrait detection, such as the one in TearDown, does not turn the table back, so the
    // landscape detections here must stay even in number.
    detect(eng::TargetPlatform::Android, 1920, 1080);
    EXPECT_EQ(D::getWinSize(), (eng::Size{320, 533}));
}

TEST_F(ScreenTarget, AppleFramesPickTheirExactRowOrTheIPhone4Row) {
    struct Case {
        eng::TargetPlatform platform;
        float width, height;
        const char* name;
        unsigned mode;
        float winWidth, winHeight, scale;
    };
    // The scale belongs to the chosen row: 750 x 1334 falls back to 320 x 480 at scale 2, although
    // 1334 / 480 is about 2.78. On the iPad rows it is frame height over 480, which also fits the
    // width: 1536 / 360 equals 2048 / 480.
    const Case cases[] = {
        {eng::TargetPlatform::IPhone, 640, 1136, "R_iPhone5", 2, 320, 568, 2},
        {eng::TargetPlatform::IPhone, 750, 1334, "R_iPhone4", 4, 320, 480, 2},  // no row: row 4
        {eng::TargetPlatform::IPhone, 640, 960, "R_iPhone4", 4, 320, 480, 2},   // rows 3 and 4: the last
        {eng::TargetPlatform::IPad, 1536, 2048, "R_iPad3", 0, 360, 480, 2048.0f / 480},
        {eng::TargetPlatform::IPad, 768, 1024, "R_iPad2", 1, 360, 480, 1024.0f / 480},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        detect(c.platform, c.width, c.height);
        EXPECT_EQ(D::getTargetResource().nameView(), c.name);
        EXPECT_EQ(D::getPlatMode(), c.mode);
        EXPECT_EQ(D::getWinSize(), (eng::Size{c.winWidth, c.winHeight}));
        EXPECT_FLOAT_EQ(D::SF(), c.scale);
        EXPECT_FLOAT_EQ(Director::shared().contentScaleFactor(), c.scale);
    }
}

TEST_F(ScreenTarget, TheTargetIsHandedOutAsACopy) {
    detect(eng::TargetPlatform::Android, 320, 533);
    tagResource copy = D::getTargetResource();
    // Writing into the characters, not just replacing a member, shows that the name's storage is
    // copied too.
    copy.name[2] = 'X';
    copy.designSize = {1, 1};
    EXPECT_EQ(D::getTargetResource().nameView(), "R_mdpi");
    EXPECT_EQ(D::getTargetResource().designSize, (eng::Size{320, 533}));
    // printInfo hands back the one shared manager.
    EXPECT_EQ(D::sharedScreenMgr()->printInfo(), D::sharedScreenMgr());
}

}  // namespace
