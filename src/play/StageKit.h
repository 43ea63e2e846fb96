#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Sprite.h"
#include "play/StageTypes.h"

class StageLayer;

// What many stages do alike, so that a stage's own file holds only its own rules.
namespace jiffy {

// --- pictures and labels

// The picture through the resolution and language suffix; an empty sprite when it is missing (the
// engine reports it), so that layout and timing go on.
eng::Sprite* makeSprite(std::string_view picture);
// Shows another picture on the same sprite, at the new picture's size.
void swapPicture(eng::Sprite* sprite, std::string_view picture);
// A white system-font label of the text key with a black copy behind it, `offset` points to the
// right and down. The copy is the label's child, so the two move, scale and hide together.
eng::Node* createShadowedLabel(std::string_view key, const std::string& font, float size, float offset);
// The wide targets stretch full-width pictures and buttons.
bool isWideTarget();

// --- lanes and buttons

// Which lane a tap exactly on a border between two lanes falls in.
enum class OnBorder {
    Middle,  // both borders are the middle lane's
    Right,   // each border is the lane's on its right
    Left,    // each border is the lane's on its left
};
// The lane 0, 1 or 2 of x, with the borders low < high between them. Each stage keeps its own
// borders, worked out as it always has (in float or in double), so that none moves by a bit.
int laneBetween(double x, double low, double high, OnBorder border);
// The input column of x: with three columns 0 up to 0.33 W, 1 up to 0.67 W, else 2; with two
// columns 0 up to 0.5 W, else 2 (1 is never used then).
int laneOf(float x, int columns);
// The centre x of lane 0, 1 or 2: W/6, W/2, 5W/6, over the colour buttons.
float laneCentreX(int lane);
// The three lane pictures "00_Rbg01.jpeg", "00_Ybg01.jpeg", "00_Bbg01.jpeg" at the lane centres,
// mid-height, at z, widened on the wide targets; their lit pictures end in "02".
std::array<eng::Sprite*, 3> addLanePictures(StageLayer* stage, int z);
std::string lanePicture(int lane, bool lit);
// How much the lane pictures widen on the wide targets.
inline constexpr float kWideLaneScale = 1.1179f;
// A lane's picture standing with its lower edge's middle at `bottomCentre` (over a lane, on the
// button row), widened on the wide targets by `wideScale`; the caller adds it.
eng::Sprite* makeLaneColumn(std::string_view picture, eng::Vec2 bottomCentre,
                            float wideScale = kWideLaneScale);
// The two big buttons "00_bigRbt.png" (left) and "00_bigBbt.png" (right), meeting at the centre of
// the bottom edge, in place of (or, with keepColorButtons, beside) the colour buttons; two columns.
std::array<eng::Sprite*, 2> useBigButtons(StageLayer* stage, bool keepColorButtons = false);

// --- round grades

// Lower is better when max < min (MIN the slow bound, MAX the fast one): perfect up to MAX, great up
// to the midpoint, good up to MIN, else okay, all inclusive; higher is better the other way round.
ROUND_RESULT midpointGrade(float value, float min, float max);
// s = (MIN - MAX) / 5: perfect below MAX, great below MAX + 2 s, good below MAX + 4 s, else okay.
ROUND_RESULT fiveStepGrade(float value, float min, float max);
// Perfect below the first bound, great below the second, good below the third, else okay.
ROUND_RESULT gradeBelow(float value, float perfect, float great, float good);
// The same with "at most".
ROUND_RESULT gradeAtMost(float value, float perfect, float great, float good);

// --- totals

// A total in milliseconds, floored to whole ones. Each round's time is a float, and a stage's own
// clock may sum frame times in floats, which loses about 0.3 microseconds a second: a mean of
// rounds played in whole steps may lie a hair below its millisecond. A thousandth of a millisecond
// is allowed for that.
float floorClockMilliseconds(double milliseconds);
// How far below a cut of the score format a total of the mode may lie and still reach it, in the
// total's own unit. The rounds' times are floats and their sum is a float: the score display
// writes a time rounded to four decimals of a second, so a seconds total is read as it does:
// eleven rounds of 1.25 s sum to 13.7499962 and showed 13.75, which they keep. A milliseconds
// total gets the thousandth of a millisecond above. Points, and totals without a display, come
// from no clock: none.
double scoreClockAllowance(SCORE_MODE mode);

// --- sounds

// A stage's own effects: preloaded when made, unloaded when it goes. Keep one as a member.
class StageSounds {
  public:
    StageSounds(std::initializer_list<const char*> effects);
    ~StageSounds();
    StageSounds(const StageSounds&) = delete;
    StageSounds& operator=(const StageSounds&) = delete;

  private:
    std::vector<std::string> effects_;
};

}  // namespace jiffy
