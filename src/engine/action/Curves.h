#pragma once

namespace eng::curve {

// Easing curves: progress t in [0, 1] to eased progress. Each maps 0 to 0 and 1 to 1.
// Stages may use them directly for values that are not actions.

inline constexpr float kBackOvershoot = 1.70158f;
inline constexpr float kElasticPeriod = 0.3f;

float polyIn(float t, float rate);     // t^rate
float polyOut(float t, float rate);    // t^(1/rate)
float polyInOut(float t, float rate);  // t^rate for the first half, mirrored for the second
float exponentialIn(float t);
float exponentialOut(float t);
float exponentialInOut(float t);
float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);
float backIn(float t);   // dips below 0 first
float backOut(float t);  // overshoots 1, then settles
float backInOut(float t);
float bounceIn(float t);
float bounceOut(float t);  // lands with three smaller bounces
float bounceInOut(float t);
float elasticIn(float t, float period = kElasticPeriod);
float elasticOut(float t, float period = kElasticPeriod);
float elasticInOut(float t, float period = kElasticPeriod);

}  // namespace eng::curve
