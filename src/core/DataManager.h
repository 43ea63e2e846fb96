#pragma once

#include <string>
#include <vector>

#include "core/FBRecord.h"
#include "engine/base/Boxed.h"
#include "engine/base/Object.h"

// The numbered values of the saved state. Value n is stored as "Save_Of_<n>"; the numbers are the
// stored format: never renumber one, never reuse a retired one.
enum SAVE_KEY : int {
    SAVE_KEY_ARCADE_OVER = 0,
    SAVE_KEY_ARCADE_RESULTS = 1,
    SAVE_KEY_ARCADE_RESULTS_COPY = 2,
    SAVE_KEY_ARCADE_CLEARED = 3,
    SAVE_KEY_ARCADE_CLEARED_COPY = 4,
    SAVE_KEY_LOCK_LIST = 5,  // one copy per pack
    SAVE_KEY_LAUNCHED = 7,
    SAVE_KEY_FB_LOGIN_DONE = 9,
    SAVE_KEY_FRIENDS_TIME = 10,
    SAVE_KEY_WORLD_TIME = 11,
    SAVE_KEY_ARCADE_STAGE = 13,
    SAVE_KEY_ARCADE_LIVES = 14,
    SAVE_KEY_CURRENT_STAGE = 15,  // one copy per pack
    SAVE_KEY_GAME_MODE = 16,
    SAVE_KEY_LANGUAGE = 18,
    SAVE_KEY_SIZE_MODE = 19,
    SAVE_KEY_NEW_RECORD_STAGE = 22,
    SAVE_KEY_UPLOAD_COUNT = 25,
    SAVE_KEY_SETTINGS_TEXT = 26,
    SAVE_KEY_WORLD_RECORDS = 27,
    SAVE_KEY_FB_APP_ID = 28,
    SAVE_KEY_FB_USER_ID = 29,
    SAVE_KEY_FB_USER_NAME = 30,
    SAVE_KEY_FB_FRIEND_IDS = 31,
    SAVE_KEY_FB_FRIEND_NAMES = 32,
    SAVE_KEY_FRIEND_RECORDS = 33,
    SAVE_KEY_MUSIC_LEVEL = 35,
    SAVE_KEY_EFFECT_LEVEL = 36,
    SAVE_KEY_INMOBI_CLICKS = 38,
    SAVE_KEY_MMEDIA_CLICKS = 40,
    SAVE_KEY_ARCADE_BEST = 41,
    SAVE_KEY_RATINGS_COUNT = 42,
    SAVE_KEY_FIRST_PASS_DONE = 43,
    SAVE_KEY_PASS_COUNT = 50,
    SAVE_KEY_RETRY_COUNT = 51,
    SAVE_KEY_SWIPE_HINT = 52,
    SAVE_KEY_RANK_USER_ID = 57,
    SAVE_KEY_MIGRATED_59 = 59,
    SAVE_KEY_SETTINGS_TIME = 60,
    SAVE_KEY_UPLOAD_PENDING = 61,
    SAVE_KEY_WORLD_LOADED = 62,
    SAVE_KEY_MIGRATED_65 = 65,
    SAVE_KEY_FRIENDS_ANY_TIME = 66,
    SAVE_KEY_EXTREME_PACK = 67,  // true: the second pack is current
    SAVE_KEY_MIGRATED_68 = 68,
    SAVE_KEY_LATEST_VERSION = 69,
    SAVE_KEY_VERSION_ALERT_TIME = 70,
    SAVE_KEY_EXTREME_ALERT_DONE = 71,
    SAVE_KEY_INSTANT_FAIL_COUNT = 72,
    SAVE_KEY_MIGRATED_74 = 74,
    SAVE_KEY_FRIENDS_BUFFER = 76,
    SAVE_KEY_MIGRATED_77 = 77,
};

// In which direction a stage's scores improve; stored as its number. 0 also means "never finished
// in stage mode", which many readers take as "has no record".
enum COMPARE_KEY : int {
    COMPARE_KEY_NONE = 0,
    COMPARE_KEY_HIGHER_BETTER = 1,
    COMPARE_KEY_LOWER_BETTER = 2,
};

