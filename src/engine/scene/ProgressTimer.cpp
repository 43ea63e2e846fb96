/*
 * Draws a percentage of a sprite's picture by cutting a polygon out of the unit square. draw asks
 * shownFan for the polygon as fractions of the size, vertexAt turns each fraction into a world
 * position and a texture position, and the triangles all share the first point. The sprite
 * supplies texture, colour and size but is not a child, so its own position and scale play no
 * part. ProgressFromTo animates the picture by setting the percentage over time.
 */
#include "engine/scene/ProgressTimer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace eng {

namespace {

// Where the ray from `centre` in direction `dir` leaves the unit square.
Vec2 exitPoint(Vec2 centre, Vec2 dir) {
    // The nearest border ahead wins. From (0.5, 0.5) in direction (1, 0.5) the right side is at t
    // = 0.5 and the top at t = 1, giving (1, 0.75). Components near zero are skipped, since they
    // would divide by almost nothing.
    float t = 1e30f;
    if (dir.x > 1e-6f) t = std::min(t, (1 - centre.x) / dir.x);
    if (dir.x < -1e-6f) t = std::min(t, -centre.x / dir.x);
    if (dir.y > 1e-6f) t = std::min(t, (1 - centre.y) / dir.y);
    if (dir.y < -1e-6f) t = std::min(t, -centre.y / dir.y);
    return centre + dir * t;
}

// Angle from 12 o'clock in the sweep's direction, 0 to 2 pi. sweep is 1 for clockwise, -1 otherwise.
float sweepAngle(Vec2 from, Vec2 to, float sweep) {
    // The arguments are swapped, x before y, so that zero points up. A point straight to the right
    // gives pi/2 clockwise; counter-clockwise it gives -pi/2, which becomes 3 pi/2.
    const float a = std::atan2(sweep * (to.x - from.x), to.y - from.y);
    return a < 0 ? a + 2 * std::numbers::pi_v<float> : a;
}

}  // namespace

ProgressTimer::ProgressTimer(Sprite* sprite) {
    setAnchorPoint({0.5f, 0.5f});
    setSprite(sprite);
}

void ProgressTimer::setSprite(Sprite* sprite) {
    sprite_ = sprite;
    // The size is copied at this call.
    setContentSize(sprite ? sprite->contentSize() : Size{});
}

void ProgressTimer::setPercentage(float percent) {
    // The fan code relies on this range: more than 100 would sweep past a full turn or widen a bar
    // beyond the picture.
    percentage_ = std::clamp(percent, 0.0f, 100.0f);
}

std::vector<Vec2> ProgressTimer::shownFan() const {
    // An empty fan makes draw stop early.
    if (percentage_ <= 0) return {};
    return type_ == ProgressType::Radial ? radialFan() : barFan();
}

std::vector<Vec2> ProgressTimer::radialFan() const {
    const Vec2 c{std::clamp(midpoint_.x, 0.0f, 1.0f), std::clamp(midpoint_.y, 0.0f, 1.0f)};
    const float sweep = reverse_ ? -1.0f : 1.0f;
    const float end = percentage_ / 100 * 2 * std::numbers::pi_v<float>;
    std::vector<std::pair<float, Vec2>> corners;
    for (Vec2 corner : {Vec2{0, 0}, Vec2{1, 0}, Vec2{0, 1}, Vec2{1, 1}}) {
        const float a = sweepAngle(c, corner, sweep);
        // A corner on the midpoint has no angle, and one at angle 0 is already the starting point
        // on the border.
        if (corner != c && a > 0 && a < end) corners.emplace_back(a, corner);
    }
    std::sort(corners.begin(), corners.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    // For 25 percent clockwise about the middle, end is pi/2 and only the corner (1, 1), at pi/4,
    // is passed. The fan is (0.5, 0.5), (0.5, 1), (1, 1), (1, 0.5).
    std::vector<Vec2> fan{c, exitPoint(c, {0, 1})};
    for (const auto& corner : corners) fan.push_back(corner.second);
    fan.push_back(exitPoint(c, {sweep * std::sin(end), std::cos(end)}));
    return fan;
}

std::vector<Vec2> ProgressTimer::barFan() const {
    const float shown = percentage_ / 100;
    auto span = [shown](float mid, float rate) {
        // The rate blends between whole and shown: at 25 percent, rate 1 gives 0.25, rate 0 gives
        // 1 and rate 0.5 gives 0.625.
        const float width = std::clamp(rate, 0.0f, 1.0f) * shown + (1 - std::clamp(rate, 0.0f, 1.0f));
        // The midpoint shares out the hidden part. With width 0.25, midpoint 0 shows 0 to 0.25,
        // 0.5 shows 0.375 to 0.625 and 1 shows 0.75 to 1.
        const float low = std::clamp(mid, 0.0f, 1.0f) * (1 - width);
        return std::pair{low, low + width};
    };
    const auto [x0, x1] = span(midpoint_.x, barChangeRate_.x);
    const auto [y0, y1] = span(midpoint_.y, barChangeRate_.y);
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

Vertex ProgressTimer::vertexAt(Vec2 f, const AffineTransform& world, Color4B color) const {
    const Size size = contentSize();
    const Vec2 p = world.apply({f.x * size.width, f.y * size.height});
    const Sprite::UvRect uv = sprite_->textureCoordinates();
    // Fractions run upwards but v0 belongs to the top edge, so v is blended from v1 to v0. Needs a
    // sprite, which draw has checked.
    return {p.x,     p.y,    uv.u0 + (uv.u1 - uv.u0) * f.x, uv.v1 + (uv.v0 - uv.v1) * f.y, color.r, color.g,
            color.b, color.a};
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& world) {
    if (!renderer.drawsAnything() || !sprite_ || !sprite_->texture()) return;
    const std::vector<Vec2> fan = shownFan();
    if (fan.size() < 3) return;
    const Color4B color = sprite_->drawColor();
    const AffineTransform shaken = withDrawOffset(*this, world);
    std::vector<Vertex> vertices;
    vertices.reserve(fan.size());
    std::vector<int> indices;
    for (Vec2 f : fan) vertices.push_back(vertexAt(f, shaken, color));
    // Four points give the triangles 0 1 2 and 0 2 3.
    for (int i = 1; i + 1 < int(fan.size()); ++i) indices.insert(indices.end(), {0, i, i + 1});
    renderer.drawTriangles(sprite_->texture(), vertices.data(), int(vertices.size()), indices.data(),
                           int(indices.size()));
}

void ProgressTimer::describe(std::string& picture, std::string& text) const {
    if (sprite_) sprite_->describe(picture, text);
}

void ProgressFromTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    auto* timer = dynamic_cast<ProgressTimer*>(target);
    // Read when the action starts, not when it is made, so progressTo continues from whatever is
    // shown by then.
    start_ = fromCurrent_ && timer ? timer->percentage() : from_;
}

void ProgressFromTo::update(float t) {
    if (auto* timer = dynamic_cast<ProgressTimer*>(target()))
        timer->setPercentage(start_ + (to_ - start_) * t);
}

ProgressFromTo* progressTo(float duration, float percent) {
    // The 0 is used as the start only if the target is not a ProgressTimer, and then update
    // changes nothing.
    return makeAutoreleased<ProgressFromTo>(duration, 0.0f, percent, true);
}

ProgressFromTo* progressFromTo(float duration, float fromPercent, float toPercent) {
    return makeAutoreleased<ProgressFromTo>(duration, fromPercent, toPercent, false);
}

}  // namespace eng
