/*
 * Covers the settings document, from its text to the alert that a new version triggers. The
 * document is a flat JSON object cached as one text; getSettingForKey searches that text, falls
 * back to the game's own asset when it is empty, and returns null for an unknown key. A downloaded
 * text has to pass isSettingsDocument, which checks its shape and its thresholds. The second
 * fixture puts documents straight into the cache and follows checkVersionUpdate through the alert
 * to the answer, which travels back over the notification tag "154".
 */
#include "../host/HostTestSupport.h"
#include "CoreTestSupport.h"
#include "core/DataAlertObj.h"
#include "core/DataManagerDetail.h"
#include "engine/base/NotificationCenter.h"
#include "host/AlertResult.h"

namespace {

using coretest::CoreTest;

class SettingsTest : public CoreTest {
  protected:
    void cache(const std::string& text) { DataManager::setStringForKey(SAVE_KEY_SETTINGS_TEXT, text); }
    // Turns the null of a missing key into nullopt, so it stays distinct from an empty value, and
    // copies the text out of the engine's string.
    std::optional<std::string> lookup(const char* key) {
        const eng::String* value = DataManager::getSettingForKey(key);
        return value ? std::optional<std::string>(value->text()) : std::nullopt;
    }
    // The second argument asks for the variant of the detected country first.
    std::optional<std::string> lookupForCountry(const char* key) {
        const eng::String* value = DataManager::getSettingForKey(key, true);
        return value ? std::optional<std::string>(value->text()) : std::nullopt;
    }
};

// Values are cut out of the text rather than fully decoded: the outer quotes go and a written \n
// becomes a line break, while other escapes stay as written. For E the text holds two backslashes
// before the n; the second one and the n become the line break, and the first remains.
TEST_F(SettingsTest, ValuesComeBackAsTheTextTheyHold) {
    cache(R"({"A":"two\nlines","B":"say \"hi\"","C":12,"D":"0500","E":"x\\ny","STAGE_01":"1"})");
    EXPECT_EQ(lookup("A"), "two\nlines");
    EXPECT_EQ(lookup("B"), "say \\\"hi\\\"");  // one quote off each end; other escapes stay
    EXPECT_EQ(lookup("C"), "12");
    EXPECT_EQ(lookup("D"), "0500");
    EXPECT_EQ(lookup("E"), "x\\\ny");  // a written backslash before the n stays
    EXPECT_EQ(lookup("MISSING"), std::nullopt);
    EXPECT_EQ(lookup("STAGE_0"), std::nullopt);  // inside another key, but no member
}

TEST_F(SettingsTest, AnEmptyCacheLoadsTheGamesOwnCopyOnce) {
    EXPECT_EQ(lookup("STAGE_14_MAX"), "400");
    EXPECT_EQ(DataManager::getStringForKey(SAVE_KEY_LATEST_VERSION)->text(), "1.0");

    // A missing, empty or broken asset leaves nothing to look up, and no endless reloading.
    const std::pair<const char*, std::optional<std::string>> assets[] = {{nullptr, std::nullopt},
                                                                         {"", std::nullopt},
                                                                         {R"({"A":"1")", std::nullopt},
                                                                         {R"({"A":"1"}} trailing)", "1"}};
    for (const auto& [asset, expected] : assets) {
        // An empty cache is what makes the lookup read the asset again, so each round starts with
        // one.
        cache("");
        asset ? writeAsset(asset) : removeAsset();
        // An object that is never closed gives nothing, while text behind the first closing brace
        // is ignored, so the last row still finds its value.
        EXPECT_EQ(lookup("A"), expected) << (asset ? asset : "no asset");
    }
}

// The variant is the key with the country code appended, such as STAGE_05_MIN_CN. It is used when
// detection has finished and the document holds it; otherwise the plain key answers, as for FR.
TEST_F(SettingsTest, TheCountrysVariantComesFirstOnceTheCountryIsKnown) {
    cache(R"({"STAGE_05_MIN":"2600","STAGE_05_MIN_CN":"2000","ONLY_PLAIN":"p"})");
    struct Case {
        bool detected{};
        const char* country{};
        const char* key{};
        std::optional<std::string> plain, forCountry;
    };
    const Case cases[] = {
        {false, "CN", "STAGE_05_MIN", "2600", "2600"},  // detection has not answered yet
        {true, "CN", "STAGE_05_MIN", "2600", "2000"},  {true, "FR", "STAGE_05_MIN", "2600", "2600"},
        {true, "", "STAGE_05_MIN", "2600", "2600"},  // answered without a code
        {true, "CN", "ONLY_PLAIN", "p", "p"},          {true, "CN", "NOWHERE", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        // Both values are written for each case, because a code in the store without the flag must
        // be ignored.
        store().setBool("AD_LOCAL_STR_IS_DETECT", c.detected);
        store().setString("AD_LOCAL_STR", c.country);
        EXPECT_EQ(lookup(c.key), c.plain) << c.key << " " << c.country;
        EXPECT_EQ(lookupForCountry(c.key), c.forCountry) << c.key << " " << c.country;
    }
    // The default comes back when neither the variant nor the plain key exists; an existing plain
    // value wins over it.
    const eng::String* fallback = DataManager::getSettingForKey("NOWHERE", true, "0500");
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->text(), "0500");
    EXPECT_EQ(DataManager::getSettingForKey("ONLY_PLAIN", true, "0500")->text(), "p");
}

