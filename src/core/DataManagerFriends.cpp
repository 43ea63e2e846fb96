// Friends' and world records, and the ranked lists built from them.

#include <algorithm>

#include <fmt/format.h>

#include "core/DataManager.h"
#include "core/DataManagerDetail.h"
#include "engine/data/Json.h"
#include "engine/store/KeyValueStore.h"
#include "host/ProjUtil.h"

namespace {

constexpr int kStages = 50;
// getUserScores writes this mark and friendScores skips it, so both must keep the same text.
constexpr const char* kNoScore = "na";

using Records = std::vector<eng::Ref<FBRecord>>;

// A text with no number at its start counts as 0, which gives such a record a definite place in
// the order.
double recordScore(const eng::Ref<FBRecord>& record) {
    return jiffy::leadingNumber(record->score).value_or(0.0);
}

// Friend ids and names, two lists in one order; a matched friend's place is taken out of both, so
// that a second entry with the same id stays without a name.
struct FriendNames {
    std::vector<std::string> ids =
        jiffy::splitList(DataManager::getStringForKey(SAVE_KEY_FB_FRIEND_IDS)->text(), ",");
    std::vector<std::string> names =
        jiffy::splitList(DataManager::getStringForKey(SAVE_KEY_FB_FRIEND_NAMES)->text(), ",");

    // With ids 7,8,9 and names A,B,C, taking 8 returns B and leaves 7,9 and A,C, so the lists stay
    // paired for the next call. Taking 8 again finds nothing and returns an empty name.
    std::string take(const std::string& id) {
        const auto found = std::find(ids.begin(), ids.end(), id);
        if (found == ids.end()) return {};
        // Worked out before the erase, which invalidates the iterator.
        const std::size_t place = std::size_t(found - ids.begin());
        ids.erase(found);
        // The name list can be shorter than the id list: such a friend has no name.
        if (place >= names.size()) return {};
        std::string name = std::move(names[place]);
        names.erase(names.begin() + long(place));
        return name;
    }
};

struct FriendScore {
    std::string id;
    std::string score;
};

// The friends that have a score for the stage, in stored order.
std::vector<FriendScore> friendScores(int stage) {
    std::vector<FriendScore> scores;
    for (const std::string& entry :
         jiffy::splitList(DataManager::getStringForKey(SAVE_KEY_FRIEND_RECORDS)->text(), ";")) {
        const std::size_t at = entry.find('@');
        const std::string id = entry.substr(0, at);
        const std::vector<std::string> list = at == std::string::npos
                                                  ? std::vector<std::string>{}
                                                  : jiffy::splitList(entry.substr(at + 1), ",");
        // The tests run in this order so that the index is formed only for a stage that the list
        // really holds; stage 0 would otherwise wrap to a huge index.
        if (stage < 1 || list.size() < std::size_t(stage) || list[std::size_t(stage - 1)] == kNoScore)
            continue;
        scores.push_back({id, list[std::size_t(stage - 1)]});
    }
    return scores;
}

// MIN 10 and MAX 20 mean higher is better, MIN 60 and MAX 30 mean lower is. A missing threshold
// counts as 0, and equal values give lower is better.
bool higherIsBetterByThresholds(int stage) {
    const float min = jiffy::settingNumber(jiffy::thresholdKey(stage, "MIN")).value_or(0.0f);
    const float max = jiffy::settingNumber(jiffy::thresholdKey(stage, "MAX")).value_or(0.0f);
    return max > min;
}

// Despite its name, compareFBRecordAescending puts the highest score first. The sort is stable, so
// equal scores keep the order in which they were added.
void sortBestFirst(Records& records, bool higherIsBetter) {
    std::stable_sort(records.begin(), records.end(),
                     higherIsBetter ? compareFBRecordAescending : compareFBRecordDescending);
}

// The friends with a score for the stage and the player, best first.
Records rankingOfStage(int stage, const FBRecord** player) {
    Records records;
    FriendNames names;
    for (FriendScore& friendScore : friendScores(stage)) {
        std::string name = names.take(friendScore.id);
        records.emplace_back(FBRecord::create(friendScore.id, std::move(name), std::move(friendScore.score)));
    }
    FBRecord* own = FBRecord::create(DataManager::getStringForKey(SAVE_KEY_FB_USER_ID)->text(),
                                     DataManager::getStringForKey(SAVE_KEY_FB_USER_NAME)->text(),
                                     fmt::format("{:f}", double(DataManager::getScoreOfStage(stage))));
    // The player goes in after the friends, so on a tie the stable sort leaves the friends ahead:
    // with friends at 30 and 20 and the player at 20, higher being better, the player comes third.
    records.emplace_back(own);
    if (player) *player = own;
    sortBestFirst(records, higherIsBetterByThresholds(stage));
    return records;
}

}  // namespace

