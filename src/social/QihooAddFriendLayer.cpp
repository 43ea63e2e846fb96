/*
 * Shows a paged list of contacts to invite, fed by one process-wide state that the page, the
 * avatar downloads and the host's answers share. The page registers itself there when constructed;
 * init then parses contact text that is already waiting or asks the host for it. getFriendData
 * turns the text into records and redraws, and the redraw requests an avatar for a visible row
 * without a cached picture; its arrival triggers another redraw. A tap on a row blocks further
 * invitations until alertCallback runs.
 */
#include "social/QihooAddFriendLayer.h"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/D.h"
#include "core/SoundManager.h"
#include "core/Utility.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/Random.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "host/ProjUtil.h"
#include "social/PhotoFile.h"

namespace {

constexpr const char* kFont = "Arial";
constexpr const char* kClick = "gen_click.mp3";
constexpr eng::Color3B kBlack{0, 0, 0};
constexpr float kHighlightSeconds = 0.2f;

// One instance serves whichever page is current. `friendCount` is kept apart from `friends`, and
// both are handed out by reference: doRefleshPage decides by the count whether there is anything
// to show but takes the rows from the vector, so code that changes one must change the other.
struct SharedState {
    std::string contactJsonText;
    QihooAddFriendLayer* page = nullptr;
    bool hasList = false;
    std::vector<eng::Ref<FriendData>> friends;
    int friendCount = 0;
    eng::Ref<FriendData> inviting;
};

// Never destroyed: a page that outlives the static destructors (the game ends while it is shown)
// still finds it.
SharedState& shared() {
    static SharedState* held = new SharedState;
    return *held;
}

eng::Node* makeLabel(const std::string& text, float size) {
    eng::Node* label = Utility::createLabelNode(text, kFont, size, "");
    Utility::setLabelNodeColor(label, kBlack);
    return label;
}

// A missing member, or one of another type such as a numeric "qid", yields an empty string;
// get<std::string>() on a number would throw.
std::string member(const nlohmann::json& contact, const char* name) {
    const auto found = contact.find(name);
    return found != contact.end() && found->is_string() ? found->get<std::string>() : std::string();
}

bool isWebAddress(const std::string& address) {
    return address.starts_with("http://") || address.starts_with("https://");
}

// The texture of a cached avatar file; null when it cannot be read.
eng::Texture* avatarTexture(const std::string& nick) {
    const std::string path = qihoo::avatarPath(nick);
    if (!eng::FileUtils::shared().isFileExist(path)) return nullptr;
    return eng::TextureCache::shared().addImage(path);
}

}  // namespace

// --- the shared state

