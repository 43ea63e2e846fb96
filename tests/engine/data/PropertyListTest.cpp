/*
 * Checks the property list reader and writer against one table that holds each supported kind of
 * value. The table is parsed directly, edited and written back, and loaded as a package file.
 * Other tests feed broken documents, which must give an empty result, and parse numbers under a
 * foreign locale. That last test changes state of the whole process and has to put it back.
 */
#include "engine/data/PropertyList.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string_view>

#include "../TestSupport.h"
#include "engine/platform/FileUtils.h"

namespace {

constexpr const char* kStageTable = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//x//DTD PLIST 1.0//EN" "PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
    <key>name</key><string>Egg &amp; spoon 中文</string>
    <key>count</key><integer>-42</integer>
    <key>speed</key><real>1.25</real>
    <key>tiny</key><real>1e-3</real>
    <key>on</key><true/>
    <key>off</key><false/>
    <key>when</key><date>2024-03-01T10:00:00Z</date>
    <key>empty</key><string/>
    <key>frames</key>
    <array>
        <dict><key>x</key><integer>3</integer></dict>
        <string>b</string>
        <array/>
    </array>
</dict>
</plist>)";

// Gives -999 for a null pointer or a value that is not a number, so a failed lookup shows as a
// wrong number instead of a crash. Expected values must therefore differ from -999.
double number(const eng::PlistValue* value) {
    const double* n = value ? std::get_if<double>(&value->value) : nullptr;
    return n ? *n : -999.0;
}

TEST(PropertyList, ReadsEveryKindOfValue) {
    const auto value = eng::parsePropertyList(kStageTable);
    ASSERT_TRUE(value);
    EXPECT_EQ(value->find("name")->asText(), "Egg & spoon 中文");
    EXPECT_EQ(number(value->find("count")), -42.0);
    EXPECT_EQ(number(value->find("speed")), 1.25);
    EXPECT_EQ(number(value->find("tiny")), 0.001);
    // Compares the whole variant, so a number 1 in place of the boolean would fail.
    EXPECT_EQ(value->find("on")->value, eng::PlistValue{true}.value);
    EXPECT_EQ(value->find("off")->value, eng::PlistValue{false}.value);
    EXPECT_EQ(value->find("when")->asText(), "2024-03-01T10:00:00Z");
    // An empty element is still text, so the fallback must not be used.
    EXPECT_EQ(value->find("empty")->asText("fallback"), "");
    const auto* frames = value->find("frames")->list();
    ASSERT_TRUE(frames);
    ASSERT_EQ(frames->size(), 3u);
    EXPECT_EQ(number((*frames)[0].find("x")), 3.0);
    EXPECT_EQ((*frames)[1].asText(), "b");
    EXPECT_TRUE((*frames)[2].list()->empty());
}

TEST(PropertyList, ReadsNumbersInTheCLocaleWhateverTheProcessLocale) {
    // A null name asks for the current locale without changing it. The answer is copied because
    // later setlocale calls may overwrite its buffer.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    bool commaLocale = false;
    // Tries both spellings of the encoding and accepts a locale once its decimal point really is a
    // comma.
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE.utf8", "fr_FR.utf8"})
        if (std::setlocale(LC_NUMERIC, name) && std::string(std::localeconv()->decimal_point) == ",") {
            commaLocale = true;
            break;
        }
    // A conversion that follows the locale would stop at the point and read 2.5 as 2.
    const auto value =
        eng::parsePropertyList("<plist><array><real>2.5</real><real>-0.75</real></array></plist>");
    // Restored before the checks below, since a skip or a failed assertion leaves the test and
    // later tests would inherit the comma.
    std::setlocale(LC_NUMERIC, saved.c_str());
    if (!commaLocale) {
        // ./check installs the compiled locales, so in CI their absence must not pass unseen.
        const char* ci = std::getenv("CI");
        if (ci && std::string_view(ci) == "true") FAIL() << "no locale with a decimal comma (locales-all)";
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    }
    ASSERT_TRUE(value);
    EXPECT_EQ(number(&value->list()->at(0)), 2.5);
    EXPECT_EQ(number(&value->list()->at(1)), -0.75);
}

TEST(PropertyList, RejectsMalformedDocuments) {
    // Numbers must be used up to their last character: 12abc is not 12, and 1,5 is not 1. A key
    // without a value and a value without a key are refused too.
    for (const char* xml :
         {"", "<plist>", "<plist><dict><key>a</key></dict></plist>",
          "<plist><dict><string>no key</string></dict></plist>", "<plist><integer>12abc</integer></plist>",
          "<plist><real>1,5</real></plist>", "<plist><color>red</color></plist>", "<plist></plist>"}) {
        EXPECT_FALSE(eng::parsePropertyList(xml).has_value()) << xml;
    }
}

TEST(PropertyList, WrittenDocumentReadsBackTheSameValue) {
    const auto original = eng::parsePropertyList(kStageTable);
    ASSERT_TRUE(original);
    eng::PlistValue edited = *original;
    auto& members = std::get<eng::PlistValue::Dict>(edited.value);
    // One third has no finite decimal form, so the exact comparison below needs enough digits to
    // give the same double again.
    members["third"] = eng::PlistValue{1.0 / 3.0};
    // Beyond the range of a 64-bit integer, so a whole number of this size cannot be written by
    // way of one.
    members["big"] = eng::PlistValue{1e20};
    members["markup"] = eng::PlistValue{std::string("<a href=\"x\">&</a>")};
    const std::string xml = eng::writePropertyList(edited);
    // Numbers are held as double, yet a whole one has to be written as an integer element.
    EXPECT_NE(xml.find("<integer>-42</integer>"), std::string::npos) << xml;
    const auto reread = eng::parsePropertyList(xml);
    ASSERT_TRUE(reread) << xml;
    EXPECT_EQ(*reread->find("markup")->text(), "<a href=\"x\">&</a>");
    EXPECT_EQ(number(reread->find("third")), 1.0 / 3.0);
    EXPECT_EQ(number(reread->find("big")), 1e20);
    // Writing the reread value must give the same text, so a load and save without edits changes
    // nothing.
    EXPECT_EQ(writePropertyList(*reread), xml);
}

TEST(PropertyList, LoadsFromThePackage) {
    test::TempDir package;
    package.write("tables/stages.plist", kStageTable);
    package.write("broken.plist", "<plist><dict>");
    eng::FileUtils::shared().setPackageRoot(package.path());
    // Found by bare name although the file lies in the tables folder.
    const auto value = eng::loadPropertyList("stages.plist");
    ASSERT_TRUE(value);
    EXPECT_EQ(number(value->find("count")), -42.0);
    EXPECT_FALSE(eng::loadPropertyList("absent.plist"));
    EXPECT_FALSE(eng::loadPropertyList("broken.plist"));
}

}  // namespace
