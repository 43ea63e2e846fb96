#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/base/Events.h"
#include "engine/director/Director.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/PackageFiles.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"

namespace drawing {

// Pixels per point of the test package, on purpose not the default 3, so reading package.json shows.
constexpr float kPackagePixelsPerPoint = 2;

struct Rgba {
    int r, g, b, a;
};

struct MissingRecorder : eng::EventSink {
    void record(eng::EventKind kind, std::string_view name) override {
        if (kind == eng::EventKind::Missing) missing.emplace_back(name);
    }
    std::vector<std::string> missing;
};

// A throw-away package (package.json, pictures/, fonts/, text/), a running scene and an offscreen
// canvas of 640 x 1066 pixels (2 pixels a design point).
class Drawing : public ::testing::Test {
  protected:
    void SetUp() override {
        root = std::filesystem::temp_directory_path() /
               ("jiffy-drawing-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        for (const char* folder : {"pictures", "fonts", "text"})
            std::filesystem::create_directories(root / folder);
        std::ofstream(root / "package.json") << R"({"pixels_per_point": 2})";
        eng::setPackageRoot(root.string());
        eng::EventSink::install(&events);
        eng::Director::shared().reset();
        scene = eng::Scene::create();
        eng::Director::shared().runWithScene(scene);
        canvas = eng::Canvas::offscreen(640, 1066);
        ASSERT_TRUE(canvas);
    }
    void TearDown() override {
        eng::Director::shared().reset();
        eng::TextureCache::shared().removeAllTextures();
        canvas.reset();
        eng::EventSink::install(nullptr);
        eng::setPackageRoot("");
        std::filesystem::remove_all(root);
    }

    // Writes a picture into the package: w x h pixels, each pixel's colour from `paint`.
    template <class Paint>
    void writePicture(const std::string& name, int w, int h, Paint paint) {
        eng::Image image(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const Rgba c = paint(x, y);
                std::uint8_t* p = image.pixel(x, y);
                p[0] = std::uint8_t(c.r), p[1] = std::uint8_t(c.g), p[2] = std::uint8_t(c.b),
                p[3] = std::uint8_t(c.a);
            }
        ASSERT_TRUE(image.savePng((root / "pictures" / name).string()));
        eng::setPackageRoot(root.string());  // the package is indexed once: index it again
    }
    // 20 x 20 pixels (10 x 10 points): red top left, green top right, blue bottom left, white bottom right.
    void writeQuadrants(const std::string& name) {
        writePicture(name, 20, 20, [](int x, int y) {
            if (y < 10) return x < 10 ? Rgba{255, 0, 0, 255} : Rgba{0, 255, 0, 255};
            return x < 10 ? Rgba{0, 0, 255, 255} : Rgba{255, 255, 255, 255};
        });
    }

    // One director step drawn into the canvas; returns what it shows.
    eng::Image frame() {
        canvas->beginFrame();
        eng::Director::shared().step(*canvas);
        canvas->endFrame();
        return canvas->readPixels();
    }
    void steps(int n) {
        eng::NullRenderer none;
        for (int i = 0; i < n; ++i) eng::Director::shared().step(none);
    }
    // The colour at a design point of the last frame.
    static Rgba at(const eng::Image& image, float x, float y) {
        const eng::Rect v = eng::Director::shared().viewportPixels();
        const float ppp = eng::Director::shared().pixelsPerPoint();
        const int px = int(v.minX() + x * ppp),
                  py = int(v.minY() + (eng::Director::shared().designSize().height - y) * ppp);
        const std::uint8_t* p = image.pixel(px, py);
        return {p[0], p[1], p[2], p[3]};
    }

    std::filesystem::path root;
    MissingRecorder events;
    eng::Ref<eng::Scene> scene;
    std::unique_ptr<eng::Canvas> canvas;
};

}  // namespace drawing

#define EXPECT_RGB_NEAR(actual, er, eg, eb, tolerance)                                                \
    do {                                                                                              \
        const drawing::Rgba c_ = (actual);                                                            \
        EXPECT_TRUE(std::abs(c_.r - (er)) <= (tolerance) && std::abs(c_.g - (eg)) <= (tolerance) &&   \
                    std::abs(c_.b - (eb)) <= (tolerance))                                             \
            << "got " << c_.r << "," << c_.g << "," << c_.b << " want " << (er) << "," << (eg) << "," \
            << (eb);                                                                                  \
    } while (0)
