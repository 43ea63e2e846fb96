// The Facebook bridge against a host of the test's choosing and photos on loopback: the login with
// its photo, logout, invites, the feed, the like check, the overlay and its cancel button.
#include <algorithm>
#include <set>

#include "SocialFixture.h"
#include "core/DataManager.h"
#include "core/Utility.h"
#include "engine/scene/Sprite.h"
#include "social/FBLoadingLayer.h"
#include "social/FBManager.h"

namespace {

using socialtest::Posts;
using socialtest::SocialTest;

// The field at `index` of a ";" list, empty fields counted.
std::string fieldAt(const std::string& data, std::size_t index) {
    std::size_t from = 0;
    for (std::size_t i = 0; i < index; ++i) {
        from = data.find(';', from);
        if (from == std::string::npos) return {};
        ++from;
    }
    return data.substr(from, data.find(';', from) - from);
}

std::string saved(SAVE_KEY key) {
    return DataManager::getStringForKey(key)->text();
}

FBLoadingLayer* overlay(eng::Scene* scene) {
    for (eng::Node* child : scene->children())
        if (auto* layer = dynamic_cast<FBLoadingLayer*>(child)) return layer;
    return nullptr;
}

int overlays(eng::Scene* scene) {
    return int(std::count_if(scene->children().begin(), scene->children().end(),
                             [](eng::Node* n) { return dynamic_cast<FBLoadingLayer*>(n) != nullptr; }));
}

// login -> host code 1 -> photo download -> "811". The photo decides the outcome; a failed one
// logs the player out again but keeps the application id.
TEST_F(SocialTest, ALoginEndsWithThePlayersPhoto) {
    struct Case {
        const char* name;
        const char* data;
        const char* photo;  // what the server answers: "png", "junk" or nothing (404)
        const char* outcome;
        const char* userAfter;
    };
    const Case cases[] = {
        {"photo saved", "app-9;u1;Ann;f1,f2;Bo,Cy", "png", "811 FB_LOGIN_FLOW_SUCCESS", "u1"},
        {"no friends: empty fields kept", "app-9;u2;Ann;;", "png", "811 FB_LOGIN_FLOW_SUCCESS", "u2"},
        {"photo missing", "app-9;u3;Ann;f1;Bo", nullptr, "811 FB_LOGIN_FLOW_FAIL", ""},
        {"photo undecodable", "app-9;u4;Ann;f1;Bo", "junk", "811 FB_LOGIN_FLOW_FAIL", ""},
        {"no user id", "app-9;;Ann;f1;Bo", nullptr, "811 FB_LOGIN_FLOW_FAIL", ""},
        {"an id that names no file", "app-9;../u5;Ann;f1;Bo", nullptr, "811 FB_LOGIN_FLOW_FAIL", ""},
    };
    hostCanLogIn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string id = fieldAt(c.data, 1);
        if (c.photo)
            server_->serve("/" + id + "/picture", std::string(c.photo) == "png"
                                                      ? socialtest::pngBytes(50, 50, package.path())
                                                      : "not a picture");
        Posts posts{"811"};
        DataManager::setBoolForKey(SAVE_KEY_FB_LOGIN_DONE, false);
        host.calls.clear();
        FBManager::login();
        ASSERT_TRUE(lastCall("loginAndCheckFBAppId"));
        EXPECT_EQ(std::get<std::string>(lastCall("loginAndCheckFBAppId")->args[0]), "app-7");  // the setting
        EXPECT_EQ(overlays(scene), 1);
        host.answers["isLogin"] = true;
        FBManager::callBackFBFlow(1, c.data);
        awaitAnswers();
        EXPECT_EQ(posts.seen, std::vector<std::string>{c.outcome});
        EXPECT_EQ(overlays(scene), 0);
        EXPECT_EQ(saved(SAVE_KEY_FB_USER_ID), c.userAfter);
        EXPECT_EQ(saved(SAVE_KEY_FB_APP_ID), "app-9");
        const bool photoKept = std::string(c.outcome).ends_with("SUCCESS");
        // Only a finished login is recorded, and registers the player for push messages.
        EXPECT_EQ(DataManager::getBoolForKey(SAVE_KEY_FB_LOGIN_DONE), photoKept);
        const auto* push = lastCall("registPushNotification");
        EXPECT_EQ(push != nullptr, photoKept);
        if (push) {
            EXPECT_EQ(std::get<std::string>(push->args[0]), id);
        }
        if (!id.empty() && FBManager::isUsableUserId(id)) {
            EXPECT_EQ(std::filesystem::exists(photoPath(id)), photoKept);
            EXPECT_FALSE(std::filesystem::exists(photoPath(id) + ".part"));
        }
        if (photoKept) {
            const auto image = eng::Image::load(photoPath(id));
            ASSERT_TRUE(image);
            EXPECT_EQ(image->width(), 50);
        }
        host.answers["isLogin"] = false;
    }
    EXPECT_EQ(saved(SAVE_KEY_FB_FRIEND_IDS), "");
}

