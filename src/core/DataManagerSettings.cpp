// The remote settings document: its cached copy, lookups, and the version-update alert.

#include <optional>

#include <fmt/format.h>

#include "core/DataAlertObj.h"
#include "core/DataManager.h"
#include "core/DataManagerDetail.h"
#include "core/HttpManager.h"
#include "core/ServerConfig.h"
#include "core/Utility.h"
#include "engine/data/Json.h"
#include "engine/platform/FileUtils.h"
#include "engine/store/KeyValueStore.h"
#include "host/AlertManager.h"
#include "host/ConnectCheckManager.h"

namespace {

constexpr const char* kAssetName = "settings.txt";
constexpr const char* kSettingsPath = "/quib2/settings-china.txt";
constexpr int kDownloadEverySeconds = 3600;
constexpr int kVersionAlertRestSeconds = 21600;
// isSettingsDocument asks for both thresholds of every stage up to this number, so raising it
// rejects documents that lack the added stages.
constexpr int kStages = 50;

// The game's own copy, cut after its first "}" (the document holds no nested object).
std::string assetText() {
    std::string text = eng::FileUtils::shared().getStringFromFile(kAssetName);
    // The first "}" counts even inside a text value, so the asset's texts must not contain one.
    const std::size_t close = text.find('}');
    if (close != std::string::npos) text.resize(close + 1);
    return text;
}

// A member of a document as the text it holds: one quote off each end, backslash-n made a line
// break. Other escapes stay as the document writes them.
std::optional<std::string> memberOf(const std::string& document, const std::string& key) {
    // A hit proves little, as the key may be part of a longer name or of a value: VERSION is found
    // within LATEST_VERSION_NUM. The parsed document decides below.
    if (document.find(key) == std::string::npos) return std::nullopt;  // spares the parse
    const std::optional<nlohmann::json> parsed = eng::parseJson(document);
    if (!parsed || !parsed->is_object() || !parsed->contains(key)) return std::nullopt;
    // Written back as JSON so that numbers and texts take one path: the number 3 and the text "3"
    // both end up as 3. An empty text is written as two quotes, and the two steps below remove one
    // each.
    std::string value = eng::writeJson(parsed->at(key));
    if (!value.empty() && value.front() == '"') value.erase(0, 1);
    if (!value.empty() && value.back() == '"') value.pop_back();
    for (std::size_t at = value.find("\\n"); at != std::string::npos; at = value.find("\\n", at + 1))
        value.replace(at, 2, "\n");
    return value;
}

std::string cachedSettings() {
    return DataManager::getStringForKey(SAVE_KEY_SETTINGS_TEXT)->text();
}

// The number 7 and the text "7" pass, the text "7 days" does not. The document must be an object,
// which isSettingsDocument checks first.
bool isNumberMember(const nlohmann::json& document, const std::string& key) {
    const auto member = document.find(key);
    if (member == document.end()) return false;
    if (member->is_number()) return true;
    return member->is_string() && jiffy::wholeNumber(member->get_ref<const std::string&>()).has_value();
}

bool isTextOrNumberMember(const nlohmann::json& document, const char* key) {
    const auto member = document.find(key);
    return member != document.end() && (member->is_string() || member->is_number());
}

// The language number is the index, so the table's order must follow those numbers: 1 gives ZH and
// 8 gives JA. Anything outside 1 to 8 falls back to EN.
const char* languageCode(int language) {
    static constexpr const char* kCodes[] = {"EN", "ZH", "FR", "IT", "DE", "SP", "RU", "KR", "JA"};
    return language >= 1 && language <= 8 ? kCodes[language] : "EN";
}

// A time of 0 means that none has been noted, so the alert is due at once. After exactly 21600
// seconds it still rests; one second more makes it due.
bool versionAlertDue() {
    const int last = DataManager::getIntegerForKey(SAVE_KEY_VERSION_ALERT_TIME);
    return last == 0 || jiffy::nowSeconds() - last > kVersionAlertRestSeconds;
}

bool downloadDue() {
    const int last = DataManager::getIntegerForKey(SAVE_KEY_SETTINGS_TIME);
    return last == 0 || jiffy::nowSeconds() - last > kDownloadEverySeconds;
}

}  // namespace

