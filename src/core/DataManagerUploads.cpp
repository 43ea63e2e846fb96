// Uploads and downloads of records. Only the play statistics are ever sent; the record exchanges
// have no server in this game and return at once.

#include <fmt/format.h>

#include "core/DataManager.h"
#include "core/DataManagerDetail.h"
#include "core/HttpManager.h"
#include "core/ServerConfig.h"
#include "engine/base/Random.h"
#include "host/ConnectCheckManager.h"
#include "host/ProjUtil.h"

namespace {

constexpr int kStages = 50;
constexpr const char* kStatisticsPath = "/uploadandroiddata";

// Best scores and stars of every finished stage; a blank for each other.
std::pair<std::string, std::string> scoreAndStarLists() {
    std::vector<std::string> scores;
    std::vector<std::string> stars;
    for (int stage = 1; stage <= kStages; ++stage) {
        const bool finished = DataManager::getCompareKeyOfStage(stage) != COMPARE_KEY_NONE;
        scores.push_back(finished ? jiffy::shortFloatText(DataManager::getScoreOfStage(stage)) : " ");
        stars.push_back(finished ? std::to_string(DataManager::getStarOfStage(stage)) : " ");
    }
    return {jiffy::joinList(scores, ","), jiffy::joinList(stars, ",")};
}

}  // namespace

void DataManager::uploadUserRecord() {}

void DataManager::downloadFriendsRecord() {}

void DataManager::downloadOnlyPlayedFriendsRecord() {}

void DataManager::downloadWordRecords() {}

void DataManager::uploadTuneValueData() {
    if (!ConnectCheckManager::isInternetWorking()) return;
    // Without a sample rate or a device to name, there is nothing worth sending.
    const eng::String* sampleRate = getSettingForKey("SCORE_SAMPLE_RATE");
    if (!sampleRate) return;
    if (eng::Random::shared().below(100) >= jiffy::leadingInteger(sampleRate->text())) return;
    const std::string device = ProjUtil::getAndroidDeviceID().value_or("");
    if (device.empty()) return;
    const auto [scores, stars] = scoreAndStarLists();
    const std::string data = fmt::format("{};{},{};{}", scores, getIntegerForKey(SAVE_KEY_PASS_COUNT),
                                         getIntegerForKey(SAVE_KEY_RETRY_COUNT), stars);
    HttpManager::create()->requestWithPostMethod(jiffy::ServerConfig::statsServer() + kStatisticsPath,
                                                 fmt::format("device_id={}&android_data={}", device, data),
                                                 "904");
}
