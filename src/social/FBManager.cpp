#include "social/FBManager.h"

#include <fmt/format.h>

#include "core/DataManager.h"
#include "core/HttpManager.h"
#include "core/ServerConfig.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "host/HostBridge.h"
#include "host/ProjUtil.h"

using namespace jiffy;

namespace {

constexpr const char* kPictureTag = "817";

struct BridgeState {
    bool appOpen = false;
    bool appResume = false;
    bool moreFriendPages = false;
    std::vector<std::string> downloadFriendIds;
};

BridgeState& state() {
    static BridgeState held;
    return held;
}

// A missing setting reads as the empty text.
std::string settingText(const char* key) {
    const eng::String* value = DataManager::getSettingForKey(key);
    return value ? value->text() : std::string();
}

// A user id names a file and a path segment: one that could leave either is no Facebook id.
bool isUsableUserId(const std::string& id) {
    return !id.empty() && id != "." && id != ".." && id.find_first_of("/\\", 0) == std::string::npos &&
           id.find('\0') == std::string::npos;
}

std::string percentEncoded(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '_' || c == '.' || c == '~';
        out += plain ? std::string(1, char(c)) : fmt::format("%{:02X}", c);
    }
    return out;
}

// Receives the picture answers, so that they never reach the shared handler.
class PictureDownload : public eng::Object {
  public:
    explicit PictureDownload(std::string userId) : userId_(std::move(userId)) {}
    bool init() { return true; }

    void completed(const eng::HttpResponse& response) {
        if (!response.succeeded) {
            eng::log(eng::LogLevel::Info, "HttpManager", "http fail : HTTP Status Code: {}, tag = {}",
                     response.status, response.tag);
            return;
        }
        if (response.body.empty()) return;
        const std::string path = ProjUtil::getFBPhotoTempPath().pathFor(userId_);
        eng::FileUtils::shared().writeFileAtomically(path, response.body);
    }

  private:
    std::string userId_;
};

}  // namespace

void FBManager::initFB() {
    connectHttpAnswers();
    const std::string settingId = settingText("FB_APP_ID");
    if (DataManager::getStringForKey(SAVE_KEY_FB_APP_ID)->text().empty())
        DataManager::setStringForKey(SAVE_KEY_FB_APP_ID, settingId);
    const std::string storedId = DataManager::getStringForKey(SAVE_KEY_FB_APP_ID)->text();
    host::callVoid(kFBDelegateClass, "initFB", "(Ljava/lang/String;Ljava/lang/String;)V",
                   {storedId, settingId});
}

void FBManager::connectHttpAnswers() {
    HttpManager::setSocialHooks({
        .checkFBAppIdChange = [] { checkFBAppIdChange(); },
        .releaseDownloadFriendIdAry = [] { releaseDownloadFriendIdAry(); },
        .isContinueDownloadFriendsRecord = [] { return isContinueDownloadFriendsRecord(); },
        .setIsContinueDownloadFriendsRecord = [](bool more) { setIsContinueDownloadFriendsRecord(more); },
        .getIsAppResume = [] { return getIsAppResume(); },
        .setIsAppResume = [](bool resumed) { setIsAppResume(resumed); },
    });
}

void FBManager::setIsAppOpen(bool open) {
    state().appOpen = open;
}
bool FBManager::getIsAppOpen() {
    return state().appOpen;
}

void FBManager::checkFBAppIdChange() {
    if (!host::callVoid(kFBDelegateClass, "checkFBAppIdChange", "()V"))
        host::logMissing(kFBDelegateClass, "checkFBAppIdChange");
}

void FBManager::setDownloadFriendIdAry(std::vector<std::string> ids) {
    state().downloadFriendIds = std::move(ids);
}
const std::vector<std::string>& FBManager::getDownloadFriendIdAry() {
    return state().downloadFriendIds;
}
void FBManager::releaseDownloadFriendIdAry() {
    state().downloadFriendIds.clear();
}

bool FBManager::isContinueDownloadFriendsRecord() {
    return state().moreFriendPages;
}
void FBManager::setIsContinueDownloadFriendsRecord(bool more) {
    state().moreFriendPages = more;
}
bool FBManager::getIsAppResume() {
    return state().appResume;
}
void FBManager::setIsAppResume(bool resumed) {
    state().appResume = resumed;
}

std::string FBManager::pictureUrlFor(const std::string& userId) {
    const std::string server = ServerConfig::pictureServer();
    if (server.empty()) return {};
    return server + "/" + percentEncoded(userId) + "/picture";
}

void FBManager::fectchImageFromID(const std::string& userId) {
    if (!isUsableUserId(userId)) {
        eng::logLine(eng::LogLevel::Warning, "FBManager", "a picture was asked for an id that is no user id");
        return;
    }
    auto* download = eng::makeAutoreleased<PictureDownload>(userId);
    HttpManager::create()->requestWithGetMethod(
        pictureUrlFor(userId), kPictureTag, download,
        [download](const eng::HttpResponse& r) { download->completed(r); });
}
