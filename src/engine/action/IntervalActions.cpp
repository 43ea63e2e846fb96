/*
 * Holds the actions that change a node over time: moving, scaling, turning, fading, tinting,
 * blinking and shaking. Each reads what it needs from the node in startWithTarget() and then
 * computes every step from those values and the progress t, so start must come before update.
 * Clones are built from the constructor arguments alone and carry nothing of a run in progress.
 * The shaking and blinking actions also clean up when stopped early. The factories at the end
 * choose the class and its mode.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include "engine/action/ActionManager.h"
#include "engine/action/Actions.h"
#include "engine/base/Random.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace eng {

namespace {

// Clamping comes before the narrowing, so a value outside the byte range sticks at the limit
// instead of wrapping: 260 gives 255, -3 gives 0.
std::uint8_t toByte(float value) {
    return std::uint8_t(std::clamp(std::lround(value), 0L, 255L));
}

class Delay : public IntervalAction {
  public:
    using IntervalAction::IntervalAction;
    // Nothing to do on a step; only the duration matters.
    void update(float) override {}
    Action* clone() const override { return makeAutoreleased<Delay>(duration()); }
};

// A straight move, or with hops on the way. It moves the node by its own change since its
// previous step, so that moves running together add up; what others did is kept in shift_.
class Move : public IntervalAction {
  public:
    enum class Goal { By, To };
    // A negative number of jumps counts as 0, which is a straight move.
    Move(float duration, Goal goal, Vec2 given, float height = 0, int jumps = 0)
        : IntervalAction(duration), goal_(goal), given_(given), height_(height), jumps_(std::max(jumps, 0)) {}

    void startWithTarget(Node* target) override {
        IntervalAction::startWithTarget(target);
        // With last_ equal to the present position, the first step finds no foreign movement.
        // Clearing shift_ lets the same action run again.
        start_ = last_ = target->position();
        end_ = goal_ == Goal::To ? given_ : start_ + given_;
        shift_ = {};
    }
    void update(float t) override {
        // Whatever moved the node since the last step is added to the shift. Going from x = 0 to
        // 100, this sets 20 at t = 0.2; if another action then adds 5, the shift becomes 5 and t =
        // 0.3 sets 35.
        shift_ += target()->position() - last_;
        // The end is taken as stored, free of rounding. The shift is still added below, so a
        // move-to lands beside its goal by as much as others moved the node.
        const Vec2 along = t >= 1 ? end_ : start_ + (end_ - start_) * t;
        last_ = along + shift_ + Vec2{0, hop(t)};
        target()->setPosition(last_);
    }
    Action* clone() const override {
        return makeAutoreleased<Move>(duration(), goal_, given_, height_, jumps_);
    }

  private:
    // Height above the line: 4 h u (1 - u), u the progress within the present hop; 0 at every landing.
    float hop(float t) const {
        if (jumps_ == 0 || t >= 1) return 0;
        // With 2 jumps, t = 0.25 gives u = 0.5, the full height; t = 0.5 gives u = 0, the landing
        // between the hops.
        const float u = std::fmod(t * float(jumps_), 1.0f);
        return 4 * height_ * u * (1 - u);
    }

    Goal goal_;
    Vec2 given_;
    float height_;
    int jumps_;
    Vec2 start_, end_, last_, shift_;
};

class Scale : public IntervalAction {
  public:
    enum class Goal { By, To };
    Scale(float duration, Goal goal, float x, float y)
        : IntervalAction(duration), goal_(goal), x_(x), y_(y) {}

    void startWithTarget(Node* target) override {
        IntervalAction::startWithTarget(target);
        fromX_ = target->scaleX();
        fromY_ = target->scaleY();
        // Scaling by a factor multiplies the scale found at the start: 1.5 by 2 ends at 3, and a
        // scale of 0 stays 0.
        toX_ = goal_ == Goal::To ? x_ : fromX_ * x_;
        toY_ = goal_ == Goal::To ? y_ : fromY_ * y_;
    }
    void update(float t) override {
        // These are absolute values, so unlike moves, two scales running on one node do not
        // combine; the later write wins.
        target()->setScaleX(tween(fromX_, toX_, t));
        target()->setScaleY(tween(fromY_, toY_, t));
    }
    Action* clone() const override { return makeAutoreleased<Scale>(duration(), goal_, x_, y_); }

  private:
    Goal goal_;
    float x_, y_;
    float fromX_ = 1, fromY_ = 1, toX_ = 1, toY_ = 1;
};

// The turn from `from` to `to` the short way, in (-180, 180].
float shortTurn(float from, float to) {
    // The remainder lies in [-180, 180]: from 350 to 10 the difference -340 becomes a turn of 20,
    // from 10 to 350 it becomes -20.
    float turn = std::remainder(to - from, 360.0f);
    // A half turn can come out with either sign; this makes it go the positive way each time.
    if (turn == -180) turn = 180;
    return turn;
}

class Rotate : public IntervalAction {
  public:
    enum class Goal { By, To };
    Rotate(float duration, Goal goal, float degrees)
        : IntervalAction(duration), goal_(goal), degrees_(degrees) {}

    void startWithTarget(Node* target) override {
        IntervalAction::startWithTarget(target);
        from_ = target->rotation();
        // A rotate-by keeps its angle whole, so 720 turns twice round; only a rotate-to is
        // shortened.
        turn_ = goal_ == Goal::To ? shortTurn(from_, degrees_) : degrees_;
    }
    void update(float t) override {
        // At the end a rotate-to reads back the angle as given, not the angle reached by turning.
        const float end = goal_ == Goal::To ? degrees_ : from_ + turn_;
        target()->setRotation(t >= 1 ? end : from_ + turn_ * t);
    }
    Action* clone() const override { return makeAutoreleased<Rotate>(duration(), goal_, degrees_); }

  private:
    Goal goal_;
    float degrees_;
    float from_ = 0, turn_ = 0;
};

class Fade : public IntervalAction {
  public:
    // Lies outside the opacity range 0 to 255, so it cannot be mistaken for a given start; this is
    // why from is an int.
    static constexpr int kFromPresent = -1;
    Fade(float duration, int from, std::uint8_t to) : IntervalAction(duration), from_(from), to_(to) {}

    void startWithTarget(Node* target) override {
        IntervalAction::startWithTarget(target);
        // With a fixed start the node's present opacity is ignored, and the node jumps to that
        // start on its first step.
        start_ = from_ == kFromPresent ? target->opacity() : float(from_);
    }
    void update(float t) override { target()->setOpacity(toByte(tween(start_, to_, t))); }
    Action* clone() const override { return makeAutoreleased<Fade>(duration(), from_, to_); }

  private:
    int from_;
    std::uint8_t to_;
    float start_ = 0;
};

class Tint : public IntervalAction {
  public:
    enum class Goal { By, To };
    Tint(float duration, Goal goal, int r, int g, int b)
        : IntervalAction(duration), goal_(goal), given_{r, g, b} {}

    void startWithTarget(Node* target) override {
        IntervalAction::startWithTarget(target);
        const Color3B c = target->color();
        from_ = {float(c.r), float(c.g), float(c.b)};
        // The goal is clamped, not just each step: red 200 plus 100 aims at 255, so the change
        // spreads over the whole duration instead of stopping early.
        for (int i = 0; i < 3; ++i)
            to_[i] = float(std::clamp(goal_ == Goal::To ? given_[i] : int(from_[i]) + given_[i], 0, 255));
    }
    void update(float t) override {
        target()->setColor({toByte(tween(from_[0], to_[0], t)), toByte(tween(from_[1], to_[1], t)),
                            toByte(tween(from_[2], to_[2], t))});
    }
    Action* clone() const override {
        return makeAutoreleased<Tint>(duration(), goal_, given_[0], given_[1], given_[2]);
    }

  private:
    Goal goal_;
    std::array<int, 3> given_;
    std::array<float, 3> from_{}, to_{};
};

// The visual restorers: stopped part-way, they put the node back as it is after a full run.
class Restoring : public IntervalAction {
  public:
    using IntervalAction::IntervalAction;
    void stop() override {
        // Read before the base class's stop(), which may change these flags. A run that finished
        // has already restored the node in its last update, and a second stop must not touch the
        // node again.
        const bool cutShort = hasStarted() && !isDone() && !isStopped();
        IntervalAction::stop();
        if (cutShort) restore();
    }

  protected:
    // Runs after the base class's stop(), so an implementation relies on target() still being set
    // then.
    virtual void restore() = 0;
};

class Blink : public Restoring {
  public:
    Blink(float duration, int times) : Restoring(duration), times_(std::max(times, 0)) {}

    void update(float t) override {
        // Each blink is a hidden half followed by a shown half.
        const float within = std::fmod(t * float(times_), 1.0f);
        // With 3 blinks, t = 0.4 gives 0.2, hidden, and t = 0.25 gives 0.75, shown. The end always
        // shows the node, even one that was hidden before the blink.
        target()->setVisible(t >= 1 || times_ == 0 || within >= 0.5f);
    }
    Action* clone() const override { return makeAutoreleased<Blink>(duration(), times_); }

  private:
    void restore() override { target()->setVisible(true); }
    int times_;
};

class Shake : public Restoring {
  public:
    Shake(float duration, float strength) : Restoring(duration), strength_(strength) {}

    // Each step draws a fresh offset instead of adding to the last, so the shake never drifts. It
    // does not go through setPosition(), so a Move does not count it as foreign movement.
    void update(float t) override {
        if (t >= 1)
            restore();
        else
            target()->setDrawOffset({jitter(), jitter()});
    }
    Action* clone() const override { return makeAutoreleased<Shake>(duration(), strength_); }

  private:
    // Maps a fraction from [0, 1] to [-strength, strength]: 0.25 with strength 8 gives -4.
    float jitter() const { return float(2 * Random::shared().fraction() - 1) * strength_; }
    void restore() override { target()->setDrawOffset({}); }
    float strength_;
};

class ShakeCorners : public Restoring {
  public:
    ShakeCorners(float duration, float range) : Restoring(duration), range_(range) {}

    void update(float t) override {
        if (t >= 1) {
            restore();
            return;
        }
        auto* sprite = dynamic_cast<Sprite*>(target());
        // On a node that is not a sprite the action only takes up its time.
        if (!sprite) return;
        Sprite::CornerOffsets offsets;
        // Each corner gets its own offset, so the picture is distorted and not just displaced.
        for (Vec2& corner : offsets) corner = {jitter(), jitter()};
        sprite->setCornerOffsets(offsets);
    }
    Action* clone() const override { return makeAutoreleased<ShakeCorners>(duration(), range_); }

  private:
    float jitter() const { return float(2 * Random::shared().fraction() - 1) * range_; }
    void restore() override {
        if (auto* sprite = dynamic_cast<Sprite*>(target())) sprite->setCornerOffsets({});
    }
    float range_;
};

}  // namespace

IntervalAction* delay(float duration) {
    return makeAutoreleased<Delay>(duration);
}

IntervalAction* moveTo(float duration, Vec2 position) {
    return makeAutoreleased<Move>(duration, Move::Goal::To, position);
}

IntervalAction* moveBy(float duration, Vec2 delta) {
    return makeAutoreleased<Move>(duration, Move::Goal::By, delta);
}

// A jump is a move with hops, so it also adds up with other moves.
IntervalAction* jumpTo(float duration, Vec2 position, float height, int jumps) {
    return makeAutoreleased<Move>(duration, Move::Goal::To, position, height, jumps);
}

IntervalAction* jumpBy(float duration, Vec2 delta, float height, int jumps) {
    return makeAutoreleased<Move>(duration, Move::Goal::By, delta, height, jumps);
}

IntervalAction* scaleTo(float duration, float scale) {
    return scaleTo(duration, scale, scale);
}

IntervalAction* scaleTo(float duration, float scaleX, float scaleY) {
    return makeAutoreleased<Scale>(duration, Scale::Goal::To, scaleX, scaleY);
}

IntervalAction* scaleBy(float duration, float factor) {
    return scaleBy(duration, factor, factor);
}

IntervalAction* scaleBy(float duration, float factorX, float factorY) {
    return makeAutoreleased<Scale>(duration, Scale::Goal::By, factorX, factorY);
}

IntervalAction* rotateTo(float duration, float degrees) {
    return makeAutoreleased<Rotate>(duration, Rotate::Goal::To, degrees);
}

IntervalAction* rotateBy(float duration, float degrees) {
    return makeAutoreleased<Rotate>(duration, Rotate::Goal::By, degrees);
}

// Starts from 0 whatever the present opacity; use fadeTo() to go on from the present one.
IntervalAction* fadeIn(float duration) {
    return makeAutoreleased<Fade>(duration, 0, std::uint8_t(255));
}

IntervalAction* fadeOut(float duration) {
    return makeAutoreleased<Fade>(duration, 255, std::uint8_t(0));
}

IntervalAction* fadeTo(float duration, std::uint8_t opacity) {
    return makeAutoreleased<Fade>(duration, Fade::kFromPresent, opacity);
}

IntervalAction* tintTo(float duration, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return makeAutoreleased<Tint>(duration, Tint::Goal::To, r, g, b);
}

// The changes are signed, so negative values darken.
IntervalAction* tintBy(float duration, int dr, int dg, int db) {
    return makeAutoreleased<Tint>(duration, Tint::Goal::By, dr, dg, db);
}

IntervalAction* blink(float duration, int times) {
    return makeAutoreleased<Blink>(duration, times);
}

IntervalAction* shake(float duration, float strength) {
    return makeAutoreleased<Shake>(duration, strength);
}

IntervalAction* shakeCorners(float duration, float range) {
    return makeAutoreleased<ShakeCorners>(duration, range);
}

// ShakeCorners is known only in this file, so picking it out by type has to happen here.
InstantAction* stopCornerShake() {
    return callWithNode([](Node* node) {
        ActionManager::shared().removeWhere(
            node, [](const Action& action) { return dynamic_cast<const ShakeCorners*>(&action) != nullptr; });
        // Straightens the corners even when no shake was found to remove.
        if (auto* sprite = dynamic_cast<Sprite*>(node)) sprite->setCornerOffsets({});
    });
}

}  // namespace eng
