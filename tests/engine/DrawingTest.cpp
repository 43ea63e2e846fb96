#include <array>
#include <chrono>
#include <cmath>
#include <thread>

#include <SDL.h>
#include <SDL_image.h>

#include "DrawingFixture.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"
#include "engine/scene/Animate.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"

namespace {

using drawing::Drawing;
using drawing::Rgba;

TEST(PictureNames, SuffixesAreStripped) {
    const std::pair<const char*, const char*> cases[] = {
        {"a-zh-mdpi.png", "a.png"}, {"01_egg-zh-mdpi.png", "01_egg.png"},
        {"b-hdpi.png", "b.png"},    {"c-xhdpi.png", "c.png"},
        {"d-iphone3.png", "d.png"}, {"fail_shadow -mdpi.png", "fail_shadow .png"},
        {"x.jpg", "x.jpg"},         {"zh-mdpi", "zh-mdpi"},  // no extension: not a picture name
        {"mdpi.png", "mdpi.png"},                            // the suffix needs its dash
        {"e-zh.png", "e-zh.png"},                            // a language alone stays
    };
    for (const auto& [asked, stripped] : cases) EXPECT_EQ(eng::stripPictureSuffix(asked), stripped) << asked;
}

// Transparent pixels take the alpha-weighted colour of their visible neighbours, stay transparent,
// and a transparent pixel with no visible neighbour keeps its colour.
TEST(PictureEdges, TransparentNeighboursTakeTheVisibleColour) {
    eng::Image image(5, 1);
    auto set = [&](int x, std::array<std::uint8_t, 4> rgba) {
        std::copy(rgba.begin(), rgba.end(), image.pixel(x, 0));
    };
    set(0, {0, 0, 0, 0});
    set(1, {255, 0, 0, 255});
    set(2, {9, 9, 9, 0});
    set(3, {0, 0, 255, 85});
    set(4, {0, 0, 0, 0});
    image.bleedEdges();
    auto rgba = [&](int x) {
        const std::uint8_t* p = image.pixel(x, 0);
        return std::array<int, 4>{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(rgba(0), (std::array<int, 4>{255, 0, 0, 0}));
    EXPECT_EQ(rgba(2), (std::array<int, 4>{191, 0, 63, 0}));  // 255 x 3/4, 255 x 1/4
    EXPECT_EQ(rgba(4), (std::array<int, 4>{0, 0, 255, 0}));
    set(4, {0, 0, 0, 0});
    image.bleedEdges();  // once only
    EXPECT_EQ(rgba(4), (std::array<int, 4>{0, 0, 0, 0}));
}

TEST_F(Drawing, LayerColourFillsTheFrameAndBarsAreLetterbox) {
    canvas = eng::Canvas::offscreen(400, 533);  // wider than the frame: bars left and right
    scene->addChild(eng::LayerColor::create({10, 200, 30, 255}));
    const eng::Image image = frame();
    EXPECT_FLOAT_EQ(eng::Director::shared().pixelsPerPoint(), 1);
    EXPECT_RGB_NEAR(at(image, 160, 266), 10, 200, 30, 1);
    const std::uint8_t* bar = image.pixel(10, 200);
    EXPECT_TRUE(bar[0] > bar[2] && bar[0] < 60) << int(bar[0]) << "," << int(bar[1]) << "," << int(bar[2]);
}

TEST_F(Drawing, SpritePixelsFlipTintOpacityAndRotation) {
    writeQuadrants("quad-zh-mdpi.png");
    scene->addChild(eng::LayerColor::create({0, 0, 255, 255}));
    auto make = [&](float x) {
        eng::Sprite* s = eng::Sprite::create("quad-zh-mdpi.png");
        s->setPosition(x, 300);
        scene->addChild(s);
        return s;
    };
    eng::Sprite* plain = make(40);
    eng::Sprite* flipped = make(80);
    flipped->setFlipX(true);
    eng::Sprite* tinted = make(120);
    tinted->setColor({128, 255, 64});
    eng::Sprite* faded = make(160);
    faded->setOpacity(128);
    eng::Sprite* turned = make(200);
    turned->setRotation(90);  // clockwise: the top-left quarter goes top right

    EXPECT_EQ(plain->contentSize(), (eng::Size{10, 10}));  // 20 pixels at 2 pixels a point
    std::string picture, text;
    plain->describe(picture, text);
    EXPECT_EQ(picture, "quad.png");

    const eng::Image image = frame();
    EXPECT_EQ(canvas->drawCallsLastFrame(),
              2);  // the layer, then the five sprites of one texture in one batch
    EXPECT_EQ(canvas->trianglesLastFrame(), 12);
    // Sample 2.5 points in from each corner of the 10-point sprite.
    auto topLeft = [&](float cx) { return at(image, cx - 2.5f, 302.5f); };
    auto topRight = [&](float cx) { return at(image, cx + 2.5f, 302.5f); };
    auto bottomRight = [&](float cx) { return at(image, cx + 2.5f, 297.5f); };
    EXPECT_RGB_NEAR(topLeft(40), 255, 0, 0, 2);
    EXPECT_RGB_NEAR(topRight(40), 0, 255, 0, 2);
    EXPECT_RGB_NEAR(topLeft(80), 0, 255, 0, 2);           // mirrored picture
    EXPECT_RGB_NEAR(bottomRight(120), 128, 255, 64, 2);   // white times the tint
    EXPECT_RGB_NEAR(bottomRight(160), 128, 128, 255, 3);  // half white over blue
    EXPECT_RGB_NEAR(topRight(200), 255, 0, 0, 2);
    EXPECT_RGB_NEAR(at(image, 100, 300), 0, 0, 255, 0);  // between sprites: the layer

    turned->setRotation(45);
    const eng::Rect box = turned->boundingBox();
    EXPECT_NEAR(box.size.width, 10 * std::sqrt(2.0f), 1e-3);
    EXPECT_NEAR(box.midX(), 200, 1e-3);
}

// Corner offsets move each corner of the picture on its own, in the same batch as the sprites
// around it, and carry the children by their mean; the box stays where it was.
TEST_F(Drawing, CornerOffsetsWarpThePictureAndCarryItsChildren) {
    writeQuadrants("quad.png");
    scene->addChild(eng::LayerColor::create({60, 60, 60, 255}));
    eng::Sprite* warped = eng::Sprite::create("quad.png");
    warped->setPosition(100, 300);  // 95..105 x 295..305
    scene->addChild(warped);
    eng::Sprite* child = eng::Sprite::create("quad.png");
    child->setPosition(5, 25);  // centred on (100, 320)
    warped->addChild(child);
    eng::Sprite* plain = eng::Sprite::create("quad.png");
    plain->setPosition(200, 300);
    scene->addChild(plain);
    const eng::Rect box = warped->boundingBox();

    // All four alike: the picture and its child move whole.
    warped->setCornerOffsets({eng::Vec2{30, 0}, eng::Vec2{30, 0}, eng::Vec2{30, 0}, eng::Vec2{30, 0}});
    eng::Image image = frame();
    EXPECT_EQ(canvas->drawCallsLastFrame(), 2);   // the layer, then the three sprites in one batch
    EXPECT_EQ(canvas->trianglesLastFrame(), 10);  // the warped one in four, about its middle
    EXPECT_RGB_NEAR(at(image, 127.5f, 302.5f), 255, 0, 0, 2);
    EXPECT_RGB_NEAR(at(image, 97.5f, 302.5f), 60, 60, 60, 0);
    EXPECT_RGB_NEAR(at(image, 127.5f, 322.5f), 255, 0, 0, 2);  // the child, moved the same
    EXPECT_RGB_NEAR(at(image, 97.5f, 322.5f), 60, 60, 60, 0);
    EXPECT_RGB_NEAR(at(image, 197.5f, 302.5f), 255, 0, 0, 2);  // the plain one, where it stands

    // Only the top right corner pulled out by (40, 40): the picture stretches there, the bottom left
    // stays, and the child moves by the mean, (10, 10).
    warped->setCornerOffsets({eng::Vec2{}, eng::Vec2{}, eng::Vec2{}, eng::Vec2{40, 40}});
    image = frame();
    EXPECT_RGB_NEAR(at(image, 129.5f, 326.5f), 0, 255, 0, 2);  // beyond the old corner: the green quarter
    EXPECT_RGB_NEAR(at(image, 99, 296), 0, 0, 255, 2);
    EXPECT_RGB_NEAR(at(image, 107.5f, 332.5f), 255, 0, 0, 2);
    EXPECT_RGB_NEAR(at(image, 97.5f, 322.5f), 60, 60, 60, 0);
    EXPECT_EQ(warped->boundingBox(), box);

    warped->setCornerOffsets({});
    image = frame();
    EXPECT_RGB_NEAR(at(image, 97.5f, 302.5f), 255, 0, 0, 2);
    EXPECT_RGB_NEAR(at(image, 97.5f, 322.5f), 255, 0, 0, 2);
    EXPECT_RGB_NEAR(at(image, 129.5f, 326.5f), 60, 60, 60, 0);

    // The middle of the picture is drawn at the mean of the corners, where the children go: a red
    // dot in the middle of white, pulled by the top right corner alone, sits 10 points up and right.
    writePicture("dot.png", 20, 20, [](int x, int y) {
        return x >= 8 && x < 12 && y >= 8 && y < 12 ? Rgba{255, 0, 0, 255} : Rgba{255, 255, 255, 255};
    });
    eng::Sprite* dotted = eng::Sprite::create("dot.png");
    dotted->setPosition(200, 400);
    scene->addChild(dotted);
    dotted->setCornerOffsets({eng::Vec2{}, eng::Vec2{}, eng::Vec2{}, eng::Vec2{40, 40}});
    image = frame();
    EXPECT_RGB_NEAR(at(image, 210, 410), 255, 0, 0, 2);
    EXPECT_RGB_NEAR(at(image, 200, 400), 255, 255, 255, 2);
}

TEST_F(Drawing, TextureRectAndFrames) {
    writeQuadrants("quad.png");
    eng::Texture* texture = eng::TextureCache::shared().addImage("quad.png");
    ASSERT_TRUE(texture);
    EXPECT_EQ(eng::TextureCache::shared().addImage("quad-mdpi.png"), texture);  // same key, same texture
    EXPECT_EQ(texture->pixelsWide(), 20);
    EXPECT_EQ(texture->contentSize(), (eng::Size{10, 10}));

    eng::Sprite* sprite = eng::Sprite::createWithTexture(texture, {5, 0, 5, 5});
    EXPECT_EQ(sprite->contentSize(), (eng::Size{5, 5}));
    sprite->setTextureRect({0, 0, 10, 4});
    EXPECT_EQ(sprite->contentSize(), (eng::Size{10, 4}));
    writePicture("other.png", 8, 8, [](int, int) { return Rgba{9, 9, 9, 255}; });
    sprite->setTexture(eng::TextureCache::shared().addImage("other.png"));
    EXPECT_EQ(sprite->textureRect(), (eng::Rect{0, 0, 10, 4}));  // a new texture keeps the rectangle
    EXPECT_EQ(sprite->contentSize(), (eng::Size{10, 4}));

    // A frame animation sets picture and size, and can put the first picture back.
    eng::Sprite* actor = eng::Sprite::createWithTexture(texture, {0, 0, 5, 5});
    scene->addChild(actor);
    auto* small = eng::SpriteFrame::create(texture, {0, 0, 2, 2});
    auto* wide = eng::SpriteFrame::create(texture, {0, 0, 8, 3});
    eng::SpriteFrameCache::shared().addSpriteFrame(wide, "wide");
    EXPECT_EQ(eng::Sprite::createWithSpriteFrameName("wide")->contentSize(), (eng::Size{8, 3}));
    eng::Ref<eng::Animation> animation = eng::Animation::create({small, wide}, 0.1f);
    actor->runAction(eng::animate(animation));
    steps(2);
    EXPECT_TRUE(actor->isFrameDisplayed(small));
    steps(12);
    EXPECT_EQ(actor->contentSize(), (eng::Size{8, 3}));
    EXPECT_EQ(actor->numberOfRunningActions(), 0u);
    animation->setRestoreOriginalFrame(true);
    actor->setTextureRect({0, 0, 5, 5});
    actor->runAction(eng::animate(animation));
    steps(11);
    EXPECT_EQ(actor->contentSize(), (eng::Size{8, 3}));
    steps(2);
    EXPECT_EQ(actor->contentSize(), (eng::Size{5, 5}));  // the picture from before the animation
    eng::SpriteFrameCache::shared().removeAllSpriteFrames();
}

TEST_F(Drawing, MissingPictureGivesEmptySpriteAndOneReport) {
    eng::Sprite* sprite = eng::Sprite::create("nowhere-mdpi.png");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->texture(), nullptr);
    EXPECT_EQ(sprite->contentSize(), (eng::Size{}));
    ASSERT_EQ(events.missing.size(), 1u);
    EXPECT_EQ(events.missing[0], "nowhere-mdpi.png");
    scene->addChild(sprite);
    frame();  // draws nothing, does not fall over
}

TEST_F(Drawing, PurgingTheCacheNeverHarmsALiveSprite) {
    writeQuadrants("quad.png");
    eng::Sprite* sprite = eng::Sprite::create("quad.png");
    sprite->setPosition(100, 100);
    scene->addChild(sprite);
    frame();  // the texture now has an SDL texture on this canvas
    eng::TextureCache::shared().removeUnusedTextures();
    EXPECT_NE(eng::TextureCache::shared().textureForKey("quad.png"), nullptr);  // in use: kept
    eng::TextureCache::shared().removeAllTextures();
    EXPECT_EQ(eng::TextureCache::shared().textureForKey("quad.png"), nullptr);
    EXPECT_RGB_NEAR(at(frame(), 97.5f, 102.5f), 255, 0, 0, 2);
    // A new canvas (a new SDL renderer) remakes the texture for itself.
    canvas = eng::Canvas::offscreen(320, 533);
    EXPECT_RGB_NEAR(at(frame(), 97.5f, 102.5f), 255, 0, 0, 2);
}

TEST_F(Drawing, PurgingCachedDataFreesAPictureOnlyAnUnusedFrameHolds) {
    writeQuadrants("quad.png");
    writeQuadrants("kept.png");
    eng::TextureCache& textures = eng::TextureCache::shared();
    eng::SpriteFrameCache& frames = eng::SpriteFrameCache::shared();
    frames.addSpriteFrame(eng::SpriteFrame::create(textures.addImage("quad.png")), "quad");
    eng::Ref<eng::SpriteFrame> held = eng::SpriteFrame::create(textures.addImage("kept.png"));
    frames.addSpriteFrame(held, "kept");
    steps(1);  // the step's autorelease pool lets go of the new frames
    eng::Director::shared().purgeCachedData();
    EXPECT_EQ(textures.textureForKey("quad.png"), nullptr) << "the frame went first, then its picture";
    EXPECT_NE(textures.textureForKey("kept.png"), nullptr);
    EXPECT_EQ(frames.spriteFrameByName("kept"), held.get());
    frames.removeAllSpriteFrames();
}

// A screen that comes in as a play ends lets the play's pictures go a few a step: each still
// unused goes in its turn, none that something holds or asks for again goes, and none goes in the
// step of the purge itself.
TEST_F(Drawing, PicturesPurgedOverStepsAllGoInTurnButNoneInUse) {
    eng::TextureCache& textures = eng::TextureCache::shared();
    const int side = 1100;  // 1100 x 1100 x 4 bytes: more than one step's share, so one a step
    static_assert(std::size_t(side) * side * 4 > eng::TextureCache::kFreedBytesPerStep);
    for (const char* name : {"big1.png", "big2.png", "big3.png"})
        writePicture(name, side, side, [](int, int) { return Rgba{9, 9, 9, 255}; });
    writeQuadrants("shown.png");
    writeQuadrants("again.png");
    for (const char* name : {"big1.png", "big2.png", "big3.png", "again.png"}) textures.addImage(name);
    eng::Sprite* shown = eng::Sprite::create("shown.png");
    shown->setPosition(100, 100);
    scene->addChild(shown);
    steps(1);  // the step's pool lets go of the new textures: only the cache holds the unused ones

    textures.removeUnusedTexturesOverSteps();
    EXPECT_EQ(textures.texturesToFree(), 4u);
    for (const char* name : {"big1.png", "big2.png", "big3.png", "again.png", "shown.png"})
        EXPECT_NE(textures.textureForKey(name), nullptr) << name << ": nothing goes in the purge's own step";
    textures.addImage("again.png");  // asked for again: it stays
    EXPECT_EQ(textures.texturesToFree(), 3u);

    steps(1);
    EXPECT_EQ(textures.textureForKey("big1.png"), nullptr);
    EXPECT_NE(textures.textureForKey("big2.png"), nullptr) << "one big picture a step";
    eng::Sprite* late = eng::Sprite::create("big3.png");  // taken into use before its turn
    late->setVisible(false);                              // held, not drawn over the shown one
    scene->addChild(late);
    steps(3);
    EXPECT_EQ(textures.texturesToFree(), 0u);
    EXPECT_EQ(textures.textureForKey("big2.png"), nullptr);
    EXPECT_EQ(textures.textureForKey("big3.png"), late->texture());
    EXPECT_NE(textures.textureForKey("again.png"), nullptr);
    EXPECT_EQ(textures.textureForKey("shown.png"), shown->texture());
    EXPECT_RGB_NEAR(at(frame(), 97.5f, 102.5f), 255, 0, 0, 2);  // the shown sprite still draws
}

TEST_F(Drawing, AsyncTextureArrivesInALaterStep) {
    writeQuadrants("quad.png");
    std::vector<eng::Texture*> arrived;
    int missingCalls = 0;
    eng::TextureCache::shared().addImageAsync("quad-zh-hdpi.png",
                                              [&](eng::Texture* t) { arrived.push_back(t); });
    eng::TextureCache::shared().addImageAsync("absent.png",
                                              [&](eng::Texture* t) { missingCalls += t == nullptr; });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(arrived.empty());  // never inside the call, only in a step's input phase
    for (int i = 0; i < 200 && (arrived.empty() || missingCalls == 0); ++i) {
        steps(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(arrived.size(), 1u);
    ASSERT_NE(arrived[0], nullptr);
    EXPECT_EQ(arrived[0]->name(), "quad.png");
    EXPECT_EQ(eng::TextureCache::shared().textureForKey("quad.png"), arrived[0]);
    EXPECT_EQ(missingCalls, 1);
    EXPECT_EQ(events.missing, std::vector<std::string>{"absent.png"});
}

// Preloaded pictures are kept by the cache from the next step on; one asked for before then is
// taken from the worker rather than decoded again, and stays the texture the cache holds.
TEST_F(Drawing, PreloadedPicturesArriveWithoutBeingAskedFor) {
    writeQuadrants("quad.png");
    writeQuadrants("other.png");
    auto& cache = eng::TextureCache::shared();
    cache.preload({"quad-mdpi.png", "other.png", "absent.png", "quad.png"});
    cache.waitForLoads();
    EXPECT_EQ(cache.textureForKey("quad.png"), nullptr);  // delivered in a step, not before
    eng::Texture* asked = cache.addImage("other.png");
    ASSERT_NE(asked, nullptr);
    steps(1);
    EXPECT_NE(cache.textureForKey("quad.png"), nullptr);
    EXPECT_EQ(cache.textureForKey("other.png"), asked);
    EXPECT_EQ(events.missing, std::vector<std::string>{"absent.png"});
    cache.preload({"quad.png"});  // loaded already: nothing to do
    cache.waitForLoads();
    steps(1);
    EXPECT_EQ(events.missing, std::vector<std::string>{"absent.png"});
}

// Sizes from the header alone, for the kinds of file the package holds; anything else reads none.
TEST_F(Drawing, PictureSizesReadFromHeaders) {
    writePicture("wide.png", 37, 5, [](int x, int) { return Rgba{x, 0, 0, 255}; });
    const auto png = eng::Image::readSize((root / "pictures" / "wide.png").string());
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width, 37);
    EXPECT_EQ(png->height, 5);
    const std::string jpeg = (root / "pictures" / "photo.jpg").string();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 23, 41, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    ASSERT_EQ(IMG_SaveJPG(surface, jpeg.c_str(), 80), 0);
    SDL_FreeSurface(surface);
    const auto jpg = eng::Image::readSize(jpeg);
    ASSERT_TRUE(jpg);
    EXPECT_EQ(jpg->width, 23);
    EXPECT_EQ(jpg->height, 41);
    const std::pair<const char*, std::string> unreadable[] = {
        {"empty.png", ""},
        {"short.png", "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0"},
        {"text.png", "not a picture at all, only words"},
        {"cut.jpg", "\xff\xd8\xff\xe0\0\x10JFIF"},
        {"zero.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\0\0\0\0\x05", 24)},
    };
    for (const auto& [name, bytes] : unreadable) {
        std::ofstream(root / "pictures" / name, std::ios::binary) << bytes;
        EXPECT_FALSE(eng::Image::readSize((root / "pictures" / name).string())) << name;
    }
    EXPECT_FALSE(eng::Image::readSize((root / "pictures" / "absent.png").string()));
}

// Decoding on demand, the cache knows each picture's size at once, however it was asked for, and
// reports the same missing ones; the first draw decodes the pixels and shows what eager decoding
// shows.
TEST_F(Drawing, PicturesDecodedOnDemandDrawLikeDecodedOnes) {
    writeQuadrants("quad.png");
    writePicture("bar.png", 30, 4, [](int, int) { return Rgba{0, 255, 0, 255}; });
    auto& cache = eng::TextureCache::shared();
    auto shown = [&] {
        eng::Sprite* sprite = eng::Sprite::create("quad.png");
        sprite->setPosition(100, 100);
        sprite->setScale(4);
        scene->addChild(sprite);
        const eng::Image image = frame();
        sprite->removeFromParent();
        std::vector<int> seen;
        for (const auto& [x, y] : {std::pair{90, 110}, {110, 110}, {90, 90}, {110, 90}, {100, 130}}) {
            const Rgba c = at(image, float(x), float(y));
            seen.insert(seen.end(), {c.r, c.g, c.b, c.a});
        }
        return seen;
    };
    const std::vector<int> eager = shown();
    cache.removeAllTextures();
    struct OnDemand {
        OnDemand() { eng::TextureCache::shared().setDecodeOnDemand(true); }
        ~OnDemand() { eng::TextureCache::shared().setDecodeOnDemand(false); }
    } onDemand;
    eng::Texture* quad = cache.addImage("quad-zh-mdpi.png");
    ASSERT_NE(quad, nullptr);
    EXPECT_FALSE(quad->hasPixels());
    EXPECT_EQ(quad->contentSize(), (eng::Size{10, 10}));
    cache.preload({"bar.png", "absent.png"});
    cache.waitForLoads();
    EXPECT_EQ(cache.textureForKey("bar.png"), nullptr);  // delivered in a step, as always
    steps(1);
    eng::Texture* bar = cache.textureForKey("bar.png");
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->hasPixels());
    EXPECT_EQ(bar->pixelsWide(), 30);
    EXPECT_EQ(bar->pixelsHigh(), 4);
    EXPECT_EQ(cache.addImage("nowhere.png"), nullptr);
    EXPECT_EQ(events.missing, (std::vector<std::string>{"absent.png", "nowhere.png"}));
    EXPECT_EQ(shown(), eager);
    EXPECT_TRUE(quad->hasPixels());
    EXPECT_FALSE(bar->hasPixels());  // never drawn
    EXPECT_EQ(bar->image().pixel(29, 3)[1], 255);
}

TEST_F(Drawing, ProgressTimerShowsItsShare) {
    writePicture("white.png", 200, 200, [](int, int) { return Rgba{255, 255, 255, 255}; });
    scene->addChild(eng::LayerColor::create({0, 0, 0, 255}));
    eng::ProgressTimer* timer = eng::ProgressTimer::create(eng::Sprite::create("white.png"));
    timer->setPosition(160, 266);
    scene->addChild(timer);
    struct Case {
        eng::ProgressType type;
        float percent;
        bool reverse;
        bool topLeft, topRight, bottomLeft, bottomRight;
    };
    const Case cases[] = {
        {eng::ProgressType::Radial, 25, false, false, true, false, false},
        {eng::ProgressType::Radial, 25, true, true, false, false, false},
        {eng::ProgressType::Radial, 75, false, false, true, true, true},
        {eng::ProgressType::Bar, 50, false, true, false, true, false},  // left to right
        {eng::ProgressType::Radial, 0, false, false, false, false, false},
    };
    timer->setMidpoint({0, 0.5f});
    timer->setBarChangeRate({1, 0});
    for (const Case& c : cases) {
        timer->setType(c.type);
        timer->setMidpoint(c.type == eng::ProgressType::Bar ? eng::Vec2{0, 0.5f} : eng::Vec2{0.5f, 0.5f});
        timer->setReverseDirection(c.reverse);
        timer->setPercentage(c.percent);
        const eng::Image image = frame();
        auto lit = [&](float dx, float dy) { return at(image, 160 + dx, 266 + dy).r > 128; };
        EXPECT_EQ(lit(-25, 25), c.topLeft) << c.percent << " " << c.reverse;
        EXPECT_EQ(lit(25, 25), c.topRight) << c.percent << " " << c.reverse;
        EXPECT_EQ(lit(-25, -25), c.bottomLeft) << c.percent << " " << c.reverse;
        EXPECT_EQ(lit(25, -25), c.bottomRight) << c.percent << " " << c.reverse;
    }
    timer->setPercentage(10);
    timer->runAction(eng::progressTo(0.5f, 60));
    steps(31);
    EXPECT_FLOAT_EQ(timer->percentage(), 60);
}

}  // namespace