namespace jiffy {

// Stops at the first member that is missing or of the wrong kind; one absent threshold is enough
// to refuse the whole document.
bool isSettingsDocument(const std::string& text) {
    const std::optional<nlohmann::json> document = eng::parseJson(text);
    if (!document || !document->is_object()) return false;
    if (!isTextOrNumberMember(*document, "LATEST_VERSION_NUM") ||
        !isNumberMember(*document, "IS_MANDATORY_UPDATE"))
        return false;
    for (int stage = 1; stage <= kStages; ++stage)
        if (!isNumberMember(*document, thresholdKey(stage, "MIN")) ||
            !isNumberMember(*document, thresholdKey(stage, "MAX")))
            return false;
    return true;
}

}  // namespace jiffy

// Takes one of three ways: load the asset when forced or when nothing is cached, ask for a
// download when one is due and the network works, or else check the version against the cached
// document.
void DataManager::updateRemoteSetting(int force) {
    if (force == 1 || cachedSettings().empty()) {
        const std::string text = assetText();
        setStringForKey(SAVE_KEY_SETTINGS_TEXT, text);
        // Noted together with the text, as the version that checkVersionUpdate compares with.
        // Right after an asset load the two agree and no alert follows; a cached document with
        // another number makes them differ.
        setStringForKey(SAVE_KEY_LATEST_VERSION, memberOf(text, "LATEST_VERSION_NUM").value_or(""));
        return;  // no download follows a load of the asset
    }
    if (ConnectCheckManager::isInternetWorking() && downloadDue()) {
        HttpManager::create()->requestWithGetMethod(jiffy::ServerConfig::settingsServer() + kSettingsPath,
                                                    "999");
        return;  // the version check runs when the answer arrives
    }
    checkVersionUpdate();
}

// Returns null when the document lacks the key, so callers must test the result.
eng::String* DataManager::getSettingForKey(const char* key) {
    std::string document = cachedSettings();
    if (document.empty()) {
        // One load of the asset; a missing or empty asset leaves nothing to look up.
        updateRemoteSetting(1);
        // Read again once, without a loop. The forced load returns before checkVersionUpdate,
        // which itself looks up settings through this method, so the two do not call each other
        // endlessly.
        document = cachedSettings();
        if (document.empty()) return nullptr;
    }
    const std::optional<std::string> value = memberOf(document, key);
    return value ? eng::String::create(*value) : nullptr;
}

eng::String* DataManager::getSettingForKey(const char* key, bool) {
    auto& store = jiffy::saveStore();
    // With detection on and AD_LOCAL_STR holding XX, the key BANNER is looked up as BANNER_XX
    // first and then as plain BANNER.
    if (store.getBool("AD_LOCAL_STR_IS_DETECT")) {
        const std::string variant = fmt::format("{}_{}", key, store.getString("AD_LOCAL_STR"));
        if (eng::String* value = getSettingForKey(variant.c_str())) return value;
    }
    return getSettingForKey(key);
}

// The default stands in only for a missing key; a member that holds an empty text is returned as
// it is.
eng::String* DataManager::getSettingForKey(const char* key, bool flag, const char* defaultText) {
    if (eng::String* value = getSettingForKey(key, flag)) return value;
    return eng::String::create(defaultText);
}

void DataManager::checkVersionUpdate() {
    if (!versionAlertDue()) return;
    const eng::String* latest = getSettingForKey("LATEST_VERSION_NUM");
    // Any difference from the noted version counts, as the two are compared as texts and not as
    // newer or older.
    if (!latest || latest->text() == getStringForKey(SAVE_KEY_LATEST_VERSION)->text()) return;
    std::string code = languageCode(Utility::getCurrenLanguage());
    // A missing title switches the code for the message too, so both texts come in the same
    // language.
    if (!getSettingForKey(fmt::format("VERSION_UPGRADE_TITLE_{}", code).c_str())) code = "EN";
    const eng::String* title = getSettingForKey(fmt::format("VERSION_UPGRADE_TITLE_{}", code).c_str());
    const eng::String* message = getSettingForKey(fmt::format("VERSION_UPGRADE_MSG_{}", code).c_str());
    if (!title || !message) return;  // an alert without its texts is no use to anyone
    // A missing setting, 0 or a text without a number counts as not mandatory.
    const eng::String* mandatory = getSettingForKey("IS_MANDATORY_UPDATE");
    // A mandatory update comes back at every check; any other rests six hours.
    if (!mandatory || jiffy::leadingInteger(mandatory->text()) == 0)
        setIntegerForKey(SAVE_KEY_VERSION_ALERT_TIME, jiffy::nowSeconds());
    // Set up before the alert is shown, so that the listener is in place when the player answers.
    DataAlertObj::listenForAnswer();
    const std::string ok = Utility::localizeString("ALERT_BUTTON_OK");
    AlertManager::showAlert(title->text(), message->text(), DataAlertObj::kAlertTag, {ok});
}
