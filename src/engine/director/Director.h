#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Object.h"
#include "engine/director/InputQueue.h"

namespace eng {

class Renderer;
class Scene;

// How the design frame is fitted into the window. Only show-all is offered: the whole design area
// stays visible, scaled evenly by the smaller of the two window-to-design ratios, with bars on the
// spare sides. The number is the code games pass for it.
enum class ResolutionPolicy { ShowAll = 2 };

// Runs the game in fixed logic steps of 1/60 s, whatever the display does.
//
// A step is, in order: input (fingers, back key, tilt) and other answers that arrived (HTTP,
// textures loaded in the background); actions; timers; a pending scene change; the drawing hooks of
// every visible node (also when nothing is drawn); the autorelease pool.
//
// The front calls advance() with the real time that passed. After a stall the loop catches up at
// most four steps; time spent stopped or paused never reaches the game. Pausing holds all logic but
// keeps drawing; stopping the animation holds drawing too.
//
// The frame is portrait, 320 x 533 design points, shown whole in the window ("show all"): scaled
// evenly to fit, centred, with bars on the spare sides.
class Director {
  public:
    static constexpr int kStepsPerSecond = 60;
    static constexpr float kStep = 1.0f / kStepsPerSecond;
    static constexpr int kMaxCatchUpSteps = 4;

    static Director& shared();

    // --- the frame
    // The window in design points (what the game lays out in). Changing it refits the viewport.
    Size designSize() const { return designSize_; }
    void setDesignSize(Size size);
    void setDesignResolutionSize(Size size, ResolutionPolicy policy);
    // The window's drawable size in pixels; fixes the viewport.
    void setFramePixels(int width, int height);
    Size framePixels() const { return framePixels_; }
    // Resource pixels per design point of the target the game chose; 1 unless the game sets it.
    // The package's pictures carry their size in points, so this changes no size on screen: it is
    // the game's own record of its target.
    float contentScaleFactor() const { return contentScale_; }
    void setContentScaleFactor(float scale) { contentScale_ = scale; }
    // Where the design frame lies in the window, in pixels from the top left.
    Rect viewportPixels() const { return viewport_; }
    // Screen pixels per design point.
    float pixelsPerPoint() const { return pixelsPerPoint_; }
    // A window position (pixels from the top left) in design points.
    Vec2 windowToDesign(float px, float py) const;

    // --- scenes
    void runWithScene(Scene* scene);
    // Takes effect after the current call-backs, in this step's scene phase; the last request wins.
    void replaceScene(Scene* scene);
    Scene* runningScene() const { return running_; }
    // What a screen asks for once it is shown: forgets the cached sprite frames and the bitmap
    // fonts that nothing uses, and then every texture that nothing holds, in that order, so that a
    // picture kept only by an unused frame or font goes as well.
    void purgeCachedData();
    // The same, for a screen that comes in the step a play ends: the textures go a few a step from
    // the next step on (TextureCache::removeUnusedTexturesOverSteps), so the step stays short.
    void purgeCachedDataOverSteps();

    // --- running
    void pause() { paused_ = true; }
    void resume();
    bool isPaused() const { return paused_; }
    void stopAnimation() { animating_ = false; }
    void startAnimation();
    bool isAnimating() const { return animating_; }
    // Runs the steps that `seconds` of real time made due (at most four); the last of them, or a
    // frame of its own while paused, is drawn into `frame` when given. Returns the steps run.
    int advance(double seconds, Renderer* frame);
    // Exactly one logic step, drawing into `renderer`.
    void step(Renderer& renderer);
    // Seconds until the next step is due.
    double timeToNextStep() const { return kStep - accumulated_; }

    InputQueue& input() { return input_; }
    // Hands the game what input is queued now, outside a step and without game time passing: the
    // fingers a front cancels before the app goes to the background reach the game first.
    void deliverPendingInput();
    // Called in the input phase of every step, in order of adding (HTTP answers, texture loads).
    void addInputPhaseHook(std::function<void()> hook) { inputHooks_.push_back(std::move(hook)); }

    // Steps run since start; the virtual game time is steps x kStep.
    std::uint64_t steps() const { return steps_; }
    double gameTime() const { return double(steps_) * kStep; }
    // Wall time the last step's logic took, in seconds (frame statistics).
    double lastStepSeconds() const { return lastStepSeconds_; }
    void setStatsShown(bool shown) { statsShown_ = shown; }
    bool statsShown() const { return statsShown_; }

    // Ends the running scene and drops every action, timer, handler and queued input (shutdown, tests).
    void reset();

  private:
    void applyPendingScene();
    void drawScene(Renderer& renderer);

    void fitViewport();

    Size designSize_{320, 533};
    Size framePixels_{320, 533};
    float contentScale_ = 1;
    Rect viewport_{0, 0, 320, 533};
    float pixelsPerPoint_ = 1;
    Ref<Scene> running_;
    Ref<Scene> pending_;
    InputQueue input_;
    std::vector<std::function<void()>> inputHooks_;
    double accumulated_ = 0;
    std::uint64_t steps_ = 0;
    double lastStepSeconds_ = 0;
    bool paused_ = false;
    bool animating_ = true;
    bool stepping_ = false;
    bool statsShown_ = false;
};

}  // namespace eng
