#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../engine/TestSupport.h"
#include "core/D.h"
#include "core/Utility.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/Object.h"
#include "engine/director/Director.h"
#include "engine/render/Image.h"
#include "engine/render/PackageFiles.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/store/KeyValueStore.h"
#include "play/MenuScreens.h"

namespace screentest {

// A throw-away package of plain pictures at one pixel a point, a clean saved state in memory, the
// Android target and a running scene that the test puts its screen into. Time passes in steps.
class ScreenTest : public testing::Test {
  protected:
    void SetUp() override {
        package.write("package.json", R"({"pixels_per_point": 1})");
        index();
        eng::KeyValueStore::shared().close();
        eng::Director::shared().reset();
        D::detectTarget();
        scene = eng::Scene::create();
        eng::Director::shared().runWithScene(scene);
        step();
    }
    void TearDown() override {
        eng::Director::shared().reset();
        eng::TextureCache::shared().removeAllTextures();
        Utility::setCurrentLanguage(-1);
        eng::setPackageRoot("");
        eng::KeyValueStore::shared().close();
        eng::AutoreleasePool::drain();
    }

    // A w x h point picture under the name the game asks for ("a.png" is kept as "a-mdpi.png").
    void picture(const std::string& name, int w, int h) {
        eng::Image image(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                std::uint8_t* p = image.pixel(x, y);
                p[0] = p[1] = p[2] = p[3] = 200;
            }
        const std::string file = Utility::addSuffix(name);
        std::filesystem::create_directories(package.path() / "pictures");
        ASSERT_TRUE(image.savePng((package.path() / "pictures" / file).string()));
        index();
    }
    void index() { eng::setPackageRoot(package.path().string()); }

    void step(int count = 1) {
        eng::NullRenderer none;
        for (int i = 0; i < count; ++i) eng::Director::shared().step(none);
    }
    void wait(float seconds) { step(int(std::lround(seconds * 60))); }
    void tap(float x, float y, int finger = 1) {
        eng::Director::shared().input().touchDown(finger, {x, y});
        step();
        eng::Director::shared().input().touchUp(finger);
        step();
    }
    // The class of the running scene's first layer, as a replaced scene shows it.
    eng::Node* firstLayer() const {
        eng::Scene* running = eng::Director::shared().runningScene();
        return running && !running->children().empty() ? running->children().front() : nullptr;
    }
    template <class T>
    T* runningLayer() const {
        return dynamic_cast<T*>(firstLayer());
    }
    // The running scene is the stand-in of that menu screen (no menus are linked into the test).
    bool runs(jiffy::MenuScreen screen) const {
        auto* placeholder = runningLayer<jiffy::MenuPlaceholder>();
        return placeholder && placeholder->screen() == screen;
    }

    test::TempDir package;
    test::EventRecorder events;
    eng::Scene* scene = nullptr;
};

}  // namespace screentest
