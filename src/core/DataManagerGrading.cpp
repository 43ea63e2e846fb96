#include "core/DataManagerGrading.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include <fmt/format.h>

namespace jiffy {

namespace {

constexpr int kThresholds = 6;

int decimalsOf(std::string_view format) {
    if (format == "%.f") return 0;
    if (format == "%.1f") return 1;
    if (format == "%.2f") return 2;
    return -1;
}

// The shortest fixed-point text that reads back as the same float ("1.05" for 1.05f).
std::string fixedText(float value) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (error != std::errc()) return {};
    return {buffer, end};
}

}  // namespace

int starsForScore(float score, float min, float max, int direction) {
    const double step = (double(max) - double(min)) / (kThresholds - 1);
    const float d = direction > 0 ? 1.0f : -1.0f;
    int stars = 0;
    for (int i = 0; i < kThresholds; ++i) {
        const float threshold = i == kThresholds - 1 ? max : float(double(min) + i * step);
        if (!(score * d >= threshold * d)) break;
        stars = i + 1;
    }
    return stars;
}

int starsForScore(float score, float min, float max) {
    return starsForScore(score, min, max, min < max ? 1 : -1);
}

float cutToScoreFormat(float total, std::string_view format, double allowance) {
    const int decimals = decimalsOf(format);
    if (decimals < 0 || !std::isfinite(total)) return total;
    const std::string text = fixedText(std::fabs(total));
    const std::size_t point = std::min(text.find('.'), text.size());
    if (point > 15) return total;  // beyond whole units of a score: nothing to cut
    const std::string fraction = point < text.size() ? text.substr(point + 1) : std::string();
    const std::string keptFraction = fraction.substr(0, std::min(fraction.size(), std::size_t(decimals)));
    const bool droppedDigits = fraction.find_first_not_of('0', keptFraction.size()) != std::string::npos;
    // The kept digits as a count of the last kept unit (hundredths for "%.2f").
    std::int64_t magnitude = 0;
    const std::string digits =
        text.substr(0, point) + keptFraction + std::string(std::size_t(decimals) - keptFraction.size(), '0');
    std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    std::int64_t units = magnitude;
    // Signed; flooring moves a negative value down.
    if (total < 0) units = droppedDigits ? -magnitude - 1 : -magnitude;
    std::int64_t scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    // A total that falls short of the next cut by no more than the allowance reaches it.
    if (allowance > 0 && double(total) + allowance >= double(units + 1) / double(scale)) ++units;
    magnitude = units < 0 ? -units : units;
    const std::string cutText = fmt::format("{}{}.{:0{}d}", units < 0 ? "-" : "", magnitude / scale,
                                            magnitude % scale, decimals == 0 ? 1 : decimals);
    float cut = 0;
    std::from_chars(cutText.data(), cutText.data() + cutText.size(), cut);
    return cut;
}

}  // namespace jiffy
