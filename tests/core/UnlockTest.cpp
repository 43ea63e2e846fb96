#include "CoreTestSupport.h"
#include "host/ProjUtil.h"

namespace {

using coretest::CoreTest;

const int kFirstPack[] = {7,  9,  23, 5,  3,  19, 4, 2,  14, 8,  13, 1,
                          11, 16, 18, 21, 15, 20, 6, 10, 17, 24, 12, 22};

std::string lockList(int open) {
    std::string text;
    for (int i = 0; i < 24; ++i) text += std::string(i ? "," : "") + (i < open ? "1" : "0");
    return text;
}

class UnlockTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        DataManager::isSaveDataExist();
        DataManager::setBoolForKey(SAVE_KEY_EXTREME_PACK, false);
    }
    // Positions [0, open) open, and the stage at each of them finished with `stars`.
    void openFirstPack(int open, int sGrades, int otherStars = 1) {
        DataManager::setStringForKey(SAVE_KEY_LOCK_LIST, lockList(open));
        for (int p = 0; p < open; ++p) finish(kFirstPack[p], 10, p < sGrades ? 6 : otherStars);
    }
    std::string locks() { return DataManager::getStringForKey(SAVE_KEY_LOCK_LIST)->text(); }
};

TEST_F(UnlockTest, TheFirstPageOpensByPassingTheStageBeforeIt) {
    DataManager::setIntegerForKey(SAVE_KEY_CURRENT_STAGE, 7);
    finish(7, 20, 1);
    EXPECT_EQ(DataManager::unlockOneStage(true), 1);
    EXPECT_EQ(locks(), lockList(2));
    // Stage 7 again: position 2 follows stage 9, not the stage just played.
    EXPECT_EQ(DataManager::unlockOneStage(true), -1);
    EXPECT_EQ(locks(), lockList(2));
    // Without rules the next one opens all the same.
    EXPECT_EQ(DataManager::unlockOneStage(false), 2);
}

TEST_F(UnlockTest, LaterPagesNeedSGradesBeforeThePositionAndAStarOnTheOneBefore) {
    struct Case {
        int open, sGrades, otherStars, opened;
    };
    const Case cases[] = {
        {6, 2, 1, -1},   {6, 3, 1, 6},     // page 1: three S grades
        {12, 9, 1, -1},  {12, 10, 1, 12},  // page 2: ten
        {18, 15, 1, -1}, {18, 16, 1, 18},  // page 3: sixteen
        {6, 3, 0, -1},                     // the stage before was finished without a star
        {24, 24, 1, -1},                   // nothing left to open
    };
    for (const Case& c : cases) {
        for (int stage = 1; stage <= 50; ++stage) {
            store().remove(fmt::format("Stage{:02d}Star", stage));
            store().remove(fmt::format("CompareKey{:02d}", stage));
        }
        openFirstPack(c.open, c.sGrades, c.otherStars);
        DataManager::setIntegerForKey(SAVE_KEY_CURRENT_STAGE, kFirstPack[c.open - 1]);
        EXPECT_EQ(DataManager::unlockOneStage(true), c.opened) << c.open << " open, " << c.sGrades << " S";
    }
}

TEST_F(UnlockTest, BuildingStageSelectionOpensOnlyFromTheSecondPageOn) {
    openFirstPack(6, 2);
    DataManager::checkUnlockStage();
    EXPECT_EQ(locks(), lockList(6));
    finish(kFirstPack[3], 60, 6);  // a third S grade earned on the first page
    DataManager::checkUnlockStage();
    EXPECT_EQ(locks(), lockList(7));

    DataManager::setStringForKey(SAVE_KEY_LOCK_LIST, lockList(3));
    DataManager::setIntegerForKey(SAVE_KEY_CURRENT_STAGE, kFirstPack[2]);
    DataManager::checkUnlockStage();
    EXPECT_EQ(locks(), lockList(3));
}

TEST_F(UnlockTest, PackCountsLookOnlyAtTheCurrentPack) {
    finish(7, 10, 6);
    finish(9, 10, 6);
    finish(27, 10, 6);                 // the other pack
    store().setInt("Stage23Star", 6);  // no compare key: not a record
    EXPECT_EQ(ProjUtil::getTotalS(), 2);
    EXPECT_EQ(ProjUtil::getTotalUnLockStage(), 1);  // stage 7, from the first launch
    DataManager::finishUnlockStage(9);
    EXPECT_EQ(ProjUtil::getTotalUnLockStage(), 2);
    DataManager::setBoolForKey(SAVE_KEY_EXTREME_PACK, true);
    EXPECT_EQ(ProjUtil::getTotalS(), 1);
    EXPECT_FALSE(ProjUtil::checkRatingsPrompt());
}

}  // namespace