// The comparison is strict because a sort needs equal elements to compare false both ways.
bool compareFBRecordAescending(const eng::Ref<FBRecord>& a, const eng::Ref<FBRecord>& b) {
    return recordScore(a) > recordScore(b);
}

bool compareFBRecordDescending(const eng::Ref<FBRecord>& a, const eng::Ref<FBRecord>& b) {
    return recordScore(a) < recordScore(b);
}

// Holds at least the player's own record, even when no friend has a score.
Records DataManager::getFBRecordOfStage(int stage) {
    return rankingOfStage(stage, nullptr);
}

// Ranks count from 1. The player is found by the record's address, not by id or score, so a friend
// with an equal score is not mistaken for the player.
int DataManager::getCurrStageRankNum(int stage, bool firstRecord) {
    if (firstRecord) return -1;
    const FBRecord* player = nullptr;
    const Records records = rankingOfStage(stage, &player);
    for (std::size_t place = 0; place < records.size(); ++place)
        if (records[place].get() == player) return int(place) + 1;
    return -1;
}

// Finds the friends whom the new score overtakes. It compares with the stored score, so it has to
// run before saveScoreOfStage replaces that; with old and new equal, only a first record could
// find anyone.
Records DataManager::getWhoWasDefeated(int stage, float newScore, bool firstRecord) {
    // Multiplying by d turns "lower is better" into "higher is better", so one pair of comparisons
    // serves both. With lower better, old 30 and new 20, a friend at 25 passes: -25 > -30 and -25
    // < -20. A friend at 20 only ties and is left out.
    const int d = getCompareKeyOfStage(stage) == COMPARE_KEY_HIGHER_BETTER ? 1 : -1;
    const double old = getScoreOfStage(stage);
    Records defeated;
    FriendNames names;
    for (FriendScore& friendScore : friendScores(stage)) {
        // Taken before the score is tested, so a second entry with this id stays nameless whether
        // or not the first one was defeated.
        std::string name = names.take(friendScore.id);
        const double score = jiffy::leadingNumber(friendScore.score).value_or(0.0);
        const bool wasAhead = firstRecord || d * score > d * old;
        if (wasAhead && d * score < d * double(newScore))
            defeated.emplace_back(
                FBRecord::create(friendScore.id, std::move(name), std::move(friendScore.score)));
    }
    sortBestFirst(defeated, d > 0);
    return defeated;
}

// The flag is written once, but the push registration runs at every call and uses the stored user
// id, which must be saved beforehand.
void DataManager::recordLoginFB() {
    if (!getBoolForKey(SAVE_KEY_FB_LOGIN_DONE)) setBoolForKey(SAVE_KEY_FB_LOGIN_DONE, true);
    ProjUtil::registPushNotification(getStringForKey(SAVE_KEY_FB_USER_ID)->text());
}

std::vector<std::string> DataManager::getWorldRankOfStage(int stage) {
    const std::vector<std::string> entries =
        jiffy::splitList(getStringForKey(SAVE_KEY_WORLD_RECORDS)->text(), ";");
    // Stages are separated by ";" and the values within one by ",": stage 2 of "a,b;c,d" gives c
    // and d. A stage outside the stored list gives an empty result.
    if (stage < 1 || entries.size() < std::size_t(stage)) return {};
    return jiffy::splitList(entries[std::size_t(stage - 1)], ",");
}

// The number is padded to two digits, as in World03; saveWorldHighScoreOfStage must build the same
// key.
float DataManager::getWorldHighScoreOfStage(int stage) {
    return jiffy::saveStore().getFloat(fmt::format("World{:02d}", stage));
}

void DataManager::saveWorldHighScoreOfStage(int stage, float score) {
    jiffy::saveStore().setFloat(fmt::format("World{:02d}", stage), score);
    jiffy::saveStore().flush();
}

// One entry for each stage from 1 to kStages, so an entry's place tells its stage; a stage without
// a compare key still takes its place.
std::string DataManager::getUserScores() {
    std::vector<std::string> scores;
    for (int stage = 1; stage <= kStages; ++stage)
        scores.push_back(getCompareKeyOfStage(stage) != COMPARE_KEY_NONE
                             ? jiffy::shortFloatText(getScoreOfStage(stage))
                             : kNoScore);
    return jiffy::joinList(scores, ",");
}

eng::String* DataManager::getUserScoresJSON() {
    nlohmann::json rows = nlohmann::json::array();
    for (int i = 0; i < 24; ++i) {
        const int base = 10 * (i + 1);
        rows.push_back({getCompareKeyOfStage(i + 1), base, base + 1, base + 2});
    }
    // Each inner pair starts with a string, which makes the JSON library build an object here
    // rather than an array.
    const nlohmann::json document = {{"USER_ID", getStringForKey(SAVE_KEY_FB_USER_ID)->text()},
                                     {"USER_SCORES", rows}};
    return eng::String::create(eng::writeJson(document));
}
