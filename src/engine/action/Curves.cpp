#include "engine/action/Curves.h"

#include <cmath>
#include <numbers>

namespace eng::curve {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// The in-out back curve overshoots by this much more, so each half looks like the single curve.
constexpr float kBackInOutOvershoot = kBackOvershoot * 1.525f;

// The shape of one half of an in-out curve: the in curve on [0, 0.5], its mirror on [0.5, 1].
template <class In>
float inOut(float t, In in) {
    return t < 0.5f ? 0.5f * in(2 * t) : 1 - 0.5f * in(2 - 2 * t);
}

float backInWith(float t, float s) {
    return t * t * ((s + 1) * t - s);
}

}  // namespace

float polyIn(float t, float rate) {
    return std::pow(t, rate);
}

float polyOut(float t, float rate) {
    return std::pow(t, 1 / rate);
}

float polyInOut(float t, float rate) {
    return inOut(t, [rate](float u) { return std::pow(u, rate); });
}

float exponentialIn(float t) {
    return t <= 0 ? 0 : std::exp2(10 * (t - 1));
}

float exponentialOut(float t) {
    return t >= 1 ? 1 : 1 - std::exp2(-10 * t);
}

float exponentialInOut(float t) {
    return inOut(t, exponentialIn);
}

float sineIn(float t) {
    return 1 - std::cos(t * kPi / 2);
}

float sineOut(float t) {
    return std::sin(t * kPi / 2);
}

float sineInOut(float t) {
    return 0.5f * (1 - std::cos(t * kPi));
}

float backIn(float t) {
    return backInWith(t, kBackOvershoot);
}

float backOut(float t) {
    return 1 - backInWith(1 - t, kBackOvershoot);
}

float backInOut(float t) {
    return inOut(t, [](float u) { return backInWith(u, kBackInOutOvershoot); });
}

float bounceOut(float t) {
    // Four parabolas of the same curvature, each bounce lower and shorter than the one before.
    constexpr float k = 7.5625f, w = 2.75f;
    const auto arc = [](float u, float top) { return k * u * u + top; };
    if (t < 1 / w) return arc(t, 0);
    if (t < 2 / w) return arc(t - 1.5f / w, 0.75f);
    if (t < 2.5f / w) return arc(t - 2.25f / w, 0.9375f);
    return arc(t - 2.625f / w, 0.984375f);
}

float bounceIn(float t) {
    return 1 - bounceOut(1 - t);
}

float bounceInOut(float t) {
    return inOut(t, bounceIn);
}

float elasticIn(float t, float period) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    const float u = t - 1;
    return -std::exp2(10 * u) * std::sin((u - period / 4) * 2 * kPi / period);
}

float elasticOut(float t, float period) {
    return 1 - elasticIn(1 - t, period);
}

float elasticInOut(float t, float period) {
    return inOut(t, [period](float u) { return elasticIn(u, period); });
}

}  // namespace eng::curve
