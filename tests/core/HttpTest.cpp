/*
 * Drives the game's HTTP requests against a real server on the loopback interface and checks what
 * reaches the save data, the log and the notification listeners. SetUp points the server addresses
 * in the environment at that server, so the code under test takes its normal path through the
 * network client. A test sets an answer, issues a request and then has to call awaitAnswers,
 * because answers are handled on the test's own thread. The server is shared by the suite and
 * keeps its answers and recorded requests from test to test, so counts are compared with the count
 * taken just before.
 */
#include <httplib.h>

#include "LoopbackHttp.h"

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "../host/HostTestSupport.h"
#include "CoreTestSupport.h"
#include "core/HttpManager.h"
#include "core/ServerConfig.h"
#include "engine/base/NotificationCenter.h"
#include "engine/net/HttpClient.h"
#include "host/ProjUtil.h"

namespace {

using namespace std::chrono_literals;

// Sent to the geolocation route and then searched for in the captured log, which must not contain
// it.
const char* kGeoKey = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";

// One loopback server standing for the settings, geolocation and statistics servers.
class LoopbackServer {
  public:
    // The routes are registered before start(), which launches the listening thread. The handlers
    // capture this, so the object must stay where it was built; the suite holds it through a
    // pointer.
    LoopbackServer() {
        http_.server().Get("/quib2/settings-china.txt",
                           [this](const httplib::Request&, httplib::Response& res) {
                               // A route without a set answer replies with an empty body and
                               // status 200, so a test of unusable content has to be rejected by
                               // its content and not by its status.
                               res.set_content(answer("settings"), "text/plain");
                           });
        http_.server().Get("/v3/ip-city/", [this](const httplib::Request& req, httplib::Response& res) {
            // Both parameters go into one string, such as the key followed by "|json", so a single
            // comparison covers them. A missing parameter would leave its side empty.
            record("country", req.get_param_value("key") + "|" + req.get_param_value("format"));
            res.set_content(answer("country"), "application/json");
        });
        http_.server().Post("/uploadandroiddata",
                            [this](const httplib::Request& req, httplib::Response& res) {
                                // The raw body is kept, so the test also pins down the exact form
                                // text that is sent.
                                record("upload", req.body);
                                res.set_content("ok", "text/plain");
                            });
        http_.start();
    }
    std::string address() const { return http_.address(); }
    void setAnswer(const std::string& route, std::string body) {
        // Handlers run on the server's threads while the test thread sets answers, so each access
        // to the two maps takes this lock.
        std::lock_guard lock(mutex_);
        answers_[route] = std::move(body);
    }
    // Returns a copy made under the lock, so the caller can look through it while a handler
    // appends. An unknown route gives an empty list.
    std::vector<std::string> received(const std::string& route) {
        std::lock_guard lock(mutex_);
        return received_[route];
    }

