#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/action/Action.h"
#include "engine/action/Curves.h"
#include "engine/base/Geometry.h"

namespace eng {

class Node;

// The actions game code runs on nodes. Each free function makes a fresh, autoreleased action:
//
//     egg->runAction(sequence(delay(0.2f), moveTo(0.5f, {160, 100}), call([this] { land(); })));
//
// Rules every action here keeps (see Action.h for the step rules):
// - Durations are in seconds. A duration of zero or less completes at once, in the step it starts.
// - An action takes its start values when it starts (its first step, or when a sequence reaches it)
//   and ends exactly on its target value.
// - Concurrent moves and jumps add up: each applies only its own change since its previous step,
//   so a position the game sets meanwhile shifts the rest of the move as well.
// - A stopped action fires nothing more and leaves the node where it is; a blink or a shake
//   stopped part-way puts the node back (visible, no draw offset, no corner offsets).
// - clone() gives a fresh, unstarted copy that can run on another node.

// A new kind of timed action (a frame animation, a progress bar) derives from IntervalAction: it
// takes its start values in startWithTarget(), applies update(t) (tween() below ends it exactly),
// and clones with makeAutoreleased. Sequences, repeats, speed and eases then take it as it is.

// Linear progress from `from` to `to`; exactly `to` once t reaches 1. For actions that end on a value.
inline float tween(float from, float to, float t) {
    return t >= 1 ? to : from + (to - from) * t;
}

// --- instant actions: they fire in the step they start and take no time

InstantAction* place(Vec2 position);
InstantAction* show();
InstantAction* hide();
InstantAction* toggleVisibility();
// Removes the node from its parent with clean-up, which stops its actions: a sequence ends here.
InstantAction* removeSelf();
// The node lives until the call-back returns, whatever the call-back removes.
InstantAction* call(std::function<void()> callback);
InstantAction* callWithNode(std::function<void(Node*)> callback);

// --- interval actions

IntervalAction* delay(float duration);
IntervalAction* moveTo(float duration, Vec2 position);
IntervalAction* moveBy(float duration, Vec2 delta);
// Hops along the way; each of the `jumps` hops adds 4 h u (1 - u) to y, u running 0..1 within the
// hop, so the node lands on the line at the end of every hop. height in points.
IntervalAction* jumpTo(float duration, Vec2 position, float height, int jumps);
IntervalAction* jumpBy(float duration, Vec2 delta, float height, int jumps);
IntervalAction* scaleTo(float duration, float scale);
IntervalAction* scaleTo(float duration, float scaleX, float scaleY);
// Multiplies the scale the node has when the action starts.
IntervalAction* scaleBy(float duration, float factor);
IntervalAction* scaleBy(float duration, float factorX, float factorY);
// Turns the short way (at most 180 degrees; exactly 180 turns clockwise) and ends with the rotation
// reading back exactly `degrees` as given: rotateTo(d, 350) from 10 turns 20 degrees
// counter-clockwise and ends at 350, not -10.
IntervalAction* rotateTo(float duration, float degrees);
// Turns the whole angle, clockwise for positive degrees; 720 is two full turns.
IntervalAction* rotateBy(float duration, float degrees);
// Opacity 0 to 255, whatever it was.
IntervalAction* fadeIn(float duration);
// Opacity 255 to 0, whatever it was.
IntervalAction* fadeOut(float duration);
// From the present opacity: fadeTo(d, 128) after a fade-out gives a half-transparent flash.
IntervalAction* fadeTo(float duration, std::uint8_t opacity);
IntervalAction* tintTo(float duration, std::uint8_t r, std::uint8_t g, std::uint8_t b);
// Adds to each channel of the present tint, clamped to 0..255.
IntervalAction* tintBy(float duration, int dr, int dg, int db);
// Hides and shows the node `times` times; it ends visible.
IntervalAction* blink(float duration, int times);
// Jitters the drawn picture by up to `strength` points each way (Node::setDrawOffset, draws from
// Random::shared()); position and box stay, and the offset ends at 0.
IntervalAction* shake(float duration, float strength);
// Shakes the four corners of a sprite's picture (Sprite::setCornerOffsets): every step each corner
// takes a fresh offset of up to `range` points each way in x and in y, drawn from Random::shared(),
// so that the picture wobbles and warps and its children move with it. Position and box stay; the
// offsets end at zero. On a node that is no sprite it only takes its time.
IntervalAction* shakeCorners(float duration, float range);
// Ends the corner shakes running on the node (not one inside a sequence or spawn) and clears its
// corner offsets.
InstantAction* stopCornerShake();

// --- composites

// One part after another. Time left over when a part ends runs the next in the same step, so every
// call-back passed in a step fires, in order, in that step. A sequence of instants completes in
// one step. Null parts are skipped.
IntervalAction* sequence(const std::vector<Action*>& parts);
template <std::convertible_to<Action*>... Parts>
IntervalAction* sequence(Parts... parts) {
    return sequence(std::vector<Action*>{parts...});
}

// All parts at once, started together; lasts as long as the longest.
IntervalAction* spawn(const std::vector<Action*>& parts);
template <std::convertible_to<Action*>... Parts>
IntervalAction* spawn(Parts... parts) {
    return spawn(std::vector<Action*>{parts...});
}

// Runs `action` exactly `times` times, left-over time carrying between rounds; 0 times does nothing.
IntervalAction* repeat(Action* action, int times);
// Runs `action` again and again. One that takes no time runs once a step.
Action* repeatForever(Action* action);

// Runs an action faster (factor > 1) or slower; a factor of zero or less holds it.
class Speed : public Action {
  public:
    Speed(Action* inner, float factor) : inner_(inner), factor_(factor) {}
    bool init() { return inner_ != nullptr; }

