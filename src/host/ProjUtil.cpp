// The host-call half of ProjUtil: links, device facts, the music switch, the host's pages and exit.
#include "host/ProjUtil.h"

#include "core/ServerConfig.h"
#include "core/SoundManager.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "host/HostBridge.h"

using namespace jiffy;

namespace {

// Compared as a whole and case-sensitively, so "GT-I9100G" does not match.
constexpr std::string_view kThrottledModel = "GT-I9100";
// Held in memory only, so it is false at every start until the login callback sets it.
bool gQihooLogin = false;

}  // namespace

std::string FBPhotoTempPath::pathFor(std::string_view userId) const {
    // The pieces are joined with no separator added: directory "/data/" and user "42" give
    // "/data/42FBPicture.png". A directory without its final slash would run into the user id.
    std::string path = directory;
    path += userId;
    path += "FBPicture.png";
    return path;
}

bool ProjUtil::isMusicEnabled() {
    // The host is asked at every call and nothing is cached, so a change of the switch shows at
    // the next call.
    const auto answer = host::callBool(kHostDelegateClass, "isMusicEnabled", "()Z");
    if (!answer) host::logMissing(kHostDelegateClass, "isMusicEnabled");
    return answer.value_or(false);
}

bool ProjUtil::viewMoreGames() {
    if (!host::callVoid(kHostDelegateClass, "viewMoreGames", "()V"))
        host::logMissing(kHostDelegateClass, "viewMoreGames");
    return true;
}

// Only requests the dialog and ends nothing itself. The player's choice comes back later through
// native::exitResponse, which calls onConfirmExit or onCancelExit.
bool ProjUtil::exit() {
    if (!host::callVoid(kHostDelegateClass, "exit", "()V")) host::logMissing(kHostDelegateClass, "exit");
    return true;
}

// Stops the music and resets the director before the front is told to quit, since quit() expects a
// game that has already ended. Without a bridge the game still stops, but no front is closed.
void ProjUtil::onConfirmExit() {
    SoundManager::stopBackgroundMusic();
    eng::Director::shared().reset();
    eng::logLine(eng::LogLevel::Debug, "HostBridge", "the player chose to leave");
    if (HostBridge* bridge = HostBridge::installed()) bridge->quit();
}

void ProjUtil::onCancelExit() {
    eng::logLine(eng::LogLevel::Debug, "HostBridge", "the player chose to stay");
}

bool ProjUtil::openURL(const std::string& url) {
    // True means only that the host has the method, not that a page really opened.
    return host::callVoid(kProjUtilClass, "openURL", "(Ljava/lang/String;)V", {url});
}

void ProjUtil::registPushNotification(const std::string& id) {
    host::callVoid(kProjUtilClass, "registPushNotification", "(Ljava/lang/String;)V", {id});
}

void ProjUtil::playVibration() {
    host::callVoid(kProjUtilClass, "playVibration", "()V");
}

std::optional<std::string> ProjUtil::getAndroidDeviceID() {
    return host::callString(kProjUtilClass, "getAndroidDeviceID", "()Ljava/lang/String;");
}

bool ProjUtil::isSamsungS2() {
    const auto model = host::callString(kProjUtilClass, "getDeviceModel", "()Ljava/lang/String;");
    // With no model from the host the answer is false, so an unknown device counts as an ordinary
    // one.
    return model && *model == kThrottledModel;
}

FBPhotoTempPath ProjUtil::getFBPhotoTempPath() {
    return {eng::FileUtils::shared().getWritablePath()};
}

bool ProjUtil::getIsQihooLogin() {
    return gQihooLogin;
}
void ProjUtil::setIsQihooLogin(bool loggedIn) {
    gQihooLogin = loggedIn;
}

const std::string& ProjUtil::getAppSecret() {
    // Read from the configuration once, at the first call; the static keeps the returned reference
    // valid.
    static const std::string secret = ServerConfig::appSecret();
    return secret;
}

void ProjUtil::doSdkInviteFriend(const std::string&) {}
void ProjUtil::doSdkGetContactContent() {}
void ProjUtil::doSdkUploadScore(const std::string&) {}
