/*
 * Computes the numbers and texts behind the score count, grade lights, pointer and buttons,
 * without any state of its own. Stages where less is better are handled through the thresholds'
 * direction: multiplying both sides of a comparison by it lets one test serve both kinds.
 */
#include "play/ResultRules.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdint>

namespace jiffy::result {

std::string gradePicture(int grade) {
    const int g = grade < 0 ? 0 : grade > 6 ? 6 : grade;
    return fmt::format("Result_Scene_{}.png", kGradeLetters[size_t(g)]);
}

std::string formatScore(std::string_view scoreFormat, double value) {
    // Just the digits after the point matter: "%.2f" parses 2 and stops at the f, so 3.14159
    // becomes "3.14". No point, no number or one above 6 gives no decimals.
    int digits = 0;
    const auto point = scoreFormat.find('.');
    if (point != std::string_view::npos) {
        const char* first = scoreFormat.data() + point + 1;
        const char* last = scoreFormat.data() + scoreFormat.size();
        int parsed = 0;
        if (std::from_chars(first, last, parsed).ec == std::errc() && parsed >= 0 && parsed <= 6)
            digits = parsed;
    }
    return fmt::format("{:.{}f}", value, digits);
}

// Where less is better the count runs downwards from above the score, and on a new record from
// above the old best, so that it passes that on the way. With MAX 10, MIN 20, old best 15 and
// score 12 it starts at 25. It never starts below MIN.
float countStart(const Outcome& o) {
    const Thresholds& t = o.thresholds;
    if (t.direction() > 0) return 0;
    const float base = o.newRecord && o.previousBest > 0 ? o.previousBest : o.score;
    const float start = base + (t.min - t.max);
    return start < t.min ? t.min : start;
}

// The count lasts 0.3 s for each star plus 0.6 s, so 3 stars take 1.5 s. From 25 down to 12 the
// speed is about -8.67.
float countSpeed(const Outcome& o, float start) {
    return (o.score - start) / ((float(o.stars) + 2) * 0.3f);
}

// The last light earned holds longer than the others, longest with all six stars.
float lightInterval(int lightIndex, int stars) {
    if (lightIndex != stars - 1) return 0.3f;
    return stars == 6 ? 1.0f : 0.6f;
}

std::string risingSound(int lightIndex) {
    return fmt::format("scoreGrade{:02d}.mp3", lightIndex + 3);
}

namespace {

// Where the score lies between the two thresholds around grade g (1 to 5).
float placeInCell(const Outcome& o, int g) {
    // Works in both directions, as the signs cancel: between 16 and 14 a score of 15 gives 0.5.
    const float low = o.thresholds.forGrade(g - 1), high = o.thresholds.forGrade(g);
    return (o.score - low) / (high - low);
}

}  // namespace

float pointerLimit(const Outcome& o) {
    if (o.stars <= 0) return 1;
    if (o.stars >= 6) return 0.03f;
    return placeInCell(o, o.stars);
}

// Differs from pointerLimit at six stars only, 0.5 against 0.03.
float pointerAfterSkip(const Outcome& o) {
    if (o.stars <= 0) return 1;
    if (o.stars >= 6) return 0.5f;
    return placeInCell(o, o.stars);
}

// With direction -1, a shown 13 is not yet at a score of 12 (-13 < -12), while 12 is. A score of 0
// counts as reached at once.
bool countReached(const Outcome& o, float shown) {
    const float d = float(o.thresholds.direction());
    return o.score == 0 || shown * d >= o.score * d;
}

bool earnsNewBestShow(const Outcome& o, float shown) {
    const float d = float(o.thresholds.direction());
    return o.stars >= 1 && o.stageMode && o.previousBest > 0 && o.previousBest * d > o.thresholds.min * d &&
           o.newRecord && shown * d >= o.previousBest * d;
}

eng::Vec2 pointerPosition(const eng::Rect& litBox, float fraction) {
    return {litBox.minX() + 0.84f * litBox.size.width * (1 - fraction),
            litBox.minY() + 0.524f * litBox.size.height};
}

// Splits the total by distance, for an even speed. From 100, with top 60, foot 20 and height 20,
// the way is 30 of 70, so a total of 0.7 splits into 0.3 and 0.4.
FallTiming fallTiming(float startY, float letterTop, float letterFoot, float boyHeight, float total) {
    const float toFoot = startY - (letterFoot + 0.5f * boyHeight);
    const float toTop = startY - (letterTop + 0.5f * boyHeight);
    const float t1 = toFoot != 0 ? toTop / toFoot * total : total;
    return {t1, total - t1};
}

// Slot 1 is the middle one; 0 and 2 lie 1.1 heart widths to either side.
eng::Vec2 heartSlot(int i, eng::Size button, float heartWidth) {
    return {button.width * 0.5f - float(1 - i) * 1.1f * heartWidth, 0.15f * button.height};
}

std::string scoreText(std::string_view scoreFormat, float score, std::string_view unit) {
    return formatScore(scoreFormat, score) + std::string(unit);
}

std::string needText(std::string_view scoreFormat, const Thresholds& t, std::string_view unit) {
    const char* sign = t.direction() < 0 ? "<" : ">";
    return fmt::format("{} {}{}", sign, formatScore(scoreFormat, t.min), unit);
}

// Screen 640 and button 100 give margin 10 and range 530, so r = 1000 leaves 470 and x is 480.
float playButtonX(std::int32_t r, float screenWidth, float buttonWidth) {
    const float margin = screenWidth / 64;
    // A button too wide for the row leaves no room to draw in: it stays at the margin.
    const auto range = std::int64_t(std::floor(screenWidth - buttonWidth - margin));
    return margin + (range > 0 ? float(std::int64_t(r) % range) : 0.0f);
}

float bestMarkerFraction(float best, float max, float min) {
    const float step = (min - max) / 5;
    const float span = max - step - min;  // 1.2 x (MAX - MIN)
    if (span == 0) return 0;
    const float u = (best - min) / span;
    // Written as a negation so that a NaN also ends up at 0.
    if (!(u > 0)) return 0;
    return u > 1 ? 1 : u;
}

}  // namespace jiffy::result
