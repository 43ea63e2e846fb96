#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// Splits text into lines no wider than maxWidth (any unit `measure` uses): at '\n', at spaces
// between Latin words, and between any two CJK characters, keeping a closing punctuation mark with
// the character before it. A word wider than a line is split between characters. Spaces at a break
// are dropped. maxWidth <= 0 breaks at '\n' only.
std::vector<std::u32string> breakLines(std::u32string_view text, float maxWidth,
                                       const std::function<float(std::u32string_view)>& measure);

}  // namespace eng
