/*
 * Checks both directions of the bridge between the game and its host. Going out, calls on
 * AlertManager, ProjUtil and ConnectCheckManager land in the fake host, whose table decides the
 * answer and whose record shows class, signature and arguments. Coming in, the jiffy::native
 * callbacks turn host results into notifications, flags or the end of the game. An observer whose
 * handler captures a test's locals is removed before that test returns.
 */
#include "HostTestSupport.h"
#include "core/BoxedNumber.h"
#include "engine/director/Director.h"
#include "engine/scene/Layer.h"
#include "host/AlertManager.h"
#include "host/AlertResult.h"
#include "host/ConnectCheckManager.h"
#include "host/NativeCallbacks.h"
#include "host/ProjUtil.h"

namespace {

using hosttest::HostTest;
using jiffy::HostValue;

struct Observer : eng::Object {
    bool init() { return true; }
};

TEST_F(HostTest, AnAlertSendsItsTextsAndTheButtonTitlesJoinedByCommas) {
    // An empty HostValue stands for a void method that exists; without an entry the host would
    // report the method as missing.
    host.answers["showAlert"] = HostValue{};
    AlertManager::showAlert("标题", "消息 😀", "121", {"No", "Yes"});
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls[0].classPath, "org/tarnivelle/games/AlertDelegate");
    EXPECT_EQ(host.calls[0].signature,
              "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V");
    EXPECT_EQ(host.text(0, 0), "标题");
    EXPECT_EQ(host.text(0, 1), "消息 😀");
    EXPECT_EQ(host.text(0, 2), "121");
    EXPECT_EQ(host.text(0, 3), "No,Yes");
    EXPECT_EQ(events.methods, std::vector<std::string>{"showAlert"});

    // Titles are joined as they are, even one holding a comma.
    EXPECT_EQ(AlertManager::joinButtonTitles({}), "");
    EXPECT_EQ(AlertManager::joinButtonTitles({"OK"}), "OK");
    // The joined text does not tell a comma in a title from one between titles: these three titles
    // come apart as four below.
    EXPECT_EQ(AlertManager::joinButtonTitles({"a,b", "", "c"}), "a,b,,c");
    // The hosts cut them apart again, one button each, empty ones kept.
    using Titles = std::vector<std::string>;
    // An empty text means no buttons, not one button with an empty title.
    EXPECT_EQ(AlertManager::splitButtonTitles(""), Titles{});
    EXPECT_EQ(AlertManager::splitButtonTitles("OK"), Titles{"OK"});
    EXPECT_EQ(AlertManager::splitButtonTitles("a,b,,c"), (Titles{"a", "b", "", "c"}));
    EXPECT_EQ(AlertManager::splitButtonTitles("No,"), (Titles{"No", ""}));
    // And read a call's texts by place: a missing or non-text argument is empty.
    const HostValue args[] = {std::string("title"), 7, HostValue{}};
    EXPECT_EQ(jiffy::host::textArg(args, 0), "title");
    EXPECT_EQ(jiffy::host::textArg(args, 1), "");
    EXPECT_EQ(jiffy::host::textArg(args, 2), "");
    EXPECT_EQ(jiffy::host::textArg(args, 3), "");
}

TEST_F(HostTest, AnAnswerReachesOnlyTheObserversOfItsTag) {
    eng::Ref<Observer> first = eng::makeAutoreleased<Observer>(), other = eng::makeAutoreleased<Observer>();
    std::vector<std::pair<std::string, int>> heard;
    int otherHeard = 0;
    auto& centre = eng::NotificationCenter::shared();
    centre.addObserver(first, "121", [&](eng::Object* payload) {
        auto* result = dynamic_cast<AlertResult*>(payload);
        // ASSERT_NE returns from the handler only, so the test goes on and the later check of
        // heard fails too.
        ASSERT_NE(result, nullptr);
        heard.emplace_back(result->tag, result->buttonIndex);
    });
    centre.addObserver(other, "120", [&](eng::Object*) { ++otherHeard; });
    jiffy::native::alertClicked("121", 1);
    // Nobody observes 122, so this answer must leave both records as they are.
    jiffy::native::alertClicked("122", 0);
    EXPECT_EQ(heard, (std::vector<std::pair<std::string, int>>{{"121", 1}}));
    EXPECT_EQ(otherHeard, 0);
    centre.removeAllObservers(first);
    centre.removeAllObservers(other);
}

// A missing method does not always mean false: viewMoreGames and exit answer true, the device ID
// is nullopt, and the other answers checked here are false.
TEST_F(HostTest, AHostWithoutTheMethodsGetsTheDocumentedAnswers) {
    EXPECT_FALSE(ProjUtil::isMusicEnabled());
    EXPECT_TRUE(ProjUtil::viewMoreGames());
    EXPECT_TRUE(ProjUtil::exit());
    EXPECT_FALSE(ProjUtil::openURL("https://example.org/"));
    EXPECT_EQ(ProjUtil::getAndroidDeviceID(), std::nullopt);
    EXPECT_FALSE(ProjUtil::isSamsungS2());
    EXPECT_FALSE(ConnectCheckManager::isInternetWorking());
    EXPECT_FALSE(ConnectCheckManager::isServerWorking("https://example.org/"));
    ConnectCheckManager::initConnectCheckManager();
    ProjUtil::playVibration();
    ProjUtil::registPushNotification("42");
    AlertManager::showAlert("t", "m", "130", {"OK"});
    // Every attempt is still a host call that playtest's events show.
    EXPECT_EQ(events.methods,
              (std::vector<std::string>{"isMusicEnabled", "viewMoreGames", "exit", "openURL",
                                        "getAndroidDeviceID", "getDeviceModel", "isInternetWorking",
                                        "isServerWorking", "initConnectCheck", "playVibration",
                                        "registPushNotification", "showAlert"}));

    // No host at all answers the same.
    jiffy::HostBridge::install(nullptr);
    EXPECT_TRUE(ProjUtil::exit());
    EXPECT_FALSE(ProjUtil::isMusicEnabled());
}

