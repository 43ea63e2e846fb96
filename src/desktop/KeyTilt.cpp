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
    held_[int(arrow)] = held;
}

double KeyTilt::targetX() const {
    return lean() * (int(held_[int(Arrow::Right)]) - int(held_[int(Arrow::Left)]));
}

double KeyTilt::targetY() const {
    return lean() * (int(held_[int(Arrow::Down)]) - int(held_[int(Arrow::Up)]));
}

bool KeyTilt::advance(double seconds) {
    if (isSettled() || seconds <= 0) return false;
    const double step = kRate * seconds;
    x_ = approach(x_, targetX(), step);
    y_ = approach(y_, targetY(), step);
    return true;
}

bool KeyTilt::isSettled() const {
    return x_ == targetX() && y_ == targetY();
}

double KeyTilt::z() const {
    return -std::sqrt(std::max(0.0, 1.0 - x_ * x_ - y_ * y_));
}

}  // namespace jiffy::desktop
