// Preparing the saved state at launch: first-launch defaults, migrations of older saves, and the
// normalisation of both packs' lists.

#include <cstddef>
#include <string>
#include <vector>

#include "core/DataManager.h"
#include "core/DataManagerDetail.h"

namespace {

constexpr std::size_t kPackPositions = 24;
constexpr std::size_t kArcadeEntries = 2 * kPackPositions;  // both packs' positions

// "1" then "0" for every other position: only the first stage is open.
std::string freshLockList() {
    std::vector<std::string> entries(kPackPositions, "0");
    entries.front() = "1";
    return jiffy::joinList(entries, ",");
}

// Exactly one entry per position. Missing positions are locked, except position 0, which every pack
// opens from the start: a list lost or emptied must not lock the whole pack for good.
std::string normalisedLockList(const std::string& stored) {
    std::vector<std::string> entries = jiffy::splitList(stored, ",");
    const bool hadFirst = !entries.empty();
    entries.resize(kPackPositions, "0");
    if (!hadFirst) entries.front() = "1";
    return jiffy::joinList(entries, ",");
}

// Cut or padded with "0" to one entry per position of both packs; an empty list stays empty.
void normaliseArcadeResults(std::size_t keepAtMost) {
    const std::string stored = DataManager::getStringForKey(SAVE_KEY_ARCADE_RESULTS)->text();
    if (stored.empty()) return;
    std::vector<std::string> entries = jiffy::splitList(stored, ",");
    if (entries.size() > keepAtMost) entries.resize(keepAtMost);
    entries.resize(kArcadeEntries, "0");
    const std::string text = jiffy::joinList(entries, ",");
    DataManager::setStringForKey(SAVE_KEY_ARCADE_RESULTS, text);
    DataManager::setStringForKey(SAVE_KEY_ARCADE_RESULTS_COPY, text);
}

// Keys 5 and 15 address the pack that key 67 names, so each pack's copy is written after switching.
void startPack(bool secondPack) {
    DataManager::setBoolForKey(SAVE_KEY_EXTREME_PACK, secondPack);
    DataManager::setIntegerForKey(SAVE_KEY_CURRENT_STAGE, 0);
    DataManager::setStringForKey(SAVE_KEY_LOCK_LIST, freshLockList());
    DataManager::finishUnlockStage(jiffy::packOrder(secondPack).front());
}

constexpr SAVE_KEY kMigrationMarkers[] = {SAVE_KEY_MIGRATED_59, SAVE_KEY_MIGRATED_65, SAVE_KEY_MIGRATED_68,
                                          SAVE_KEY_MIGRATED_74, SAVE_KEY_MIGRATED_77};

void markAllMigrated() {
    for (SAVE_KEY marker : kMigrationMarkers) DataManager::setBoolForKey(marker, true);
}

void writeFirstLaunchDefaults() {
    DataManager::setStringForKey(SAVE_KEY_SIZE_MODE, "M");
    DataManager::setIntegerForKey(SAVE_KEY_NEW_RECORD_STAGE, 0);
    DataManager::setIntegerForKey(SAVE_KEY_ARCADE_STAGE, 0);
    DataManager::setIntegerForKey(SAVE_KEY_ARCADE_BEST, 0);
    DataManager::setIntegerForKey(SAVE_KEY_UPLOAD_COUNT, 0);
    DataManager::setIntegerForKey(SAVE_KEY_LANGUAGE, 1);
    startPack(false);
    startPack(true);
    DataManager::setIntegerForKey(SAVE_KEY_MUSIC_LEVEL, 2);
    DataManager::setIntegerForKey(SAVE_KEY_EFFECT_LEVEL, 2);
    DataManager::setIntegerForKey(SAVE_KEY_INMOBI_CLICKS, 0);
    DataManager::setIntegerForKey(SAVE_KEY_MMEDIA_CLICKS, 0);
    DataManager::setIntegerForKey(SAVE_KEY_RATINGS_COUNT, 0);
    DataManager::setBoolForKey(SAVE_KEY_FIRST_PASS_DONE, false);
    DataManager::setIntegerForKey(SAVE_KEY_PASS_COUNT, 0);
    DataManager::setIntegerForKey(SAVE_KEY_RETRY_COUNT, 0);
    DataManager::setBoolForKey(SAVE_KEY_SWIPE_HINT, true);
    markAllMigrated();
}

bool needsMigration() {
    for (SAVE_KEY marker : kMigrationMarkers)
        if (!DataManager::getBoolForKey(marker)) return true;
    return false;
}

void runMigrations() {
    DataManager::updateRemoteSetting(1);
    if (!DataManager::getBoolForKey(SAVE_KEY_MIGRATED_68)) DataManager::version5_update();
    if (!DataManager::getBoolForKey(SAVE_KEY_MIGRATED_77)) DataManager::version7_fixFBBug();
    markAllMigrated();
}

}  // namespace

// What a launch writes goes to the disk in one commit: one wait for it instead of one a write
// (the pack lists' normalisation alone waited twice, some 30 ms of the start).
bool DataManager::isSaveDataExist() {
    const jiffy::SaveBatch batch;
    // Until the title screen has been built once, every launch counts as the first.
    if (!getBoolForKey(SAVE_KEY_LAUNCHED)) {
        writeFirstLaunchDefaults();
        return true;
    }
    setIntegerForKey(SAVE_KEY_LANGUAGE, 1);  // the game starts in Chinese at every launch
    if (needsMigration()) runMigrations();
    version_update_stage_status();
    return false;
}

// The one-pack layout kept all positions in pack 0's list.
void DataManager::version5_update() {
    setBoolForKey(SAVE_KEY_EXTREME_PACK, false);
    setStringForKey(SAVE_KEY_LOCK_LIST, normalisedLockList(getStringForKey(SAVE_KEY_LOCK_LIST)->text()));
    setBoolForKey(SAVE_KEY_EXTREME_PACK, true);
    setIntegerForKey(SAVE_KEY_CURRENT_STAGE, 0);
    setStringForKey(SAVE_KEY_LOCK_LIST, freshLockList());
    finishUnlockStage(jiffy::packOrder(true).front());
    normaliseArcadeResults(kPackPositions);
}

// Kept for the marker's sake: saves of this game have nothing left to repair.
void DataManager::version7_fixFBBug() {}

void DataManager::version_update_stage_status() {
    for (const bool secondPack : {false, true}) {
        setBoolForKey(SAVE_KEY_EXTREME_PACK, secondPack);
        setStringForKey(SAVE_KEY_LOCK_LIST, normalisedLockList(getStringForKey(SAVE_KEY_LOCK_LIST)->text()));
    }
    finishUnlockStage(jiffy::packOrder(true).front());
    normaliseArcadeResults(kArcadeEntries);
}
