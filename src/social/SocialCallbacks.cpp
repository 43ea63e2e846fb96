/*
 * Carries what the host reports to the parts of the game that wait for it. Facebook codes go
 * straight to FBManager, and the login check goes out as a notification. Friend data and invite
 * results go to the invite page behind the qihoo functions, which may be absent, so its pointer is
 * tested before use.
 */
#include "social/SocialCallbacks.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "core/BoxedNumber.h"
#include "core/Utility.h"
#include "engine/base/NotificationCenter.h"
#include "host/AlertManager.h"
#include "social/FBManager.h"
#include "social/QihooAddFriendLayer.h"

namespace {

constexpr const char* kInviteTitle = "邀请好友";
constexpr const char* kAlertTag = "121";

void showInviteAlert(const std::string& message) {
    AlertManager::showAlert(kInviteTitle, message, kAlertTag, {Utility::localizeString("ALERT_BUTTON_OK")});
}

// Result 1: the invited contact leaves the list, and the page steps back when it emptied.
void removeInvitedContact() {
    QihooAddFriendLayer* page = qihoo::page();
    FriendData* invited = qihoo::invitingFriend();
    if (!page || !qihoo::hasFriendList() || !invited) return;
    auto& friends = qihoo::friendList();
    // Compares addresses only, because dropping the list's reference may free the contact; the
    // stored pointer is cleared right after.
    std::erase_if(friends, [invited](const eng::Ref<FriendData>& f) { return f.get() == invited; });
    qihoo::setInvitingFriend(nullptr);
    qihoo::friendCount() = int(friends.size());
    // Pages count from 1, so page 3 starts at contact 2 * kRows and is empty once exactly that
    // many are left; an emptied list stays on page 1.
    if ((page->pageIndex - 1) * QihooAddFriendLayer::kRows >= qihoo::friendCount())
        page->pageIndex = std::max(1, page->pageIndex - 1);
}

}  // namespace

void doShowInviteAlert(int result, std::string_view nick) {
    if (QihooAddFriendLayer* page = qihoo::page())
        eng::NotificationCenter::shared().addObserver(
            page, kAlertTag, [page](eng::Object* answer) { page->alertCallback(answer); });
    if (result == 1) {
        showInviteAlert(fmt::format("邀请 {} 好友成功！", nick));
        removeInvitedContact();
    } else if (result == 2) {
        if (QihooAddFriendLayer* page = qihoo::page()) page->isInviting = false;
    } else {
        showInviteAlert(fmt::format("邀请 {} 好友失败，你可以稍后再重试。", nick));
    }
}

namespace jiffy::native {

void fbFlow(int code, std::string_view data) {
    FBManager::callBackFBFlow(code, std::string(data));
}

void fbLoadingLayerCommand(int command) {
    FBManager::callBackOpenOrCloseLoadingLayer(command);
}

void qihooCheckAutoLogin(bool loggedIn) {
    eng::NotificationCenter::shared().post("doSdkCheckAutoLoginCallBack",
                                           BoxedNumber<int>::numberWithValue(loggedIn ? 1 : 0));
}

void qihooContactList(std::string_view json) {
    // Stored first, since getFriendData takes no argument.
    qihoo::contactJsonText() = std::string(json);
    qihoo::getFriendData();
}

void qihooInviteResult(std::string_view json, int result) {
    // Bad JSON gives a discarded value instead of an exception; the nick then stays empty and the
    // result is still handled.
    const nlohmann::json parsed = nlohmann::json::parse(json, nullptr, false);
    std::string nick;
    if (parsed.is_object() && parsed.contains("nick") && parsed["nick"].is_string()) nick = parsed["nick"];
    doShowInviteAlert(result, nick);
}

void qihooInviteNoInternet() {
    if (QihooAddFriendLayer* page = qihoo::page()) page->isInviting = false;
}

}  // namespace jiffy::native