// Accepted is a complete JSON object with the version members and thresholds that read as numbers.
// A number may be quoted, bare or surrounded by spaces, but "12abc" is refused because something
// follows the digits.
TEST_F(SettingsTest, OnlyASettingsDocumentIsAccepted) {
    auto without = [](const char* key) {
        auto members = coretest::documentMembers();
        members.erase(key);
        return coretest::documentText(members);
    };
    auto with = [](const char* key, const char* value) {
        auto members = coretest::documentMembers();
        members[key] = value;
        return coretest::documentText(members);
    };
    const std::string good = coretest::documentText(coretest::documentMembers());
    std::string asNumbers = good;
    // Takes the quotes off each "900". The loop ends because every replacement removes one quoted
    // occurrence, and the bare number no longer matches.
    for (std::size_t at = asNumbers.find("\"900\""); at != std::string::npos; at = asNumbers.find("\"900\""))
        asNumbers.replace(at, 5, "900");
    const std::pair<std::string, bool> cases[] = {
        {good, true},
        {asNumbers, true},
        {with("STAGE_14_MIN", " 0.70 "), true},
        {"<html><body>Sign in to this network</body></html>", false},
        {good.substr(0, good.size() / 2), false},
        {without("STAGE_37_MAX"), false},
        {without("LATEST_VERSION_NUM"), false},
        {without("IS_MANDATORY_UPDATE"), false},
        {with("STAGE_12_MIN", "fast"), false},
        {with("STAGE_12_MIN", "12abc"), false},
        {with("STAGE_12_MIN", ""), false},
        {"[" + good + "]", false},
        {"", false},
    };
    for (const auto& [text, accepted] : cases)
        EXPECT_EQ(jiffy::isSettingsDocument(text), accepted) << text.substr(0, 80);
}

// Runs on the asset that ships with the game, so a key dropped from that document is noticed here.
// It needs the package directory at build time and is skipped without it.
TEST_F(SettingsTest, TheGamesOwnDocumentHoldsEveryKeyTheGameReads) {
#ifdef JIFFY_PACKAGE_DIR
    const std::string text = test::readFile(std::string(JIFFY_PACKAGE_DIR) + "/text/settings.txt");
#else
    // The declaration is needed in this branch too, as the lines after the skip are still
    // compiled.
    const std::string text;
    GTEST_SKIP() << "no asset package in this build";
#endif
    EXPECT_TRUE(jiffy::isSettingsDocument(text));
    // First and last being the same place means there is a single closing brace, so nested objects
    // and braces inside a message are ruled out.
    EXPECT_EQ(text.find('}'), text.rfind('}'));  // the asset is cut at its first "}"
    cache(text);
    for (const char* key :
         {"LATEST_VERSION_NUM", "IS_MANDATORY_UPDATE", "VERSION_UPGRADE_TITLE_EN", "VERSION_UPGRADE_MSG_EN",
          "VERSION_UPGRADE_TITLE_ZH", "VERSION_UPGRADE_MSG_ZH", "UPLOAD_SCORE_AT_APP_OPEN_COUNT",
          "UPLOAD_SCORE_AT_RESULT_COUNT", "SCORE_SAMPLE_RATE", "NUM_OF_DOWNLOAD_FRIENDS_RECORD", "FB_APP_ID",
          "FB_INVITE_FRIENDS_MSG", "FB_FANS_PAGE_ID", "FREQUENCY_FIRST", "FREQUENCY_NEXT",
          "FULL_AD_FREQUENCY_FIRST", "FULL_AD_FREQUENCY_NEXT"})
        EXPECT_NE(DataManager::getSettingForKey(key), nullptr) << key;
    EXPECT_EQ(lookup("STAGE_14_MIN"), "0.34");
    EXPECT_EQ(lookup("STAGE_50_MAX"), "99");
}

