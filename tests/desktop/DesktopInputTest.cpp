#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "desktop/DesktopInput.h"
#include "desktop/KeyTilt.h"
#include "desktop/Paths.h"
#include "engine/director/Director.h"
#include "engine/director/InputQueue.h"
#include "engine/scene/Layer.h"

namespace {

using jiffy::desktop::Arrow;
using jiffy::desktop::DesktopInput;
using jiffy::desktop::KeyTilt;

// A window of 640 x 1066 units drawn at twice that in pixels (HiDPI): one design point is 2 units.
class Input : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Director::shared().setFramePixels(1280, 2132);
        input.setWindowSize(640, 1066, 1280, 2132);
    }
    void TearDown() override { queue.clear(); }

    void mouse(Uint32 type, Uint8 button, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = button;
            e.button.x = x;
            e.button.y = y;
        }
        input.handle(e);
    }
    void key(SDL_Keycode sym, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat;
        input.handle(e);
    }
    void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        input.handle(e);
    }

    eng::InputQueue queue;
    DesktopInput input{queue};
};

TEST_F(Input, LeftButtonIsOneFingerAndRightButtonAddsItsMirror) {
    mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 1066 - 80);  // design (50, 40)
    EXPECT_TRUE(queue.isFingerDown(DesktopInput::kMouseFinger));
    EXPECT_FALSE(queue.isFingerDown(DesktopInput::kMirrorFinger));
    mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 986);
    EXPECT_EQ(queue.fingersDown(), 0u);

    mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 100, 986);
    EXPECT_EQ(queue.fingersDown(), 2u);
    mouse(SDL_MOUSEMOTION, 0, 120, 986);
    mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 120, 986);
    EXPECT_EQ(queue.fingersDown(), 0u);
}

// Takes every touch that reaches the game.
struct Catcher : eng::Layer {
    static Catcher* create() { return eng::makeAutoreleased<Catcher>(); }
    void touchesBegan(const eng::TouchSet& touches) override {
        for (auto* t : touches) seen.push_back(t->location());
    }
    std::vector<eng::Vec2> seen;
};

TEST_F(Input, WindowUnitsReachTheGameAsDesignPointsOnAHighDensityScreen) {
    auto& director = eng::Director::shared();
    director.reset();
    eng::Scene* scene = eng::Scene::create();
    director.runWithScene(scene);
    eng::Ref<Catcher> catcher = Catcher::create();
    catcher->setTouchEnabled(true);
    scene->addChild(catcher);
    mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 160, 533);  // design (80, 266.5), mirrored at 240
    finger(SDL_FINGERDOWN, 1, 0.5f, 1.0f);                   // design (160, 0)
    queue.deliver(0);
    ASSERT_EQ(catcher->seen.size(), 3u);
    const eng::Vec2 expected[] = {{80, 266.5f}, {240, 266.5f}, {160, 0}};
    for (const auto& p : expected) {
        EXPECT_TRUE(std::any_of(
            catcher->seen.begin(), catcher->seen.end(),
            [p](eng::Vec2 q) { return std::abs(q.x - p.x) < 0.01f && std::abs(q.y - p.y) < 0.01f; }))
            << p.x << ", " << p.y;
    }
    director.reset();
}

TEST_F(Input, ButtonKeysHoldFingersAndIgnoreRepeat) {
    key(SDLK_a, true);
    key(SDLK_a, true, true);
    key(SDLK_j, true);  // the same finger as A
    EXPECT_EQ(queue.fingersDown(), 1u);
    key(SDLK_a, false);
    EXPECT_TRUE(queue.isFingerDown(DesktopInput::kFirstKeyFinger));  // J still holds it
    key(SDLK_j, false);
    key(SDLK_s, true);
    key(SDLK_d, true);
    EXPECT_TRUE(queue.isFingerDown(DesktopInput::kFirstKeyFinger + 1));
    EXPECT_TRUE(queue.isFingerDown(DesktopInput::kFirstKeyFinger + 2));
    EXPECT_EQ(queue.fingersDown(), 2u);
    EXPECT_NEAR(DesktopInput::keyFingerSpot(0).x, 53.3f, 0.05f);
    EXPECT_NEAR(DesktopInput::keyFingerSpot(2).x, 266.7f, 0.05f);
}

