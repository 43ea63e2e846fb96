#include "social/FBInternetObj.h"

#include <vector>

#include "core/DataManager.h"
#include "core/HttpManager.h"
#include "engine/base/Boxed.h"
#include "engine/base/Log.h"
#include "engine/base/NotificationCenter.h"
#include "engine/net/HttpClient.h"
#include "host/ProjUtil.h"
#include "social/FBManager.h"
#include "social/PhotoFile.h"

namespace {

constexpr const char* kPictureTag = "817";

void photoFailed() {
    FBManager::clearCurrentPhotoId();
    FBManager::post("814", "FB_GET_PHOTO_FAIL");
}

// The notification centre does not keep its observers alive; this list keeps the login observers
// until their "814". Never destroyed: it is emptied when the run ends, not after the engine's
// singletons are gone.
std::vector<eng::Ref<FBInternetObj>>& waitingLogins() {
    static auto* held = new std::vector<eng::Ref<FBInternetObj>>;
    return *held;
}

}  // namespace

void FBInternetObj::download(const std::string& userId) {
    if (!FBManager::isUsableUserId(userId)) {
        eng::logLine(eng::LogLevel::Warning, "FBManager", "a picture was asked for an id that is no user id");
        photoFailed();
        return;
    }
    // The HTTP client holds the job until its answer has been handled.
    auto* job = eng::makeAutoreleased<FBInternetObj>();
    job->setTempIdStr(userId);
    HttpManager::create()->requestWithGetMethod(
        FBManager::pictureUrlFor(userId), kPictureTag, job,
        [job](const eng::HttpResponse& response) { job->onHttpRequestCompleted(nullptr, &response); });
}

void FBInternetObj::observeLogin() {
    auto* observer = eng::makeAutoreleased<FBInternetObj>();
    waitingLogins().emplace_back(observer);
    eng::NotificationCenter::shared().addObserver(
        observer, "814", [observer](eng::Object* result) { observer->callbackListener(result); });
}

void FBInternetObj::forgetWaitingLogins() {
    for (const eng::Ref<FBInternetObj>& observer : waitingLogins())
        eng::NotificationCenter::shared().removeObserver(observer.get(), "814");
    waitingLogins().clear();
}

void FBInternetObj::onHttpRequestCompleted(eng::Object*, const eng::HttpResponse* response) {
    if (!response) return;
    const std::string& current = FBManager::getCurrentPhotoId();
    if (tempIdStr_.empty() || current.empty() || tempIdStr_ != current) return;  // overtaken
    if (!response->succeeded) {
        eng::log(eng::LogLevel::Info, "HttpManager", "http fail : HTTP Status Code: {}, tag = {}",
                 response->status, response->tag);
        if (response->tag == kPictureTag) photoFailed();
    } else if (response->tag == kPictureTag) {
        if (response->body.empty()) {
            FBManager::post("814", "FB_GET_PHOTO_FAIL");  // the current id stays set
        } else if (!jiffy::social::savePhoto(response->body,
                                             ProjUtil::getFBPhotoTempPath().pathFor(current))) {
            photoFailed();
        } else {
            FBManager::clearCurrentPhotoId();
            FBManager::post("814", "FB_GET_PHOTO_SUCCESS");
        }
    }
}

void FBInternetObj::callbackListener(eng::Object* result) {
    const auto* text = dynamic_cast<eng::String*>(result);
    if (!text) return;
    const bool saved = text->text() == "FB_GET_PHOTO_SUCCESS";
    if (!saved && text->text() != "FB_GET_PHOTO_FAIL") return;
    eng::NotificationCenter::shared().removeObserver(this, "814");
    FBManager::closeLoadingLayer();
    if (saved)
        DataManager::recordLoginFB();  // the login is done: noted, and the player's id registered for push
    else
        FBManager::logout();
    FBManager::post("811", saved ? "FB_LOGIN_FLOW_SUCCESS" : "FB_LOGIN_FLOW_FAIL");
    // The notification centre holds this object until the handler returns.
    std::erase_if(waitingLogins(),
                  [this](const eng::Ref<FBInternetObj>& held) { return held.get() == this; });
}