namespace qihoo {

std::string& contactJsonText() {
    return shared().contactJsonText;
}
QihooAddFriendLayer* page() {
    return shared().page;
}
std::vector<eng::Ref<FriendData>>& friendList() {
    return shared().friends;
}
bool hasFriendList() {
    return shared().hasList;
}
int& friendCount() {
    return shared().friendCount;
}
FriendData* invitingFriend() {
    return shared().inviting.get();
}
void setInvitingFriend(FriendData* contact) {
    shared().inviting = contact;
}

std::string avatarPath(const std::string& nick) {
    // For example, "a/b" becomes "a_b". Contacts with equal nicknames map to the same file, so
    // storing and showing a picture can both work from the nickname alone.
    std::string safe = nick;
    std::replace_if(
        safe.begin(), safe.end(), [](char c) { return c == '/' || c == '\\' || c == '\0'; }, '_');
    return fmt::format("{}Qihoo_{}.png", eng::FileUtils::shared().getWritablePath(), safe);
}

void getFriendData() {
    SharedState& s = shared();
    // Without a page the text is kept, so the init of the next page can find and parse it.
    if (!s.hasList || !s.page) return;
    // With exceptions off, malformed text gives a discarded value, which is not an object; the
    // list stays empty and the page reports that nobody can be invited.
    const nlohmann::json parsed = nlohmann::json::parse(s.contactJsonText, nullptr, false);
    s.friends.clear();  // one list a page: a second list replaces the first
    s.friendCount = 0;
    const auto data = parsed.is_object() ? parsed.find("data") : parsed.end();
    if (parsed.is_object() && data != parsed.end() && data->is_array()) {
        for (const nlohmann::json& contact : *data) {
            if (contact.is_null() || contact.empty()) break;  // an empty element ends the list
            if (!contact.is_object()) continue;
            // Only a literal true leaves a contact out; an absent flag or a value such as 1 counts
            // as not invited.
            const auto invited = contact.find("is_invited");
            if (invited != contact.end() && invited->is_boolean() && invited->get<bool>()) continue;
            FriendData* record = FriendData::newData();
            record->nick = member(contact, "nick");
            record->qid = member(contact, "qid");
            record->phone = member(contact, "phone");
            record->avatar = member(contact, "avatar");
            s.friends.emplace_back(record);
            ++s.friendCount;
        }
    }
    s.page->doRefleshPage();
    // Cleared so that a later page asks the host instead of parsing this list again.
    s.contactJsonText.clear();
}

void doRequestFriendAvatar(const std::string& nick, const std::string& address) {
    if (!isWebAddress(address)) return;
    FriendPhotoCallback* callback = FriendPhotoCallback::newCallback();
    callback->nick = nick;
    eng::HttpRequest request;
    request.url = address;
    request.tag = nick;
    request.target = callback;  // the client keeps it until the answer
    request.callback = [callback](const eng::HttpResponse& response) {
        callback->onRequestFinish(nullptr, &response);
    };
    eng::HttpClient::shared().send(std::move(request));
}

// The text takes the same path as the host's. Names under ".invalid" never resolve, so no picture
// arrives for these contacts.
void doTestJsonData() {
    nlohmann::json contacts = nlohmann::json::array();
    for (int i = 1; i <= 17; ++i) {
        const auto fourDigits = [] { return fmt::format("{:04d}", eng::Random::shared().next() % 1001); };
        contacts.push_back({{"nick", fmt::format("测试好友{:02d}", i)},
                            {"qid", fourDigits()},
                            {"phone", fourDigits()},
                            {"avatar", "http://avatar.invalid/test.png"},
                            {"is_invited", false},
                            {"last_invited_time", "1356998400"}});
    }
    shared().contactJsonText = nlohmann::json{{"data", contacts}}.dump();
    getFriendData();
}

void forgetThisRun() {
    shared().contactJsonText.clear();
}

}  // namespace qihoo

// --- the avatar answer

void FriendPhotoCallback::onRequestFinish(eng::Object*, const eng::HttpResponse* response) {
    if (!response || !response->succeeded) return;
    if (!jiffy::social::savePhoto(response->body, qihoo::avatarPath(nick))) return;
    // The cache is looked up by path; with the old entry still there, addImage could hand back the
    // texture of an earlier file.
    eng::TextureCache::shared().removeTextureForKey(qihoo::avatarPath(nick));
    QihooAddFriendLayer* page = qihoo::page();
    if (!page) return;
    const auto& friends = qihoo::friendList();
    const int first = (page->pageIndex - 1) * QihooAddFriendLayer::kRows;
    for (int k = first; k < first + QihooAddFriendLayer::kRows && k < int(friends.size()); ++k)
        if (friends[std::size_t(k)]->nick == nick) {
            page->doRefleshPage();
            return;
        }
}

// --- the page

QihooAddFriendLayer::QihooAddFriendLayer() {
    // Registered here, ahead of init, because init may call getFriendData, which returns at once
    // unless a page and `hasList` are set.
    SharedState& s = shared();
    s.friends.clear();
    s.hasList = true;
    s.page = this;
}

QihooAddFriendLayer::~QihooAddFriendLayer() {
    eng::NotificationCenter::shared().removeObserver(this, "121");
    SharedState& s = shared();
    // A newer page may have registered itself before this one is destroyed; its list and state
    // must then survive.
    if (s.page != this) return;
    s.page = nullptr;
    s.hasList = false;
    s.friends.clear();
    s.inviting = nullptr;
}