// Without internet or without the host's method a flow fails at once and leaves no overlay.
TEST_F(SocialTest, FlowsThatCannotStartReportAFailure) {
    Posts posts{"811", "812", "816", "818"};
    host.answers["isInternetWorking"] = false;
    FBManager::login();
    FBManager::inviteFriends("hi");
    FBManager::inviteMaxNumFriends("hi");
    FBManager::dialogFeed(1);
    FBManager::detectLike();
    host.answers["isInternetWorking"] = true;
    FBManager::login();  // the host has no such method
    FBManager::inviteFriends("hi");
    FBManager::dialogFeed(1);
    EXPECT_EQ(posts.seen, (std::vector<std::string>{"811 FB_LOGIN_FLOW_FAIL", "812 FB_INVITE_FAIL",
                                                    "812 FB_INVITE_FAIL", "816 FB_DIALOG_FEED_FAIL",
                                                    "818 FB_CHECK_LIKE_FAIL", "811 FB_LOGIN_FLOW_FAIL",
                                                    "812 FB_INVITE_FAIL", "816 FB_DIALOG_FEED_FAIL"}));
    EXPECT_EQ(overlays(scene), 0);
    EXPECT_FALSE(FBManager::getIsDoFBLoginFlow());
}

// The host's result codes: invites close the overlay, like checks leave it, unknown codes do nothing.
TEST_F(SocialTest, TheHostsCodesPostTheirOutcomes) {
    hostCanLogIn();
    Posts posts{"811", "812", "818"};
    const std::pair<int, const char*> cases[] = {
        {2, "812 FB_INVITE_FAIL"},
        {3, "812 FB_INVITE_CANCEL"},
        {4, "812 FB_INVITE_SUCCESS"},
        {6, "818 FB_CHECK_LIKE_IS_FANS"},
        {7, "818 FB_CHECK_LIKE_NOT_FANS"},
        {8, "818 FB_CHECK_LIKE_FAIL"},
        {9, "818 FB_CHECK_LIKE_CANCEL"},
        {5, nullptr},
        {11, nullptr},
        {-1, nullptr},
    };
    for (const auto& [code, outcome] : cases) {
        posts.seen.clear();
        FBManager::openLoadingLayer();
        FBManager::callBackFBFlow(code, "ignored");
        EXPECT_EQ(posts.seen, outcome ? std::vector<std::string>{outcome} : std::vector<std::string>{})
            << code;
        EXPECT_EQ(overlays(scene), code >= 2 && code <= 4 ? 0 : 1) << code;
        FBManager::closeLoadingLayer();
    }
}

