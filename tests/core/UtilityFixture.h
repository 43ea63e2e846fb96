#pragma once

#include <gtest/gtest.h>

#include <string>

#include "../engine/TestSupport.h"
#include "core/D.h"
#include "core/Utility.h"
#include "engine/base/Object.h"
#include "engine/director/Director.h"
#include "engine/render/PackageFiles.h"
#include "engine/store/KeyValueStore.h"

namespace utiltest {

// Two small language tables, written like the game's own (a comment between rows).
inline const char* kEnglish = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
    <!-- greetings -->
    <key>GREETING</key><string>Hello</string>
    <key>LINES</key><string>A\nB\nC</string>
    <key>EMPTY</key><string></string>
</dict></plist>)";
inline const char* kChinese = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>GREETING</key><string>你好</string></dict></plist>)";

// A throw-away package with the two tables, a clean saved state in memory, the Android target.
class UtilityTest : public testing::Test {
  protected:
    void SetUp() override {
        package.write("package.json", R"({"pixels_per_point": 3})");
        package.write("text/EN.plist", kEnglish);
        package.write("text/ZH.plist", kChinese);
        index();
        Utility::setCurrentLanguage(-1);  // as at launch: the first lookup loads a table afresh
        eng::KeyValueStore::shared().close();
        eng::Director::shared().reset();
        D::detectTarget();
    }
    void TearDown() override {
        eng::Director::shared().reset();
        eng::setPackageRoot("");
        eng::KeyValueStore::shared().close();
        eng::AutoreleasePool::drain();
    }
    // The package is indexed once: index it again after writing into it.
    void index() { eng::setPackageRoot(package.path().string()); }

    test::TempDir package;
};

}  // namespace utiltest
