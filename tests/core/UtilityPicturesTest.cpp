/*
 * Covers the Utility helpers that deal with pictures, nodes and scenes: file name suffixes, sprite
 * creation, touch boxes and the return to stage selection. Tests write small files into the
 * fixture's temporary package and index it again before looking them up. The scene test plugs in
 * its own maker function and steps the Director to see the scene it built.
 */
#include <filesystem>

#include "UtilityFixture.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

namespace {

using utiltest::UtilityTest;

class Pictures : public UtilityTest {
  protected:
    void TearDown() override {
        // Textures are cached by a shared object, so drop them here or a later test could be
        // served this test's picture.
        eng::TextureCache::shared().removeAllTextures();
        UtilityTest::TearDown();
    }
    void writePicture(const std::string& name) {
        // The fixture's package.json sets 3 pixels per point, hence 6 / 3 by 3 / 3.
        eng::Image image(6, 3);  // 2 x 1 points
        std::filesystem::create_directories(package.path() / "pictures");
        ASSERT_TRUE(image.savePng((package.path() / "pictures" / name).string()));
        index();
    }
};

TEST_F(Pictures, TheChineseVariantIsTakenWhenItExistsElseThePlainNameUnchecked) {
    package.write("pictures/05_stair-zh-mdpi.png", "");
    package.write("pictures/two-zh-mdpi.dots.png", "");
    index();
    // Empty files are enough, since only their presence in the index counts. No language is chosen
    // here either: the -zh-mdpi name wins by existing, and otherwise -mdpi is returned even with
    // no such file.
    const std::pair<const char*, const char*> cases[] = {
        {"05_stair.png", "05_stair-zh-mdpi.png"}, {"nowhere.png", "nowhere-mdpi.png"},
        {"two.dots.png", "two-zh-mdpi.dots.png"},  // the suffix goes in at the first dot
        {"one.more.png", "one-mdpi.more.png"},    {"fail_shadow .png", "fail_shadow -mdpi.png"},
    };
    for (const auto& [name, file] : cases) EXPECT_EQ(Utility::addSuffix(name), file) << name;
}

// A sprite subclass is built with its own constructor, and deleted when its picture is missing.
struct Tile : eng::Sprite {
    Tile() { ++made; }
    ~Tile() override { ++gone; }
    // The counts run for the whole process, so tests compare them with values taken beforehand.
    static inline int made = 0, gone = 0;
};

TEST_F(Pictures, SpritesOfAnyClassComeFromTheSuffixedPictureOrNotAtAll) {
    writePicture("tile-mdpi.png");
    const int made = Tile::made, gone = Tile::gone;
    Tile* tile = Utility::createSprite<Tile>("tile.png");
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->contentSize(), (eng::Size{2, 1}));
    EXPECT_EQ(Tile::made, made + 1);

    EXPECT_EQ(Utility::createSprite<Tile>("absent.png"), nullptr);
    EXPECT_EQ(Tile::made, made + 2);
    // Two tiles were built and one deleted: the failed one is gone at once, while the first is
    // still alive.
    EXPECT_EQ(Tile::gone, gone + 1);
    EXPECT_NE(Utility::createSprite<eng::Sprite>("tile.png"), nullptr);
}

TEST_F(Pictures, TouchBoxesAreWorldBoxesGrownByTheMarginsWithTheAncestorsScale) {
    struct Case {
        float parentScale{};
        eng::Vec2 position;
        eng::Rect box;
    };
    // The box starts at the node's position, less the margin. In the second case 50 x 2 - 10 = 90
    // and 40 x 2 + 2 x 10 = 100: the parent's scale applies to position and size, but not to the
    // margins.
    const Case cases[] = {
        {1, {100, 200}, {90, 195, 60, 30}},
        {2, {50, 100}, {90, 195, 100, 50}},  // 40 x 20 under a parent of scale 2
    };
    for (const Case& c : cases) {
        eng::Node* root = eng::Node::create();
        eng::Node* parent = eng::Node::create();
        parent->setScale(c.parentScale);
        root->addChild(parent);
        eng::Node* button = eng::Node::create();
        button->setContentSize({40, 20});
        button->setPosition(c.position);
        parent->addChild(button);
        const eng::Rect box = Utility::getBoundingBox(button, 10, 5);
        EXPECT_FLOAT_EQ(box.minX(), c.box.minX());
        EXPECT_FLOAT_EQ(box.minY(), c.box.minY());
        EXPECT_FLOAT_EQ(box.size.width, c.box.size.width);
        EXPECT_FLOAT_EQ(box.size.height, c.box.size.height);
    }
    eng::Node* loose = eng::Node::create();
    loose->setContentSize({4, 2});
    loose->setPosition(1, 1);
    EXPECT_EQ(Utility::getBoundingBox(loose).size, (eng::Size{4, 2}));
    EXPECT_EQ(Utility::getBoundingBox(nullptr).size, (eng::Size{}));
}

struct Flagged : eng::Layer {
    bool flag = false;
};

eng::Scene* makeStageSelect(bool flag) {
    eng::Scene* scene = eng::Scene::create();
    auto* layer = new Flagged;
    layer->init();
    // Gives up the reference held since new; from here the scene keeps the layer alive.
    layer->autorelease();
    layer->flag = flag;
    scene->addChild(layer);
    return scene;
}

TEST_F(Pictures, TheWayBackReplacesTheSceneWithStageSelectionCarryingTheFlag) {
    eng::Director::shared().runWithScene(eng::Scene::create());
    Utility::getInstance()->delayToGotoStageSelectScene(1);  // no stage selection yet: nothing
    Utility::setStageSelectSceneMaker(makeStageSelect);
    for (int value : {0, 3}) {
        Utility::getInstance()->delayToGotoStageSelectScene(value);
        eng::NullRenderer none;
        // The new scene is looked at only after a step of the Director, which carries out the
        // replacement.
        eng::Director::shared().step(none);
        eng::Scene* running = eng::Director::shared().runningScene();
        ASSERT_NE(running, nullptr);
        ASSERT_EQ(running->childCount(), 1u);
        EXPECT_EQ(static_cast<Flagged*>(running->children().back())->flag, value != 0);
    }
    // The maker is static and would otherwise stay set for later tests.
    Utility::setStageSelectSceneMaker(nullptr);
    EXPECT_EQ(Utility::getInstance(), Utility::getInstance());
}

}  // namespace
