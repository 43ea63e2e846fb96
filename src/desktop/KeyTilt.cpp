/*
 * Turns held arrow keys into a tilt reading that ramps instead of jumping. Key changes only set
 * what is held and owed; advance then moves each axis towards its target. That target comes from
 * the held keys or, with none held on the axis, from the lean a short tap still owes.
 */
#include "desktop/KeyTilt.h"

#include <algorithm>
#include <cmath>

namespace jiffy::desktop {

namespace {

// 0.7 g in 0.25 s is 2.8 g per second, so a tap's 0.35 g takes 0.125 s.
constexpr double kRate = KeyTilt::kFullTilt / KeyTilt::kRampSeconds;  // g per second

// Stops exactly on the target without overshooting, which is what lets isSettled and advance
// compare with ==.
double approach(double value, double target, double step) {
    if (value < target) return std::min(value + step, target);
    return std::max(value - step, target);
}

bool isOnX(Arrow arrow) {
    return arrow == Arrow::Left || arrow == Arrow::Right;
}

double signOf(Arrow arrow) {
    return arrow == Arrow::Right || arrow == Arrow::Down ? 1 : -1;
}

constexpr Arrow kArrows[] = {Arrow::Left, Arrow::Right, Arrow::Up, Arrow::Down};

}  // namespace

void KeyTilt::setArrow(Arrow arrow, bool held) {
    const bool onX = isOnX(arrow);
    const double sign = signOf(arrow);
    double& tap = onX ? tapX_ : tapY_;
    const double reading = onX ? x_ : y_;
    double& owed = owed_[int(arrow)];
    if (held) {
        tap = 0;
        // Only a fresh press sets the debt, so a repeated call cannot renew one already paid. Left
        // released after 0.05 s reads -0.14; 0.14 is short of the 0.35 owed, so the tap's target
        // becomes -0.35.
        if (!held_[int(arrow)]) owed = tapLean();
    } else if (held_[int(arrow)] && owed > 0 && sign * reading < owed) {
        tap = sign * owed;
    }
    if (!held) owed = 0;
    // Stored last, since the tests above need the key's previous state.
    held_[int(arrow)] = held;
}

// The debt can only shrink: Shift pressed lowers 0.35 to 0.15, and letting go leaves it at 0.15.
void KeyTilt::setGentle(bool gentle) {
    gentle_ = gentle;
    for (const Arrow arrow : kArrows)
        if (held_[int(arrow)] && owed_[int(arrow)] > 0)
            owed_[int(arrow)] = std::min(owed_[int(arrow)], tapLean());
}

double KeyTilt::targetX() const {
    const int keys = int(held_[int(Arrow::Right)]) - int(held_[int(Arrow::Left)]);
    const bool anyHeld = held_[int(Arrow::Right)] || held_[int(Arrow::Left)];
    return anyHeld ? lean() * keys : tapX_;
}

double KeyTilt::targetY() const {
    const int keys = int(held_[int(Arrow::Down)]) - int(held_[int(Arrow::Up)]);
    const bool anyHeld = held_[int(Arrow::Down)] || held_[int(Arrow::Up)];
    return anyHeld ? lean() * keys : tapY_;
}

bool KeyTilt::advance(double seconds) {
    if (isSettled() || seconds <= 0) return false;
    const double step = kRate * seconds;
    x_ = approach(x_, targetX(), step);
    y_ = approach(y_, targetY(), step);
    // A tap's lean, once reached, is paid: the reading goes back to level from here.
    if (tapX_ != 0 && x_ == tapX_) tapX_ = 0;
    if (tapY_ != 0 && y_ == tapY_) tapY_ = 0;
    // So is a held key's, once the reading has leant as far on its side.
    for (const Arrow arrow : kArrows) {
        const double reading = isOnX(arrow) ? x_ : y_;
        if (held_[int(arrow)] && signOf(arrow) * reading >= owed_[int(arrow)]) owed_[int(arrow)] = 0;
    }
    return true;
}

bool KeyTilt::isSettled() const {
    return x_ == targetX() && y_ == targetY();
}

double KeyTilt::z() const {
    // With both axes at 0.7 this is the root of 0.02, so z is about -0.14. The max keeps the
    // root's argument from going negative.
    return -std::sqrt(std::max(0.0, 1.0 - x_ * x_ - y_ * y_));
}

}  // namespace jiffy::desktop
