/*
 * Checks what the social bridge sends to a recording host, how the HTTP side reaches the bridge's
 * flags through hooks, and which user ids lead to a picture request. The bridge's state is static
 * and shared by the tests, so the hooks test puts its flags back.
 */
#include <cstdlib>

#include "../host/HostTestSupport.h"
#include "core/HttpManager.h"
#include "social/FBManager.h"

namespace {

using hosttest::HostTest;

TEST_F(HostTest, TheSocialBridgeStartsWithTheStoredOrTheSettingsAppId) {
    struct Case {
        const char* stored;
        std::optional<std::string> setting;
        std::string sentStored, sentSetting;
    };
    // A stored id wins; an empty one is replaced by the setting, which is also saved, as the last
    // check of the loop shows. The setting itself is always sent as the second argument.
    const Case cases[] = {
        {"", std::nullopt, "", ""},  // a missing setting counts as empty
        {"", "1234", "1234", "1234"},
        {"5678", "1234", "5678", "1234"},
    };
    host.answers["initFB"] = jiffy::HostValue{};
    for (const Case& c : cases) {
        host.calls.clear();
        DataManager::setStringForKey(SAVE_KEY_FB_APP_ID, c.stored);
        std::map<std::string, std::string> members;
        if (c.setting) members["FB_APP_ID"] = *c.setting;
        cacheSettings(members);
        FBManager::initFB();
        ASSERT_EQ(host.calls.size(), 1u);
        EXPECT_EQ(host.calls[0].classPath, "org/tarnivelle/games/FBDelegate");
        EXPECT_EQ(host.text(0, 0), c.sentStored);
        EXPECT_EQ(host.text(0, 1), c.sentSetting);
        EXPECT_EQ(DataManager::getStringForKey(SAVE_KEY_FB_APP_ID)->text(), c.sentStored);
    }
}

TEST_F(HostTest, TheHttpAnswersReachTheSocialFlags) {
    FBManager::connectHttpAnswers();
    const SocialHooks& hooks = HttpManager::socialHooks();
    hooks.setIsContinueDownloadFriendsRecord(true);
    EXPECT_TRUE(FBManager::isContinueDownloadFriendsRecord());
    // Written through the hook and read back through it, then cleared on the bridge's side so that
    // it does not stay set.
    hooks.setIsAppResume(true);
    EXPECT_TRUE(hooks.getIsAppResume());
    FBManager::setIsAppResume(false);
    FBManager::setDownloadFriendIdAry({"1", "2"});
    hooks.releaseDownloadFriendIdAry();
    EXPECT_TRUE(FBManager::getDownloadFriendIdAry().empty());
    hooks.checkFBAppIdChange();
    // Exactly one call: the flag and list hooks above stay inside the program, and only the id
    // check goes out to the host.
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls[0].method, "checkFBAppIdChange");
    FBManager::setIsContinueDownloadFriendsRecord(false);
}

// An id names a file and a path segment: only letters, digits, "_" and "-" are asked for.
TEST_F(HostTest, APictureIsAskedForByUserIdAndOnlyForOne) {
    ::setenv("JIFFY_PHOTO_SERVER", "http://127.0.0.1:9", 1);
    for (const char* id : {"", ".", "..", "../../etc", "a/b", "a\\b", "10 0?x", "%s", "é"}) {
        FBManager::fectchImageFromID(id);
        EXPECT_EQ(FBManager::pictureUrlFor(id), "") << id;
    }
    // None of the refused ids may cause a request, not even one to a malformed address.
    EXPECT_TRUE(events.requests.empty());
    FBManager::fectchImageFromID("4_a-B");
    EXPECT_EQ(events.requests, std::vector<std::string>{"http://127.0.0.1:9/4_a-B/picture"});
    ::unsetenv("JIFFY_PHOTO_SERVER");
}

}  // namespace
