/*
 * Draws a dark strip at the frame's origin with three numbers: steps per second, the last step in
 * milliseconds, and the frame's triangles so far. Each lit dot of a digit is a small white quad
 * sent through the canvas, so the call belongs inside a frame, before its last flush.
 */
#include "engine/render/FrameStats.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <string>

#include <fmt/format.h>

#include "engine/director/Director.h"
#include "engine/render/Canvas.h"

namespace eng {

namespace {

constexpr float kCell = 1.5f;  // points a dot of the digit font
constexpr double kSampleSeconds = 0.5;

// 3 x 5 dots a glyph, rows top to bottom, bit 2 the left column.
constexpr std::array<std::array<std::uint8_t, 5>, 10> kDigits = {{
    {7, 5, 5, 5, 7},
    {2, 6, 2, 2, 7},
    {7, 1, 7, 4, 7},
    {7, 1, 7, 1, 7},
    {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7},
    {7, 4, 7, 5, 7},
    {7, 1, 1, 1, 1},
    {7, 5, 7, 5, 7},
    {7, 5, 7, 1, 7},
}};
constexpr std::array<std::uint8_t, 5> kDot = {0, 0, 0, 0, 2};

// Averages over windows of at least half a second, so the number stays readable. Going from 600 to
// 630 steps in 0.5 s gives 60; between windows the last result is repeated, and it is 0 until the
// first one ends.
struct StepRate {
    std::chrono::steady_clock::time_point since = std::chrono::steady_clock::now();
    std::uint64_t stepsThen = 0;
    double perSecond = 0;

    double sample(std::uint64_t steps) {
        const auto now = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(now - since).count();
        if (seconds >= kSampleSeconds) {
            perSecond = double(steps - stepsThen) / seconds;
            since = now;
            stepsThen = steps;
        }
        return perSecond;
    }
};

void drawGlyph(Canvas& canvas, const std::array<std::uint8_t, 5>& rows, float left, float top) {
    // y points up, so each row sits one cell lower. With top at 9.75, row 0 starts at 8.25 and row
    // 4 at 2.25.
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 3; ++col)
            if (rows[std::size_t(row)] & (4 >> col))
                canvas.fillQuad(AffineTransform::identity(),
                                {left + float(col) * kCell, top - float(row + 1) * kCell, kCell, kCell},
                                {255, 255, 255, 255});
}

void drawText(Canvas& canvas, const std::string& text, float left, float top) {
    for (char ch : text) {
        if (ch >= '0' && ch <= '9')
            drawGlyph(canvas, kDigits[std::size_t(ch - '0')], left, top);
        else if (ch == '.')
            drawGlyph(canvas, kDot, left, top);
        // Three dot columns and one blank. Characters without a glyph, such as the spaces, only
        // move the position on.
        left += 4 * kCell;
    }
}

}  // namespace

void drawFrameStats(Canvas& canvas) {
    // Kept between calls, since the rate needs an earlier step count and time.
    static StepRate rate;
    const Director& director = Director::shared();
    const std::string text = fmt::format("{:.0f} {:.1f} {}", rate.sample(director.steps()),
                                         director.lastStepSeconds() * 1000.0, canvas.trianglesLastFrame());
    // Ten characters give 60 + 3 = 63 points. The triangle count in the text was read before this
    // strip was drawn, so it leaves out the statistics' own quads.
    const float width = float(text.size()) * 4 * kCell + 2 * kCell;
    canvas.fillQuad(AffineTransform::identity(), {0, 0, width, 8 * kCell}, {0, 0, 0, 160});
    drawText(canvas, text, kCell * 1.5f, 6.5f * kCell);
}

}  // namespace eng
