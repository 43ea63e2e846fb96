#include "engine/text/LineBreak.h"

#include "engine/text/Utf8.h"

namespace eng {

namespace {

using Measure = std::function<float(std::u32string_view)>;

// Pieces that a line may not be broken inside: a space run, one CJK character with the closing
// marks after it, or a Latin word with them.
std::vector<std::u32string_view> splitPieces(std::u32string_view paragraph) {
    std::vector<std::u32string_view> pieces;
    std::size_t i = 0;
    while (i < paragraph.size()) {
        std::size_t end = i + 1;
        if (isBreakingSpace(paragraph[i])) {
            while (end < paragraph.size() && isBreakingSpace(paragraph[end])) ++end;
        } else if (!isCjk(paragraph[i])) {
            while (end < paragraph.size() && !isBreakingSpace(paragraph[end]) && !isCjk(paragraph[end]))
                ++end;
        }
        while (end < paragraph.size() && isClosingPunctuation(paragraph[end])) ++end;
        pieces.push_back(paragraph.substr(i, end - i));
        i = end;
    }
    return pieces;
}

std::u32string trimmedRight(std::u32string line) {
    while (!line.empty() && isBreakingSpace(line.back())) line.pop_back();
    return line;
}

// Appends a piece to the line, or starts new lines as needed (splitting a piece wider than a line).
void place(std::u32string_view piece, float maxWidth, const Measure& measure, std::u32string& line,
           std::vector<std::u32string>& lines) {
    std::u32string candidate = line + std::u32string(piece);
    if (measure(candidate) <= maxWidth) {
        line = std::move(candidate);
        return;
    }
    if (!trimmedRight(line).empty()) {
        lines.push_back(trimmedRight(std::move(line)));
        line.clear();
        if (isBreakingSpace(piece.front())) return;  // the break eats the space
        if (measure(piece) <= maxWidth) {
            line = std::u32string(piece);
            return;
        }
    }
    line.clear();
    for (char32_t c : piece) {
        std::u32string grown = line + c;
        if (!line.empty() && measure(grown) > maxWidth) {
            lines.push_back(std::move(line));
            grown = std::u32string(1, c);
        }
        line = std::move(grown);
    }
}

void breakParagraph(std::u32string_view paragraph, float maxWidth, const Measure& measure,
                    std::vector<std::u32string>& lines) {
    if (maxWidth <= 0) {
        lines.emplace_back(paragraph);
        return;
    }
    std::u32string line;
    for (std::u32string_view piece : splitPieces(paragraph)) {
        if (isBreakingSpace(piece.front()) && line.empty() && !lines.empty())
            continue;  // no space opens a line
        place(piece, maxWidth, measure, line, lines);
    }
    lines.push_back(trimmedRight(std::move(line)));
}

}  // namespace

std::vector<std::u32string> breakLines(std::u32string_view text, float maxWidth, const Measure& measure) {
    std::vector<std::u32string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t newline = text.find(U'\n', start);
        // Without a newline the count passes the end, and substr stops there.
        breakParagraph(text.substr(start, newline - start), maxWidth, measure, lines);
        if (newline == std::u32string_view::npos) break;
        start = newline + 1;
    }
    return lines;
}

}  // namespace eng
