/*
 * Turns real time into fixed logic steps and runs one scene through them. The front gives elapsed
 * time to advance(), which calls step() for each whole step due; a step moves input, actions,
 * timers, a waiting scene change and drawing along in that order. Scene requests rest in pending_
 * until the step's scene phase, so a scene is not torn down under its own call-backs. The frame
 * methods keep one scale and one viewport, which convert window pixels to design points.
 */
#include "engine/director/Director.h"

#include <algorithm>
#include <chrono>

#include "engine/action/ActionManager.h"
#include "engine/base/NotificationCenter.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scheduler.h"
#include "engine/text/BitmapFont.h"

namespace eng {

namespace {
// One step in whole nanoseconds, 1/60 s rounded up: sixty steps make 1'000'000'020 ns. Input
// timestamps are multiples of this, not wall time.
constexpr std::int64_t kStepNanoseconds = 16'666'667;
}

Director& Director::shared() {
    // The services a scene's nodes call as they go are made first, so that they are destroyed after
    // the director at exit: a scene still held then (no stopRuntime) ends cleanly.
    static Director& director = []() -> Director& {
        NotificationCenter::shared();
        ActionManager::shared();
        Scheduler::shared();
        static Director made;
        return made;
    }();
    return director;
}

void Director::setDesignSize(Size size) {
    designSize_ = size;
    fitViewport();
}

void Director::setDesignResolutionSize(Size size, ResolutionPolicy /*policy: show-all is the only one*/) {
    setDesignSize(size);
}

void Director::setFramePixels(int width, int height) {
    // At least one pixel each way, so that a window of size 0 does not give a zero scale, by which
    // windowToDesign() divides.
    framePixels_ = {float(std::max(width, 1)), float(std::max(height, 1))};
    fitViewport();
}

void Director::fitViewport() {
    const float width = framePixels_.width, height = framePixels_.height;
    // A 720 x 1280 window gives ratios of 2.25 and about 2.40 for 320 x 533 points; the smaller
    // one wins, the frame is 720 x 1199.25 pixels, and bars of 40.375 pixels lie above and below
    // it.
    pixelsPerPoint_ = std::min(width / designSize_.width, height / designSize_.height);
    const float w = designSize_.width * pixelsPerPoint_, h = designSize_.height * pixelsPerPoint_;
    viewport_ = {(width - w) / 2, (height - h) / 2, w, h};
}

Vec2 Director::windowToDesign(float px, float py) const {
    // Pixels count down from the top and design points up from the bottom, hence the subtraction
    // for y. Nothing is clamped: a position in the bars comes out below 0 or beyond the design
    // size.
    return {(px - viewport_.minX()) / pixelsPerPoint_,
            designSize_.height - (py - viewport_.minY()) / pixelsPerPoint_};
}

void Director::runWithScene(Scene* scene) {
    // Only a first scene outside a step is entered at once. Otherwise the request waits like any
    // replacement, since entering here would cut into the running step.
    if (!running_ && !stepping_) {
        running_ = scene;
        if (running_) {
            running_->onEnter();
            running_->onEnterTransitionDidFinish();
        }
        return;
    }
    replaceScene(scene);
}

void Director::replaceScene(Scene* scene) {
    // A null scene withdraws an earlier request: applyPendingScene() then finds nothing to do and
    // the running scene stays.
    pending_ = scene;
}

void Director::applyPendingScene() {
    if (!pending_) return;
    // Taken out of pending_ before any call-back runs, so that a replaceScene() made by onExit()
    // or onEnter() stands as a new request for the next step.
    Ref<Scene> next = std::move(pending_);
    if (running_) {
        Ref<Scene> old = std::move(running_);
        old->onExit();
        old->cleanup();
    }
    running_ = next;
    running_->onEnter();
    running_->onEnterTransitionDidFinish();
}

void Director::purgeCachedData() {
    SpriteFrameCache::shared().removeUnusedSpriteFrames();
    BitmapFont::removeUnusedFonts();
    TextureCache::shared().removeUnusedTextures();
}

void Director::purgeCachedDataOverSteps() {
    SpriteFrameCache::shared().removeUnusedSpriteFrames();
    BitmapFont::removeUnusedFonts();
    TextureCache::shared().removeUnusedTexturesOverSteps();
}

void Director::resume() {
    paused_ = false;
    accumulated_ = 0;  // the paused time never reaches the game
}

void Director::startAnimation() {
    animating_ = true;
    accumulated_ = 0;
}

int Director::advance(double seconds, Renderer* frame) {
    if (!animating_) return 0;
    NullRenderer none;
    if (paused_) {
        if (frame) drawScene(*frame);
        AutoreleasePool::drain();
        return 0;
    }
    accumulated_ += std::max(0.0, seconds);
    // 0.04 s makes 2 steps due and leaves about 0.0067 s for the next call. The small addend
    // counts a step that rounding left a hair short; the subtraction below can then dip under
    // zero, which the clamp after the loop mends.
    int due = int(accumulated_ / kStep + 1e-9);
    if (due > kMaxCatchUpSteps) {
        due = kMaxCatchUpSteps;
        accumulated_ = due * kStep;  // the rest of a stall is dropped
    }
    for (int i = 0; i < due; ++i) {
        accumulated_ -= kStep;
        const bool last = i == due - 1;
        // Catch-up steps before the last still visit the scene, with a renderer that is not the
        // caller's, so drawing hooks run once per step.
        step(last && frame ? *frame : static_cast<Renderer&>(none));
        // Game code may pause or stop during a step; the steps still due are then not run.
        if (paused_ || !animating_) break;
    }
    accumulated_ = std::max(0.0, accumulated_);
    return due;
}

void Director::step(Renderer& renderer) {
    const auto started = std::chrono::steady_clock::now();
    stepping_ = true;
    // Counted before input is delivered, so the first step's input carries a timestamp of one
    // step, not zero.
    ++steps_;
    input_.deliver(std::int64_t(steps_) * kStepNanoseconds);
    for (auto& hook : inputHooks_) hook();
    ActionManager::shared().update(kStep);
    Scheduler::shared().update(kStep);
    // After actions and timers, so their requests count in this step, and before drawing, so the
    // new scene is drawn in the step it enters.
    applyPendingScene();
    drawScene(renderer);
    AutoreleasePool::drain();
    stepping_ = false;
    lastStepSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

void Director::deliverPendingInput() {
    // steps_ does not move, so this input bears the timestamp of the last step run.
    input_.deliver(std::int64_t(steps_) * kStepNanoseconds);
    AutoreleasePool::drain();
}

void Director::drawScene(Renderer& renderer) {
    // The local reference keeps the scene alive if a drawing hook makes the director let go of it.
    if (Ref<Scene> scene = running_) scene->visit(renderer, AffineTransform::identity());
}

void Director::reset() {
    // Dropped first, so that a scene still waiting is never entered. The running scene then leaves
    // while actions, timers and handlers still exist. steps_ and the input hooks are kept.
    pending_.reset();
    if (running_) {
        Ref<Scene> old = std::move(running_);
        old->onExit();
        old->cleanup();
    }
    ActionManager::shared().clear();
    Scheduler::shared().clear();
    TouchDispatcher::shared().clear();
    input_.clear();
    AutoreleasePool::drain();
    accumulated_ = 0;
    paused_ = false;
    animating_ = true;
}

}  // namespace eng
