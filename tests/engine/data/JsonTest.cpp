/*
 * Checks that JSON text survives writing and parsing unchanged, and that bad input gives an empty
 * optional instead of an exception.
 */
#include "engine/data/Json.h"

#include <gtest/gtest.h>

namespace {

TEST(Json, WriteKeepsSlashesAndNonAsciiAsTheyAre) {
    const nlohmann::json value = {{"path", "a/b"}, {"name", "中文"}};
    EXPECT_EQ(eng::writeJson(value), R"({"name":"中文","path":"a/b"})");
    const auto reread = eng::parseJson(eng::writeJson(value));
    ASSERT_TRUE(reread);
    EXPECT_EQ(*reread, value);
}

TEST(Json, MalformedTextGivesNothingAndNeverThrows) {
    // The last text is a closed string whose single byte is not valid UTF-8.
    for (const char* text : {"", "{", "{\"a\":}", "[1,2", "nul", "\"\xff\""}) {
        std::optional<nlohmann::json> parsed;
        EXPECT_NO_THROW(parsed = eng::parseJson(text)) << text;
        EXPECT_FALSE(parsed.has_value()) << text;
    }
    EXPECT_NO_THROW(eng::writeJson(nlohmann::json("bad \xff byte")));
}

}  // namespace