    void setSpeed(float factor) { factor_ = factor; }
    float speed() const { return factor_; }
    Action* inner() const { return inner_; }

    void startWithTarget(Node* target) override;
    float advance(float dt) override;
    void stop() override;
    Action* clone() const override;
    float duration() const override;

  private:
    Ref<Action> inner_;
    float factor_;
};
Speed* speed(Action* action, float factor);

// --- eases: warp the progress of an interval action. Each maps t = 0 to 0 and t = 1 exactly to 1;
// back and elastic overshoot in between. `rate` is the power of the polynomial eases. An eased
// sequence, spawn or repeat follows the warped clock forward; where a curve runs back in time, it
// holds until the curve comes forward again (call-backs never fire twice).

IntervalAction* easeIn(IntervalAction* action, float rate);
IntervalAction* easeOut(IntervalAction* action, float rate);
IntervalAction* easeInOut(IntervalAction* action, float rate);
IntervalAction* easeExponentialIn(IntervalAction* action);
IntervalAction* easeExponentialOut(IntervalAction* action);
IntervalAction* easeExponentialInOut(IntervalAction* action);
IntervalAction* easeSineIn(IntervalAction* action);
IntervalAction* easeSineOut(IntervalAction* action);
IntervalAction* easeSineInOut(IntervalAction* action);
IntervalAction* easeBackIn(IntervalAction* action);
IntervalAction* easeBackOut(IntervalAction* action);
IntervalAction* easeBackInOut(IntervalAction* action);
IntervalAction* easeBounceIn(IntervalAction* action);
IntervalAction* easeBounceOut(IntervalAction* action);
IntervalAction* easeBounceInOut(IntervalAction* action);
// period in units of the action's duration.
IntervalAction* easeElasticIn(IntervalAction* action, float period = curve::kElasticPeriod);
IntervalAction* easeElasticOut(IntervalAction* action, float period = curve::kElasticPeriod);
IntervalAction* easeElasticInOut(IntervalAction* action, float period = curve::kElasticPeriod);

}  // namespace eng
