// The counts of a pack that the menus show, the ratings prompt, and the country detection.

#include <fmt/format.h>

#include "core/DataManager.h"
#include "core/DataManagerDetail.h"
#include "core/HttpManager.h"
#include "core/ServerConfig.h"
#include "engine/store/KeyValueStore.h"
#include "host/ConnectCheckManager.h"
#include "host/ProjUtil.h"

namespace {

constexpr const char* kCountryPath = "/v3/ip-city/";

}  // namespace

int ProjUtil::getTotalS() {
    int count = 0;
    for (const int stage : jiffy::currentPackOrder())
        if (DataManager::getCompareKeyOfStage(stage) != COMPARE_KEY_NONE &&
            DataManager::getStarOfStage(stage) > 5)
            ++count;
    return count;
}

int ProjUtil::getTotalUnLockStage() {
    int count = 0;
    for (const int stage : jiffy::currentPackOrder())
        if (DataManager::isStageUnlocked(stage)) ++count;
    return count;
}

// The prompt stays off: the answer is asked for and then not used.
bool ProjUtil::checkRatingsPrompt() {
    ConnectCheckManager::isInternetWorking();
    return false;
}

void ProjUtil::ratingsPrpmpt() {
    if (!ConnectCheckManager::isInternetWorking()) return;
    if (ProjUtil::openURL(jiffy::storePageLink())) DataManager::setIntegerForKey(SAVE_KEY_RATINGS_COUNT, -1);
}

void ProjUtil::detectCountry() {
    if (jiffy::saveStore().getBool("AD_LOCAL_STR_IS_DETECT")) return;
    const std::string url = fmt::format("{}{}?key={}&format=json", jiffy::ServerConfig::geoServer(),
                                        kCountryPath, jiffy::ServerConfig::geoKey());
    HttpManager::create()->requestWithGetMethod(url, "HTTP_TAG_LOCAL_STR");
}
