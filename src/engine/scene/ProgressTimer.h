#pragma once

#include <vector>

#include "engine/action/Action.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Sprite.h"

namespace eng {

enum class ProgressType { Radial, Bar };

// Shows part of a sprite's picture by a percentage, 0 to 100: a pie (radial) or a bar.
//
// - Radial: a wedge about the midpoint, from 12 o'clock clockwise (counter-clockwise when
//   reversed); the shown part grows with the percentage.
// - Bar: the shown part grows from the midpoint along the axes whose barChangeRate is 1; an axis
//   with rate 0 is always shown whole. Midpoint (0, 0.5) with rate (1, 0) grows left to right.
// The sprite's tint, opacity and flips apply. The timer has the sprite's size and anchors at its
// centre.
class ProgressTimer : public Node {
  public:
    explicit ProgressTimer(Sprite* sprite);
    bool init() override { return sprite_ != nullptr; }
    static ProgressTimer* create(Sprite* sprite) { return makeAutoreleased<ProgressTimer>(sprite); }

    Sprite* sprite() const { return sprite_; }
    void setSprite(Sprite* sprite);
    ProgressType type() const { return type_; }
    void setType(ProgressType type) { type_ = type; }
    float percentage() const { return percentage_; }
    void setPercentage(float percent);
    bool isReverseDirection() const { return reverse_; }
    void setReverseDirection(bool reverse) { reverse_ = reverse; }
    // Fractions of the size; (0.5, 0.5) by default.
    Vec2 midpoint() const { return midpoint_; }
    void setMidpoint(Vec2 midpoint) { midpoint_ = midpoint; }
    Vec2 barChangeRate() const { return barChangeRate_; }
    void setBarChangeRate(Vec2 rate) { barChangeRate_ = rate; }

    void draw(Renderer& renderer, const AffineTransform& world) override;
    void describe(std::string& picture, std::string& text) const override;

    // The shown polygon as a fan about its first point, in fractions of the size (y up).
    std::vector<Vec2> shownFan() const;

  private:
    std::vector<Vec2> radialFan() const;
    std::vector<Vec2> barFan() const;
    Vertex vertexAt(Vec2 fraction, const AffineTransform& world, Color4B color) const;

    Ref<Sprite> sprite_;
    ProgressType type_ = ProgressType::Radial;
    float percentage_ = 0;
    bool reverse_ = false;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1, 1};
};

// Moves a progress timer's percentage from where it is (or from `from`) to `to`.
class ProgressFromTo : public IntervalAction {
  public:
    ProgressFromTo(float duration, float from, float to, bool fromCurrent)
        : IntervalAction(duration), from_(from), to_(to), fromCurrent_(fromCurrent) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override {
        return makeAutoreleased<ProgressFromTo>(duration(), from_, to_, fromCurrent_);
    }

  private:
    float from_, to_;
    bool fromCurrent_;
    float start_ = 0;
};

ProgressFromTo* progressTo(float duration, float percent);
ProgressFromTo* progressFromTo(float duration, float fromPercent, float toPercent);

}  // namespace eng