// Code 10 forces a logout: the host hears 1 once, the saved player is gone, the app id stays.
TEST_F(SocialTest, AForcedLogoutEmptiesThePlayerButKeepsTheAppId) {
    hostCanLogIn();
    for (SAVE_KEY key : {SAVE_KEY_FB_APP_ID, SAVE_KEY_FB_USER_ID, SAVE_KEY_FB_USER_NAME,
                         SAVE_KEY_FB_FRIEND_IDS, SAVE_KEY_FB_FRIEND_NAMES})
        DataManager::setStringForKey(key, "x");
    FBManager::callBackFBFlow(10, "");  // nobody logged in: nothing is sent, nothing cleared
    EXPECT_EQ(lastCall("logout"), nullptr);
    EXPECT_EQ(saved(SAVE_KEY_FB_USER_ID), "x");
    EXPECT_FALSE(FBManager::getIsForcedLogout());
    host.answers["isLogin"] = true;
    FBManager::callBackFBFlow(10, "");
    ASSERT_TRUE(lastCall("logout"));
    EXPECT_EQ(std::get<int>(lastCall("logout")->args[0]), 1);
    FBManager::logout();
    EXPECT_EQ(std::get<int>(lastCall("logout")->args[0]), 0);
    EXPECT_EQ(saved(SAVE_KEY_FB_USER_ID), "");
    EXPECT_EQ(saved(SAVE_KEY_FB_FRIEND_NAMES), "");
    EXPECT_EQ(saved(SAVE_KEY_FB_APP_ID), "x");
}

// At most 50 friends are invited, each once, drawn from all of them.
TEST_F(SocialTest, TheBigInviteDrawsAtMostFiftyDistinctFriends) {
    hostCanLogIn();
    for (const int count : {3, 50, 73}) {
        std::string ids;
        for (int i = 0; i < count; ++i) ids += (i ? "," : "") + std::to_string(1000 + i);
        DataManager::setStringForKey(SAVE_KEY_FB_FRIEND_IDS, ids);
        FBManager::inviteMaxNumFriends("Come!");
        const auto* call = lastCall("inviteMaxNumFriends");
        ASSERT_TRUE(call);
        const auto sent = Utility::split(std::get<std::string>(call->args[0]), ",");
        EXPECT_EQ(sent.size(), std::size_t(std::min(count, 50))) << count;
        EXPECT_EQ(std::set<std::string>(sent.begin(), sent.end()).size(), sent.size()) << count;
        EXPECT_EQ(std::get<std::string>(call->args[1]), "Come!");
        FBManager::callBackFBFlow(4, "");
    }
    FBManager::inviteFriends("Hi");
    EXPECT_EQ(std::get<std::string>(lastCall("inviteFriends")->args[0]).size(), 73u * 5 - 1);  // as stored
}

// Only S grades of the first pack count, and none sends nothing.
TEST_F(SocialTest, TheScoreCountsTheFirstPacksSGrades) {
    hostCanLogIn();
    host.answers["isLogin"] = true;
    DataManager::setStringForKey(SAVE_KEY_FB_USER_ID, "u1");
    FBManager::publishScore();
    EXPECT_EQ(lastCall("publishScore"), nullptr);
    DataManager::saveCompareKeyOfStage(3, COMPARE_KEY_HIGHER_BETTER);
    for (const auto& [stage, stars] : {std::pair{3, 6}, {24, 6}, {25, 6}, {40, 6}, {7, 5}}) {
        DataManager::saveCompareKeyOfStage(stage, COMPARE_KEY_HIGHER_BETTER);
        DataManager::saveScoreOfStage(stage, 10, stars);
    }
    FBManager::publishScore();
    ASSERT_TRUE(lastCall("publishScore"));
    EXPECT_EQ(std::get<std::string>(lastCall("publishScore")->args[0]), "u1/scores");
    EXPECT_EQ(std::get<std::string>(lastCall("publishScore")->args[1]), "2");
}

