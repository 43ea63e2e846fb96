#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/Geometry.h"

// The arithmetic of the screens around a play, kept apart from their nodes so that each figure can
// be checked on its own: the result screen's count-up and grade lights, the fail ending's fall, the
// arcade hearts, and the instruction card's play button and best-score marker.
namespace jiffy::result {

// Grade g (0 F to 6 S) has the letter kGradeLetters[g]; its big picture is "Result_Scene_<letter>.png".
inline constexpr std::string_view kGradeLetters = "fedcbas";
std::string gradePicture(int grade);

// A score formatted with a stage's score format ("%.f", "%.1f" or "%.2f": the digits after the
// point). The format is only read for its precision, never handed to printf.
std::string formatScore(std::string_view scoreFormat, double value);

// The two thresholds of a stage and the factor the play was graded with.
struct Thresholds {
    float min = 0, max = 0;
    float factor = 1;

    // +1 when a higher score is better (MAX above MIN), else -1.
    int direction() const { return max > min ? 1 : -1; }
    // The score that grade k + 1 needs, k = 0 (one star, MIN) to 5 (S, MAX).
    float forGrade(int k) const { return (min + float(k) * (max - min) / 5) * factor; }
};

// What the count-up needs to know of the play.
struct Outcome {
    Thresholds thresholds;
    float score = 0;
    float previousBest = -1;  // -1: never finished before
    int stars = 0;
    bool newRecord = false;  // the play ended in the new-record state
    bool stageMode = true;
};

// Where the count starts: 0 when higher is better; when lower is better, one threshold range above
// the previous best (or the score), never below MIN.
float countStart(const Outcome& outcome);
// Points a second, so that the count lasts (stars + 2) x 0.3 s.
float countSpeed(const Outcome& outcome, float start);
// Seconds a grade light waits before the next comes on.
float lightInterval(int lightIndex, int stars);
// The rising sound played as light lightIndex + 1 comes on ("scoreGrade02.mp3" for F).
std::string risingSound(int lightIndex);
// Where the pointer stops inside the cell of the play's grade, 0 the cell's right part, 1 its left
// edge: during the count, and after a tap skipped it.
float pointerLimit(const Outcome& outcome);
float pointerAfterSkip(const Outcome& outcome);
// True when the count has reached the score.
bool countReached(const Outcome& outcome, float shown);
// A stage-mode play that beat an earlier starred best gets the new-best show once the count has
// passed that best. A best exactly at MIN had no star and gets none.
bool earnsNewBestShow(const Outcome& outcome, float shown);

// The pointer over a grade cell's lit picture (its box in the grade scale).
eng::Vec2 pointerPosition(const eng::Rect& litBox, float fraction);

// The fail ending's boy falls for `total` seconds from `startY` onto the grade letter: it reaches
// the letter's top after `toTop` and squashes it flat in the rest.
struct FallTiming {
    float toTop, squash;
};
FallTiming fallTiming(float startY, float letterTop, float letterFoot, float boyHeight, float total);

// Heart slot i (0 to 2) on the arcade continue button of size `button`, hearts `heartWidth` wide.
eng::Vec2 heartSlot(int i, eng::Size button, float heartWidth);

// The fail screen's two lines: the score with its unit, and what the stage needed ("> 70分").
std::string scoreText(std::string_view scoreFormat, float score, std::string_view unit);
std::string needText(std::string_view scoreFormat, const Thresholds& thresholds, std::string_view unit);

// The left edge of the card's play button for a random draw r >= 0, on a screen `screenWidth` wide
// with a button `buttonWidth` wide (unscaled): somewhere along the top edge, a 64th of the width in.
float playButtonX(std::int32_t r, float screenWidth, float buttonWidth);

// The card's best-score marker: 0 at the one-star mark (MIN, the bar's right end) to 1 a fifth of
// the range beyond MAX (the left end). Equal thresholds put it at the right end.
float bestMarkerFraction(float best, float max, float min);

}  // namespace jiffy::result
