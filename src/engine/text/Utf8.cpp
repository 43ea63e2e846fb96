/*
 * Converts between UTF-8 bytes and code points, and sorts code points into the classes that line
 * breaking uses. Labels decode their text, then break and measure it as code points; the SDL_ttf
 * label encodes each line again for the library. Decoding goes on past bad input and yields at
 * most one code point per byte.
 */
#include "engine/text/Utf8.h"

#include <algorithm>
#include <array>

namespace eng {

namespace {
constexpr char32_t kReplacement = 0xFFFD;

// Length of the sequence a lead byte starts; 0 for a byte that cannot lead.
int sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 0;
}
}  // namespace

std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = sequenceLength(lead);
        // E3 80 at the end of the text gives two replacements: E3 wants a third byte, and 80 can't
        // lead.
        if (length == 0 || i + std::size_t(length) > text.size()) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // The shift leaves the lead's payload bits: for E3 80 80, 0x7F >> 3 is 0x0F, so c starts
        // at 3 and the two trailing bytes bring it to 0x3000.
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        bool ok = true;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + std::size_t(k)]);
            ok = ok && (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        out.push_back(ok ? c : kReplacement);
        // After a bad sequence only the lead is skipped, so E3 41 42 gives one replacement and
        // then A and B, instead of losing both letters.
        i += ok ? std::size_t(length) : 1;
    }
    return out;
}

std::string encodeUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        if (c < 0x80) {
            out.push_back(char(c));
        } else if (c < 0x800) {
            out.push_back(char(0xC0 | (c >> 6)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            // Example: U+4E2D splits into 4, 0x38 and 0x2D, which gives E4 B8 AD.
            out.push_back(char(0xE0 | (c >> 12)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (c >> 18)));
            out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

bool isCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) ||  // radicals, CJK punctuation, kana, ideographs
           (c >= 0xAC00 && c <= 0xD7AF) ||  // hangul
           (c >= 0xF900 && c <= 0xFAFF) ||  // compatibility ideographs
           (c >= 0xFF00 && c <= 0xFFEF) ||  // full-width forms
           (c >= 0x20000 && c <= 0x2FFFF);  // extension ideographs
}

bool isClosingPunctuation(char32_t c) {
    static constexpr std::array<char32_t, 24> kClosing = {
        U'，', U'。', U'！', U'？', U'、', U'；', U'：', U'”', U'’', U'）', U'》', U'」',
        U'』', U'】', U'〉', U'…',  U'～', U'·',  U',',  U'.', U'!', U'?',  U';',  U')'};
    return std::find(kClosing.begin(), kClosing.end(), c) != kClosing.end();
}

// The no-break space is not included, so it stays inside its word. U+3000 also lies in a range of
// isCjk(), so code that tells the two apart must test for spaces first, as splitPieces() does.
bool isBreakingSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\u3000';
}

}  // namespace eng
