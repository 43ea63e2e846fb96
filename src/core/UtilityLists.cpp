// Lists, strings and random draws of Utility.
#include <cstdint>

#include <fmt/format.h>

#include "core/BoxedNumber.h"
#include "core/Utility.h"
#include "engine/base/Random.h"

namespace {

// Walks the pieces between delimiters (any character of `delimiter` ends a piece), handing each
// non-empty one to `take`; returns the rest after the last delimiter.
template <class Take>
std::string_view walkPieces(std::string_view text, std::string_view delimiter, Take take) {
    // The start of the current piece. The views handed to `take` point into `text`, so `take` must
    // copy what it wants to keep.
    std::size_t position = 0;
    for (std::size_t found = 0;
         (found = text.find_first_of(delimiter, position)) != std::string_view::npos;) {
        if (found > position) take(text.substr(position, found - position));
        position = found + delimiter.size();
        // A delimiter at the very end leaves an empty rest.
        if (position >= text.size()) return {};
    }
    return text.substr(position);
}

// The C locale's case mapping: only the 26 ASCII letters change.
constexpr char kCaseOffset = 'a' - 'A';

}  // namespace

// Drops empty pieces, the rest included: "a,,b," cut at "," gives "a" and "b".
std::vector<std::string> Utility::split(const std::string& text, const std::string& delimiter) {
    std::vector<std::string> pieces;
    const auto keep = [&pieces](std::string_view piece) { pieces.emplace_back(piece); };
    const std::string_view rest = walkPieces(text, delimiter, keep);
    if (!rest.empty()) keep(rest);
    return pieces;
}

// Differs from split in its last piece: "a,b," cut at "," gives "a", "b" and "", while an empty
// text gives an empty array.
eng::Array* Utility::splitToArray(const std::string& text, const std::string& delimiter) {
    eng::Array* pieces = eng::Array::create();
    if (text.empty()) return pieces;
    const auto keep = [pieces](std::string_view piece) {
        pieces->add(eng::String::create(std::string(piece)));
    };
    keep(walkPieces(text, delimiter, keep));  // the rest is kept even when empty
    return pieces;
}

// A null array gives an empty string. An item that is no String adds no text but keeps its
// separator, so "a", a number and "b" joined by "," give "a,,b".
eng::String* Utility::mergeFromArray(const eng::Array* array, std::string_view separator) {
    std::string joined;
    // A flag rather than a test of `joined`, since an empty first item must still be followed by a
    // separator.
    bool first = true;
    if (array) {
        for (const auto& item : *array) {
            if (!first) joined += separator;
            first = false;
            if (const auto* piece = dynamic_cast<const eng::String*>(item.get())) joined += piece->text();
        }
    }
    return eng::String::create(std::move(joined));
}

std::string Utility::toUpper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = char(c - kCaseOffset);
    return text;
}

std::string Utility::toLower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c + kCaseOffset);
    return text;
}

// Returns the whole numbers from a to b, both ends included and in either order, as strings in
// random order. Each drawn item leaves the pool, so none comes twice.
eng::Array* Utility::getRandomArrayBetweenTwoInteger(int a, int b) {
    if (b < a) std::swap(a, b);
    eng::Ref<eng::Array> pool = eng::Array::create();
    // The 64-bit counter can step past b even when b is the largest int, so the loop ends.
    for (std::int64_t n = a; n <= b; ++n) pool->add(eng::String::create(fmt::format("{}", n)));
    eng::Array* drawn = eng::Array::create();
    while (!pool->empty()) {
        eng::Ref<eng::Object> item = pool->randomObject();
        drawn->add(item);
        pool->remove(item);
    }
    return drawn;
}

// Draws n different numbers from a to b, both included. A larger n is cut to the size of the
// range, and zero or less gives an empty array.
eng::Array* Utility::getRandNums(int n, int a, int b) {
    if (b < a) std::swap(a, b);
    // Widened before the subtraction, as the span of two ints may not fit an int.
    const std::int64_t count = std::int64_t(b) - a + 1;
    if (n > count) n = int(count);
    eng::Ref<eng::Array> pool = eng::Array::create();
    for (std::int64_t value = a; value <= b; ++value)
        pool->add(BoxedNumber<int>::numberWithValue(int(value)));
    eng::Array* drawn = eng::Array::create();
    for (int i = 0; i < n; ++i) {
        // The pool is never empty here, because n is at most its first size and each round removes
        // one item.
        const std::size_t index = std::size_t(eng::Random::shared().next()) % pool->size();
        drawn->add(pool->at(index));
        pool->removeAt(index);
    }
    return drawn;
}

// Seconds are not split into minutes: 75.5 becomes "75.50" and then 75'50.
eng::String* Utility::getTimeFormatString(float seconds) {
    std::string text = fmt::format("{:.2f}", seconds);
    if (const auto dot = text.find('.'); dot != std::string::npos) text[dot] = '\'';
    return eng::String::create(std::move(text));
}