// Position p of a pack shows stage order[p]; p / 6 is its page. Stages 29 and 43 are in neither.
inline constexpr const char* STAGE_ORDER_PACK0 =
    "7,9,23,5,3,19,4,2,14,8,13,1,11,16,18,21,15,20,6,10,17,24,12,22";
inline constexpr const char* STAGE_ORDER_PACK1 =
    "27,35,25,42,48,41,34,40,44,28,33,50,38,31,46,49,39,36,30,45,37,26,32,47";

// The saved state of the game, read from the engine's store at every access; nothing is cached in
// memory. Every write flushes, so a value survives a kill once the call has returned.
// Main thread only.
class DataManager {
  public:
    DataManager() = delete;

    // Typed access by number. Keys 5 and 15 address the current pack's copy (key 67 decides).
    static bool getBoolForKey(SAVE_KEY key);
    static bool getBoolForKey2(SAVE_KEY key);  // the plain key, never a pack copy
    static int getIntegerForKey(SAVE_KEY key);
    // A stored value equal to a negative default reads 0 (an old quirk callers may rely on).
    static int getIntegerForKey(SAVE_KEY key, int defaultValue);
    static float getFloatForKey(SAVE_KEY key);
    static double getDoubleForKey(SAVE_KEY key);
    static eng::String* getStringForKey(SAVE_KEY key);  // autoreleased, never null
    static void setBoolForKey(SAVE_KEY key, bool value);
    static void setIntegerForKey(SAVE_KEY key, int value);
    static void setFloatForKey(SAVE_KEY key, float value);
    static void setDoubleForKey(SAVE_KEY key, double value);
    static void setStringForKey(SAVE_KEY key, const std::string& value);
    // The store key of a numbered key, with the pack rule applied.
    static std::string storeKeyFor(SAVE_KEY key);

    // Launch: first-launch defaults (true) or the migrations of an older save (false).
    static bool isSaveDataExist();
    static void version5_update();
    static void version7_fixFBBug();
    static void version_update_stage_status();

    // Stage records.
    static float getScoreOfStage(int stage);
    static int getStarOfStage(int stage);
    static std::vector<std::string> getBest10ScoreOfStage(int stage);
    static void saveScoreOfStage(int stage, float score, int stars);
    static int getCompareKeyOfStage(int stage);
    static void saveCompareKeyOfStage(int stage, COMPARE_KEY key);

    // Unlocking: returns the opened position (0 to 23) or -1.
    static int unlockOneStage(bool checkRules);
    static void checkUnlockStage();
    static bool isStageUnlocked(int stage);  // its unlock show has been played
    static void finishUnlockStage(int stage);

    // Remote settings. The lookups return null when the key is absent.
    static void updateRemoteSetting(int force);
    static eng::String* getSettingForKey(const char* key);
    static eng::String* getSettingForKey(const char* key, bool);  // the country's variant first
    static eng::String* getSettingForKey(const char* key, bool, const char* defaultText);  // never null
    static void checkVersionUpdate();

    // Uploads and downloads of records; the first four send nothing in this game.
    static void uploadUserRecord();
    static void downloadFriendsRecord();
    static void downloadOnlyPlayedFriendsRecord();
    static void downloadWordRecords();
    static void uploadTuneValueData();

    // Friend and world records. Record lists are best first.
    static std::vector<eng::Ref<FBRecord>> getFBRecordOfStage(int stage);
    static int getCurrStageRankNum(int stage, bool firstRecord);
    static std::vector<eng::Ref<FBRecord>> getWhoWasDefeated(int stage, float newScore, bool firstRecord);
    static void recordLoginFB();
    static std::vector<std::string> getWorldRankOfStage(int stage);
    static float getWorldHighScoreOfStage(int stage);
    static void saveWorldHighScoreOfStage(int stage, float score);
    static std::string getUserScores();
    static eng::String* getUserScoresJSON();
};

// Orderings for sorting score texts: the highest first, and the lowest first. A text that is not a
// number counts as 0.
bool compareAescending(const std::string& a, const std::string& b);
bool compareDescending(const std::string& a, const std::string& b);
bool compareFBRecordAescending(const eng::Ref<FBRecord>& a, const eng::Ref<FBRecord>& b);
bool compareFBRecordDescending(const eng::Ref<FBRecord>& a, const eng::Ref<FBRecord>& b);
