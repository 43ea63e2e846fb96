#include "desktop/KeyTilt.h"

#include <algorithm>
#include <cmath>

namespace jiffy::desktop {

namespace {

constexpr double kRate = KeyTilt::kFullTilt / KeyTilt::kRampSeconds;  // g per second

double approach(double value, double target, double step) {
    if (value < target) return std::min(value + step, target);
    return std::max(value - step, target);
}

}  // namespace

void KeyTilt::setArrow(Arrow arrow, bool held) {
    const bool onX = arrow == Arrow::Left || arrow == Arrow::Right;
    const double sign = arrow == Arrow::Right || arrow == Arrow::Down ? 1 : -1;
    double& tap = onX ? tapX_ : tapY_;
    const double reading = onX ? x_ : y_;
    if (held)
        tap = 0;
    else if (held_[int(arrow)] && sign * reading < tapLean())
        tap = sign * tapLean();
    held_[int(arrow)] = held;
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
    return true;
}

bool KeyTilt::isSettled() const {
    return x_ == targetX() && y_ == targetY();
}

double KeyTilt::z() const {
    return -std::sqrt(std::max(0.0, 1.0 - x_ * x_ - y_ * y_));
}

}  // namespace jiffy::desktop
