/*
 * Ties a layer's input handlers to the time it is running, and paints the plain and the shaded
 * layer. The enable setters record a flag and call the dispatcher only while the layer runs;
 * onEnter registers what the flags ask for and onExit removes it, so flags may be set before the
 * layer enters. The draw methods describe their shapes in the layer's own space and get their
 * place from the world transform passed in.
 */
#include "engine/scene/Layer.h"

#include <cmath>

#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/Renderer.h"

namespace eng {

Layer::Layer() {
    setAnchorPoint({0.5f, 0.5f});
    setIgnoresAnchorForPosition(true);
    setContentSize(Director::shared().designSize());
}

void Layer::onEnter() {
    registerAll();
    Node::onEnter();
}

void Layer::onExit() {
    unregisterAll();
    Node::onExit();
}

void Layer::registerAll() {
    if (touchEnabled_) registerWithTouchDispatcher();
    if (keypadEnabled_) TouchDispatcher::shared().addBackKeyHandler(this);
    if (accelerometerEnabled_) TouchDispatcher::shared().addAccelerometerHandler(this);
}

// Does not look at the flags, so the dispatcher gets these calls even for kinds that were not
// added.
void Layer::unregisterAll() {
    auto& dispatcher = TouchDispatcher::shared();
    dispatcher.removeHandlers(this);
    dispatcher.removeBackKeyHandler(this);
    dispatcher.removeAccelerometerHandler(this);
}

void Layer::setTouchEnabled(bool enabled) {
    // Without this check, a repeated true on a running layer would register it a second time.
    if (enabled == touchEnabled_) return;
    touchEnabled_ = enabled;
    if (!isRunning()) return;
    if (enabled)
        registerWithTouchDispatcher();
    else
        TouchDispatcher::shared().removeHandlers(this);
}

void Layer::setKeypadEnabled(bool enabled) {
    if (enabled == keypadEnabled_) return;
    keypadEnabled_ = enabled;
    if (!isRunning()) return;
    if (enabled)
        TouchDispatcher::shared().addBackKeyHandler(this);
    else
        TouchDispatcher::shared().removeBackKeyHandler(this);
}

void Layer::setAccelerometerEnabled(bool enabled) {
    if (enabled == accelerometerEnabled_) return;
    accelerometerEnabled_ = enabled;
    if (!isRunning()) return;
    if (enabled)
        TouchDispatcher::shared().addAccelerometerHandler(this);
    else
        TouchDispatcher::shared().removeAccelerometerHandler(this);
}

// Mode, priority and swallowing are read only here, so changing them on a registered layer has no
// effect until it registers again.
void Layer::registerWithTouchDispatcher() {
    if (touchMode_ == TouchMode::OneByOne)
        TouchDispatcher::shared().addTargetedHandler(this, touchPriority_, swallowsTouches_);
    else
        TouchDispatcher::shared().addStandardHandler(this, touchPriority_);
}

void Layer::touchesBegan(const TouchSet&) {}
void Layer::touchesMoved(const TouchSet&) {}
void Layer::touchesEnded(const TouchSet&) {}
void Layer::touchesCancelled(const TouchSet&) {}
bool Layer::touchBegan(Touch*) {
    return false;
}
void Layer::touchMoved(Touch*) {}
void Layer::touchEnded(Touch*) {}
void Layer::touchCancelled(Touch*) {}
void Layer::keyBackClicked() {}
void Layer::didAccelerate(const Acceleration&) {}

// Splits the fill into the node's opacity and colour. draw reads those two, not fill_, so later
// changes to them show.
bool LayerColor::init() {
    setOpacity(fill_.a);
    setColor({fill_.r, fill_.g, fill_.b});
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& world) {
    if (!renderer.drawsAnything() || opacity() == 0) return;
    const Color3B c = color();
    renderer.fillQuad(world, {0, 0, contentSize().width, contentSize().height}, {c.r, c.g, c.b, opacity()});
}

bool LayerGradient::init() {
    return true;
}

void LayerGradient::draw(Renderer& renderer, const AffineTransform& world) {
    if (!renderer.drawsAnything()) return;
    const Size s = contentSize();
    // Project each corner on the direction to find its share of the end colour.
    const float len = std::max(1e-6f, direction_.length());
    // The lower limit on the length keeps a zero direction from dividing by zero; every projection
    // is then 0 and the whole layer takes the start colour.
    const Vec2 dir{direction_.x / len, direction_.y / len};
    const Vec2 corners[4] = {{0, 0}, {s.width, 0}, {0, s.height}, {s.width, s.height}};
    float lo = 1e30f, hi = -1e30f;
    for (Vec2 c : corners) {
        const float p = (c.x - s.width / 2) * dir.x + (c.y - s.height / 2) * dir.y;
        lo = std::min(lo, p);
        hi = std::max(hi, p);
    }
    Vertex v[4];
    const float o = opacity() / 255.0f;
    for (int i = 0; i < 4; ++i) {
        const float p = (corners[i].x - s.width / 2) * dir.x + (corners[i].y - s.height / 2) * dir.y;
        // On a 480 by 320 layer with direction (0, -1), the bottom corners project to 160 and the
        // top ones to -160, so t is 1 at the bottom and 0 at the top.
        const float t = hi > lo ? (p - lo) / (hi - lo) : 0;
        auto mix = [t](std::uint8_t a, std::uint8_t b) { return std::uint8_t(std::lround(a + (b - a) * t)); };
        const Vec2 w = world.apply(corners[i]);
        v[i] = {w.x,
                w.y,
                0,
                0,
                mix(start_.r, end_.r),
                mix(start_.g, end_.g),
                mix(start_.b, end_.b),
                std::uint8_t(mix(start_.a, end_.a) * o)};
    }
    // Two triangles that share the edge from corner 1 to corner 2.
    static constexpr int kIndices[6] = {0, 1, 2, 2, 1, 3};
    renderer.drawTriangles(nullptr, v, 4, kIndices, 6);
}

bool Scene::init() {
    setAnchorPoint({0.5f, 0.5f});
    setIgnoresAnchorForPosition(true);
    setContentSize(Director::shared().designSize());
    return true;
}

}  // namespace eng
