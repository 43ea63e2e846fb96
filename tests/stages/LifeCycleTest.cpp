// The application going to the background and coming back, on the real package: the director and
// the music stop and start, and a play past its instruction card comes back under its pause overlay.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "LivePlay.h"
#include "Session.h"
#include "core/DataManager.h"
#include "core/SoundManager.h"
#include "core/Utility.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Boxed.h"
#include "engine/base/NotificationCenter.h"
#include "engine/director/Director.h"
#include "host/HostBridge.h"
#include "host/NativeCallbacks.h"
#include "host/ProjUtil.h"
#include "menus/ArcadeScene.h"
#include "play/GameScene.h"
#include "play/StageLayer.h"
#include "social/FBManager.h"
#include "social/QihooAddFriendLayer.h"
#include "social/SocialCallbacks.h"

namespace {

std::unique_ptr<playtest::Session> launched() {
    playtest::SessionOptions options;
    options.packageDir = JIFFY_PACKAGE_DIR;
    auto session = std::make_unique<playtest::Session>(options);
    // Levels from an earlier run: the host's music switch (on) overrides both at launch.
    EXPECT_EQ(session->run("set Save_Of_35 int 3"), nlohmann::json::object());
    EXPECT_EQ(session->run("set Save_Of_36 int 0"), nlohmann::json::object());
    EXPECT_EQ(session->run("launch"), nlohmann::json::object());
    return session;
}

GameScene* playHost() {
    eng::Scene* scene = eng::Director::shared().runningScene();
    return scene && !scene->children().empty() ? dynamic_cast<GameScene*>(scene->children().front())
                                               : nullptr;
}

bool directorRuns() {
    const auto& director = eng::Director::shared();
    return director.isAnimating() && !director.isPaused();
}

TEST(LifeCycle, TheTitleScreenOnlyStopsAndRestartsTheDirectorAndTheMusic) {
    const auto session = launched();
    EXPECT_EQ(session->run("get Save_Of_35"), (nlohmann::json{{"value", 1}}));
    EXPECT_EQ(session->run("get Save_Of_36"), (nlohmann::json{{"value", 1}}));
    EXPECT_TRUE(eng::AudioEngine::shared().isMusicPlaying());
    session->run("background");
    EXPECT_FALSE(directorRuns());
    EXPECT_FALSE(eng::AudioEngine::shared().isMusicPlaying());
    session->run("events");
    session->run("foreground");
    EXPECT_TRUE(directorRuns());
    EXPECT_TRUE(eng::AudioEngine::shared().isMusicPlaying());
    // The remote settings are looked at again: this host has no internet, so no download.
    const std::string seen = session->run("events").dump();
    EXPECT_NE(seen.find("isInternetWorking"), std::string::npos) << seen;
    EXPECT_EQ(session->run("look").value("screen", ""), "HomeScene");
}

TEST(LifeCycle, APlayPastItsCardComesBackUnderThePauseOverlayAndTheCardStaysAsItWas) {
    const auto session = launched();
    session->run("open stage 7");
    session->run("wait 3");
    GameScene* host = playHost();
    ASSERT_NE(host, nullptr);
    ASSERT_NE(host->getStage(), nullptr);
    ASSERT_EQ(host->getStage()->gameStatus, GAME_STATUS_TUTORIAL);
    session->run("background");
    EXPECT_FALSE(directorRuns());
    EXPECT_EQ(host->getPauseLayer(), nullptr);
    session->run("foreground");
    EXPECT_TRUE(directorRuns());
    EXPECT_EQ(host->getPauseLayer(), nullptr);
    EXPECT_EQ(host->getStage()->gameStatus, GAME_STATUS_TUTORIAL);

    host->getStage()->stopTutorial();  // the card's play button
    session->run("wait 1");
    ASSERT_GT(host->getStage()->gameStatus, GAME_STATUS_TUTORIAL);
    session->run("background");
    EXPECT_FALSE(directorRuns());
    const PauseLayer* overlay = host->getPauseLayer();
    EXPECT_NE(overlay, nullptr);
    session->run("foreground");
    EXPECT_TRUE(directorRuns());
    EXPECT_EQ(host->getPauseLayer(), overlay);  // the same overlay: the player resumes from it
}

// A play inside the arcade screen is that screen's child, not the scene's: going to the background
// stops the director only, and coming back opens no overlay; the stage goes on as it was.
TEST(LifeCycle, APlayInsideTheArcadeScreenIsNotPaused) {
    const auto session = launched();
    // A run whose first round has only stage 7's tile open (entry 2), so that the roulette picks it.
    std::string results = "2,2,0,2,2,2";
    for (int entry = 6; entry < 48; ++entry) results += ",0";
    session->run("set Save_Of_16 int 0");
    session->run("set Save_Of_1 text " + results);
    session->run("set Save_Of_3 text 0,1,3,4,5");
    eng::Director::shared().replaceScene(ArcadeScene::scene());
    session->run("wait 5");  // banner, spin and pick
    ASSERT_EQ(session->run("get Save_Of_13"), (nlohmann::json{{"value", 7}}));
    ASSERT_EQ(session->run("begin"), nlohmann::json::object());
    ASSERT_EQ(playHost(), nullptr);  // not among the scene's own layers
    GameScene* host = stagetest::playHostOnScreen();
    ASSERT_NE(host, nullptr);
    const StageLayer* stage = host->getStage();
    ASSERT_EQ(stage->gameStatus, GAME_STATUS_PLAYING);

    session->run("background");
    EXPECT_FALSE(directorRuns());
    EXPECT_EQ(host->getPauseLayer(), nullptr);
    EXPECT_FALSE(stage->isPaused());
    session->run("foreground");
    EXPECT_TRUE(directorRuns());
    EXPECT_EQ(host->getPauseLayer(), nullptr);
    EXPECT_FALSE(stage->isPaused());
    EXPECT_EQ(stage->gameStatus, GAME_STATUS_PLAYING);
}

// A launch after the last run ended (a Java host's init after destroy) is a run of its own, as in a
// new process: the full-screen ad's first interval comes first again, on the same save.
TEST(LifeCycle, ALaunchAfterTheLastRunEndedStartsARunOfItsOwn) {
    const std::filesystem::path save = std::filesystem::temp_directory_path() / "lifecycle-runs";
    std::filesystem::remove_all(save);
    playtest::SessionOptions options;
    options.packageDir = JIFFY_PACKAGE_DIR;
    options.saveDir = save.string();
    const nlohmann::json first = {{"value", 60.0}}, next = {{"value", 300.0}};
    {
        playtest::Session earlier(options);
        ASSERT_EQ(earlier.run("launch"), nlohmann::json::object());
        ProjUtil::setNextFullAdShow();
        EXPECT_EQ(earlier.run("get FULL_AD_DISPLAY_INTERVAL"), first);
        ProjUtil::setNextFullAdShow();
        EXPECT_EQ(earlier.run("get FULL_AD_DISPLAY_INTERVAL"), next);
    }
    {
        playtest::Session later(options);
        ASSERT_EQ(later.run("launch"), nlohmann::json::object());
        EXPECT_EQ(later.run("get FULL_AD_DISPLAY_INTERVAL"), next);  // the save remembers
        ProjUtil::setNextFullAdShow();
        EXPECT_EQ(later.run("get FULL_AD_DISPLAY_INTERVAL"), first);
    }
    std::filesystem::remove_all(save);
}

// A phone of the throttled model, online, with music on and the Facebook delegate's login: it
// answers what the flows below ask of it and counts the pages it opens.
class FlowHost : public jiffy::HostBridge {
  public:
    std::optional<jiffy::HostValue> callStatic(std::string_view, std::string_view method, std::string_view,
                                               std::span<const jiffy::HostValue>) override {
        if (method == "openURL") ++openedPages;
        const auto found = kAnswers.find(std::string(method));
        return found == kAnswers.end() ? std::nullopt : std::optional(found->second);
    }
    bool hasStatic(std::string_view, std::string_view method, std::string_view) override {
        return kAnswers.contains(std::string(method));
    }

