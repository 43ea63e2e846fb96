/*
 * Eases an interval action by wrapping it in another of the same duration, which hands start,
 * progress and stop on to it and bends only the progress. A factory picks a curve as a plain
 * function pointer taking progress and one parameter. Curves that need no parameter go through an
 * adapter, so one wrapper class serves them all. A null action gives a null result.
 */
#include "engine/action/Actions.h"
#include "engine/action/Curves.h"

namespace eng {

namespace {

// Runs an interval action on a warped clock: progress t becomes curve(t), with 0 and 1 kept exact
// so that the eased action starts and ends on its values.
class Ease : public IntervalAction {
  public:
    using Curve = float (*)(float t, float parameter);
    // The duration is read from inner here, so inner must not be null; eased() checks that first.
    Ease(IntervalAction* inner, Curve curve, float parameter)
        : IntervalAction(inner->duration()), inner_(inner), curve_(curve), parameter_(parameter) {}

    void startWithTarget(Node* target) override {
        IntervalAction::startWithTarget(target);
        // The inner action reads its starting values from the node now, when the ease starts, not
        // when it was built.
        inner_->startWithTarget(target);
    }
    // Between the ends the inner action can get a value outside [0, 1]: backIn at t = 0.5 gives
    // about -0.088.
    void update(float t) override { inner_->update(t <= 0 ? 0 : t >= 1 ? 1 : curve_(t, parameter_)); }
    void stop() override {
        IntervalAction::stop();
        inner_->stop();
    }
    // The inner action is cloned as well, because it holds the start values of its own run and two
    // eases must not share them.
    Action* clone() const override {
        auto* copy = dynamic_cast<IntervalAction*>(inner_->clone());
        return makeAutoreleased<Ease>(copy, curve_, parameter_);
    }

  private:
    Ref<IntervalAction> inner_;
    Curve curve_;
    // The rate for the power curves, the period for the elastic ones, 0 and ignored for the rest.
    float parameter_;
};

IntervalAction* eased(IntervalAction* action, Ease::Curve curve, float parameter = 0) {
    return action ? makeAutoreleased<Ease>(action, curve, parameter) : nullptr;
}

// The curves without a parameter, in the shape the ease takes.
template <float (*curve)(float)>
float plain(float t, float) {
    // The curve is a template argument, so each one yields a separate function whose address fits
    // Ease::Curve.
    return curve(t);
}

}  // namespace

// With rate 2, half the time gives 0.5^2 = 0.25 of the way.
IntervalAction* easeIn(IntervalAction* action, float rate) {
    return eased(action, curve::polyIn, rate);
}
// With rate 2, a quarter of the time already gives 0.25^(1/2) = 0.5 of the way.
IntervalAction* easeOut(IntervalAction* action, float rate) {
    return eased(action, curve::polyOut, rate);
}
IntervalAction* easeInOut(IntervalAction* action, float rate) {
    return eased(action, curve::polyInOut, rate);
}

IntervalAction* easeExponentialIn(IntervalAction* action) {
    return eased(action, plain<curve::exponentialIn>);
}
IntervalAction* easeExponentialOut(IntervalAction* action) {
    return eased(action, plain<curve::exponentialOut>);
}
IntervalAction* easeExponentialInOut(IntervalAction* action) {
    return eased(action, plain<curve::exponentialInOut>);
}

IntervalAction* easeSineIn(IntervalAction* action) {
    return eased(action, plain<curve::sineIn>);
}
IntervalAction* easeSineOut(IntervalAction* action) {
    return eased(action, plain<curve::sineOut>);
}
IntervalAction* easeSineInOut(IntervalAction* action) {
    return eased(action, plain<curve::sineInOut>);
}

IntervalAction* easeBackIn(IntervalAction* action) {
    return eased(action, plain<curve::backIn>);
}
IntervalAction* easeBackOut(IntervalAction* action) {
    return eased(action, plain<curve::backOut>);
}
IntervalAction* easeBackInOut(IntervalAction* action) {
    return eased(action, plain<curve::backInOut>);
}

IntervalAction* easeBounceIn(IntervalAction* action) {
    return eased(action, plain<curve::bounceIn>);
}
IntervalAction* easeBounceOut(IntervalAction* action) {
    return eased(action, plain<curve::bounceOut>);
}
IntervalAction* easeBounceInOut(IntervalAction* action) {
    return eased(action, plain<curve::bounceInOut>);
}

// The period is a fraction of the whole run and must not be 0, since the curve divides by it. A
// function pointer carries no default argument, so it is passed explicitly.
IntervalAction* easeElasticIn(IntervalAction* action, float period) {
    return eased(action, curve::elasticIn, period);
}
IntervalAction* easeElasticOut(IntervalAction* action, float period) {
    return eased(action, curve::elasticOut, period);
}
IntervalAction* easeElasticInOut(IntervalAction* action, float period) {
    return eased(action, curve::elasticInOut, period);
}

}  // namespace eng