  private:
    std::string answer(const std::string& route) {
        std::lock_guard lock(mutex_);
        return answers_[route];
    }
    void record(const std::string& route, std::string what) {
        std::lock_guard lock(mutex_);
        received_[route].push_back(std::move(what));
    }
    test::LoopbackHttp http_;
    std::mutex mutex_;
    std::map<std::string, std::string> answers_;
    std::map<std::string, std::vector<std::string>> received_;
};

class HttpTest : public hosttest::HostTest {
  protected:
    // One server serves the whole suite, which saves binding a port and starting a thread for each
    // test.
    static void SetUpTestSuite() { server_ = new LoopbackServer; }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override {
        HostTest::SetUp();
        // Set again for each test, since some tests replace an address with an empty one or with a
        // dead port.
        for (const char* name : {"JIFFY_SETTINGS_SERVER", "JIFFY_GEO_SERVER", "JIFFY_STATS_SERVER"})
            setenv(name, server_->address().c_str(), 1);
        setenv("JIFFY_GEO_KEY", kGeoKey, 1);
        // "999" is the tag that requestSettings passes with its request, so the counter tells how
        // many settings downloads were announced as successful.
        eng::NotificationCenter::shared().addObserver(listener_, "999",
                                                      [this](eng::Object*) { ++settingsPosts_; });
    }
    // The observer's lambda captures this, so it is removed before the fixture goes away. The
    // variables are unset so that later tests in the process don't see them.
    void TearDown() override {
        eng::NotificationCenter::shared().removeAllObservers(listener_);
        for (const char* name :
             {"JIFFY_SETTINGS_SERVER", "JIFFY_GEO_SERVER", "JIFFY_STATS_SERVER", "JIFFY_GEO_KEY"})
            unsetenv(name);
        HostTest::TearDown();
    }
    // Runs the main loop's answer phase until every request has been handled.
    void awaitAnswers() {
        // The assertion inside ends just that helper when requests are still pending after its
        // deadline; the drain below runs in either case.
        test::awaitHttpAnswers();
        // Releases autoreleased objects, so a raw pointer obtained before this call must not be
        // used after it.
        eng::AutoreleasePool::drain();
    }
    void requestSettings() {
        HttpManager::create()->requestWithGetMethod(
            jiffy::ServerConfig::settingsServer() + "/quib2/settings-china.txt", "999");
        awaitAnswers();
    }

    static LoopbackServer* server_;
    // Serves as the identity under which the observer is registered and removed. The Ref holds it,
    // since the autoreleased object would otherwise be gone after the first drain.
    eng::Ref<eng::Object> listener_ = eng::makeAutoreleased<eng::String>("listener");
    int settingsPosts_ = 0;
};

LoopbackServer* HttpTest::server_ = nullptr;

// An accepted document is cached character for character, stamped with the test clock's time and
// announced once.
TEST_F(HttpTest, NewSettingsReplaceTheCachedOnes) {
    const std::string document = coretest::documentText(coretest::documentMembers("1.0"));
    server_->setAnswer("settings", document);
    requestSettings();
    EXPECT_EQ(DataManager::getStringForKey(SAVE_KEY_SETTINGS_TEXT)->text(), document);
    EXPECT_EQ(DataManager::getIntegerForKey(SAVE_KEY_SETTINGS_TIME), int(clock.now()));
    EXPECT_EQ(settingsPosts_, 1);
}

// Each of the four answers arrives with status 200: a login page, a document cut off after 300
// characters, a document with a word as a threshold, and an empty body. They must be treated like
// failed downloads, which leaves the cached text, the download time and the listeners untouched.
TEST_F(HttpTest, AnAnswerThatIsNotASettingsDocumentIsAFailedDownload) {
    // Fills the cache from the game's own asset, which does not count as a download: the time is
    // still expected to be 0 below.
    DataManager::updateRemoteSetting(1);
    const std::string cached = DataManager::getStringForKey(SAVE_KEY_SETTINGS_TEXT)->text();
    auto members = coretest::documentMembers();
    // The text stays well-formed JSON; one threshold that is no number is enough to refuse the
    // whole document.
    members["STAGE_03_MAX"] = "quick";
    const std::string answers[] = {"<html><form>Accept the terms of this network</form></html>",
                                   coretest::documentText(coretest::documentMembers()).substr(0, 300),
                                   coretest::documentText(members), ""};
    for (const std::string& answer : answers) {
        server_->setAnswer("settings", answer);
        testing::internal::CaptureStderr();
        requestSettings();
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("response failed"), std::string::npos) << answer;
        EXPECT_NE(log.find("999 fail tag"), std::string::npos) << answer;
        EXPECT_EQ(DataManager::getStringForKey(SAVE_KEY_SETTINGS_TEXT)->text(), cached) << answer;
        EXPECT_EQ(DataManager::getIntegerForKey(SAVE_KEY_SETTINGS_TIME), 0) << answer;
        EXPECT_EQ(settingsPosts_, 0) << answer;
    }
}