// Drives the version check with a host that records its calls. Each test starts from the asset's
// version 1.0, so a document naming 2.0 announces something new.
class VersionAlertTest : public hosttest::HostTest {
  protected:
    void SetUp() override {
        HostTest::SetUp();
        DataManager::updateRemoteSetting(1);  // the asset names version 1.0
    }
    // Writes the members into the cache as a finished download would leave them; no request is
    // made.
    void download(const std::map<std::string, std::string>& members) { cacheSettings(members); }
    // Collects the first argument of each recorded call to the method, in call order. That
    // argument has to exist and be a string, otherwise the access throws.
    std::vector<std::string> callsOf(const std::string& method) {
        std::vector<std::string> firstArguments;
        for (const auto& call : host.calls)
            if (call.method == method) firstArguments.push_back(std::get<std::string>(call.args.at(0)));
        return firstArguments;
    }
    // Alerts shown so far: each waits for its answer with a listener of its own.
    std::size_t alertsShown() { return DataAlertObj::waitingCount(); }
    // Plays the host's part after a tap on button 0: the result is posted under the tag the alert
    // was shown with.
    void answer() { eng::NotificationCenter::shared().post("154", AlertResult::create("154", 0)); }
};

// The alert's time is stored, and another one needs more than six hours: at exactly 21600 s
// nothing is shown, one second later it is.
TEST_F(VersionAlertTest, ANewVersionIsToldOnceEverySixHours) {
    download(coretest::documentMembers("1.0"));
    DataManager::checkVersionUpdate();
    EXPECT_EQ(alertsShown(), 0u);

    download(coretest::documentMembers("2.0"));
    DataManager::checkVersionUpdate();
    EXPECT_EQ(alertsShown(), 1u);
    EXPECT_EQ(DataManager::getIntegerForKey(SAVE_KEY_VERSION_ALERT_TIME), int(clock.now()));
    // Without this answer the first alert would still be waiting and would be counted in the
    // checks below.
    answer();
    EXPECT_EQ(alertsShown(), 0u);  // the listener is gone with its answer

    clock.advance(21600);
    DataManager::checkVersionUpdate();
    EXPECT_EQ(alertsShown(), 0u);
    clock.advance(1);
    DataManager::checkVersionUpdate();
    EXPECT_EQ(alertsShown(), 1u);
}

// The six-hour limit does not apply here, and the alert time is not written either, so two checks
// in a row give two alerts.
TEST_F(VersionAlertTest, AMandatoryUpdateIsToldAtEveryCheck) {
    auto members = coretest::documentMembers("2.0");
    members["IS_MANDATORY_UPDATE"] = "1";
    download(members);
    DataManager::checkVersionUpdate();
    DataManager::checkVersionUpdate();
    EXPECT_EQ(alertsShown(), 2u);  // they stack until answered
    EXPECT_EQ(DataManager::getIntegerForKey(SAVE_KEY_VERSION_ALERT_TIME), 0);
}

// With the title or the message missing nothing is shown, and the time stays 0, so the failed
// attempt does not silence a later alert for six hours.
TEST_F(VersionAlertTest, NoAlertWithoutItsTexts) {
    for (const char* missing : {"VERSION_UPGRADE_TITLE_EN", "VERSION_UPGRADE_MSG_EN"}) {
        auto members = coretest::documentMembers("2.0");
        members.erase(missing);
        download(members);
        DataManager::checkVersionUpdate();
        EXPECT_EQ(alertsShown(), 0u) << missing;
        EXPECT_EQ(DataManager::getIntegerForKey(SAVE_KEY_VERSION_ALERT_TIME), 0) << missing;
    }
}

TEST_F(VersionAlertTest, TheAlertGoesToTheHostAndItsButtonOpensTheStorePage) {
    // Entries without a value: the host answers both methods but returns nothing from them.
    host.answers["showAlert"] = std::monostate{};
    host.answers["openURL"] = std::monostate{};
    download(coretest::documentMembers("2.0"));
    DataManager::checkVersionUpdate();
    ASSERT_EQ(callsOf("showAlert").size(), 1u);
    // Also requires showAlert to be the latest host call. The reference is used up before
    // answer(), since that adds a call to the list it points into.
    const auto& alert = host.calls.back();
    ASSERT_EQ(alert.args.size(), 4u);
    EXPECT_EQ(host.text(host.calls.size() - 1, 0), "New version");
    EXPECT_EQ(host.text(host.calls.size() - 1, 1), "Update now");
    // The tag goes along with the alert so that its answer can be matched to the waiting listener.
    EXPECT_EQ(host.text(host.calls.size() - 1, 2), "154");
    answer();
    answer();  // a second answer finds nobody listening
    // Two answers but a single page opened, because the first answer removed the listener.
    EXPECT_EQ(callsOf("openURL"), std::vector<std::string>{"market://details?id=org.tarnivelle.games"});
}

// The object posted under the tag is a string and no AlertResult. The listener must go all the
// same, or it would wait on for an alert that is over.
TEST_F(VersionAlertTest, AnotherAnswerOnTheTagStillEndsTheListener) {
    download(coretest::documentMembers("2.0"));
    DataManager::checkVersionUpdate();
    eng::NotificationCenter::shared().post("154", eng::String::create("not an answer"));
    EXPECT_EQ(alertsShown(), 0u);
}

}  // namespace