    int openedPages = 0;

  private:
    inline static const std::map<std::string, jiffy::HostValue> kAnswers = {
        {"isInternetWorking", true},
        {"isMusicEnabled", true},
        {"getDeviceModel", std::string("GT-I9100")},
        {"isLogin", false},
        {"loginAndCheckFBAppId", {}},
        {"openURL", {}},
        {"showAlert", {}},
    };
};

// The texts posted under "811", the end of a login.
struct LoginEnds {
    LoginEnds() {
        eng::NotificationCenter::shared().addObserver(owner.get(), "811", [this](eng::Object* o) {
            const auto* text = dynamic_cast<eng::String*>(o);
            seen.push_back(text ? text->text() : std::string("?"));
        });
    }
    ~LoginEnds() { eng::NotificationCenter::shared().removeAllObservers(owner.get()); }
    eng::Ref<eng::Object> owner = eng::makeAutoreleased<eng::String>("login ends");
    std::vector<std::string> seen;
};

// Remote settings announcing a newer version, for the update alert.
constexpr const char* kNewerVersion =
    R"({"LATEST_VERSION_NUM":"99.0","VERSION_UPGRADE_TITLE_EN":"New","VERSION_UPGRADE_MSG_EN":"Update now"})";
constexpr const char* kOneContact =
    R"({"data":[{"nick":"Wen","qid":"7","phone":"1","avatar":"","is_invited":false}]})";
constexpr const char* kUnknownText = "LIFE_CYCLE_NO_SUCH_TEXT";
constexpr int kGerman = 4;

void showUpdateAlert() {
    DataManager::setStringForKey(SAVE_KEY_SETTINGS_TEXT, kNewerVersion);
    DataManager::checkVersionUpdate();
}

bool reportedMissing(playtest::Session& session, const std::string& key) {
    const nlohmann::json events = session.run("events");
    for (const auto& event : events["events"])
        if (event["kind"] == "missing" && event["name"] == "text " + key) return true;
    return false;
}

struct FlowUnderWay {
    const char* name;
    std::function<void()> start;                                  // in the life that ends
    std::function<void(playtest::Session&, FlowHost&)> nextLife;  // expects a clean start
};

// A life that ends in the middle of a flow leaves nothing of it to the next life in the process,
// which starts as a new process would: each row starts a flow, ends the life at once, and checks
// the next life.
TEST(LifeCycle, ALifeEndedInTheMiddleOfAFlowLeavesNothingOfItToTheNext) {
    const std::vector<FlowUnderWay> flows = {
        {"a login waiting for its photo", [] { FBManager::callBackFBFlow(1, "app-7;u1;Ann;;"); },
         [](playtest::Session& session, FlowHost&) {
             EXPECT_EQ(FBManager::getCurrentPhotoId(), "");
             LoginEnds ends;
             FBManager::callBackFBFlow(1, "app-7;u2;Bo;;");  // offline: the photo fails
             session.run("wait 0.5");
             EXPECT_EQ(ends.seen, std::vector<std::string>{"FB_LOGIN_FLOW_FAIL"});
         }},
        {"a login under way", [] { FBManager::login(); },
         [](playtest::Session&, FlowHost&) {
             EXPECT_FALSE(FBManager::getIsDoFBLoginFlow());
             EXPECT_FALSE(FBManager::getIsLoadingLayerShown());
         }},
        {"an update alert open", showUpdateAlert,
         [](playtest::Session&, FlowHost& host) {
             showUpdateAlert();
             jiffy::native::alertClicked("154", 0);
             EXPECT_EQ(host.openedPages, 1);  // the store page, once
         }},
        {"contacts that came with no invite page open", [] { jiffy::native::qihooContactList(kOneContact); },
         [](playtest::Session&, FlowHost&) {
             auto* page = QihooAddFriendLayer::create();
             eng::Director::shared().runningScene()->addChild(page, 100);
             EXPECT_EQ(qihoo::friendCount(), 0);  // the page waits for this life's list
         }},
        {"an effect in the throttle's half second", [] { SoundManager::playEffect("gen_click.mp3"); },
         [](playtest::Session& session, FlowHost&) {
             session.run("wait 1");
             EXPECT_NE(SoundManager::playEffect("gen_click.mp3"), 0u);
         }},
        {"a language chosen on another save", [] { Utility::setCurrentLanguage(kGerman); },
         [](playtest::Session&, FlowHost&) { EXPECT_NE(Utility::getCurrenLanguage(), kGerman); }},
        {"a missing text reported", [] { Utility::localizeString(kUnknownText); },
         [](playtest::Session& session, FlowHost&) {
             session.run("events");
             Utility::localizeString(kUnknownText);
             EXPECT_TRUE(reportedMissing(session, kUnknownText));
         }},
        {"a friend-invite login", [] { jiffy::native::qihooLoginResult(1); },
         [](playtest::Session&, FlowHost&) { EXPECT_FALSE(ProjUtil::getIsQihooLogin()); }},
    };
    playtest::SessionOptions options;
    options.packageDir = JIFFY_PACKAGE_DIR;
    for (const FlowUnderWay& flow : flows) {
        SCOPED_TRACE(flow.name);
        {
            FlowHost host;
            playtest::Session ending(options);
            jiffy::HostBridge::install(&host);
            ASSERT_EQ(ending.run("launch"), nlohmann::json::object());
            flow.start();
        }
        FlowHost host;
        playtest::Session next(options);
        jiffy::HostBridge::install(&host);
        ASSERT_EQ(next.run("launch"), nlohmann::json::object());
        flow.nextLife(next, host);
    }
}

}  // namespace