// The remote picture text is a template whose "%d" alone is filled; the actions are JSON.
TEST_F(SocialTest, TheFeedFillsOnlyTheQuestionNumber) {
    Utility::setCurrentLanguage(0);
    DataManager::setStringForKey(
        SAVE_KEY_SETTINGS_TEXT,
        R"({"FB_DIALOG_FEED_NAME_Q3":"Name 3","FB_DIALOG_FEED_PICTURE_Q":"https://p.example/%s_%d%%.jpg",)"
        R"("FB_DIALOG_FEED_ACTION_BTUTTON_NAME":"Go","FB_DIALOG_FEED_ACTION_BTUTTON_LINK":"https://a.example/"})");
    // name, link, caption, picture, description, actions; these settings have no link, caption
    // or description
    EXPECT_EQ(
        FBManager::feedFields(3),
        R"(Name 3@@@@@@@@@https://p.example/%s_3%%.jpg@@@@@@{"name":"Go","link":"https://a.example/"})");
}

// The overlay swallows every touch; after 15 s its cancel button ends the flow, once.
TEST_F(SocialTest, TheOverlayOffersCancelAfterFifteenSeconds) {
    Posts posts{"811", "812"};
    FBManager::openLoadingLayer();
    FBManager::openLoadingLayer();
    ASSERT_EQ(overlays(scene), 1);
    FBLoadingLayer* layer = overlay(scene);
    wait(14);
    FBManager::continueLoadingLayer();  // a restart at 14 s: the button comes 15 s later
    wait(14.5f);
    EXPECT_FALSE(layer->isCancelShown());
    tap(160, 25);
    EXPECT_TRUE(posts.seen.empty());
    wait(1);
    ASSERT_TRUE(layer->isCancelShown());
    tap(300, 500);  // outside the button: swallowed
    EXPECT_TRUE(posts.seen.empty());
    const eng::Rect button = Utility::getBoundingBox(layer->cancelButton());
    tap(button.midX(), button.midY());
    EXPECT_EQ(posts.seen, (std::vector<std::string>{"811 FB_LOGIN_FLOW_CANCEL", "812 FB_INVITE_CANCEL"}));
    EXPECT_EQ(overlays(scene), 0);
    EXPECT_FALSE(FBManager::getIsLoadingLayerShown());
    FBManager::callBackOpenOrCloseLoadingLayer(2);  // nothing to restart or close
    FBManager::callBackOpenOrCloseLoadingLayer(0);
    EXPECT_EQ(overlays(scene), 0);
}

// An overlay whose scene is replaced is forgotten, so a later close touches nothing.
TEST_F(SocialTest, TheOverlayIsForgottenWithItsScene) {
    FBManager::callBackOpenOrCloseLoadingLayer(1);
    ASSERT_TRUE(FBManager::getIsLoadingLayerShown());
    eng::Director::shared().replaceScene(eng::Scene::create());
    step(2);
    EXPECT_FALSE(FBManager::getIsLoadingLayerShown());
    FBManager::closeLoadingLayer();
    FBManager::continueLoadingLayer();
}

// Only the newest download reports; an older one, or a second one for the same id, ends silently.
TEST_F(SocialTest, OnlyTheCurrentPhotoDownloadReports) {
    server_->serve("/a1/picture", socialtest::pngBytes(50, 50, package.path()));
    server_->serve("/b2/picture", socialtest::pngBytes(50, 50, package.path()));
    Posts posts{"814"};
    FBManager::fectchImageFromID("a1");
    FBManager::fectchImageFromID("b2");
    awaitAnswers();
    EXPECT_EQ(posts.seen, std::vector<std::string>{"814 FB_GET_PHOTO_SUCCESS"});
    EXPECT_TRUE(std::filesystem::exists(photoPath("b2")));
    EXPECT_FALSE(std::filesystem::exists(photoPath("a1")));
    posts.seen.clear();
    FBManager::fectchImageFromID("b2");
    FBManager::fectchImageFromID("b2");
    awaitAnswers();
    EXPECT_EQ(posts.seen, std::vector<std::string>{"814 FB_GET_PHOTO_SUCCESS"});
}

}  // namespace
