// Per-stage records: best score, its stars, the best ten and the compare key.

#include <algorithm>
#include <optional>

#include <fmt/format.h>

#include "core/DataManager.h"
#include "core/DataManagerDetail.h"
#include "core/DataManagerGrading.h"
#include "engine/store/KeyValueStore.h"

namespace {

constexpr std::size_t kBestListLength = 10;

// Stage 3 gives Stage03Score. These key formats address scores already saved, so changing one
// would leave the old records unread.
std::string scoreKey(int stage) {
    return fmt::format("Stage{:02d}Score", stage);
}
std::string starKey(int stage) {
    return fmt::format("Stage{:02d}Star", stage);
}
std::string bestListKey(int stage) {
    return fmt::format("Stage{:02d}RecordArray", stage);
}
std::string compareKey(int stage) {
    return fmt::format("CompareKey{:02d}", stage);
}

double scoreValue(const std::string& text) {
    return jiffy::leadingNumber(text).value_or(0.0);
}

// Any key other than COMPARE_KEY_HIGHER_BETTER, COMPARE_KEY_NONE included, counts as lower is
// better. A stage's compare key therefore has to be saved before its first score.
int directionOf(int stage) {
    return DataManager::getCompareKeyOfStage(stage) == COMPARE_KEY_HIGHER_BETTER ? 1 : -1;
}

// The stars of a stored score under today's thresholds; nothing when a threshold is missing.
std::optional<int> currentStarsOf(int stage, float score, int direction) {
    const std::optional<float> min = jiffy::settingNumber(jiffy::thresholdKey(stage, "MIN"));
    const std::optional<float> max = jiffy::settingNumber(jiffy::thresholdKey(stage, "MAX"));
    if (!min || !max) return std::nullopt;
    return jiffy::starsForScore(score, *min, *max, direction);
}

// The new score is added first and the list cut after sorting, so the entry dropped from a full
// list may be the new score itself. Equal scores are all kept, the older ones ahead.
void addToBestList(int stage, float score, int direction) {
    std::vector<std::string> best = DataManager::getBest10ScoreOfStage(stage);
    // Kept with six significant digits, so 123.4567 is listed as 123.457.
    best.push_back(jiffy::shortFloatText(score));
    std::stable_sort(best.begin(), best.end(), direction > 0 ? compareAescending : compareDescending);
    if (best.size() > kBestListLength) best.resize(kBestListLength);
    jiffy::saveStore().setString(bestListKey(stage), jiffy::joinList(best, ","));
}

}  // namespace

// Higher scores come first, whatever the name suggests; compareDescending puts lower ones first.
bool compareAescending(const std::string& a, const std::string& b) {
    return scoreValue(a) > scoreValue(b);
}

bool compareDescending(const std::string& a, const std::string& b) {
    return scoreValue(a) < scoreValue(b);
}

float DataManager::getScoreOfStage(int stage) {
    return jiffy::saveStore().getFloat(scoreKey(stage));
}

int DataManager::getStarOfStage(int stage) {
    return jiffy::saveStore().getInt(starKey(stage));
}

std::vector<std::string> DataManager::getBest10ScoreOfStage(int stage) {
    return jiffy::splitList(jiffy::saveStore().getString(bestListKey(stage)), ",");
}

// Keeps the better score and adds every play to the best list. With higher better, a stored 80
// with 2 stars and a play of 70 with 4 stars, the score stays 80 but its stars are worked out
// anew. If a threshold is missing then, the stored record stays as it is.
void DataManager::saveScoreOfStage(int stage, float score, int stars) {
    auto& store = jiffy::saveStore();
    const int direction = directionOf(stage);
    // Both stored values are read before anything is written, since the choice below compares the
    // play with the old record.
    const int storedStars = getStarOfStage(stage);
    const float storedScore = getScoreOfStage(stage);
    std::optional<std::pair<float, int>> record;
    // A record without a star gives way to any later play, also a worse one.
    if (storedStars == 0 || direction * score > direction * storedScore) {
        record = {score, stars};
    } else if (storedStars < stars) {
        // The thresholds have moved since the record was made: grade the record again.
        if (const std::optional<int> regraded = currentStarsOf(stage, storedScore, direction))
            record = {storedScore, *regraded};
    }
    // Score and stars are written as a pair, so the stars belong to the score beside them. An
    // empty record leaves both untouched.
    if (record) {
        store.setFloat(scoreKey(stage), record->first);
        store.setInt(starKey(stage), record->second);
    }
    addToBestList(stage, score, direction);
    // One flush after all the writes covers the record and the best list together.
    store.flush();
}

int DataManager::getCompareKeyOfStage(int stage) {
    return jiffy::saveStore().getInt(compareKey(stage));
}

void DataManager::saveCompareKeyOfStage(int stage, COMPARE_KEY key) {
    jiffy::saveStore().setInt(compareKey(stage), int(key));
    jiffy::saveStore().flush();
}
