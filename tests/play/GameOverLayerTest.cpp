#include <cstdlib>
#include <functional>
#include <set>
#include <vector>

#include "ScreenFixture.h"
#include "engine/render/Canvas.h"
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
        for (const char* game : {"cleared_game01.png", "cleared_game03.png", "cleared_game04.png"})
            picture(game, 200, 150);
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
constexpr float kPage = 3 * (0.4f + 0.2f);  // s: text, picture and button, each after a wait

// The pictures of every node under `node` that shows one.
std::set<std::string> picturesUnder(const eng::Node* node) {
    std::set<std::string> pictures;
    std::function<void(const eng::Node*)> visit = [&](const eng::Node* n) {
        std::string picture, text;
        n->describe(picture, text);
        if (!picture.empty()) pictures.insert(picture);
        for (const eng::Node* child : n->children()) visit(child);
    };
    visit(node);
    return pictures;
}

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

#ifdef JIFFY_PACKAGE_DIR
// Each difficulty's ground, drawn with the package's own pictures and fonts: beside, above and below
// the banner, and around the promotion page once it stands. Nothing but the page's own pictures lies
// on it.
TEST_F(GameOverLayerTest, EachDifficultyStandsOnItsGroundAndNothingElse) {
    eng::setPackageRoot(JIFFY_PACKAGE_DIR);
    struct Case {
        int difficulty;
        int r, g, b;
        std::set<std::string> pictures;  // in the closing state
    };
    const std::vector<Case> cases = {
        {1, 154, 0, 0, {"bt_close.png", "cleared_game01.png", "bt_download.png"}},
        {2, 202, 95, 0, {"bt_close.png"}},
        {3, 31, 115, 25, {"bt_close.png", "cleared_game03.png", "bt_download.png"}},
        {4, 31, 115, 25, {"bt_close.png", "cleared_game04.png", "bt_download.png"}},
    };
    const auto canvas = eng::Canvas::offscreen(320, 533);
    ASSERT_TRUE(canvas);
    // The colour at a design point of one drawn step.
    auto drawn = [&canvas](std::initializer_list<eng::Vec2> points) {
        canvas->beginFrame();
        eng::Director::shared().step(*canvas);
        canvas->endFrame();
        const eng::Image image = canvas->readPixels();
        const eng::Rect v = eng::Director::shared().viewportPixels();
        const float ppp = eng::Director::shared().pixelsPerPoint();
        std::vector<std::array<int, 3>> colours;
        for (eng::Vec2 p : points) {
            const std::uint8_t* c =
                image.pixel(int(v.minX() + p.x * ppp), int(v.minY() + (D::H() - p.y) * ppp));
            colours.push_back({c[0], c[1], c[2]});
        }
        return colours;
    };
    for (const Case& c : cases) {
        GameOverLayer* layer = open(c.difficulty);
        const std::array<int, 3> ground{c.r, c.g, c.b};
        wait(1);
        EXPECT_EQ(picturesUnder(layer), std::set<std::string>{"bt_close.png"}) << c.difficulty;
        for (const auto& colour : drawn({{5, 5},
                                         {D::CX(), 40},
                                         {D::CX(), 110},
                                         {10, D::CY()},
                                         {D::W() - 10, D::CY()},
                                         {D::CX(), 420},
                                         {D::W() - 5, D::H() - 5}}))
            EXPECT_EQ(colour, ground) << "around the banner of " << c.difficulty;
        wait(kBanner + kPage);
        EXPECT_EQ(picturesUnder(layer), c.pictures) << c.difficulty;
        for (const auto& colour : drawn({{5, 5},
                                         {D::CX(), 20},
                                         {20, D::CY()},
                                         {D::W() - 20, D::CY()},
                                         {20, 420},
                                         {D::W() - 20, 420}}))
            EXPECT_EQ(colour, ground) << "around the page of " << c.difficulty;
    }
}
#endif

}  // namespace
