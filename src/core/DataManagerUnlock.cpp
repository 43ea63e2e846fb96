// Opening the positions of a pack one after another, and the marks of shown unlocks.

#include <fmt/format.h>

#include "core/DataManager.h"
#include "core/DataManagerDetail.h"
#include "engine/store/KeyValueStore.h"

namespace {

constexpr int kPositionsPerPage = 6;
constexpr int kSixStars = 6;

// S grades needed before a position, by page; page 0 opens by passing the stage before it.
constexpr int kSGradesNeeded[] = {0, 3, 10, 16};

std::string unlockMarkKey(int stage) {
    return fmt::format("FinishUnlockKey{:02d}", stage);
}

bool isOpen(const std::string& entry) {
    return jiffy::leadingInteger(entry) != 0;
}

bool passedWithAStar(int stage) {
    return DataManager::getCompareKeyOfStage(stage) != COMPARE_KEY_NONE &&
           DataManager::getStarOfStage(stage) > 0;
}

bool mayOpen(int position, int sGradesBefore, const std::vector<int>& order) {
    const int previousStage = order[std::size_t(position - 1)];
    if (position < kPositionsPerPage)
        return DataManager::getIntegerForKey(SAVE_KEY_CURRENT_STAGE) == previousStage;
    return sGradesBefore >= kSGradesNeeded[position / kPositionsPerPage] && passedWithAStar(previousStage);
}

// Opens the first locked position when allowed; `fromPage` keeps earlier pages for passing alone.
int openFirstLocked(bool checkRules, int fromPosition) {
    std::vector<std::string> locks =
        jiffy::splitList(DataManager::getStringForKey(SAVE_KEY_LOCK_LIST)->text(), ",");
    const std::vector<int> order = jiffy::currentPackOrder();
    const std::size_t positions = std::min(locks.size(), order.size());
    int sGrades = 0;
    for (std::size_t i = 0; i < positions; ++i) {
        if (isOpen(locks[i])) {
            if (DataManager::getStarOfStage(order[i]) >= kSixStars) ++sGrades;
            continue;
        }
        const int position = int(i);
        if (position < fromPosition) return -1;
        // Position 0 has no stage before it: it is open from the first launch, else only unruled.
        const bool allowed = !checkRules || (position > 0 && mayOpen(position, sGrades, order));
        if (!allowed) return -1;
        locks[i].assign(1, '1');
        DataManager::setStringForKey(SAVE_KEY_LOCK_LIST, jiffy::joinList(locks, ","));
        return position;
    }
    return -1;
}

}  // namespace

int DataManager::unlockOneStage(bool checkRules) {
    return openFirstLocked(checkRules, 0);
}

void DataManager::checkUnlockStage() {
    openFirstLocked(true, kPositionsPerPage);
}

bool DataManager::isStageUnlocked(int stage) {
    return jiffy::saveStore().getBool(unlockMarkKey(stage));
}

void DataManager::finishUnlockStage(int stage) {
    jiffy::saveStore().setBool(unlockMarkKey(stage), true);
    jiffy::flushSave();
}
