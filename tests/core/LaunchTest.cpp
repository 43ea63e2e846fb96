/*
 * Checks what DataManager::isSaveDataExist does to the save when the game launches. The call is
 * more than a query: it writes defaults, resets progress, brings lists to their length and runs
 * migrations. It returns true when the launched marker is missing and false on later launches, and
 * it leaves setting that marker to others. The tests prepare the store, make the call and then
 * mostly read the raw "Save_Of_" keys, because a SAVE_KEY for the lock list reaches just the copy
 * of the pack that is switched on.
 */
#include "CoreTestSupport.h"

namespace {

using coretest::CoreTest;

// Builds a comma-separated list with the first `open` positions unlocked: lockList(3, 5) gives
// "1,1,1,0,0". The default of 24 is the length of one pack.
std::string lockList(int open, int total = 24) {
    std::string text;
    for (int i = 0; i < total; ++i) text += std::string(i ? "," : "") + (i < open ? "1" : "0");
    return text;
}

// zeros(3) gives "0,0,0", and zeros(0) an empty text.
std::string zeros(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += i ? ",0" : "0";
    return text;
}

class LaunchTest : public CoreTest {
  protected:
    // Reads the raw key, so the result does not depend on which pack is switched on.
    std::string packList(bool second) { return store().getString(second ? "Save_Of_5_PACK1" : "Save_Of_5"); }
    // A save the title screen has seen, with every migration done.
    void markLaunched() {
        // The first call writes the defaults and the migration markers. With the marker set after
        // it, the next call counts as a later launch.
        DataManager::isSaveDataExist();
        DataManager::setBoolForKey(SAVE_KEY_LAUNCHED, true);
    }
};

TEST_F(LaunchTest, FirstLaunchWritesTheDefaultsOfBothPacks) {
    EXPECT_TRUE(DataManager::isSaveDataExist());
    EXPECT_EQ(packList(false), lockList(1));
    EXPECT_EQ(packList(true), lockList(1));
    // The default of -1 would show through if the launch had written nothing, so a 0 here is a
    // stored 0.
    EXPECT_EQ(store().getInt("Save_Of_15", -1), 0);
    EXPECT_EQ(store().getInt("Save_Of_15_PACK1", -1), 0);
    EXPECT_TRUE(DataManager::getBoolForKey(SAVE_KEY_EXTREME_PACK));
    // Each list has just its first position open, yet the open stages are 7 and 27: positions in a
    // list are not stage numbers. Both packs are answered for, whichever is switched on.
    EXPECT_TRUE(DataManager::isStageUnlocked(7));
    EXPECT_TRUE(DataManager::isStageUnlocked(27));
    EXPECT_FALSE(DataManager::isStageUnlocked(9));
    const std::pair<SAVE_KEY, int> numbers[] = {{SAVE_KEY_LANGUAGE, 1},      {SAVE_KEY_MUSIC_LEVEL, 2},
                                                {SAVE_KEY_EFFECT_LEVEL, 2},  {SAVE_KEY_NEW_RECORD_STAGE, 0},
                                                {SAVE_KEY_RATINGS_COUNT, 0}, {SAVE_KEY_PASS_COUNT, 0}};
    // A default of -9 separates a missing key from a stored 0.
    for (const auto& [key, value] : numbers)
        EXPECT_EQ(store().getInt(DataManager::storeKeyFor(key), -9), value) << key;
    EXPECT_EQ(DataManager::getStringForKey(SAVE_KEY_SIZE_MODE)->text(), "M");
    EXPECT_TRUE(DataManager::getBoolForKey(SAVE_KEY_SWIPE_HINT));
    // A new save starts in the current layout, so its markers are set at once and no migration
    // runs on it later.
    for (SAVE_KEY marker : {SAVE_KEY_MIGRATED_59, SAVE_KEY_MIGRATED_65, SAVE_KEY_MIGRATED_68,
                            SAVE_KEY_MIGRATED_74, SAVE_KEY_MIGRATED_77})
        EXPECT_TRUE(DataManager::getBoolForKey(marker)) << marker;
    EXPECT_FALSE(DataManager::getBoolForKey(SAVE_KEY_LAUNCHED));  // the title screen sets it
}

// As long as the launched marker is missing, a launch counts as the first one and writes the
// defaults over whatever was saved.
TEST_F(LaunchTest, UntilTheTitleScreenWasBuiltEveryLaunchResetsProgress) {
    DataManager::isSaveDataExist();
    // The defaults switched the second pack on, so this write goes to its list, the one checked
    // below.
    DataManager::setStringForKey(SAVE_KEY_LOCK_LIST, lockList(5));
    DataManager::setIntegerForKey(SAVE_KEY_MUSIC_LEVEL, 0);
    EXPECT_TRUE(DataManager::isSaveDataExist());
    EXPECT_EQ(packList(true), lockList(1));
    EXPECT_EQ(DataManager::getIntegerForKey(SAVE_KEY_MUSIC_LEVEL), 2);
}

// Pack lists are padded with "0" or cut to 24 entries and the arcade list to 48. An empty pack
// list gets its first stage opened, while an empty arcade list stays empty.
TEST_F(LaunchTest, LaterLaunchesBringEveryListToItsLength) {
    struct Case {
        const char* what;
        std::string firstPack, secondPack, arcade;
        std::string firstPackAfter, secondPackAfter, arcadeAfter;
    };
    // The "2" in the last place shows that existing entries survive and that the padding is added
    // behind them.
    const std::string twentyFour = zeros(23) + ",2";
    const Case cases[] = {
        {"short first pack", lockList(20, 20), lockList(1), "", lockList(20), lockList(1), ""},
        {"long first pack", lockList(30, 30), lockList(1), "", lockList(24), lockList(1), ""},
        // An emptied list must not lock a pack's first stage for good, in either pack.
        {"empty lists", "", "", "", lockList(1), lockList(1), ""},
        {"short arcade list", lockList(1), lockList(1), twentyFour, lockList(1), lockList(1),
         twentyFour + "," + zeros(24)},
        {"long arcade list", lockList(1), lockList(1), zeros(50), lockList(1), lockList(1), zeros(48)},
    };
    for (const Case& c : cases) {
        markLaunched();
        store().setString("Save_Of_5", c.firstPack);
        store().setString("Save_Of_5_PACK1", c.secondPack);
        store().setString("Save_Of_1", c.arcade);
        // Set to false in each round, so the check at the end shows that the launch itself turned
        // it back on.
        store().setBool("Save_Of_67", false);
        EXPECT_FALSE(DataManager::isSaveDataExist()) << c.what;
        EXPECT_EQ(packList(false), c.firstPackAfter) << c.what;
        EXPECT_EQ(packList(true), c.secondPackAfter) << c.what;
        EXPECT_EQ(store().getString("Save_Of_1"), c.arcadeAfter) << c.what;
        // The test does not write this key itself: the launch gives it the same content as the
        // arcade list.
        EXPECT_EQ(store().getString("Save_Of_2"), c.arcade.empty() ? "" : c.arcadeAfter) << c.what;
        EXPECT_TRUE(DataManager::getBoolForKey(SAVE_KEY_EXTREME_PACK)) << c.what;
    }
}

// A launch commits what it writes as one, before it returns: another reader of the file sees it
// all, on the first launch and on a later one that moves the pack switch.
TEST_F(LaunchTest, WhatALaunchWritesIsOnTheDiskWhenItReturns) {
    test::TempDir saves;
    ASSERT_TRUE(store().open(saves / "save.db").ok);
    // Opens a second store on the same file for each look, so it sees what was committed and not
    // what the first store still holds in memory.
    auto onDisk = [&] {
        eng::KeyValueStore reader;
        EXPECT_TRUE(reader.open(saves / "save.db").ok);
        return std::pair{reader.getString("Save_Of_5"), reader.getBool("Save_Of_67")};
    };
    DataManager::isSaveDataExist();
    EXPECT_EQ(onDisk(), std::pair(lockList(1), true)) << "first launch";
    DataManager::setBoolForKey(SAVE_KEY_LAUNCHED, true);
    store().setString("Save_Of_5", lockList(3, 3));
    store().setBool("Save_Of_67", false);
    // Puts the prepared state on the disk first. The second check then finds a 24-entry list and a
    // changed switch that can only come from the launch.
    ASSERT_TRUE(store().flush());
    DataManager::isSaveDataExist();
    EXPECT_EQ(onDisk(), std::pair(lockList(3), true)) << "later launch";
}

// A language saved as 0 is set back to 1, on later launches too.
TEST_F(LaunchTest, LanguageIsChineseAtEveryLaunch) {
    markLaunched();
    DataManager::setIntegerForKey(SAVE_KEY_LANGUAGE, 0);
    DataManager::isSaveDataExist();
    EXPECT_EQ(DataManager::getIntegerForKey(SAVE_KEY_LANGUAGE), 1);
}

// The cleared marker of this migration makes the launch split the old list. The first 24 of the 30
// positions stay with the first pack; the second pack starts over with one open stage and current
// stage 0, although 26 positions were open before.
TEST_F(LaunchTest, TheTwoPackMigrationSplitsTheOldListAndReloadsTheSettings) {
    markLaunched();
    // This text has no STAGE_50_MAX, so finding that key afterwards proves the cached settings
    // were replaced from the asset.
    DataManager::setStringForKey(SAVE_KEY_SETTINGS_TEXT, R"({"LATEST_VERSION_NUM":"old"})");
    store().setBool("Save_Of_67", false);
    store().setString("Save_Of_5", lockList(26, 30));  // the one-pack layout: positions of both packs
    store().setString("Save_Of_5_PACK1", lockList(9));
    store().setInt("Save_Of_15_PACK1", 44);
    store().setString("Save_Of_1", zeros(30));
    store().setBool("Save_Of_68", false);

    EXPECT_FALSE(DataManager::isSaveDataExist());
    EXPECT_EQ(packList(false), lockList(24));
    EXPECT_EQ(packList(true), lockList(1));
    EXPECT_EQ(store().getInt("Save_Of_15_PACK1"), 0);
    EXPECT_EQ(store().getString("Save_Of_1"), zeros(48));
    EXPECT_EQ(DataManager::getStringForKey(SAVE_KEY_LATEST_VERSION)->text(), "1.0");  // from the asset
    EXPECT_NE(DataManager::getStringForKey(SAVE_KEY_SETTINGS_TEXT)->text().find("STAGE_50_MAX"),
              std::string::npos);
    EXPECT_TRUE(DataManager::getBoolForKey(SAVE_KEY_MIGRATED_68));
    EXPECT_TRUE(DataManager::isStageUnlocked(27));
}

// This marker stands for no change to the lists: the second pack keeps its nine open stages, while
// the settings are still reloaded and the marker is set.
TEST_F(LaunchTest, AMissingMarkerWithoutItsOwnMigrationOnlyReloadsTheSettings) {
    markLaunched();
    DataManager::setStringForKey(SAVE_KEY_SETTINGS_TEXT, R"({"LATEST_VERSION_NUM":"old"})");
    store().setString("Save_Of_5_PACK1", lockList(9));
    store().setBool("Save_Of_74", false);
    DataManager::isSaveDataExist();
    EXPECT_EQ(packList(true), lockList(9));
    EXPECT_EQ(DataManager::getStringForKey(SAVE_KEY_LATEST_VERSION)->text(), "1.0");
    EXPECT_TRUE(DataManager::getBoolForKey(SAVE_KEY_MIGRATED_74));
}

}  // namespace
