#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/scene/Layer.h"

namespace eng {
class Sprite;
struct HttpResponse;
}  // namespace eng

// One contact of the friend-invite platform.
class FriendData : public eng::Object {
  public:
    bool init() { return true; }
    static FriendData* newData() { return eng::makeAutoreleased<FriendData>(); }

    std::string qid, phone, nick, avatar;  // avatar: the picture's address
    bool isAvatarRequested = false;
};

// The page of the player's contacts who have not been invited yet, five a page: avatar, nickname
// and invite button. A tap on a row hands the invitation to the host; the answer comes back through
// the host callbacks (QihooCallbacks.h). No menu opens it: a caller adds it over a layer and
// disables that layer's back key, which the page's back button gives back.
class QihooAddFriendLayer : public eng::Layer {
  public:
    static constexpr int kRows = 5;
    static constexpr int kTouchPriority = -999;

    QihooAddFriendLayer();
    ~QihooAddFriendLayer() override;
    static QihooAddFriendLayer* create();
    bool init() override;

    void registerWithTouchDispatcher() override;
    bool touchBegan(eng::Touch* touch) override;

    // Redraws the rows, arrows and page text from the contact list.
    void doRefleshPage();
    // Starts the invitation of contact `index`; nothing while one is in progress.
    void doInviteFriend(int index);
    void btnResume(float dt = 0);
    // The "121" answer after an invitation result: redraw and take taps again.
    void alertCallback(eng::Object* answer);

    bool isInviting = false;
    int pageIndex = 1;

    // For tests and playtest: the row's nodes.
    eng::Sprite* inviteButton(int row) const { return inviteButtons_[std::size_t(row)]; }
    eng::Node* nameLabel(int row) const { return nameLabels_[std::size_t(row)]; }
    eng::Sprite* avatarSprite(int row) const { return avatarSprites_[std::size_t(row)]; }
    eng::Sprite* backButton() const { return backButton_; }
    eng::Sprite* prevPageButton() const { return prevPageButton_; }
    eng::Sprite* nextPageButton() const { return nextPageButton_; }
    eng::Node* statusLabel() const { return statusLabel_; }
    eng::Node* pageLabel() const { return pageLabel_; }

  private:
    void layOutHeader();
    void layOutRows();
    void layOutPager();
    void showRow(int row, FriendData& contact);
    void hideRow(int row);
    bool rowHit(int row, eng::Vec2 at) const;

    eng::Sprite* backButton_ = nullptr;
    eng::Node* statusLabel_ = nullptr;
    eng::Sprite* prevPageButton_ = nullptr;
    eng::Sprite* nextPageButton_ = nullptr;
    eng::Node* pageLabel_ = nullptr;
    std::array<eng::Sprite*, kRows> inviteButtons_{};
    std::array<eng::Node*, kRows> nameLabels_{};
    std::array<eng::LayerColor*, kRows> rowHighlights_{};
    std::array<eng::Sprite*, kRows> avatarFrames_{};
    std::array<eng::Sprite*, kRows> avatarSprites_{};
};

// Receives one contact's avatar.
class FriendPhotoCallback : public eng::Object {
  public:
    bool init() { return true; }
    static FriendPhotoCallback* newCallback() { return eng::makeAutoreleased<FriendPhotoCallback>(); }
    void onRequestFinish(eng::Object* sender, const eng::HttpResponse* response);

    std::string nick;
};

namespace qihoo {

// The state the page shares with the host callbacks.
std::string& contactJsonText();
QihooAddFriendLayer* page();
// The contacts that can be invited; empty without a page.
std::vector<eng::Ref<FriendData>>& friendList();
bool hasFriendList();
int& friendCount();
FriendData* invitingFriend();
void setInvitingFriend(FriendData* contact);

// Parses contactJsonText() into the list (replacing it) and redraws the page; nothing without a
// page. Malformed text or missing members give an empty list or empty texts.
void getFriendData();
// Downloads one avatar (http or https only) into its cache file.
void doRequestFriendAvatar(const std::string& nick, const std::string& address);
// The avatar cache file of a nickname; separators in the nickname never reach the file system.
std::string avatarPath(const std::string& nick);
// Fills the contact text with 17 made-up contacts and parses it.
void doTestJsonData();
// The run is over: a contact list that came with no page open is not shown by a later run's page,
// which asks the host afresh.
void forgetThisRun();

}  // namespace qihoo
