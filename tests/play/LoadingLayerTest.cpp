/*
 * Checks that the loading overlay keeps touches from the screen below, offers a close button once
 * its time-out has run, and leaves on request. The fixture puts a touch-counting layer in the
 * scene and the overlay becomes its child, so a touch that gets past the overlay shows in the
 * counter. Two notifications link them: a tap on the close button posts "702", and posting "701"
 * removes the overlay.
 */
#include "ScreenFixture.h"
#include "play/LoadingLayer.h"

namespace {

// A screen below the overlay that counts the touches it gets.
class Probe : public eng::Layer {
  public:
    bool init() override {
        setTouchEnabled(true);
        return true;
    }
    // Adds the size of the set, so two fingers landing together count as two.
    void touchesBegan(const eng::TouchSet& touches) override { touched += int(touches.size()); }
    int touched = 0;
};

class LoadingLayerTest : public screentest::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        picture("loading_bt.png", 217, 60);
        probe = eng::makeAutoreleased<Probe>();
        scene->addChild(probe);
        eng::NotificationCenter::shared().addObserver(probe, "702", [this](eng::Object*) { ++closeTaps; });
    }
    LoadingLayer* addOverlay() {
        LoadingLayer* overlay = LoadingLayer::create();
        probe->addChild(overlay);
        step();
        return overlay;
    }

    Probe* probe = nullptr;
    int closeTaps = 0;
};

TEST_F(LoadingLayerTest, SwallowsEveryTouchAndOffersItsCloseButtonAfterTheTimeOut) {
    LoadingLayer* overlay = addOverlay();
    EXPECT_EQ(overlay->zOrder(), LoadingLayer::kZOrder);
    // Its visual centre, 88 of 217 points from its left edge, stands on the screen's middle.
    const eng::Rect box = overlay->closeButton()->boundingBox();
    // With the 217 wide picture the button reaches from 88 left of the middle to 129 right of it.
    EXPECT_FLOAT_EQ(box.minX(), D::CX() - 88);
    EXPECT_FLOAT_EQ(box.minY(), 0);
    // Lands where the button will appear, yet while it is hidden the tap is swallowed without
    // posting "702".
    tap(D::CX(), 30);
    EXPECT_EQ(probe->touched, 0);
    EXPECT_EQ(closeTaps, 0);
    wait(LoadingLayer::kDefaultTimeOut);
    EXPECT_TRUE(overlay->closeButton()->isVisible());
    tap(D::CX(), 200);  // beside the button
    EXPECT_EQ(closeTaps, 0);
    tap(D::CX(), 30);
    EXPECT_EQ(closeTaps, 1);
    EXPECT_FALSE(overlay->closeButton()->isVisible());
    tap(D::CX(), 30);  // hidden again: nothing
    EXPECT_EQ(closeTaps, 1);
    EXPECT_EQ(probe->touched, 0);
}

TEST_F(LoadingLayerTest, ClosesOnItsNotificationAndLetsTouchesThroughAgain) {
    // The Ref keeps the overlay alive after its removal from the parent; a plain pointer could
    // dangle in the two checks that follow.
    eng::Ref<LoadingLayer> overlay = addOverlay();
    eng::NotificationCenter::shared().post("701");
    EXPECT_EQ(overlay->parent(), nullptr);
    EXPECT_FALSE(overlay->isRunning());
    tap(100, 100);
    EXPECT_EQ(probe->touched, 1);
}

TEST_F(LoadingLayerTest, ANewTimeOutCountsFromEnteringOrRestartsTheWait) {
    LoadingLayer* waiting = LoadingLayer::create();
    waiting->setTimeOut(2);  // not placed yet: only stored
    probe->addChild(waiting);
    wait(1.9f);
    EXPECT_FALSE(waiting->closeButton()->isVisible());
    wait(0.2f);
    EXPECT_TRUE(waiting->closeButton()->isVisible());
    // On a running overlay the call hides the button at once and starts a fresh 1 s wait, which
    // the 1.1 s below outlasts.
    waiting->setTimeOut(1);
    EXPECT_FALSE(waiting->closeButton()->isVisible());
    wait(1.1f);
    EXPECT_TRUE(waiting->closeButton()->isVisible());
}

}  // namespace