TEST_F(Input, TouchFingersTakeTheLowestFreeIdFromAHundred) {
    finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
    finger(SDL_FINGERDOWN, 9, 0.1f, 0.1f);
    EXPECT_TRUE(queue.isFingerDown(100));
    EXPECT_TRUE(queue.isFingerDown(101));
    finger(SDL_FINGERUP, 7, 0.5f, 0.5f);
    finger(SDL_FINGERDOWN, 3, 0.2f, 0.2f);
    EXPECT_TRUE(queue.isFingerDown(100));
    input.releaseAll();
    EXPECT_EQ(queue.fingersDown(), 0u);
}

TEST(KeyTiltTest, RampsToFullTiltAndBackToLevel) {
    struct Case {
        Arrow arrow;
        double x, y;
    } cases[] = {{Arrow::Left, -0.7, 0}, {Arrow::Right, 0.7, 0}, {Arrow::Up, 0, -0.7}, {Arrow::Down, 0, 0.7}};
    for (const auto& c : cases) {
        KeyTilt tilt;
        tilt.setArrow(c.arrow, true);
        tilt.advance(KeyTilt::kRampSeconds / 2);
        EXPECT_NEAR(tilt.x(), c.x / 2, 1e-9);
        EXPECT_NEAR(tilt.y(), c.y / 2, 1e-9);
        tilt.advance(1.0);
        EXPECT_TRUE(tilt.isSettled());
        EXPECT_NEAR(tilt.x(), c.x, 1e-9);
        EXPECT_NEAR(tilt.y(), c.y, 1e-9);
        EXPECT_NEAR(tilt.x() * tilt.x() + tilt.y() * tilt.y() + tilt.z() * tilt.z(), 1.0, 1e-9);
        EXPECT_LT(tilt.z(), 0);
        tilt.setArrow(c.arrow, false);
        tilt.advance(KeyTilt::kRampSeconds);
        EXPECT_EQ(tilt.x(), 0);
        EXPECT_EQ(tilt.y(), 0);
        EXPECT_EQ(tilt.z(), -1);
    }
}

// A tap shorter than any step still leans the phone to kTapTilt, then back; a held key is not cut.
TEST(KeyTiltTest, AQuickTapStillJerksThePhone) {
    for (const Arrow arrow : {Arrow::Up, Arrow::Left}) {
        KeyTilt tilt;
        tilt.setArrow(arrow, true);
        tilt.setArrow(arrow, false);  // pressed and released between two frames
        double deepest = 0;
        for (int frame = 0; frame < 60 && !tilt.isSettled(); ++frame) {
            tilt.advance(1.0 / 60);
            deepest = std::max(deepest, std::abs(tilt.x()) + std::abs(tilt.y()));
        }
        EXPECT_NEAR(deepest, KeyTilt::kTapTilt, 1e-9);
        EXPECT_TRUE(tilt.isSettled());
        EXPECT_EQ(tilt.x(), 0);
        EXPECT_EQ(tilt.y(), 0);
    }
}

// Shift leans only to the gentle tilt, at the full tilt's rate; pressed or let go with an arrow
// held, the reading moves to the new lean.
TEST(KeyTiltTest, ShiftLeansGentlyAtTheSameRate) {
    constexpr double rate = KeyTilt::kFullTilt / KeyTilt::kRampSeconds;  // g a second
    KeyTilt tilt;
    tilt.setGentle(true);
    tilt.setArrow(Arrow::Right, true);
    tilt.advance(0.05);
    EXPECT_NEAR(tilt.x(), rate * 0.05, 1e-9);
    tilt.advance(1.0);
    EXPECT_NEAR(tilt.x(), KeyTilt::kGentleTilt, 1e-9);
    tilt.setGentle(false);
    tilt.advance(1.0);
    EXPECT_NEAR(tilt.x(), KeyTilt::kFullTilt, 1e-9);
    tilt.setGentle(true);
    tilt.advance(1.0);
    EXPECT_NEAR(tilt.x(), KeyTilt::kGentleTilt, 1e-9);
    tilt.setArrow(Arrow::Right, false);
    tilt.advance(KeyTilt::kGentleTilt / rate);
    EXPECT_EQ(tilt.x(), 0);
}

