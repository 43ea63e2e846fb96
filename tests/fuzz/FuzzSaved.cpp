// Every saved text as the game reads it back: up to twelve texts, each under a key of its own
// choosing (its first byte), numbered keys and stage records alike, then the launch's migrations and
// every reader of the saved state that a launch and the menus use.
#include <fmt/format.h>

#include <array>

#include "FuzzSupport.h"
#include "core/DataManager.h"
#include "engine/store/KeyValueStore.h"
#include "menus/ArcadeRunLists.h"
#include "menus/MenuKit.h"

namespace {

constexpr std::array kStages = {1, 7, 24, 29, 50};

std::vector<std::string> storeKeys() {
    std::vector<std::string> keys;
    for (int number = 0; number <= 77; ++number) keys.push_back(DataManager::storeKeyFor(SAVE_KEY(number)));
    for (int stage : kStages)
        for (const char* form :
             {"Stage{:02d}Score", "Stage{:02d}Star", "Stage{:02d}RecordArray", "CompareKey{:02d}"})
            keys.push_back(fmt::format(fmt::runtime(form), stage));
    keys.emplace_back("AD_LOCAL_STR");
    return keys;
}

void readEverything() {
    DataManager::isSaveDataExist();  // first-launch defaults or the migrations of an older save
    DataManager::checkVersionUpdate();
    for (SAVE_KEY key :
         {SAVE_KEY_GAME_MODE, SAVE_KEY_MUSIC_LEVEL, SAVE_KEY_ARCADE_STAGE, SAVE_KEY_CURRENT_STAGE}) {
        DataManager::getIntegerForKey(key);
        DataManager::getIntegerForKey(key, -1);
        DataManager::getFloatForKey(key);
        DataManager::getBoolForKey(key);
    }
    jiffy::menus::readArcadeRun(DataManager::getStringForKey(SAVE_KEY_ARCADE_RESULTS)->text(),
                                DataManager::getStringForKey(SAVE_KEY_ARCADE_CLEARED)->text());
    jiffy::menus::readNumbers(DataManager::getStringForKey(SAVE_KEY_LOCK_LIST)->text());
    for (int stage : kStages) {
        DataManager::getScoreOfStage(stage);
        DataManager::getStarOfStage(stage);
        DataManager::getBest10ScoreOfStage(stage);
        DataManager::getCompareKeyOfStage(stage);
        DataManager::isStageUnlocked(stage);
        DataManager::getFBRecordOfStage(stage);
        DataManager::getCurrStageRankNum(stage, false);
        DataManager::getWhoWasDefeated(stage, 3.5f, true);
        DataManager::getWorldRankOfStage(stage);
        DataManager::getWorldHighScoreOfStage(stage);
        DataManager::saveScoreOfStage(stage, 41.0f, 4);
    }
    DataManager::checkUnlockStage();
    DataManager::unlockOneStage(true);
    DataManager::getUserScores();
    DataManager::getUserScoresJSON();
    DataManager::recordLoginFB();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<std::string> keys = storeKeys();
    fuzz::freshGame();
    auto& store = eng::KeyValueStore::shared();
    for (const std::string& chunk : fuzz::chunks({reinterpret_cast<const char*>(data), size}, '\0', 12))
        if (!chunk.empty()) store.setString(keys[std::uint8_t(chunk[0]) % keys.size()], chunk.substr(1));
    readEverything();
    fuzz::endInput();
    return 0;
}