TEST_F(HostTest, HostAnswersComeBackAsTheyAre) {
    host.answers = {{"isMusicEnabled", true},
                    {"isInternetWorking", true},
                    {"isServerWorking", true},
                    {"openURL", HostValue{}},
                    {"getAndroidDeviceID", std::string("a1b2😀")}};
    EXPECT_TRUE(ProjUtil::isMusicEnabled());
    EXPECT_TRUE(ConnectCheckManager::isInternetWorking());
    EXPECT_TRUE(ConnectCheckManager::isServerWorking("https://example.org/"));
    // openURL only needs the method to exist: a void answer is true here, where a missing method
    // gave false.
    EXPECT_TRUE(ProjUtil::openURL("market://details?id=%s"));
    // Call 3 is the fourth in order; the %s must arrive unformatted.
    EXPECT_EQ(host.text(3, 0), "market://details?id=%s");
    EXPECT_EQ(ProjUtil::getAndroidDeviceID(), "a1b2😀");
    // A method that answers the wrong kind of value counts as missing.
    host.answers["isMusicEnabled"] = std::string("yes");
    EXPECT_FALSE(ProjUtil::isMusicEnabled());
}

// The comparison is exact: a trailing space or lower case is another model, and an answer that is
// no text does not match either.
TEST_F(HostTest, OnlyTheExactModelIsTheThrottledOne) {
    const std::pair<HostValue, bool> models[] = {{std::string("GT-I9100"), true},
                                                 {std::string("GT-I9100 "), false},
                                                 {std::string("gt-i9100"), false},
                                                 {std::string(""), false},
                                                 {HostValue{}, false},
                                                 {true, false}};
    for (const auto& [model, throttled] : models) {
        host.answers["getDeviceModel"] = model;
        EXPECT_EQ(ProjUtil::isSamsungS2(), throttled) << model.index();
    }
    // Six models, six calls: a cached model would make fewer calls and carry the first answer,
    // true, into the later rows.
    EXPECT_EQ(host.calls.size(), std::size(models));  // asked again at every call
}

// Of the codes tried, only kExitLeave acts: it clears the running scene and calls quit once. A
// scene is run first so that its survival shows the other codes were ignored.
TEST_F(HostTest, TheExitAnswerEndsTheGameOnlyWhenThePlayerLeaves) {
    auto& director = eng::Director::shared();
    director.runWithScene(eng::Scene::create());
    for (int ignored : {0, 1, 2, 5, -3}) jiffy::native::exitResponse(ignored);
    jiffy::native::exitResponse(jiffy::native::kExitStay);
    EXPECT_NE(director.runningScene(), nullptr);
    EXPECT_EQ(host.quits, 0);
    jiffy::native::exitResponse(jiffy::native::kExitLeave);
    EXPECT_EQ(director.runningScene(), nullptr);
    EXPECT_EQ(host.quits, 1);
}

// Folder and ID both hold percent signs, and the path must be joined, not used as a format, where
// %s or %n would read arguments that are not there. The result ends in
// 100%s%n%d/1234%sFBPicture.png.
TEST_F(HostTest, APercentInTheWritableFolderIsJustACharacterOfThePhotoPath) {
    test::TempDir base;
    const auto odd = base.path() / "100%s%n%d";
    ASSERT_TRUE(eng::FileUtils::shared().setWritablePath(odd));
    const FBPhotoTempPath photo = ProjUtil::getFBPhotoTempPath();
    EXPECT_EQ(photo.directory, eng::FileUtils::shared().getWritablePath());
    EXPECT_EQ(photo.pathFor("1234%s"), odd.string() + "/1234%sFBPicture.png");
}

// The code is reduced to a flag before it is posted: 7 sets it and posts 1, 0 clears it and posts
// 0.
TEST_F(HostTest, TheQihooLoginCallbackSetsTheFlagAndPostsIt) {
    eng::Ref<Observer> observer = eng::makeAutoreleased<Observer>();
    std::vector<int> posted;
    eng::NotificationCenter::shared().addObserver(observer, "QihooLogin", [&](eng::Object* payload) {
        auto* value = dynamic_cast<BoxedNumber<int>*>(payload);
        ASSERT_NE(value, nullptr);
        posted.push_back(value->getValue());
    });
    jiffy::native::qihooLoginResult(7);
    EXPECT_TRUE(ProjUtil::getIsQihooLogin());
    jiffy::native::qihooLoginResult(0);
    EXPECT_FALSE(ProjUtil::getIsQihooLogin());
    EXPECT_EQ(posted, (std::vector<int>{1, 0}));
    eng::NotificationCenter::shared().removeAllObservers(observer);
}

}  // namespace