// With an empty address no request is started, yet both callers must still get their failure path,
// which shows in the two fail tags in the log.
TEST_F(HttpTest, WithoutAnAddressNothingLeavesTheMachine) {
    setenv("JIFFY_SETTINGS_SERVER", "", 1);
    setenv("JIFFY_GEO_SERVER", "", 1);
    testing::internal::CaptureStderr();
    requestSettings();
    ProjUtil::detectCountry();
    awaitAnswers();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(events.requests.empty());
    EXPECT_NE(log.find("999 fail tag"), std::string::npos);
    EXPECT_NE(log.find("HTTP_TAG_LOCAL_STR fail tag"), std::string::npos);
    EXPECT_EQ(log.find(kGeoKey), std::string::npos);
    EXPECT_FALSE(store().getBool("AD_LOCAL_STR_IS_DETECT"));  // a failure: asked again next launch
    EXPECT_EQ(settingsPosts_, 0);
}

// What counts is that an answer arrived. The detected flag is set even for an unusable one, with
// an empty code, and from then on the question is not repeated.
TEST_F(HttpTest, TheCountryIsAskedForOnceWhateverTheAnswer) {
    const std::pair<std::string, std::string> answers[] = {
        {R"({"statusCode":"OK","countryCode":"CN","cityName":"Beijing"})", "CN"},
        {R"({"statusCode":"ERROR"})", ""},
        {"<html>countryCode unavailable</html>", ""},  // names the member but is no such answer
        {R"(["countryCode","CN"])", ""},
        {R"({"countryCode":""})", ""},
    };
    for (const auto& [answer, code] : answers) {
        // Without the flag detectCountry asks again. The code from the round before stays in the
        // store, so the second row also shows that "CN" is overwritten with an empty text.
        store().remove("AD_LOCAL_STR_IS_DETECT");
        server_->setAnswer("country", answer);
        const std::size_t asked = server_->received("country").size();
        testing::internal::CaptureStderr();
        ProjUtil::detectCountry();
        awaitAnswers();
        EXPECT_EQ(testing::internal::GetCapturedStderr().find(kGeoKey), std::string::npos);
        // The default "unset" tells a code that was not written from one written as empty.
        EXPECT_EQ(store().getString("AD_LOCAL_STR", "unset"), code) << answer;
        EXPECT_TRUE(store().getBool("AD_LOCAL_STR_IS_DETECT")) << answer;
        // An assertion that stops the test, because back() on an empty list is undefined.
        ASSERT_EQ(server_->received("country").size(), asked + 1);
        EXPECT_EQ(server_->received("country").back(), std::string(kGeoKey) + "|json");
        ProjUtil::detectCountry();  // answered: never again
        awaitAnswers();
        EXPECT_EQ(server_->received("country").size(), asked + 1) << answer;
    }
}

TEST_F(HttpTest, AFailedAnswerLogsWithoutTheKey) {
    // The refused connection yields no HTTP status, hence code 0 in the log. The error text is
    // logged too, and the key from the request must not appear with it.
    setenv("JIFFY_GEO_SERVER", "http://127.0.0.1:1", 1);  // nobody listens there
    testing::internal::CaptureStderr();
    ProjUtil::detectCountry();
    awaitAnswers();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("response code: 0"), std::string::npos);
    EXPECT_NE(log.find("error buffer: "), std::string::npos);
    EXPECT_EQ(log.find(kGeoKey), std::string::npos);
    EXPECT_FALSE(store().getBool("AD_LOCAL_STR_IS_DETECT"));
}

