#pragma once

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "../engine/TestSupport.h"
#include "core/DataManager.h"
#include "engine/base/Clock.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/Object.h"
#include "engine/platform/FileUtils.h"
#include "engine/store/KeyValueStore.h"

namespace coretest {

// The fifty stages' thresholds of a settings document: MIN 10 and MAX 60 (higher is better) for
// odd stages, MIN 900 and MAX 400 (lower is better) for even ones.
inline std::map<std::string, std::string> thresholdMembers() {
    std::map<std::string, std::string> members;
    for (int stage = 1; stage <= 50; ++stage) {
        const bool higher = stage % 2 == 1;
        members[fmt::format("STAGE_{:02d}_MIN", stage)] = higher ? "10" : "900";
        members[fmt::format("STAGE_{:02d}_MAX", stage)] = higher ? "60" : "400";
    }
    return members;
}

inline std::map<std::string, std::string> documentMembers(const std::string& version = "2.0") {
    auto members = thresholdMembers();
    members["LATEST_VERSION_NUM"] = version;
    members["IS_MANDATORY_UPDATE"] = "0";
    members["VERSION_UPGRADE_TITLE_EN"] = "New version";
    members["VERSION_UPGRADE_MSG_EN"] = "Update now";
    return members;
}

inline std::string documentText(const std::map<std::string, std::string>& members) {
    std::string text = "{";
    for (const auto& [key, value] : members)
        text += fmt::format(R"({}"{}":"{}")", text.size() > 1 ? "," : "", key, value);
    return text + "}";
}

// A clean saved state in memory, a package holding only the given settings asset, a fixed clock.
class CoreTest : public testing::Test {
  protected:
    void SetUp() override {
        eng::KeyValueStore::shared().close();
        writeAsset(documentText(documentMembers("1.0")));
        eng::Clock::install(&clock);
    }
    void TearDown() override {
        // A version alert that a test left unanswered would still be listening in the next test.
        eng::NotificationCenter::shared().post("154");
        eng::Clock::install(nullptr);
        eng::KeyValueStore::shared().close();
        eng::AutoreleasePool::drain();
    }

    void writeAsset(const std::string& text) {
        package.write("settings.txt", text);
        eng::FileUtils::shared().setPackageRoot(package.path());
    }
    void removeAsset() {
        std::filesystem::remove(package.path() / "settings.txt");
        eng::FileUtils::shared().setPackageRoot(package.path());
    }
    eng::KeyValueStore& store() { return eng::KeyValueStore::shared(); }

    // Plays `stage` to a record as the end of a stage-mode play does.
    void finish(int stage, float score, int stars, COMPARE_KEY direction = COMPARE_KEY_HIGHER_BETTER) {
        if (DataManager::getCompareKeyOfStage(stage) == COMPARE_KEY_NONE)
            DataManager::saveCompareKeyOfStage(stage, direction);
        DataManager::saveScoreOfStage(stage, score, stars);
    }

    test::TempDir package;
    eng::ManualClock clock{1.7e9};
};

}  // namespace coretest
