#pragma once

#include <string>
#include <vector>

class FBLoadingLayer;

// The native half of the game's Facebook features. The network's own code lives in the host; the
// game calls the host's static delegate methods and hears back through two callbacks (callBackFBFlow
// and callBackOpenOrCloseLoadingLayer below, exported to the host under their JNI names). Every
// outcome is posted as a notification whose object is an eng::String:
//   "811" FB_LOGIN_FLOW_SUCCESS / _FAIL / _CANCEL     "812" FB_INVITE_SUCCESS / _FAIL / _CANCEL
//   "814" FB_GET_PHOTO_SUCCESS / _FAIL                "816" FB_DIALOG_FEED_SUCCESS / _FAIL
//   "818" FB_CHECK_LIKE_IS_FANS / _NOT_FANS / _FAIL / _CANCEL
// Main thread only; the host calls back on it too.
class FBManager {
  public:
    FBManager() = delete;

    // At launch: hands the host the stored application id (filled from the setting "FB_APP_ID"
    // when empty) and the setting itself. A missing setting counts as empty. Also connects the
    // shared HTTP answers to the flags below.
    static void initFB();
    static void connectHttpAnswers();
    // After each settings download: the host checks whether the application id changed.
    static void checkFBAppIdChange();

    static bool isLogin();
    // Opens the connecting overlay and lets the host log in; ends with an "811".
    static void login();
    // Empties the saved user id, name and friend lists (never the application id) and tells the
    // host, when someone is logged in.
    static void logout();
    // Invites the stored friends, or at most 50 of them drawn at random; ends with an "812".
    static void inviteFriends(const std::string& message);
    static void inviteMaxNumFriends(const std::string& message);
    // Opens the host's feed dialog for question `n`.
    static void dialogFeed(int n);
    // Posts the player's count of S grades in the first pack, when there is one.
    static void publishScore();
    // Asks whether the player likes the fan page; ends with an "818".
    static void detectLike();
    static void openFanPage(const std::string& pageId, const std::string& text);

    // Downloads the profile picture of `userId` into its cached file (ProjUtil::getFBPhotoTempPath)
    // and posts "814". A newer download makes an older one end silently. An id other than letters,
    // digits, "_" and "-" fails at once, with no request and no file.
    static void fectchImageFromID(const std::string& userId);
    static const std::string& getCurrentPhotoId();
    // Forgets the current download (a matching completion clears it too).
    static void clearCurrentPhotoId();
    // The address of a user's profile picture; empty when no photo server is configured.
    static std::string pictureUrlFor(const std::string& userId);
    // Whether `userId` may name a file and a path segment.
    static bool isUsableUserId(const std::string& userId);

    // The connecting overlay over the running scene (nothing without one). Opening it while shown
    // only restarts its cancel wait.
    static void openLoadingLayer();
    static void closeLoadingLayer();
    static void continueLoadingLayer();
    static bool getIsLoadingLayerShown();
    // The overlay leaves the scene some other way (the scene is replaced): forget it.
    static void loadingLayerLeft(FBLoadingLayer* layer);
    // Seconds before the overlay offers its cancel button.
    static float getCancelDelay();

    // The host's answers. `data` is read for code 1 only: "appId;userId;userName;friendIds;friendNames".
    static void callBackFBFlow(int code, const std::string& data);
    // 0 closes the overlay, 1 opens it, 2 restarts its cancel wait.
    static void callBackOpenOrCloseLoadingLayer(int command);

    static bool getIsDoFBLoginFlow();
    static void setIsDoFBLoginFlow(bool started);
    static void setIsAppOpen(bool open);
    static bool getIsAppOpen();
    static bool getIsAppResume();
    static void setIsAppResume(bool resumed);
    static bool getIsForcedLogout();

    // The friend ids whose records are being downloaded, page by page.
    static void setDownloadFriendIdAry(std::vector<std::string> ids);
    static const std::vector<std::string>& getDownloadFriendIdAry();
    static void releaseDownloadFriendIdAry();
    static bool isContinueDownloadFriendsRecord();
    static void setIsContinueDownloadFriendsRecord(bool more);
    // Friend records per download: the setting "NUM_OF_DOWNLOAD_FRIENDS_RECORD", else 50.
    static int numOfDownloadFriendsRecord();

    // The feed fields as the host's dialog takes them, joined by "@@@" (exposed for tests).
    static std::string feedFields(int n);
    // Posts `text` as the notification `name`.
    static void post(const char* name, const char* text);

    // The run is over: every flag and flow of this bridge starts again as in a new process (the
    // connecting overlay went with the run's scene; logins waiting for their photo wait no more).
    static void forgetThisRun();
};
