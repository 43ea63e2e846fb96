#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "../engine/TestSupport.h"
#include "core/D.h"
#include "core/DataManager.h"
#include "core/Utility.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/Object.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/render/Image.h"
#include "engine/render/PackageFiles.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/store/KeyValueStore.h"
#include "play/StageLayer.h"

namespace stagetest {

// Sizes of the shared play pictures, in points (one pixel a point in the test package).
constexpr float kButtonW = 107, kButtonH = 80;  // the colour buttons
constexpr float kHudButton = 40;                // pause and retry, square

// A stage that plays rounds as the stage contract asks and remembers what reached it.
class ProbeStage : public StageLayer {
  public:
    static ProbeStage* create() { return eng::makeAutoreleased<ProbeStage>(); }
    ProbeStage() { addStageThresholds(1); }

    void initStage() override {
        setScoreMode(SCORE_MODE_POINTS);
        startTutorial();
    }
    void resetStage() override {
        StageLayer::resetStage();
        roundsPerStep = 2;
        basePause = 1.0f;
        pauseStep = 0.3f;
        startToPlay();
    }
    void goNextRound() override { ++rounds; }
    void stageClick(eng::Vec2 location) override { clicks.push_back(location); }
    void delayToCheckAnswer() override { armDeferredJudge(&ProbeStage::judge, 0.2f); }
    void judge(float dt) {
        ++judgeCalls;
        if (deferredJudgeDue(&ProbeStage::judge, dt)) ++judged;
    }

    int rounds = 0;
    int judgeCalls = 0;
    int judged = 0;
    std::vector<eng::Vec2> clicks;
};

// The digits that the score display shows, in order.
inline std::string digitsOf(const StageLayer* stage) {
    std::string shown;
    for (const auto& digit : stage->scoreDigits)
        if (digit && digit->isVisible()) shown += digit->string();
    return shown;
}

// A throw-away package with the play's pictures at one pixel a point, a clean saved state in memory
// holding a settings document, the Android target and a running scene. Time passes in steps.
class StageTest : public testing::Test {
  public:
    void SetUp() override {
        package.write("package.json", R"({"pixels_per_point": 1})");
        for (const char* name : {"00_Rbt.png", "00_Ybt.png", "00_Bbt.png"}) picture(name, kButtonW, kButtonH);
        for (const char* name : {"stage_button01.png", "stage_button02.png"})
            picture(name, kHudButton, kHudButton);
        picture("stage_word.png", 200, 60);
        picture("ready.png", 120, 50);
        picture("go.png", 100, 50);
        picture("Instant_referee01.png", 100, 140);
        picture("Instant_out.png", 200, 80);
        picture("00_announcement.png", 300, 280);
        for (const char* sound : {"whistle.mp3", "instantFail01.mp3", "instantFail02.mp3",
                                  "instantFail03.mp3", "instantFail04.mp3", "readyGo.mp3", "perfect.mp3",
                                  "great.mp3", "good.mp3", "okay.mp3", "gen_click.mp3"})
            package.write(std::string("sounds/") + sound, "sound");
        index();
        eng::KeyValueStore::shared().close();
        eng::Director::shared().reset();
        D::detectTarget();
        eng::Random::shared().seed(7);
        setSettings(10, 60);
        stageMode(true);
        scene = eng::Scene::create();
        eng::Director::shared().runWithScene(scene);
        step();
    }
    void TearDown() override {
        FastPassMode = LeftFailRightPassMode = RunWithOutInstantFail = FixedStageMode = false;
        eng::Director::shared().reset();
        eng::TextureCache::shared().removeAllTextures();
        Utility::setCurrentLanguage(-1);
        eng::setPackageRoot("");
        eng::KeyValueStore::shared().close();
        eng::AutoreleasePool::drain();
    }

    // A w x h point picture under the name the game asks for ("a.png" is kept as "a-mdpi.png").
    void picture(const std::string& name, float w, float h) {
        eng::Image image{int(w), int(h)};
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                std::uint8_t* p = image.pixel(x, y);
                p[0] = p[1] = p[2] = p[3] = 200;
            }
        const std::string file = name.substr(0, name.find('.')) + "-mdpi" + name.substr(name.find('.'));
        std::filesystem::create_directories(package.path() / "pictures");
        ASSERT_TRUE(image.savePng((package.path() / "pictures" / file).string()));
    }
    void index() { eng::setPackageRoot(package.path().string()); }

    // Every stage gets these thresholds.
    void setSettings(float min, float max) {
        std::string document = "{";
        for (int stage = 1; stage <= 50; ++stage)
            document += fmt::format(R"({}"STAGE_{:02d}_MIN":"{}","STAGE_{:02d}_MAX":"{}")",
                                    stage > 1 ? "," : "", stage, min, stage, max);
        DataManager::setStringForKey(SAVE_KEY_SETTINGS_TEXT, document + "}");
    }
    void stageMode(bool on) { DataManager::setIntegerForKey(SAVE_KEY_GAME_MODE, on ? 1 : 0); }

    void step(int count = 1) {
        eng::NullRenderer none;
        for (int i = 0; i < count; ++i) eng::Director::shared().step(none);
    }
    void wait(float seconds) { step(int(std::lround(seconds * 60))); }
    // All fingers down in one event, then all up.
    void touch(const std::vector<eng::Vec2>& points) {
        int finger = 1;
        for (eng::Vec2 p : points) eng::Director::shared().input().touchDown(finger++, p);
        step();
        for (int f = 1; f < finger; ++f) eng::Director::shared().input().touchUp(f);
        step();
    }
    void tap(eng::Vec2 p) { touch({p}); }

    // A probe stage on the running scene, through its card: in state 1.
    ProbeStage* addProbe() {
        ProbeStage* stage = ProbeStage::create();
        eng::Director::shared().runningScene()->addChild(stage);
        return stage;
    }
    // ... and played to the end of its count-in: state 5.
    ProbeStage* playingProbe() {
        ProbeStage* stage = addProbe();
        stage->stopTutorial();
        wait(2.1f);
        return stage;
    }

    eng::Node* firstLayer() const {
        eng::Scene* running = eng::Director::shared().runningScene();
        return running && !running->children().empty() ? running->children().front() : nullptr;
    }
    int effectCount(const std::string& name) const {
        int count = 0;
        for (const std::string& played : events.namesOf(eng::EventKind::Effect)) count += played == name;
        return count;
    }

    static eng::Vec2 retryPlace() { return {D::W() - 10, 0.95f * D::H()}; }
    static eng::Vec2 pausePlace() { return {D::W() - 10, 0.85f * D::H()}; }

    test::TempDir package;
    test::EventRecorder events;
    eng::Scene* scene = nullptr;
};

}  // namespace stagetest
