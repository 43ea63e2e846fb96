// The friend-invite page and the host callbacks that feed it: contact lists, pages, invitations
// and avatars from loopback.
#include <nlohmann/json.hpp>
#include <set>

#include "SocialFixture.h"
#include "core/BoxedNumber.h"
#include "engine/scene/Sprite.h"
#include "host/AlertResult.h"
#include "host/NativeCallbacks.h"
#include "host/ProjUtil.h"
#include "social/FBLoadingLayer.h"
#include "social/QihooAddFriendLayer.h"
#include "social/SocialCallbacks.h"

namespace {

using socialtest::SocialTest;

// `count` contacts named c1, c2, ...; those in `invited` are marked as invited already.
std::string contacts(int count, const std::string& avatarBase = "", const std::set<int>& invited = {}) {
    nlohmann::json data = nlohmann::json::array();
    for (int i = 1; i <= count; ++i)
        data.push_back({{"nick", "c" + std::to_string(i)},
                        {"qid", std::to_string(100 + i)},
                        {"phone", "555"},
                        {"avatar", avatarBase.empty() ? "" : avatarBase + "/c" + std::to_string(i) + ".png"},
                        {"is_invited", invited.contains(i)},
                        {"last_invited_time", "0"}});
    return nlohmann::json{{"data", data}}.dump();
}

class InvitePageTest : public SocialTest {
  protected:
    QihooAddFriendLayer* openPage() {
        QihooAddFriendLayer* page = QihooAddFriendLayer::create();
        scene->addChild(page);
        step();
        return page;
    }
    int shownRows(QihooAddFriendLayer* page) {
        int shown = 0;
        for (int row = 0; row < QihooAddFriendLayer::kRows; ++row)
            shown += page->inviteButton(row)->isVisible();
        return shown;
    }
    void tapNode(eng::Node* node) {
        const eng::Rect box = Utility::getBoundingBox(node);
        tap(box.midX(), box.midY());
    }
};

// Five contacts fit one page; the sixth brings the arrow and the page text.
TEST_F(InvitePageTest, ContactsArePagedByFive) {
    struct Case {
        int count;
        std::set<int> invited;
        int rows;
        bool next, pageText;
    };
    const Case cases[] = {{5, {}, 5, false, false},
                          {6, {}, 5, true, true},
                          {7, {2, 3}, 5, false, false},
                          {0, {}, 0, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        QihooAddFriendLayer* page = openPage();
        jiffy::native::qihooContactList(contacts(c.count, "", c.invited));
        EXPECT_EQ(shownRows(page), c.rows);
        EXPECT_EQ(page->nextPageButton()->isVisible(), c.next);
        EXPECT_EQ(page->pageLabel()->isVisible(), c.pageText);
        EXPECT_FALSE(page->prevPageButton()->isVisible());
        if (c.count == 0) {
            EXPECT_EQ(Utility::getLabelNodeString(page->statusLabel()), "您没有可邀请的朋友");
        }
        if (c.count == 7) {
            EXPECT_EQ(Utility::getLabelNodeString(page->nameLabel(1)), "c4");  // c2, c3 skipped
        }
        page->removeFromParent();
        step();
    }
}

// A list that arrives before the page waits for it; a broken one gives an empty list.
TEST_F(InvitePageTest, AListWaitsForItsPageAndBrokenListsAreEmpty) {
    jiffy::native::qihooContactList(contacts(3));  // no page yet: kept
    QihooAddFriendLayer* page = openPage();
    EXPECT_EQ(shownRows(page), 3);
    for (const char* broken :
         {"{", "[]", R"({"data": 7})", R"({"data": [{"nick": 5}, null, {"nick": "x"}]})"}) {
        jiffy::native::qihooContactList(broken);
        EXPECT_LE(qihoo::friendCount(), 1) << broken;  // a second list replaces the first
        EXPECT_LE(qihoo::friendList().size(), 1u) << broken;
    }
    page->removeFromParent();
    step();
    eng::AutoreleasePool::drain();
    EXPECT_EQ(qihoo::page(), nullptr);
    EXPECT_TRUE(qihoo::friendList().empty());
    EXPECT_EQ(qihoo::invitingFriend(), nullptr);
}

// Inviting the only contact of page 2 takes it off the list and goes back to page 1; the alert's
// answer redraws the page and takes taps again.
TEST_F(InvitePageTest, AnAcceptedInvitationLeavesTheList) {
    QihooAddFriendLayer* page = openPage();
    jiffy::native::qihooContactList(contacts(6));
    tapNode(page->nextPageButton());
    EXPECT_EQ(page->pageIndex, 2);
    EXPECT_EQ(shownRows(page), 1);
    tapNode(page->nameLabel(0));  // a name invites like its button
    ASSERT_TRUE(page->isInviting);
    ASSERT_NE(qihoo::invitingFriend(), nullptr);
    EXPECT_EQ(qihoo::invitingFriend()->nick, "c6");
    tapNode(page->inviteButton(0));  // ignored while one is in progress
    jiffy::native::qihooInviteResult(R"({"nick":"c6"})", 1);
    EXPECT_EQ(qihoo::friendCount(), 5);
    EXPECT_EQ(page->pageIndex, 1);
    EXPECT_EQ(qihoo::invitingFriend(), nullptr);
    EXPECT_TRUE(page->isInviting);
    jiffy::native::alertClicked("121", 0);
    EXPECT_FALSE(page->isInviting);
    EXPECT_EQ(shownRows(page), 5);
    EXPECT_FALSE(page->nextPageButton()->isVisible());
    // A failed invitation keeps the contact; result 2 only frees the page.
    tapNode(page->inviteButton(2));
    jiffy::native::qihooInviteResult("not json", 0);
    EXPECT_EQ(qihoo::friendCount(), 5);
    jiffy::native::qihooInviteResult(R"({"nick":"c3"})", 2);
    EXPECT_FALSE(page->isInviting);
}

// Avatars come once a contact from loopback, under a file name the nickname cannot steer; only
// web addresses are asked for.
TEST_F(InvitePageTest, AvatarsAreFetchedOnceIntoTheWritableFolder) {
    server_->serve("/c1.png", socialtest::pngBytes(50, 50, package.path()));
    nlohmann::json data = nlohmann::json::array();
    data.push_back({{"nick", "c1"}, {"avatar", server_->address() + "/c1.png"}});
    data.push_back({{"nick", "../../evil/x"}, {"avatar", server_->address() + "/c1.png"}});
    data.push_back({{"nick", "local"}, {"avatar", "file:///etc/passwd"}});
    QihooAddFriendLayer* page = openPage();
    jiffy::native::qihooContactList(nlohmann::json{{"data", data}}.dump());
    awaitAnswers();
    EXPECT_EQ(server_->asked("/c1.png"), 2);
    const std::string folder = eng::FileUtils::shared().getWritablePath();
    EXPECT_TRUE(std::filesystem::exists(folder + "Qihoo_c1.png"));
    EXPECT_TRUE(std::filesystem::exists(folder + "Qihoo_.._.._evil_x.png"));
    EXPECT_EQ(qihoo::avatarPath("a/b\\c"), folder + "Qihoo_a_b_c.png");
    page->doRefleshPage();
    awaitAnswers();
    EXPECT_EQ(server_->asked("/c1.png"), 2);  // not asked again
    EXPECT_EQ(page->avatarSprite(0)->texture()->name(), folder + "Qihoo_c1.png");
}

// The connecting overlay takes touches before the invite page, so its cancel button works there.
TEST_F(InvitePageTest, TheOverlayComesBeforeThePage) {
    QihooAddFriendLayer* page = openPage();
    jiffy::native::qihooContactList(contacts(3));
    socialtest::Posts posts{"811"};
    FBManager::openLoadingLayer();
    wait(15.1f);
    tapNode(page->inviteButton(0));  // under the overlay: not an invitation
    EXPECT_FALSE(page->isInviting);
    FBLoadingLayer* overlay = nullptr;
    for (eng::Node* child : scene->children())
        if (auto* layer = dynamic_cast<FBLoadingLayer*>(child)) overlay = layer;
    ASSERT_TRUE(overlay);
    tapNode(overlay->cancelButton());
    EXPECT_EQ(posts.seen, std::vector<std::string>{"811 FB_LOGIN_FLOW_CANCEL"});
}

// The login callbacks post their integers, 1 for any true value.
TEST_F(InvitePageTest, TheLoginCallbacksPostTheirFlags) {
    std::vector<int> seen;
    eng::Ref<eng::Object> owner = eng::makeAutoreleased<eng::String>("o");
    for (const char* name : {"QihooLogin", "doSdkCheckAutoLoginCallBack"})
        eng::NotificationCenter::shared().addObserver(owner.get(), name, [&seen](eng::Object* o) {
            if (const auto* n = dynamic_cast<BoxedNumber<int>*>(o)) seen.push_back(n->getValue());
        });
    jiffy::native::qihooLoginResult(2);
    jiffy::native::qihooLoginResult(0);
    jiffy::native::qihooCheckAutoLogin(true);
    EXPECT_EQ(seen, (std::vector<int>{1, 0, 1}));
    EXPECT_FALSE(ProjUtil::getIsQihooLogin());
    eng::NotificationCenter::shared().removeAllObservers(owner.get());
}

}  // namespace
