#include <cstdlib>
#include <vector>

#include "ScreenFixture.h"
#include "host/HostBridge.h"
#include "play/GameOverLayer.h"
#include "play/LoadingLayer.h"

namespace {

// Records the links the game asks the host to open.
class LinkHost : public jiffy::HostBridge {
  public:
    std::optional<jiffy::HostValue> callStatic(std::string_view, std::string_view method, std::string_view,
                                               std::span<const jiffy::HostValue> args) override {
        if (method == "openURL" && !args.empty()) opened.push_back(std::get<std::string>(args[0]));
        return jiffy::HostValue{};
    }
    std::vector<std::string> opened;
};

class StageSelectStandIn : public eng::Layer {};

eng::Scene* stageSelect(bool) {
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(eng::makeAutoreleased<StageSelectStandIn>());
    return scene;
}

class GameOverLayerTest : public screentest::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        picture("bt_close.png", 40, 40);
        picture("bt_download.png", 80, 40);
        picture("cleared_game01.png", 200, 150);
        jiffy::HostBridge::install(&host);
        Utility::setStageSelectSceneMaker(&stageSelect);
        ::setenv("JIFFY_PROMO_LINK_EASY", "https://example.org/dog-dash", 1);
    }
    void TearDown() override {
        ::unsetenv("JIFFY_PROMO_LINK_EASY");
        Utility::setStageSelectSceneMaker(nullptr);
        jiffy::HostBridge::install(nullptr);
        ScreenTest::TearDown();
    }
    GameOverLayer* open(int difficulty) {
        eng::Scene* cleared = GameOverLayer::scene();
        auto* layer = static_cast<GameOverLayer*>(cleared->children().front());
        layer->showClearedBanner(difficulty);
        eng::Director::shared().replaceScene(cleared);
        step();
        return layer;
    }
    bool isLoading(GameOverLayer* layer) const {
        for (eng::Node* child : layer->children())
            if (dynamic_cast<LoadingLayer*>(child)) return true;
        return false;
    }
    LinkHost host;
};

constexpr float kBanner = 0.3f + 3 + 0.3f;  // s: in, hold, out

TEST_F(GameOverLayerTest, AfterTheNormalBannerTheCloseButtonLeadsBackToStageSelection) {
    GameOverLayer* layer = open(2);
    // Top-right corner, half its width in from both edges.
    EXPECT_EQ(layer->closeButton()->boundingBox(), (eng::Rect{260, 473, 40, 40}));
    wait(kBanner - 0.1f);
    EXPECT_FALSE(layer->closeButton()->isVisible());
    tap(280, 493);  // not yet: taps before the end do nothing
    EXPECT_FALSE(isLoading(layer));
    wait(0.2f);
    EXPECT_TRUE(layer->closeButton()->isVisible());
    EXPECT_EQ(layer->downloadButton(), nullptr);  // no promotion after the normal stages
    tap(280 - 2 * 40 - 15, 493 - 2 * 40 - 15);    // up to twice its size away still hits it
    EXPECT_TRUE(isLoading(layer));
    wait(0.1f);
    EXPECT_NE(dynamic_cast<StageSelectStandIn*>(firstLayer()), nullptr);
}

TEST_F(GameOverLayerTest, TheEasyPageOpensItsConfiguredStorePage) {
    GameOverLayer* layer = open(1);
    wait(kBanner + 3 * (0.4f + 0.2f) + 0.2f);
    ASSERT_NE(layer->downloadButton(), nullptr);
    EXPECT_TRUE(layer->closeButton()->isVisible());
    // Grown to full size, its right edge on the picture's.
    const eng::Rect box = layer->downloadButton()->boundingBox();
    EXPECT_FLOAT_EQ(box.maxX(), D::CX() + 100);
    tap(box.midX(), box.midY());
    EXPECT_EQ(host.opened, std::vector<std::string>{"https://example.org/dog-dash"});
    EXPECT_FALSE(isLoading(layer));       // the screen stays
    ::unsetenv("JIFFY_PROMO_LINK_EASY");  // an empty link opens nothing
    wait(2);
    tap(layer->downloadButton()->x(), layer->downloadButton()->y());
    EXPECT_EQ(host.opened.size(), 1u);
}

}  // namespace