// The deepest lean of one press, whatever order Shift and the arrow go down and up in: Shift let
// go a frame before the arrow ends a gentle slide where it is, and a press that had Shift at any
// moment owes at most the gentle lean. Steps: S/s Shift down/up, A/a the arrow down/up, f one
// frame, F half a second of frames.
TEST(KeyTiltTest, ShiftAndTheArrowInAnyOrderLeanNoDeeperThanThePressAsked) {
    constexpr double frameStep = KeyTilt::kFullTilt / KeyTilt::kRampSeconds / 60;  // g a frame
    const struct Case {
        const char* steps;
        double deepest;
    } cases[] = {
        {"SAFsfa", KeyTilt::kGentleTilt + frameStep},   // a gentle slide, Shift let go first
        {"SAFsa", KeyTilt::kGentleTilt},                // both let go in one frame, Shift first
        {"AfSFsfa", KeyTilt::kGentleTilt + frameStep},  // Shift pressed a frame late, let go early
        {"SAsa", KeyTilt::kGentleTilt},                 // a quick gentle tap, Shift up first
        {"AfSa", KeyTilt::kGentleTilt},                 // a tap that Shift joined
        {"Aa", KeyTilt::kTapTilt},                      // a plain tap still jerks the phone
        {"SAFsFa", KeyTilt::kFullTilt},                 // Shift let go on purpose: the full lean
    };
    for (const Case& c : cases) {
        KeyTilt tilt;
        double deepest = 0;
        auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) {
                tilt.advance(1.0 / 60);
                deepest = std::max(deepest, tilt.x());
            }
        };
        for (const char* s = c.steps; *s; ++s) {
            switch (*s) {
                case 'S':
                    tilt.setGentle(true);
                    break;
                case 's':
                    tilt.setGentle(false);
                    break;
                case 'A':
                    tilt.setArrow(Arrow::Right, true);
                    break;
                case 'a':
                    tilt.setArrow(Arrow::Right, false);
                    break;
                case 'f':
                    frames(1);
                    break;
                case 'F':
                    frames(30);
                    break;
            }
        }
        frames(60);
        EXPECT_NEAR(deepest, c.deepest, 1e-9) << c.steps;
        EXPECT_TRUE(tilt.isSettled()) << c.steps;
        EXPECT_EQ(tilt.x(), 0) << c.steps;
    }
}

TEST(PathsTest, SavesFollowXdgAndThePackageIsFoundBesideOrInstalled) {
    EXPECT_EQ(jiffy::desktop::defaultSaveDir("/x/data", "/home/u"), std::filesystem::path("/x/data/jiffy"));
    EXPECT_EQ(jiffy::desktop::defaultSaveDir("", "/home/u"),
              std::filesystem::path("/home/u/.local/share/jiffy"));
    EXPECT_EQ(jiffy::desktop::defaultSaveDir(nullptr, "/home/u"),
              std::filesystem::path("/home/u/.local/share/jiffy"));

    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / "jiffy-paths-test";
    fs::remove_all(root);
    fs::create_directories(root / "prefix" / "bin");
    fs::create_directories(root / "prefix" / "share" / "jiffy" / "package");
    const auto candidates = jiffy::desktop::packageCandidates(root / "prefix" / "bin");
    EXPECT_FALSE(jiffy::desktop::findPackage(candidates));  // a folder without package.json is none
    std::ofstream(root / "prefix" / "share" / "jiffy" / "package" / "package.json") << "{}";
    EXPECT_EQ(jiffy::desktop::findPackage(candidates), root / "prefix" / "share" / "jiffy" / "package");
    fs::remove_all(root);
}

}  // namespace
