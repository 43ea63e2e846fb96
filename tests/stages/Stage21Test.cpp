// Stage 21's scripted plays: taps at exact steps after the play starts, on the left (lane 0) and
// right (lane 2) big buttons, and the count of push-up halves they must earn.
//
// The working. The 6.0 s count-down starts on the first valid tap, delivered in step T; it reaches
// 0 about 360 steps later (the 0.03 s timer passes the true elapsed time, so zero falls in step
// T + 360 or T + 361) and the play ends 0.1 s (6 steps) after that, in step T + 366 or T + 367. A
// tap delivered up to then still counts, one delivered from T + 368 on does not. Thresholds 35 / 70:
// stars at 35, 42, 49, 56, 63 and 70.
#include <utility>
#include <vector>

#include "StageScript.h"

namespace {

using namespace stagetest;

constexpr int kLeft = 0;
constexpr int kRight = 2;

// (steps after the first step of play, lane). All queued at once; each tap lands in its step.
using Taps = std::vector<std::pair<int, int>>;

Script::Rule tapsAt(Taps taps) {
    auto queued = std::make_shared<bool>(false);
    return [taps = std::move(taps), queued](const Screen&, double now, Script& script) {
        if (*queued) return;
        *queued = true;
        for (const auto& [step, lane] : taps) script.tapLane(lane, now + (step - 0.5) / 60);
    };
}

// Alternate taps from `first` every `gap` steps, `count` of them, starting at step `from`.
Taps alternate(int from, int gap, int count, int first = kLeft) {
    Taps taps;
    for (int i = 0; i < count; ++i) taps.emplace_back(from + i * gap, i % 2 == 0 ? first : 2 - first);
    return taps;
}

Taps concat(Taps a, const Taps& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Every 5 steps from T = 0: 0, 5, ..., 365 count (74 taps); 370 is too late.
Script::Rule twelvePerSecond() {
    return tapsAt(alternate(0, 5, 120));
}

// Every 7 steps: 0, 7, ..., 364 count (53 taps), 371 is too late. 53 >= 49: 3 stars.
Script::Rule sevenStepRhythm() {
    return tapsAt(alternate(0, 7, 80));
}

// Right, right (ignored, nothing has started), left (T = 14), left again (ignored), right (28),
// then left, right, ... every 7 steps from 35: 35 + 7m <= 380 for m up to 49, so 2 + 50 = 52.
Script::Rule wrongSidesIgnored() {
    return tapsAt(
        concat({{0, kRight}, {7, kRight}, {14, kLeft}, {21, kLeft}, {28, kRight}}, alternate(35, 7, 80)));
}

// One left tap, then right, left, ... every 15 steps from 63: 63 + 15k up to 363 (k = 20, the
// clock already at "0.0") counts; 378 does not. 1 + 21 = 22.
Script::Rule lastTapAfterZero() {
    return tapsAt(concat({{0, kLeft}}, alternate(63, 15, 30, kRight)));
}

// Only the right button: the count-down never starts and the play waits for ever.
Script::Rule onlyRight() {
    Taps taps;
    for (int i = 0; i < 200; ++i) taps.emplace_back(i * 10, kRight);
    return tapsAt(taps);
}

const StageCase kCases[] = {
    {"TwelveTapsASecondEarnS", 21, false, twelvePerSecond, "result", 74, 6},
    {"TwelveTapsASecondEarnSInArcade", 21, true, twelvePerSecond, "result", 74, 6},
    {"SevenStepRhythm", 21, false, sevenStepRhythm, "result", 53, 3},
    {"WrongSidesCountNothing", 21, false, wrongSidesIgnored, "result", 52, 3},
    {"TapAfterZeroStillCounts", 21, true, lastTapAfterZero, "result", 22, 0},
    {"OnlyRightNeverStarts", 21, false, onlyRight, "stuck", 0, 0},
};

class Stage21Rules : public ::testing::TestWithParam<StageCase> {};
TEST_P(Stage21Rules, ScriptEarnsWhatTheRulesSay) {
    playCase(GetParam());
}
INSTANTIATE_TEST_SUITE_P(Stage21, Stage21Rules, ::testing::ValuesIn(kCases), caseName);

}  // namespace
