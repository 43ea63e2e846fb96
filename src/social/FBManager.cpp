/*
 * Carries the Facebook flows between the game and the host's FBDelegate methods. A flow checks the
 * connection, puts up the overlay if it has to wait, and calls the host; the outcome comes back
 * later through callBackFBFlow as a number and leaves as a notification with a fixed text. A
 * successful login has a second stage, which ends when the player's picture has been fetched. The
 * overlay, the current picture id and the flags live in one BridgeState, which forgetThisRun
 * resets.
 */
#include "social/FBManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <functional>
#include <nlohmann/json.hpp>

#include "core/DataManager.h"
#include "core/HttpManager.h"
#include "core/ServerConfig.h"
#include "core/Utility.h"
#include "engine/base/Boxed.h"
#include "engine/base/Log.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "host/ConnectCheckManager.h"
#include "host/HostBridge.h"
#include "social/FBInternetObj.h"
#include "social/FBLoadingLayer.h"

using namespace jiffy;

namespace {

constexpr const char* kLogTag = "FBManager";
constexpr int kMaxInvited = 50;
constexpr int kDefaultFriendRecords = 50;
constexpr int kOverlayZ = 999;

// The host's methods and their JNI signatures.
struct HostMethod {
    const char* name;
    // JNI finds a method by name and signature together, so the argument lists passed to callHost
    // must agree with these: two strings for initFB, one int for logout.
    const char* signature;
};
constexpr HostMethod kInitFB{"initFB", "(Ljava/lang/String;Ljava/lang/String;)V"};
constexpr HostMethod kIsLogin{"isLogin", "()Z"};
constexpr HostMethod kCheckAppId{"checkFBAppIdChange", "()V"};
constexpr HostMethod kLogin{"loginAndCheckFBAppId", "(Ljava/lang/String;)V"};
constexpr HostMethod kLogout{"logout", "(I)V"};
constexpr HostMethod kInvite{"inviteFriends", "(Ljava/lang/String;Ljava/lang/String;)V"};
constexpr HostMethod kInviteMax{"inviteMaxNumFriends", "(Ljava/lang/String;Ljava/lang/String;)V"};
constexpr HostMethod kDialogFeed{"dialogFeed", "(Ljava/lang/String;)V"};
constexpr HostMethod kPublishScore{"publishScore", "(Ljava/lang/String;Ljava/lang/String;)V"};
constexpr HostMethod kDetectLike{"detectLike", "(Ljava/lang/String;)V"};
constexpr HostMethod kOpenFanPage{"openFanPage", "(Ljava/lang/String;Ljava/lang/String;)V"};

// The defaults are also the values after forgetThisRun, which assigns a fresh BridgeState; a new
// field is reset by its initialiser.
struct BridgeState {
    FBLoadingLayer* loadingLayer = nullptr;  // owned by the scene it was added to
    // Set and cleared together with loadingLayer.
    bool loadingLayerShown = false;
    // The download whose answer still counts. Empty means none, and an answer that arrives then is
    // dropped.
    std::string currentPhotoId;
    bool doLoginFlow = false;
    bool appOpen = false;
    bool appResume = false;
    // True just from the host's code 10 to the end of the logout it starts.
    bool forcedLogout = false;
    std::vector<std::string> downloadFriendIds;
    bool moreFriendPages = false;
    int friendRecordsPerDownload = kDefaultFriendRecords;
    float cancelDelay = 15.0f;
};

// Never destroyed: an overlay that goes with the last scene, after the static destructors, still
// reports to it.
BridgeState& state() {
    static BridgeState* held = new BridgeState;
    return *held;
}

bool hasMethod(const HostMethod& m) {
    return host::has(kFBDelegateClass, m.name, m.signature);
}
// Callers treat false like a missing method. The flows that post notifications then post their
// failure themselves instead of waiting for callBackFBFlow.
bool callHost(const HostMethod& m, std::initializer_list<HostValue> args = {}) {
    return host::callVoid(kFBDelegateClass, m.name, m.signature, args);
}
// The fixed line for a method the host lacks.
void logMissing(const char* method) {
    eng::log(eng::LogLevel::Debug, kLogTag, "the host has no FBDelegate.{}", method);
}

// A missing setting reads as the empty text.
std::string settingText(const std::string& key) {
    const eng::String* value = DataManager::getSettingForKey(key.c_str());
    return value ? value->text() : std::string();
}
std::string savedText(SAVE_KEY key) {
    return DataManager::getStringForKey(key)->text();
}

// "a;b;;;" keeps its empty fields: a player without friends sends two empty lists.
std::vector<std::string> splitKeepingEmpty(const std::string& text, char separator) {
    std::vector<std::string> fields;
    std::size_t from = 0;
    for (std::size_t at = 0; (at = text.find(separator, from)) != std::string::npos; from = at + 1)
        fields.push_back(text.substr(from, at - from));
    // The rest after the last separator is a field even when empty, so n separators give n + 1
    // fields: "a;b;;;" has five.
    fields.push_back(text.substr(from));
    return fields;
}

// Replaces each "%d" of a remote format with n and leaves every other character as it stands.
std::string fillQuestionNumber(const std::string& format, int n) {
    std::string out;
    for (std::size_t i = 0; i < format.size(); ++i) {
        // A plain search, not a printf call, because the format comes from outside and may hold
        // other percent signs: "q%d_50%" with n = 3 gives "q3_50%". A lone "%" at the end compares
        // as one character and stays.
        if (format.compare(i, 2, "%d") == 0) {
            out += std::to_string(n);
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

// The built-in picture of a feed post, on the server of the feed pictures.
std::string builtInFeedPicture() {
    return ServerConfig::pictureServer() + "/quib2/fb_0%d.jpg";
}

// The feed's text for `key`: the string tables, or the remote settings for English players when the
// cached settings carry feed texts.
std::string feedText(const std::string& key, bool fromSettings) {
    return fromSettings ? settingText(key) : Utility::localizeString(key);
}

// Needs at least five fields; loginSucceeded pads the list first. The app id is stored too, and
// initFB hands it to the host at the next start.
void storeLogin(const std::vector<std::string>& fields) {
    DataManager::setStringForKey(SAVE_KEY_FB_APP_ID, fields[0]);
    DataManager::setStringForKey(SAVE_KEY_FB_USER_ID, fields[1]);
    DataManager::setStringForKey(SAVE_KEY_FB_USER_NAME, fields[2]);
    DataManager::setStringForKey(SAVE_KEY_FB_FRIEND_IDS, fields[3]);
    DataManager::setStringForKey(SAVE_KEY_FB_FRIEND_NAMES, fields[4]);
}

void loginFailed() {
    FBManager::closeLoadingLayer();
    // The host may hold a session although the flow failed; logout ends it and wipes the saved
    // user and friends. The notice goes last, so observers find the overlay closed and the flow
    // flag down.
    if (FBManager::isLogin()) FBManager::logout();
    FBManager::setIsDoFBLoginFlow(false);
    FBManager::post("811", "FB_LOGIN_FLOW_FAIL");
}

// Code 1: "appId;userId;userName;friendIds;friendNames". Without a user id it is no login.
void loginSucceeded(const std::string& data) {
    std::vector<std::string> fields = splitKeepingEmpty(data, ';');
    // Makes indices 0 to 4 valid for short answers: "app;42;Ann" has three fields and gets two
    // empty friend lists. Fields past the fifth are ignored.
    fields.resize(std::max<std::size_t>(fields.size(), 5));
    if (fields[1].empty()) {
        eng::logLine(eng::LogLevel::Warning, kLogTag, "a login without a user id counts as failed");
        loginFailed();
        return;
    }
    storeLogin(fields);
    // Registered before the fetch, because an unusable id fails inside the fectchImageFromID call
    // and posts "814" there; a later observer would miss it and the login would not end.
    FBInternetObj::observeLogin();
    // The picture is a second wait, so the cancel button hides and its delay starts again.
    FBManager::continueLoadingLayer();
    FBManager::fectchImageFromID(fields[1]);
}

void inviteFailed() {
    logMissing("inviteFriends");  // both invites log the same line
    FBManager::closeLoadingLayer();
    FBManager::post("812", "FB_INVITE_FAIL");
}

// `ids` is asked for only when the invite goes out.
void invite(const HostMethod& method, const std::function<std::string()>& ids, const std::string& message) {
    if (!ConnectCheckManager::isInternetWorking()) {
        FBManager::post("812", "FB_INVITE_FAIL");
        return;
    }
    if (!hasMethod(method)) {
        inviteFailed();
        return;
    }
    // Opened before the call, so an answer that comes while the call runs finds an overlay to
    // close.
    FBManager::openLoadingLayer();
    if (!callHost(method, {ids(), message})) inviteFailed();
}

// Up to 50 of the stored friend ids, drawn at random without repeats.
std::string drawInvitedIds() {
    std::vector<std::string> left = Utility::split(savedText(SAVE_KEY_FB_FRIEND_IDS), ",");
    std::vector<std::string> chosen;
    // Each drawn id leaves the list, so no entry is drawn twice. With 80 friends the loop stops
    // after 50 and 30 remain; with 12 it takes all 12, in random order.
    while (!left.empty() && int(chosen.size()) < kMaxInvited) {
        const std::size_t pick = std::size_t(eng::Random::shared().next()) % left.size();
        chosen.push_back(std::move(left[pick]));
        left.erase(left.begin() + std::ptrdiff_t(pick));
    }
    std::string joined;
    // The comma goes before each id but the first, so one id stands alone and no ids give an empty
    // text.
    for (const std::string& id : chosen) joined += (joined.empty() ? "" : ",") + id;
    return joined;
}

}  // namespace

void FBManager::post(const char* name, const char* text) {
    eng::NotificationCenter::shared().post(name, eng::String::create(text));
}

void FBManager::forgetThisRun() {
    // The overlay is forgotten, not removed; when it goes with its scene, its report matches
    // nothing. The picture id is emptied as well, so a download still running ends as stale and
    // posts nothing.
    state() = BridgeState{};
    FBInternetObj::forgetWaitingLogins();
}

// --- start-up

void FBManager::initFB() {
    // Comes before the host check, so the HTTP hooks are set even when the host has no initFB.
    connectHttpAnswers();
    if (!hasMethod(kInitFB)) {
        logMissing(kInitFB.name);
        return;
    }
    const std::string settingId = settingText("FB_APP_ID");
    // Only an empty saved id is filled in. With "111" saved and "222" in the settings the host
    // receives both and can tell that the app id changed; on a first start both are the same.
    if (savedText(SAVE_KEY_FB_APP_ID).empty()) DataManager::setStringForKey(SAVE_KEY_FB_APP_ID, settingId);
    if (!callHost(kInitFB, {savedText(SAVE_KEY_FB_APP_ID), settingId})) logMissing(kInitFB.name);
}

void FBManager::connectHttpAnswers() {
    // The hooks capture nothing and read the state when called, so they stay valid after
    // forgetThisRun.
    HttpManager::setSocialHooks({
        .checkFBAppIdChange = [] { checkFBAppIdChange(); },
        .releaseDownloadFriendIdAry = [] { releaseDownloadFriendIdAry(); },
        .isContinueDownloadFriendsRecord = [] { return isContinueDownloadFriendsRecord(); },
        .setIsContinueDownloadFriendsRecord = [](bool more) { setIsContinueDownloadFriendsRecord(more); },
        .getIsAppResume = [] { return getIsAppResume(); },
        .setIsAppResume = [](bool resumed) { setIsAppResume(resumed); },
    });
}

void FBManager::checkFBAppIdChange() {
    if (!callHost(kCheckAppId)) logMissing(kCheckAppId.name);
}

// --- login and logout

bool FBManager::isLogin() {
    const auto answer = host::callBool(kFBDelegateClass, kIsLogin.name, kIsLogin.signature);
    if (!answer) logMissing(kIsLogin.name);
    // A host that cannot answer counts as logged out, so logout then leaves the saved data alone.
    return answer.value_or(false);
}

// Starts the login and returns; the verdict comes as code 0 or 1 in callBackFBFlow. A failure to
// start is posted here, after the overlay and the flow flag are taken back.
void FBManager::login() {
    if (!ConnectCheckManager::isInternetWorking()) {
        post("811", "FB_LOGIN_FLOW_FAIL");
        return;
    }
    const auto failed = [] {
        closeLoadingLayer();
        setIsDoFBLoginFlow(false);
        post("811", "FB_LOGIN_FLOW_FAIL");
        logMissing(kLogin.name);
    };
    setIsDoFBLoginFlow(true);
    if (!hasMethod(kLogin)) {
        failed();
        return;
    }
    openLoadingLayer();
    // Ends the previous session first, which also wipes its saved user and friends before the new
    // login stores its own.
    if (isLogin()) logout();
    if (!callHost(kLogin, {settingText("FB_APP_ID")})) failed();
}

void FBManager::logout() {
    if (!isLogin()) {
        eng::logLine(eng::LogLevel::Debug, kLogTag, "logout: nobody is logged in");
    } else if (!hasMethod(kLogout)) {
        logMissing(kLogout.name);
    } else {
        // The app id is kept; only the user and friend fields are emptied. This happens just when
        // the host can log out too, so the saved data and the session go together.
        for (SAVE_KEY key :
             {SAVE_KEY_FB_USER_ID, SAVE_KEY_FB_USER_NAME, SAVE_KEY_FB_FRIEND_IDS, SAVE_KEY_FB_FRIEND_NAMES})
            DataManager::setStringForKey(key, "");
        callHost(kLogout, {state().forcedLogout ? 1 : 0});
    }
    // Reset on every path, even when nobody was logged in, so that a forced logout cannot mark the
    // next ordinary one.
    state().forcedLogout = false;
}

// --- invites, feed, score, like

void FBManager::inviteFriends(const std::string& message) {
    invite(
        kInvite, [] { return savedText(SAVE_KEY_FB_FRIEND_IDS); }, message);
}

void FBManager::inviteMaxNumFriends(const std::string& message) {
    invite(kInviteMax, drawInvitedIds, message);
}

// Packs the post into one text of six parts joined by "@@@": name, link, caption, picture,
// description, actions. For n = 3 the name key ends in "_Q3" and the built-in picture is
// fb_03.jpg.
std::string FBManager::feedFields(int n) {
    const std::string cached = savedText(SAVE_KEY_SETTINGS_TEXT);
    // The search also matches the numbered keys, which begin with the same text. Once it succeeds
    // all the texts come from the settings, and one missing there is empty, with no fallback to
    // the string tables.
    const bool fromSettings =
        Utility::getCurrenLanguage() == 0 && cached.find("FB_DIALOG_FEED_NAME") != std::string::npos;
    const std::string name = feedText(fmt::format("FB_DIALOG_FEED_NAME_Q{}", n), fromSettings);
    const std::string description = feedText(fmt::format("FB_DIALOG_FEED_DESCRIPTION_Q{}", n), fromSettings);
    const std::string link = feedText("FB_DIALOG_FEED_LINK", fromSettings);
    const std::string caption = feedText("FB_DIALOG_FEED_CAPTION", fromSettings);
    const std::string actionName = feedText("FB_DIALOG_FEED_ACTION_BTUTTON_NAME", fromSettings);
    const std::string actionLink = feedText("FB_DIALOG_FEED_ACTION_BTUTTON_LINK", fromSettings);
    // Decided apart from the texts, whatever the language.
    const std::string pictureFormat = cached.find("FB_DIALOG_FEED_PICTURE_Q") != std::string::npos
                                          ? settingText("FB_DIALOG_FEED_PICTURE_Q")
                                          : builtInFeedPicture();
    // The ordered type writes name before link, and dump escapes quotes inside the texts.
    nlohmann::ordered_json actions;
    actions["name"] = actionName;
    actions["link"] = actionLink;
    return fmt::format("{}@@@{}@@@{}@@@{}@@@{}@@@{}", name, link, caption,
                       fillQuestionNumber(pictureFormat, n), description, actions.dump());
}

void FBManager::dialogFeed(int n) {
    if (!ConnectCheckManager::isInternetWorking()) {
        post("816", "FB_DIALOG_FEED_FAIL");
        return;
    }
    const auto failed = [] {
        logMissing(kDialogFeed.name);
        closeLoadingLayer();
        post("816", "FB_DIALOG_FEED_FAIL");
    };
    if (!hasMethod(kDialogFeed)) {
        failed();
        return;
    }
    openLoadingLayer();
    if (!callHost(kDialogFeed, {feedFields(n)})) failed();
}

// Posts no notification: a caller cannot tell a score that was sent from one that was skipped, and
// the reasons go to the log at most.
void FBManager::publishScore() {
    if (!ConnectCheckManager::isInternetWorking()) {
        eng::logLine(eng::LogLevel::Debug, kLogTag, "publishScore no internet");
        return;
    }
    if (!isLogin()) {
        eng::logLine(eng::LogLevel::Debug, kLogTag, "publishScore no login");
        return;
    }
    if (!hasMethod(kPublishScore)) {
        logMissing(kPublishScore.name);
        return;
    }
    int sGrades = 0;
    // Counts stages with more than five stars: three such stages send "3". With none the host is
    // not called.
    for (int stage = 1; stage <= 24; ++stage)  // the first pack only
        if (DataManager::getStarOfStage(stage) > 5) ++sGrades;
    if (sGrades == 0) return;
    if (!callHost(kPublishScore,
                  {fmt::format("{}/scores", savedText(SAVE_KEY_FB_USER_ID)), std::to_string(sGrades)}))
        logMissing(kPublishScore.name);
}

// Each early way out posts "818", so the asker hears either at once or through codes 6 to 9. No
// overlay is opened, which is why those codes close none.
void FBManager::detectLike() {
    if (!ConnectCheckManager::isInternetWorking()) {
        eng::logLine(eng::LogLevel::Debug, kLogTag, "detectLike no internet");
        post("818", "FB_CHECK_LIKE_FAIL");
        return;
    }
    if (!isLogin()) {
        eng::logLine(eng::LogLevel::Debug, kLogTag, "detectLike no login");
        post("818", "FB_CHECK_LIKE_FAIL");
        return;
    }
    const std::string pageId = settingText("FB_FANS_PAGE_ID");
    eng::log(eng::LogLevel::Debug, kLogTag, "detectLike fan page {}", pageId.empty() ? "(none)" : pageId);
    if (pageId.empty()) {
        post("818", "FB_CHECK_LIKE_FAIL");
        return;
    }
    if (!callHost(kDetectLike, {pageId})) {
        logMissing(kDetectLike.name);
        post("818", "FB_CHECK_LIKE_FAIL");
    }
}

void FBManager::openFanPage(const std::string& pageId, const std::string& text) {
    const eng::String* base = DataManager::getSettingForKey("FB_FANS_PAGE_FB_APP_URL_ANDROID");
    // The page id is appended with nothing between, so the setting has to end with its own
    // separator.
    if (!callHost(kOpenFanPage, {(base ? base->text() : std::string("fb://page/")) + pageId, text}))
        logMissing(kOpenFanPage.name);
}

// --- the connecting overlay

void FBManager::openLoadingLayer() {
    BridgeState& s = state();
    // A second request does not stack another layer; it restarts the wait of the one that is up.
    if (s.loadingLayerShown && s.loadingLayer) {
        s.loadingLayer->continueWaitCancel();
        return;
    }
    eng::Scene* scene = eng::Director::shared().runningScene();
    // Without a running scene no overlay appears, and the flow goes on without one.
    if (!scene) return;
    FBLoadingLayer* layer = FBLoadingLayer::create();
    if (!layer) return;
    scene->addChild(layer, kOverlayZ);
    s.loadingLayer = layer;
    s.loadingLayerShown = true;
}

void FBManager::closeLoadingLayer() {
    BridgeState& s = state();
    if (!s.loadingLayerShown || !s.loadingLayer) return;
    FBLoadingLayer* layer = s.loadingLayer;
    // Forgotten before the removal, because removing the layer runs its onExit and perhaps its
    // destructor, and both call loadingLayerLeft. They then find nothing to clear, and the pointer
    // never outlives the layer.
    s.loadingLayer = nullptr;
    s.loadingLayerShown = false;
    layer->removeFromParent(true);
}

void FBManager::continueLoadingLayer() {
    if (state().loadingLayerShown && state().loadingLayer) state().loadingLayer->continueWaitCancel();
}

bool FBManager::getIsLoadingLayerShown() {
    return state().loadingLayerShown;
}

void FBManager::loadingLayerLeft(FBLoadingLayer* layer) {
    // A late report from an earlier layer must not clear the one that is up now.
    if (state().loadingLayer != layer) return;
    state().loadingLayer = nullptr;
    state().loadingLayerShown = false;
}

float FBManager::getCancelDelay() {
    return state().cancelDelay;
}

// --- the host's answers

void FBManager::callBackFBFlow(int code, const std::string& data) {
    switch (code) {
        case 0:
            loginFailed();
            break;
        case 1:
            loginSucceeded(data);
            break;
        case 2:
            closeLoadingLayer();
            post("812", "FB_INVITE_FAIL");
            break;
        case 3:
            closeLoadingLayer();
            post("812", "FB_INVITE_CANCEL");
            break;
        case 4:
            closeLoadingLayer();
            post("812", "FB_INVITE_SUCCESS");
            break;
        case 6:
            post("818", "FB_CHECK_LIKE_IS_FANS");
            break;
        case 7:
            post("818", "FB_CHECK_LIKE_NOT_FANS");
            break;
        case 8:
            post("818", "FB_CHECK_LIKE_FAIL");
            break;
        case 9:
            post("818", "FB_CHECK_LIKE_CANCEL");
            break;
        case 10:
            // Set first, because logout reads it for the host's argument and then resets it.
            state().forcedLogout = true;
            logout();
            break;
        default:  // 5 and anything unknown
            break;
    }
}

void FBManager::callBackOpenOrCloseLoadingLayer(int command) {
    if (command == 0) closeLoadingLayer();
    if (command == 1) openLoadingLayer();
    if (command == 2) continueLoadingLayer();
}

// --- the profile picture

void FBManager::fectchImageFromID(const std::string& userId) {
    // Set before the download, which may fail at once and clear it. It also settles overlapping
    // requests: after "41" and then "42", the answer for "41" no longer matches and is dropped.
    state().currentPhotoId = userId;
    FBInternetObj::download(userId);
}

// Refers to the live state and reads empty after clearCurrentPhotoId, so build whatever needs the
// id before clearing.
const std::string& FBManager::getCurrentPhotoId() {
    return state().currentPhotoId;
}
void FBManager::clearCurrentPhotoId() {
    state().currentPhotoId.clear();
}

// The id becomes part of an address and of a file path, so slashes and dots are refused: "user_7"
// passes, "../7" does not. The ranges are spelled out to keep the test independent of the locale.
bool FBManager::isUsableUserId(const std::string& userId) {
    return !userId.empty() && std::all_of(userId.begin(), userId.end(), [](unsigned char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-';
    });
}

std::string FBManager::pictureUrlFor(const std::string& userId) {
    const std::string server = ServerConfig::photoServer();
    // An empty result means there is no address to ask, for want of a server or a usable id.
    if (server.empty() || !isUsableUserId(userId)) return {};
    return fmt::format("{}/{}/picture", server, userId);
}

// --- flags

bool FBManager::getIsDoFBLoginFlow() {
    return state().doLoginFlow;
}
void FBManager::setIsDoFBLoginFlow(bool started) {
    state().doLoginFlow = started;
}
void FBManager::setIsAppOpen(bool open) {
    state().appOpen = open;
}
bool FBManager::getIsAppOpen() {
    return state().appOpen;
}
bool FBManager::getIsAppResume() {
    return state().appResume;
}
void FBManager::setIsAppResume(bool resumed) {
    state().appResume = resumed;
}
bool FBManager::getIsForcedLogout() {
    return state().forcedLogout;
}

void FBManager::setDownloadFriendIdAry(std::vector<std::string> ids) {
    state().downloadFriendIds = std::move(ids);
}
// Refers to the live list, which releaseDownloadFriendIdAry empties; copy it to keep the ids
// longer.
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

int FBManager::numOfDownloadFriendsRecord() {
    const eng::String* value = DataManager::getSettingForKey("NUM_OF_DOWNLOAD_FRIENDS_RECORD");
    int count = kDefaultFriendRecords;
    if (value) {
        const std::string& text = value->text();
        int parsed = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
        // A missing setting gives 50, but one that does not start with a number, or does not fit
        // an int, gives 0. Text after the digits is ignored: "20x" reads as 20, "x20" as 0.
        count = error == std::errc() ? parsed : 0;
        (void)end;
    }
    state().friendRecordsPerDownload = count;
    return count;
}
