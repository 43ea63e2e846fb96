/*
 * Checks the layer between SAVE_KEY values and the raw keys of the store. The pack switch decides
 * which raw key some of them reach, reads have rules of their own for absent values, and writes
 * must be on the disk at once. The tests therefore write through DataManager and read the store
 * directly, or the other way round.
 */
#include "CoreTestSupport.h"

namespace {

using coretest::CoreTest;
using SaveKeyTest = CoreTest;

// The lock list and the current stage get the suffix "_PACK1" while the second pack is on. The
// switch itself must keep a single key, since it is read to choose between the copies.
TEST_F(SaveKeyTest, OnlyLockListAndCurrentStageHaveOneCopyPerPack) {
    struct Case {
        SAVE_KEY key;
        std::string firstPackKey, secondPackKey;
    };
    const Case cases[] = {{SAVE_KEY_LOCK_LIST, "Save_Of_5", "Save_Of_5_PACK1"},
                          {SAVE_KEY_CURRENT_STAGE, "Save_Of_15", "Save_Of_15_PACK1"},
                          {SAVE_KEY_ARCADE_STAGE, "Save_Of_13", "Save_Of_13"},
                          {SAVE_KEY_EXTREME_PACK, "Save_Of_67", "Save_Of_67"}};
    for (const Case& c : cases) {
        DataManager::setBoolForKey(SAVE_KEY_EXTREME_PACK, false);
        EXPECT_EQ(DataManager::storeKeyFor(c.key), c.firstPackKey);
        DataManager::setBoolForKey(SAVE_KEY_EXTREME_PACK, true);
        EXPECT_EQ(DataManager::storeKeyFor(c.key), c.secondPackKey);
    }
    // The same SAVE_KEY is written under both switch settings: 7 and 27 end up under separate raw
    // keys, and a read sees the copy of the pack that is on.
    DataManager::setBoolForKey(SAVE_KEY_EXTREME_PACK, false);
    DataManager::setIntegerForKey(SAVE_KEY_CURRENT_STAGE, 7);
    DataManager::setBoolForKey(SAVE_KEY_EXTREME_PACK, true);
    DataManager::setIntegerForKey(SAVE_KEY_CURRENT_STAGE, 27);
    EXPECT_EQ(store().getInt("Save_Of_15"), 7);
    EXPECT_EQ(store().getInt("Save_Of_15_PACK1"), 27);
    EXPECT_EQ(DataManager::getIntegerForKey(SAVE_KEY_CURRENT_STAGE), 27);
}

// A negative default never comes back: an absent value read with -5 gives 0. A stored -1 is
// returned with default 0, yet gives 0 when the default is -1 as well.
TEST_F(SaveKeyTest, IntegerWithDefaultReadsANegativeDefaultAsZero) {
    struct Case {
        bool stored;
        int value, fallback, expected;
    };
    const Case cases[] = {{false, 0, 0, 0},  {true, 3, 0, 3},   {true, -1, -1, 0},
                          {true, -1, 0, -1}, {false, 0, -5, 0}, {false, 0, 4, 4}};
    for (const Case& c : cases) {
        // Clears the value left by the row before, so that rows without a stored value really
        // start absent.
        store().remove("Save_Of_72");
        if (c.stored) DataManager::setIntegerForKey(SAVE_KEY_INSTANT_FAIL_COUNT, c.value);
        EXPECT_EQ(DataManager::getIntegerForKey(SAVE_KEY_INSTANT_FAIL_COUNT, c.fallback), c.expected)
            << c.value << " read with default " << c.fallback;
    }
}

// Callers may use the result without a null check, as an absent text is an empty string object.
TEST_F(SaveKeyTest, AbsentTextIsAnEmptyStringAndEveryWriteIsDurable) {
    const eng::String* text = DataManager::getStringForKey(SAVE_KEY_SIZE_MODE);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "");

    test::TempDir dir;
    // Moves the store onto a file, which a second store can open while this one is still in use.
    ASSERT_TRUE(store().open(dir / "save.sqlite").ok);
    DataManager::setStringForKey(SAVE_KEY_SIZE_MODE, "XH");
    DataManager::setIntegerForKey(SAVE_KEY_MUSIC_LEVEL, 3);
    // A second store on the same file sees what the game wrote, without any close or flush of ours.
    eng::KeyValueStore other;
    ASSERT_TRUE(other.open(dir / "save.sqlite").ok);
    EXPECT_EQ(other.getString("Save_Of_19"), "XH");
    EXPECT_EQ(other.getInt("Save_Of_35"), 3);
}

}  // namespace
