#pragma once

#include <string_view>

// Grading a score against a stage's two thresholds, shared by the end of a play and the records.
namespace jiffy {

// Stars 0 to 6: how many of the six thresholds MIN, MIN + step, ..., MAX (step = (MAX - MIN) / 5)
// the score reaches in a row, "at least" in the direction `direction` (+1 higher is better, -1 lower).
// Compared in single precision, as scores are stored; the sixth threshold is MAX itself, so a score
// of exactly MAX always earns six.
int starsForScore(float score, float min, float max, int direction);
// The same with the direction the thresholds imply (MIN below MAX: higher is better).
int starsForScore(float score, float min, float max);

// Cuts a total down (towards minus infinity) to the decimals that a score format shows: "%.f" none,
// "%.1f" one, "%.2f" two; other formats leave it. Works on the decimal digits the float stands for,
// so 1.05 stays 1.05 and cutting a cut value changes nothing. A total that lies no more than
// `allowance` (in the total's own unit) below the next cut up reaches it: a clocked total carries the
// float error of its sum, and that error must not cost the player a digit.
float cutToScoreFormat(float total, std::string_view format, double allowance = 0);

}  // namespace jiffy
