#pragma once

#include <optional>
#include <string>
#include <string_view>

// Where the cached profile picture of a user lives. The writable directory is kept apart from the
// user id, so that neither is ever read as a format: a "%" in the directory or in the id is just a
// character of the path.
struct FBPhotoTempPath {
    std::string directory;  // the writable directory, ending in its separator
    // directory + userId + "FBPicture.png"
    std::string pathFor(std::string_view userId) const;
};

// Static helpers around the host and the game's pacing: links, device identity and model, push
// registration, the music switch, the host's pages, ad pacing, progress counters and the photo path.
class ProjUtil {
  public:
    // --- The host's music switch and pages ---
    // The host's music switch; false when the host has no such switch.
    static bool isMusicEnabled();
    // Opens the host's page of more games. Always true, also when the host has no such page.
    static bool viewMoreGames();
    // Asks the host for its exit dialog; always true, so the caller never asks on its own.
    static bool exit();
    // The exit dialog's answers (3 leave, 4 stay), from the host.
    static void onConfirmExit();
    static void onCancelExit();

    // --- Device and links ---
    // True when the host was asked to open the link; false when it cannot open links.
    static bool openURL(const std::string& url);
    static void registPushNotification(const std::string& id);
    static void playVibration();
    // The host's device identifier; nullopt when the host does not give one.
    static std::optional<std::string> getAndroidDeviceID();
    // True exactly when the host reports the model "GT-I9100"; asks again at every call.
    static bool isSamsungS2();
    // The writable directory, and the picture file of a user id under it.
    static FBPhotoTempPath getFBPhotoTempPath();
    // The login flag of the friend-invite platform; its login callback sets it.
    static bool getIsQihooLogin();
    static void setIsQihooLogin(bool loggedIn);
    // The application's secret (32 lower-case hex digits) from the build's configuration; the
    // reference stays valid for the life of the process.
    static const std::string& getAppSecret();
    // Stand-ins for calls into a platform SDK that this game does not make: they do nothing.
    static void doSdkInviteFriend(const std::string& text);
    static void doSdkGetContactContent();
    static void doSdkUploadScore(const std::string& text);

    // --- Ad pacing ---
    // Whether a full-screen ad is due; when it is, the next due time is set first.
    static bool checkFullAdShow();
    // Records now as the last show and stores the interval (s) until the next.
    static void setNextFullAdShow();
    // Counts one stage entry and answers whether the fake intro is due.
    static bool checkFakeAdShow();
    // Sets the stage-entry count at which the fake intro is next due; false when there is none.
    static bool setNextFakeAdShow();

    // --- Progress (saved state) ---
    // Asks the geolocation service for the player's country once.
    static void detectCountry();
    // Stages of the current pack's order with a compare key and more than five stars.
    static int getTotalS();
    // Stages of the current pack's order whose unlock show has been played.
    static int getTotalUnLockStage();
    // Asks whether the internet is reachable and answers false whatever the answer.
    static bool checkRatingsPrompt();
    // Opens the game's store page when the internet is reachable (name spelled so).
    static void ratingsPrpmpt();
};