// A download needs a connection and more than 3600 s since the last one. In the table the second
// step downloads, the third at exactly 3600 s does not, and the fourth at 3601 s does.
TEST_F(HttpTest, TheSettingsAreDownloadedAtMostOnceAnHour) {
    DataManager::updateRemoteSetting(1);
    host.answers["isInternetWorking"] = true;
    server_->setAnswer("settings", coretest::documentText(coretest::documentMembers("1.0")));
    struct Step {
        double wait;
        bool online;
        // Running total up to and including this step, not the step's own count.
        int downloads;
    };
    // Never downloaded, then within the hour, then just past it; offline never.
    const Step steps[] = {{0, false, 0}, {0, true, 1}, {3600, true, 1}, {1, true, 2}, {7200, false, 2}};
    int downloads = 0;
    for (const Step& step : steps) {
        clock.advance(step.wait);
        host.answers["isInternetWorking"] = step.online;
        // Emptied so that the size read after the call is this step's requests alone.
        events.requests.clear();
        DataManager::updateRemoteSetting(0);
        downloads += int(events.requests.size());
        awaitAnswers();
        EXPECT_EQ(downloads, step.downloads) << "after " << step.wait << " s";
    }
    EXPECT_EQ(settingsPosts_, 2);
    // The last download was in the fourth step, and the fifth moved the clock on by 7200 s without
    // one.
    EXPECT_EQ(DataManager::getIntegerForKey(SAVE_KEY_SETTINGS_TIME), int(clock.now()) - 7200);
}

// An upload needs a connection, a device ID that is present and not empty, and a sample rate other
// than 0. The last check pins down the form body.
TEST_F(HttpTest, StatisticsAreUploadedOnlyWithADeviceAndASampleRate) {
    finish(1, 12.5f, 2);
    finish(2, 450, 5, COMPARE_KEY_LOWER_BETTER);
    DataManager::setIntegerForKey(SAVE_KEY_PASS_COUNT, 7);
    DataManager::setIntegerForKey(SAVE_KEY_RETRY_COUNT, 3);
    struct Case {
        bool online{};
        // No value means the host gives no answer at all, which is a different case from an empty
        // ID.
        std::optional<std::string> device;
        std::optional<std::string> sampleRate;
        bool sent{};
    };
    const Case cases[] = {
        {true, "dev-1", "100", true},         {false, "dev-1", "100", false},
        {true, std::nullopt, "100", false},   {true, "", "100", false},
        {true, "dev-1", std::nullopt, false}, {true, "dev-1", "0", false},
    };
    for (const Case& c : cases) {
        host.answers["isInternetWorking"] = c.online;
        // Removed first, or the ID from the case before would still be answered when this one has
        // none.
        host.answers.erase("getAndroidDeviceID");
        if (c.device) host.answers["getAndroidDeviceID"] = *c.device;
        auto members = coretest::documentMembers();
        if (c.sampleRate) members["SCORE_SAMPLE_RATE"] = *c.sampleRate;
        cacheSettings(members);
        const std::size_t before = server_->received("upload").size();
        DataManager::uploadTuneValueData();
        awaitAnswers();
        EXPECT_EQ(server_->received("upload").size(), before + (c.sent ? 1 : 0))
            << c.device.value_or("(none)");
    }
    // Each stage without a record adds a comma and a space. Two played stages and 48 blanks make
    // 50 entries.
    const std::string blanks = [] {
        std::string text;
        for (int i = 0; i < 48; ++i) text += ", ";
        return text;
    }();
    ASSERT_FALSE(server_->received("upload").empty());
    // The parts after android_data are separated by semicolons: scores, then pass and retry counts
    // (7,3), then stars. The first case is the one that was sent, so its body is at the front.
    EXPECT_EQ(server_->received("upload").front(),
              "device_id=dev-1&android_data=12.5,450" + blanks + ";7,3;2,5" + blanks);
}

// The secret is taken from the environment, and maskSecrets replaces it wherever the test text
// contains it. Once the variable is gone, a text passes through unchanged.
TEST(ServerConfigTest, SecretsAreMaskedAndTheEnvironmentDecides) {
    setenv("JIFFY_APP_SECRET", "0123456789abcdef0123456789abcdef", 1);
    EXPECT_EQ(jiffy::ServerConfig::appSecret(), "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(jiffy::ServerConfig::maskSecrets("a 0123456789abcdef0123456789abcdef b"), "a *** b");
    unsetenv("JIFFY_APP_SECRET");
    EXPECT_EQ(jiffy::ServerConfig::maskSecrets("nothing to hide"), "nothing to hide");
}

}  // namespace
