#pragma once

#include <string>
#include <string_view>

namespace eng {

// UTF-8 to code points; a malformed byte becomes U+FFFD.
std::u32string decodeUtf8(std::string_view text);
std::string encodeUtf8(std::u32string_view text);

// Ideographs, kana, hangul and full-width forms: a line may break between any two of them.
bool isCjk(char32_t c);
// Marks that never start a line (，。！？、；：”’）》」』】 and their Latin kin).
bool isClosingPunctuation(char32_t c);
bool isBreakingSpace(char32_t c);

}  // namespace eng
