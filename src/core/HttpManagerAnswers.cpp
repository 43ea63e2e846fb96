/*
 * Writes the answers of tagged requests into the saved state and posts a notification for friend,
 * world and settings data. handleAnswer picks one function by tag. Friend pages gather in a buffer
 * over several answers and replace the stored friend records only when the social hooks ask for no
 * further page; the other kinds are finished in one answer. Each notification is posted after the
 * data it announces has been stored, so keep that order.
 */
#include "core/HttpManagerAnswers.h"

#include <algorithm>

#include "core/DataManager.h"
#include "core/DataManagerDetail.h"
#include "core/HttpManager.h"
#include "engine/base/NotificationCenter.h"
#include "engine/data/Json.h"
#include "engine/store/KeyValueStore.h"

namespace jiffy {

namespace {

const SocialHooks& social() {
    return HttpManager::socialHooks();
}

// The hook is tested before the call because calling an empty std::function throws; an unset hook
// thus reads as "no more pages".
bool continuesDownload() {
    return social().isContinueDownloadFriendsRecord && social().isContinueDownloadFriendsRecord();
}
bool isAppResume() {
    return social().getIsAppResume && social().getIsAppResume();
}
void setIsAppResume(bool value) {
    if (social().setIsAppResume) social().setIsAppResume(value);
}
void stopFriendDownload() {
    if (social().releaseDownloadFriendIdAry) social().releaseDownloadFriendIdAry();
    if (social().setIsContinueDownloadFriendsRecord) social().setIsContinueDownloadFriendsRecord(false);
}

std::string withoutLineFeeds(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
    return text;
}

// "id@score,score,...": both parts present.
bool isFriendEntry(const std::string& entry) {
    const std::size_t at = entry.find('@');
    if (at == std::string::npos || at == 0) return false;
    return !splitList(entry.substr(at + 1), ",").empty();
}

// "score,name,...": the first two fields present.
bool isWorldEntry(const std::string& entry) {
    // In "12.5," the comma is at 4 and the entry ends at 5, which is not greater than 4 + 1, so
    // the name is missing and the entry fails.
    const std::size_t comma = entry.find(',');
    if (comma == std::string::npos || comma == 0) return false;
    const std::size_t next = entry.find(',', comma + 1);
    return (next == std::string::npos ? entry.size() : next) > comma + 1;
}

// A missing setting reads as 0, which as a threshold in checkUploadDue is met by any count from 0
// up.
int settingInteger(const char* key) {
    const eng::String* value = DataManager::getSettingForKey(key);
    return value ? leadingInteger(value->text()) : 0;
}

// With thresholds of 1 at opening and 5 at a result, 3 new records are due only while the resume
// flag is set, and 5 are due either way. The flag is cleared here only when nothing is due.
void checkUploadDue() {
    const int atOpen = settingInteger("UPLOAD_SCORE_AT_APP_OPEN_COUNT");
    const int atResult = settingInteger("UPLOAD_SCORE_AT_RESULT_COUNT");
    const int newRecords = DataManager::getIntegerForKey(SAVE_KEY_UPLOAD_COUNT);
    if ((newRecords >= atOpen && isAppResume()) || newRecords >= atResult)
        DataManager::uploadUserRecord();
    else if (isAppResume())
        setIsAppResume(false);
}

void scoreUploaded() {
    DataManager::setIntegerForKey(SAVE_KEY_UPLOAD_COUNT, 0);
    // Only an upload marked as pending goes on to overwrite the time that worldRecords stored.
    if (!DataManager::getBoolForKey(SAVE_KEY_UPLOAD_PENDING)) return;
    DataManager::setBoolForKey(SAVE_KEY_UPLOAD_PENDING, false);
    DataManager::setBoolForKey(SAVE_KEY_WORLD_TIME, false);  // the stored format: a bool in an int key
}

void friendsPage(const std::string& tag, const std::string& body) {
    std::vector<std::string> entries = splitList(withoutLineFeeds(body), ";");
    std::erase_if(entries, [](const std::string& entry) { return !isFriendEntry(entry); });
    std::vector<std::string> gathered =
        splitList(DataManager::getStringForKey(SAVE_KEY_FRIENDS_BUFFER)->text(), ";");
    gathered.insert(gathered.end(), entries.begin(), entries.end());
    DataManager::setStringForKey(SAVE_KEY_FRIENDS_BUFFER, joinList(gathered, ";"));
    eng::NotificationCenter::shared().post(tag);
    const bool allFriends = tag == "902";
    // Returning here keeps the page in the buffer and leaves the stored records and times alone,
    // so the old list stands until the last page is in.
    if (continuesDownload()) {
        allFriends ? DataManager::downloadFriendsRecord() : DataManager::downloadOnlyPlayedFriendsRecord();
        return;
    }
    DataManager::setStringForKey(SAVE_KEY_FRIEND_RECORDS,
                                 DataManager::getStringForKey(SAVE_KEY_FRIENDS_BUFFER)->text());
    // Pages are appended to whatever the buffer holds, so it is emptied once its text has been
    // copied.
    DataManager::setStringForKey(SAVE_KEY_FRIENDS_BUFFER, "");
    const int now = nowSeconds();
    // Tag 905 covers only friends who have played, so it leaves the time of the full download as
    // it was.
    if (allFriends) DataManager::setIntegerForKey(SAVE_KEY_FRIENDS_TIME, now);
    DataManager::setIntegerForKey(SAVE_KEY_FRIENDS_ANY_TIME, now);
    checkUploadDue();
}

// All or nothing, unlike friendsPage: one malformed entry discards the whole answer, and the
// earlier records, flag and time remain.
void worldRecords(const std::string& body) {
    const std::string text = withoutLineFeeds(body);
    const std::vector<std::string> entries = splitList(text, ";");
    if (!std::all_of(entries.begin(), entries.end(), isWorldEntry)) return;
    DataManager::setStringForKey(SAVE_KEY_WORLD_RECORDS, text);
    DataManager::setBoolForKey(SAVE_KEY_WORLD_LOADED, true);
    eng::NotificationCenter::shared().post("903");
    DataManager::setIntegerForKey(SAVE_KEY_WORLD_TIME, nowSeconds());
}

// The body has already passed isSettingsDocument in answerProblem, so it is stored without another
// check, ahead of the notification, the hook and the version check.
void settingsArrived(const std::string& body) {
    DataManager::setStringForKey(SAVE_KEY_SETTINGS_TEXT, body);
    eng::NotificationCenter::shared().post("999");
    if (social().checkFBAppIdChange) social().checkFBAppIdChange();
    DataManager::setIntegerForKey(SAVE_KEY_SETTINGS_TIME, nowSeconds());
    DataManager::checkVersionUpdate();
}

// Any answer that is not a JSON object with a text code is an answer without a code.
std::string countryCodeOf(const std::string& body) {
    // A plain search first spares parsing an answer that cannot hold the code.
    if (body.find("countryCode") == std::string::npos) return {};
    const std::optional<nlohmann::json> answer = eng::parseJson(body);
    if (!answer || !answer->is_object() || !answer->contains("countryCode")) return {};
    // Written as JSON, a text value keeps its quotes, so "KR" arrives as four characters; one
    // quote is taken off each end to leave KR.
    std::string code = eng::writeJson(answer->at("countryCode"));
    if (!code.empty() && code.front() == '"') code.erase(0, 1);
    if (!code.empty() && code.back() == '"') code.pop_back();
    return code;
}

// A failed request or an empty body does not get this far, so the detection flag stays unset and
// detectCountry will ask again.
void countryArrived(const std::string& body) {
    auto& store = saveStore();
    store.setString("AD_LOCAL_STR", countryCodeOf(body));
    store.setBool("AD_LOCAL_STR_IS_DETECT", true);  // also without a code: detection asks only once
    store.flush();
}

}  // namespace

std::string answerProblem(const std::string& tag, const eng::HttpResponse& response) {
    if (tag == "999" && !isSettingsDocument(response.text())) return "the answer is not a settings document";
    return {};
}

// Both branches end a friend download, but only 905 empties the buffer as well. Failures of other
// tags leave the saved state untouched.
void handleFailedAnswer(const std::string& tag) {
    if (tag == "902") {
        stopFriendDownload();
    } else if (tag == "905") {
        if (social().releaseDownloadFriendIdAry) social().releaseDownloadFriendIdAry();
        DataManager::setStringForKey(SAVE_KEY_FRIENDS_BUFFER, "");
        if (social().setIsContinueDownloadFriendsRecord) social().setIsContinueDownloadFriendsRecord(false);
    }
}

void handleAnswer(const std::string& tag, const std::string& body) {
    if (tag == "901") return scoreUploaded();
    if (tag == "902" || tag == "905") return friendsPage(tag, body);
    if (tag == "903") return worldRecords(body);
    if (tag == "999") return settingsArrived(body);
    if (tag == "HTTP_TAG_LOCAL_STR") return countryArrived(body);
    // Other tags ("904", the statistics upload) need nothing beyond the log.
}

}  // namespace jiffy
