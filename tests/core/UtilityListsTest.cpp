/*
 * Checks Utility's list, text and number helpers by value. Results that come as engine arrays are
 * unpacked into standard vectors first, so a case can compare a whole list at once. Random draws
 * are either sorted before comparing or replayed from a fixed seed of the shared generator.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/BoxedNumber.h"
#include "core/Utility.h"
#include "engine/base/Random.h"

namespace {

// The cast is unchecked, so pass only arrays whose items are all eng::String; boxed integers go
// through numbers() instead.
std::vector<std::string> texts(const eng::Array* array) {
    std::vector<std::string> out;
    for (const auto& item : *array) out.push_back(static_cast<const eng::String*>(item.get())->text());
    return out;
}

std::vector<int> numbers(const eng::Array* array) {
    std::vector<int> out;
    for (const auto& item : *array)
        out.push_back(static_cast<const BoxedNumber<int>*>(item.get())->getValue());
    return out;
}

class Lists : public testing::Test {
  protected:
    void TearDown() override { eng::AutoreleasePool::drain(); }
};

// split drops every empty piece; splitToArray keeps the one after the last delimiter.
TEST_F(Lists, SplittingKeepsTheTrailingEmptyPieceOnlyInTheArray) {
    struct Case {
        const char* text;
        const char* delimiter;
        std::vector<std::string> split, array;
    };
    // In "a,,b," the pieces are a, empty, b, empty: split drops both empty ones, while the array
    // drops the middle one and keeps the last. An empty text has no delimiter, so it gives no
    // piece at all.
    const Case cases[] = {
        {"a,,b,", ",", {"a", "b"}, {"a", "b", ""}},
        {"a,b", ",", {"a", "b"}, {"a", "b"}},
        {",", ",", {}, {""}},
        {"", ",", {}, {}},
        {";x;;%s;", ";", {"x", "%s"}, {"x", "%s", ""}},  // a piece is text, never a format
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utility::split(c.text, c.delimiter), c.split) << c.text;
        EXPECT_EQ(texts(Utility::splitToArray(c.text, c.delimiter)), c.array) << c.text;
    }
}

TEST_F(Lists, MergingJoinsWithTheSeparatorBetweenOnly) {
    EXPECT_EQ(Utility::mergeFromArray(eng::Array::create(), ",")->text(), "");
    EXPECT_EQ(Utility::mergeFromArray(Utility::splitToArray("a", ","), ",")->text(), "a");
    // The array holds a, b and an empty piece, which is why the joined text ends in a separator.
    EXPECT_EQ(Utility::mergeFromArray(Utility::splitToArray("a,b,", ","), ";")->text(), "a;b;");
}

TEST_F(Lists, CaseChangesOnlyTheAsciiLetters) {
    // The accented letter takes several bytes in UTF-8, and they must pass through unchanged.
    EXPECT_EQ(Utility::toUpper("stage_01 é-z"), "STAGE_01 é-Z");
    EXPECT_EQ(Utility::toLower("STAGE_01 É-Z"), "stage_01 É-z");
    std::vector<std::string> pieces{"a", "b"};
    Utility::releaseVector(pieces);
    EXPECT_TRUE(pieces.empty());
    // Clearing alone would leave the capacity; the memory has to be given back too.
    EXPECT_EQ(pieces.capacity(), 0u);
}

TEST_F(Lists, RandomNumbersAreDistinctWithinTheRangeAndFollowTheSharedGenerator) {
    std::vector<int> drawn = numbers(Utility::getRandNums(5, 3, 1));  // more than there are, ends swapped
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(Utility::getRandNums(0, 1, 9)->empty());

    // Each draw takes the pool element at next() modulo the pool's size: replays depend on it.
    eng::Random::shared().seed(99);
    // Mirrors the draw: the pool starts in ascending order and closes up after each pick, so the
    // modulus goes 6, 5, 4, 3. Filling the gap with the last element instead would change later
    // picks.
    std::vector<int> pool{10, 11, 12, 13, 14, 15}, expected;
    for (int i = 0; i < 4; ++i) {
        const std::size_t index = std::size_t(eng::Random::shared().next()) % pool.size();
        expected.push_back(pool[index]);
        pool.erase(pool.begin() + long(index));
    }
    eng::Random::shared().seed(99);
    EXPECT_EQ(numbers(Utility::getRandNums(4, 10, 15)), expected);
}

TEST_F(Lists, TheShuffledRangeHoldsEveryIntegerOnceAsText) {
    std::vector<std::string> drawn = texts(Utility::getRandomArrayBetweenTwoInteger(5, 2));
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, (std::vector<std::string>{"2", "3", "4", "5"}));
    EXPECT_EQ(texts(Utility::getRandomArrayBetweenTwoInteger(-1, -1)), (std::vector<std::string>{"-1"}));
}

TEST_F(Lists, TimesHaveTwoDecimalsAfterAnApostrophe) {
    // Seconds are rounded, not cut, and never carried into minutes: 59.999 becomes 60.00 and is
    // shown as 60'00.
    const std::pair<float, const char*> cases[] = {
        {3.14159f, "3'14"}, {0, "0'00"}, {12.5f, "12'50"}, {59.999f, "60'00"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(Utility::getTimeFormatString(seconds)->text(), text);
}

TEST_F(Lists, BoxedNumbersHoldTheirValue) {
    EXPECT_FLOAT_EQ(BoxedNumber<float>::numberWithValue(12.5f)->getValue(), 12.5f);
    EXPECT_EQ(BoxedNumber<int>::numberWithValue(-3)->getValue(), -3);
}

}  // namespace
