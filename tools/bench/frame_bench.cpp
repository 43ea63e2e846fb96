// Measures the game's logic step and its drawn frame, the frame beside a bare SDL loop that draws
// the same triangles into the same kind of target, in one run. Prints "name value" lines.
//
// Usage: frame_bench PACKAGE_DIR [STEPS]
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/GameApplication.h"
#include "engine/director/Director.h"
#include "engine/platform/Runtime.h"
#include "engine/render/Canvas.h"
#include "engine/render/Texture.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWidth = 1080, kHeight = 1799;  // a phone's frame in pixels

double seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// Sorts its own copy, so the caller's samples keep their order, then takes the element at p times
// the count, cut to a whole index and capped at the last one. With 3000 values and 0.99 that is
// index 2970. The list must not be empty, because the cap is its size minus one.
double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(p * double(values.size())))];
}

// Keeps what one frame drew, to replay it without the engine.
struct Recorder : eng::Renderer {
    struct Call {
        eng::Texture* texture;
        std::vector<eng::Vertex> vertices;
        std::vector<int> indices;
    };
    bool drawsAnything() const override { return true; }
    // Copies the vertices and indices, so the recording does not depend on the engine's buffers
    // after the call. The texture is kept only as a borrowed pointer.
    void drawTriangles(eng::Texture* texture, const eng::Vertex* v, int vc, const int* ix, int ic) override {
        calls.push_back({texture, {v, v + vc}, {ix, ix + ic}});
    }
    std::vector<Call> calls;
};

struct BareCall {
    SDL_Texture* texture;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};

// The recorded triangles in the canvas's pixels, ready for SDL_RenderGeometry.
std::vector<BareCall> toPixels(const Recorder& recorder, SDL_Renderer* renderer) {
    const auto& director = eng::Director::shared();
    const eng::Rect vp = director.viewportPixels();
    const float scale = director.pixelsPerPoint(), top = director.designSize().height;
    std::vector<BareCall> out;
    for (const auto& call : recorder.calls) {
        // An SDL texture belongs to one renderer, so the replay has to draw with the renderer
        // passed in here. A call without a texture keeps a null one and is drawn in plain vertex
        // colours.
        BareCall bare{call.texture ? call.texture->sdlTexture(renderer) : nullptr, {}, call.indices};
        // Design points count y upwards and pixels count it downwards, hence top minus y. With a
        // scale of 2, a design height of 500 and a viewport starting at y 10, a vertex at y 500
        // lands on pixel row 10 and one at y 0 on row 1010.
        for (const auto& v : call.vertices)
            bare.vertices.push_back({{vp.minX() + v.x * scale, vp.minY() + (top - v.y) * scale},
                                     {v.r, v.g, v.b, v.a},
                                     {v.u, v.v}});
        out.push_back(std::move(bare));
    }
    return out;
}

// Times each call on its own and returns the median in seconds, so a few slow frames barely move
// the result.
double medianFrame(int frames, auto&& drawOne) {
    std::vector<double> times;
    for (int i = 0; i < frames; ++i) {
        const auto t0 = Clock::now();
        drawOne();
        times.push_back(seconds(t0, Clock::now()));
    }
    return percentile(times, 0.5);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: frame_bench PACKAGE_DIR [STEPS]\n", stderr);
        return 2;
    }
    // Smaller arguments are raised to 100 steps, where the 99th percentile is index 99, the
    // slowest step.
    const int steps = argc > 2 ? std::max(100, std::stoi(argv[2])) : 3000;
    const auto saves = std::filesystem::temp_directory_path() / "jiffy-bench-saves";
    const auto start = eng::startRuntime(
        {argv[1], saves.string(), /*silent=*/true, /*offline=*/true, /*throwawaySave=*/false});
    if (!start.ok) {
        std::fputs(fmt::format("frame_bench: {}\n", start.problem).c_str(), stderr);
        return 1;
    }
    GameApplication::shared().launch();
    auto& director = eng::Director::shared();

    eng::NullRenderer none;
    std::vector<double> stepTimes;
    for (int i = 0; i < steps; ++i) {
        const auto t0 = Clock::now();
        director.step(none);
        stepTimes.push_back(seconds(t0, Clock::now()));
    }
    fmt::print("step_p99_ms {:.4f}\n", percentile(stepTimes, 0.99) * 1000);

    auto canvas = eng::Canvas::offscreen(kWidth, kHeight);
    if (!canvas) return 1;
    canvas->beginFrame();
    Recorder recorder;
    director.step(recorder);
    // Converted before any timing starts, so the bare loop pays for SDL calls alone. It repeats
    // this one frame, while the engine's loop steps the game on with each frame.
    const auto bare = toPixels(recorder, canvas->sdlRenderer());
    SDL_Renderer* renderer = canvas->sdlRenderer();
    const int frames = 200;
    const double engineFrame = medianFrame(frames, [&] {
        canvas->beginFrame();
        director.step(*canvas);
        canvas->endFrame();
    });
    const double bareFrame = medianFrame(frames, [&] {
        SDL_SetRenderDrawColor(renderer, 40, 34, 30, 255);
        SDL_RenderClear(renderer);
        for (const auto& call : bare)
            SDL_RenderGeometry(renderer, call.texture, call.vertices.data(), int(call.vertices.size()),
                               call.indices.data(), int(call.indices.size()));
        // SDL may queue draw commands; flushing inside the timed call makes the measurement
        // include handing them over.
        SDL_RenderFlush(renderer);
    });
    fmt::print("frame_ms {:.4f}\nbare_frame_ms {:.4f}\ntriangles {}\n", engineFrame * 1000, bareFrame * 1000,
               canvas->trianglesLastFrame());
    // The canvas is released while the runtime is still up.
    canvas.reset();
    eng::stopRuntime();
    return 0;
}