QihooAddFriendLayer* QihooAddFriendLayer::create() {
    auto* layer = new QihooAddFriendLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool QihooAddFriendLayer::init() {
    if (!eng::Layer::init()) return false;
    addChild(eng::LayerColor::create({255, 200, 98, 255}), -1);
    layOutHeader();
    layOutRows();
    layOutPager();
    setTouchEnabled(true);
    // This is only a substring test that chooses between parsing at once and asking the host;
    // getFriendData checks the real structure. Parsing redraws the page immediately, and the
    // redraw dereferences the labels, buttons and sprites, so the three layout calls have to come
    // first.
    if (qihoo::contactJsonText().find("data") != std::string::npos)
        qihoo::getFriendData();
    else
        ProjUtil::doSdkGetContactContent();
    return true;
}

void QihooAddFriendLayer::layOutHeader() {
    const float W = D::W(), H = D::H();
    backButton_ = Utility::createSprite<eng::Sprite>("ranking_button01.png");
    backButton_->setAnchorPoint({0, 1});
    backButton_->setPosition(0.02f * W, H - 0.02f * W);
    addChild(backButton_);
    const eng::Rect back = backButton_->boundingBox();
    eng::Node* title = makeLabel("可邀请朋友列表", 36);
    const float width = title->contentSize().width;
    title->setPosition(back.maxX() + 0.02f * W + width / 2, back.midY());
    if (width > 0) title->setScale((W - back.maxX() - 0.2f * W) / width);
    addChild(title);
    statusLabel_ = makeLabel("朋友列表处理中", 48);
    statusLabel_->setPosition(D::Center());
    if (statusLabel_->contentSize().width > 0)
        statusLabel_->setScale(0.96f * W / statusLabel_->contentSize().width);
    addChild(statusLabel_);
}

void QihooAddFriendLayer::layOutRows() {
    const float W = D::W();
    const eng::Rect back = backButton_->boundingBox();
    for (int i = 0; i < kRows; ++i) {
        const auto r = std::size_t(i);
        eng::Sprite* button = Utility::createSprite<eng::Sprite>("home_btn03-zh.png");
        const float h = button->contentSize().height;
        button->setAnchorPoint({1, 1});
        // With the anchor {1, 1} this is the button's top right corner. Rows lie 1.8 button
        // heights apart: for h = 50 each top is 90 units below the previous one, starting 1.2
        // back-button heights below the back button's top.
        button->setPosition(W - 0.08f * W,
                            (backButton_->position().y - 1.2f * back.size.height) - float(i) * 1.8f * h);
        button->setVisible(false);
        addChild(button);
        inviteButtons_[r] = button;
        const float rowY = button->position().y - h / 2;
        eng::Node* name = makeLabel(fmt::format("中國人{}號", i + 1), 36);
        name->setAnchorPoint({0, 0.5f});
        name->setPosition(0.19f * W, rowY);
        name->setVisible(false);
        addChild(name);
        nameLabels_[r] = name;
        eng::LayerColor* highlight = eng::LayerColor::create({0, 0, 0, 80});
        // The band runs from the name's left edge to the button's right edge, 0.73 W. At 1.2 h
        // tall and 1.8 h apart, neighbouring bands keep a gap of 0.6 h.
        highlight->setContentSize({W - 0.19f * W - 0.08f * W, 1.2f * h});
        highlight->setPosition(0.19f * W, rowY - 0.6f * h);
        highlight->setVisible(false);
        addChild(highlight);
        rowHighlights_[r] = highlight;
        eng::Sprite* frame = Utility::createSprite<eng::Sprite>("FBrank_head01.png");
        // An anchor beyond the right edge puts the frame to the left of the name, with a gap of a
        // tenth of its own width.
        frame->setAnchorPoint({1.1f, 0.5f});
        frame->setPosition(name->position());
        frame->setVisible(false);
        addChild(frame);
        avatarFrames_[r] = frame;
        eng::Sprite* avatar = Utility::createSprite<eng::Sprite>("FBrank_head02.png");
        avatar->setPosition(frame->contentSize().width / 2, frame->contentSize().height / 2);
        avatar->setScale(0.95f);
        avatar->setVisible(false);
        frame->addChild(avatar);
        avatarSprites_[r] = avatar;
    }
}

void QihooAddFriendLayer::layOutPager() {
    const float W = D::W();
    prevPageButton_ = Utility::createSprite<eng::Sprite>("select_button02.png");
    prevPageButton_->setAnchorPoint({0, 0});
    prevPageButton_->setPosition(0.02f * W, 0.02f * W);
    prevPageButton_->setVisible(false);
    addChild(prevPageButton_);
    nextPageButton_ = Utility::createSprite<eng::Sprite>("select_button02.png");
    // One picture serves both arrows. It is mirrored about the anchor at its left edge, so this
    // arrow extends leftwards from 0.98 W and stays on the screen.
    nextPageButton_->setScaleX(-1);
    nextPageButton_->setAnchorPoint({0, 0});
    nextPageButton_->setPosition(0.98f * W, 0.02f * W);
    nextPageButton_->setVisible(false);
    addChild(nextPageButton_);
    pageLabel_ = makeLabel("第1页", 24);
    pageLabel_->setPosition(D::CX(), 0.02f * W + prevPageButton_->contentSize().height / 2);
    pageLabel_->setVisible(false);
    addChild(pageLabel_);
}

void QihooAddFriendLayer::registerWithTouchDispatcher() {
    eng::TouchDispatcher::shared().addTargetedHandler(this, kTouchPriority, true);
}

void QihooAddFriendLayer::hideRow(int row) {
    const auto r = std::size_t(row);
    nameLabels_[r]->setVisible(false);
    inviteButtons_[r]->setVisible(false);
    avatarFrames_[r]->setVisible(false);
    avatarSprites_[r]->setVisible(false);
}

void QihooAddFriendLayer::showRow(int row, FriendData& contact) {
    const auto r = std::size_t(row);
    eng::Node* name = nameLabels_[r];
    Utility::setLabelNodeString(name, contact.nick);
    // The free width up to the invite button, less a margin of 0.04 W. With W = 640, the name at
    // 121.6 and the button starting at 500, it is 352.8: a text 400 wide gets the scale 0.88, one
    // that fits gets 1. The scale is set for each contact because the labels are reused from page
    // to page.
    const float room = inviteButtons_[r]->boundingBox().minX() - (name->position().x + 0.04f * D::W());
    const float width = name->contentSize().width;
    name->setScale(width > room && width > 0 ? std::max(room, 0.0f) / width : 1.0f);
    name->setVisible(true);
    inviteButtons_[r]->setVisible(true);
    eng::Sprite* avatar = avatarSprites_[r];
    if (eng::Texture* cached = avatarTexture(contact.nick)) {
        avatar->setTexture(cached);
    } else {
        if (eng::Texture* placeholder =
                eng::TextureCache::shared().addImage(Utility::addSuffix("FBrank_head02.png")))
            avatar->setTexture(placeholder);
        // One request per record: an arriving picture redraws the page, and without this mark that
        // redraw would send another request for each row still waiting.
        if (!contact.isAvatarRequested) {
            contact.isAvatarRequested = true;
            qihoo::doRequestFriendAvatar(contact.nick, contact.avatar);
        }
    }
    avatarFrames_[r]->setVisible(true);
    avatar->setVisible(true);
}

void QihooAddFriendLayer::doRefleshPage() {
    const int count = qihoo::friendCount();
    if (count < 1) {
        nameLabels_[0]->setVisible(false);
        inviteButtons_[0]->setVisible(false);
        Utility::setLabelNodeString(statusLabel_, "您没有可邀请的朋友");
        if (statusLabel_->contentSize().width > 0)
            statusLabel_->setScale(0.96f * D::W() / statusLabel_->contentSize().width);
        avatarFrames_[0]->setVisible(false);
        avatarSprites_[0]->setVisible(false);
        return;
    }
    Utility::setLabelNodeString(statusLabel_, "");
    auto& friends = qihoo::friendList();
    const int first = (pageIndex - 1) * kRows;
    for (int k = first; k < first + kRows; ++k) {
        // `first` is a multiple of kRows, so the remainder is the row on the screen: on page 2, k
        // runs from 5 to 9 and the rows from 0 to 4.
        const int row = k % kRows;
        if (k >= 0 && k < int(friends.size()))
            showRow(row, *friends[std::size_t(k)]);
        else
            hideRow(row);
    }
    prevPageButton_->setVisible(pageIndex > 1);
    // With 17 contacts, page 3 still shows the arrow (15 < 17) and page 4 does not (20).
    // touchBegan ignores a hidden arrow, so the visibility set here is what stops the player from
    // paging past either end.
    nextPageButton_->setVisible(pageIndex * kRows < count);
    // 6 is the smallest count that needs a second page, one more than kRows; the two numbers must
    // change together.
    pageLabel_->setVisible(count >= 6);
    if (count >= 6) Utility::setLabelNodeString(pageLabel_, fmt::format("第{}页", pageIndex));
}

bool QihooAddFriendLayer::rowHit(int row, eng::Vec2 at) const {
    const auto r = std::size_t(row);
    const auto shownAndHit = [at](eng::Node* node) {
        return node->isVisible() && Utility::getBoundingBox(node).containsPoint(at);
    };
    return shownAndHit(inviteButtons_[r]) || shownAndHit(nameLabels_[r]);
}

bool QihooAddFriendLayer::touchBegan(eng::Touch* touch) {
    const eng::Vec2 at = touch->location();
    if (Utility::getBoundingBox(backButton_).containsPoint(at)) {
        SoundManager::playEffect(kClick);
        // The parent has to be read before the removal below, after which this layer has none.
        if (auto* below = dynamic_cast<eng::Layer*>(parent())) below->setKeypadEnabled(true);
        retain();  // removed below, mid-dispatch: this layer lives to the end of the frame
        autorelease();
        removeFromParent(true);
        return true;
    }
    for (eng::Sprite* arrow : {prevPageButton_, nextPageButton_}) {
        if (!arrow->isVisible() || !Utility::getBoundingBox(arrow).containsPoint(at)) continue;
        SoundManager::playEffect(kClick);
        pageIndex += arrow == prevPageButton_ ? -1 : 1;
        doRefleshPage();
        return true;
    }
    // Tested after the back button and the arrows: those keep working during an invitation, while
    // taps on rows are taken without effect.
    if (isInviting) return true;
    for (int row = 0; row < kRows; ++row) {
        if (!rowHit(row, at)) continue;
        // Pages count from 1, rows and contacts from 0: row 3 on page 2 is contact (2 - 1) * 5 + 3
        // = 8.
        doInviteFriend((pageIndex - 1) * kRows + row);
        rowHighlights_[std::size_t(row)]->setVisible(true);
        unschedule(&QihooAddFriendLayer::btnResume);
        scheduleOnce(&QihooAddFriendLayer::btnResume, kHighlightSeconds);
        break;
    }
    return true;
}

void QihooAddFriendLayer::doInviteFriend(int index) {
    auto& friends = qihoo::friendList();
    if (friends.empty() || index < 0 || index >= int(friends.size()) || isInviting) return;
    isInviting = true;
    SoundManager::playEffect(kClick);
    FriendData* contact = friends[std::size_t(index)].get();
    qihoo::setInvitingFriend(contact);
    nlohmann::ordered_json request;
    request["nick"] = contact->nick;
    request["phone"] = contact->phone;
    request["qid"] = contact->qid;
    ProjUtil::doSdkInviteFriend(request.dump());
}

void QihooAddFriendLayer::btnResume(float) {
    for (eng::LayerColor* highlight : rowHighlights_) highlight->setVisible(false);
}

void QihooAddFriendLayer::alertCallback(eng::Object*) {
    // Each registration serves one answer, so the observer is dropped first, even when another
    // page has become the current one and nothing else is done here.
    eng::NotificationCenter::shared().removeObserver(this, "121");
    if (qihoo::page() != this) return;
    doRefleshPage();
    isInviting = false;
}
