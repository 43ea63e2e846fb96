#pragma once

#include <string>
#include <vector>

// The static bridge to the host's Facebook delegate: its start-up, the flags of its flows and the
// profile-picture download. Main thread only.
class FBManager {
  public:
    FBManager() = delete;

    // Hands the host the stored application id (filled from the setting "FB_APP_ID" when empty)
    // and the setting itself. A missing setting counts as empty. Also connects the HTTP answers.
    static void initFB();
    // Lets the shared HTTP answer handler reach the flags below; initFB does it too.
    static void connectHttpAnswers();

    static void setIsAppOpen(bool open);
    static bool getIsAppOpen();

    // Tells the host that new settings arrived, in case the application id changed.
    static void checkFBAppIdChange();

    // The friend ids whose records are being downloaded, page by page.
    static void setDownloadFriendIdAry(std::vector<std::string> ids);
    static const std::vector<std::string>& getDownloadFriendIdAry();
    static void releaseDownloadFriendIdAry();

    static bool isContinueDownloadFriendsRecord();
    static void setIsContinueDownloadFriendsRecord(bool more);
    static bool getIsAppResume();
    static void setIsAppResume(bool resumed);

    // Downloads the profile picture of `userId` (tag "817", answered here, not by the shared
    // handler) into the cached picture file of that id.
    static void fectchImageFromID(const std::string& userId);
    // The address of a user's profile picture; empty when no picture server is configured.
    static std::string pictureUrlFor(const std::string& userId);
};
