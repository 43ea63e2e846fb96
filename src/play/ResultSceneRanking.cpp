// The result screen's friend ranking show: friend buttons, a scrolling list of rows and the climb
// of the player's row past the friends the play beat.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "core/D.h"
#include "core/DataManager.h"
#include "core/SoundManager.h"
#include "core/Utility.h"
#include "engine/action/Actions.h"
#include "engine/base/NotificationCenter.h"
#include "engine/director/Director.h"
#include "host/AlertManager.h"
#include "host/AlertResult.h"
#include "host/ProjUtil.h"
#include "play/MenuScreens.h"
#include "play/ResultRankFrame.h"
#include "play/ResultScene.h"

namespace {

constexpr int kMostInvites = 50;
constexpr float kInertia = 40;      // the finger's last movement, scaled, becomes the scroll speed
constexpr float kFriction = 0.97f;  // speed kept each step
constexpr float kBounce = 0.85f;    // speed kept each step beyond a limit
constexpr float kRowStep = 0.92f;   // row heights between rows

}  // namespace

// The handler added for 811 captures this layer, so it has to come off before the layer is gone,
// or a later post would call into freed memory.
ResultScene::~ResultScene() {
    eng::NotificationCenter::shared().removeObserver(this, "814");
    eng::NotificationCenter::shared().removeObserver(this, "811");
}

void ResultScene::runStagePassStep02() {}
void ResultScene::startLoadFBImage() {}
void ResultScene::downloadImageCallBack(eng::String* /*picture*/) {}

// Sets the two ends of the climb, both counted from 1: the player's row starts at friendPlace_ and
// rises to ownPlace_. With both at the same place, or with no beaten friend, there is no climb and
// the buttons' step follows after 0.3 s.
void ResultScene::runStagePassStep03() {
    step_ = 7;
    workingRows_ = rows_;
    const int count = int(rows_.size());
    ownPlace_ = std::clamp(ownPlace_, 1, std::max(count, 1));
    if (friendPlace_ == 0) friendPlace_ = ownPlace_;
    // With an empty list the places become 1 and 0. The climb then moves no row: showFBAction02
    // counts friendPlace_ down to -1, sets both places to 1, and the show ends through
    // checkFBAction.
    if (friendPlace_ < 0 || friendPlace_ > count) friendPlace_ = count;
    resortFBRank();
    if (beatenFriend_ && friendPlace_ != ownPlace_) {
        showFBAction01();
        runStagePassStep04();
        return;
    }
    showDone_ = true;
    runAction(eng::sequence(eng::delay(0.3f), eng::call([this] { runStagePassStep04(); })));
}

// Puts the player's row back where the climb begins. With ownPlace_ 2 and friendPlace_ 5, the row
// at index 1 moves to index 4, and three swaps then bring it back to place 2.
void ResultScene::showFBAction01() {
    const auto from = std::size_t(ownPlace_ - 1), to = std::size_t(friendPlace_ - 1);
    if (from < rows_.size() && to < rows_.size()) {
        eng::Ref<ResultRankFrame> own = rows_[from];
        rows_.erase(rows_.begin() + long(from));
        rows_.insert(rows_.begin() + long(to), own);
    }
    resortFBRank();
    showFBAction02();
}

// One swap of the climb. friendPlace_ drops by one each time, and checkFBAction either starts the
// next swap or ends the show once it equals ownPlace_.
void ResultScene::showFBAction02() {
    const int upper = friendPlace_ - 2, lower = friendPlace_ - 1;  // indices of the two rows
    --friendPlace_;
    // This ends the climb when friendPlace_ starts above ownPlace_ and counting down can't meet
    // it: both places become 1, so checkFBAction finds them equal.
    if (friendPlace_ < 0) friendPlace_ = ownPlace_ = 1;
    if (upper < 0 || lower >= int(rows_.size())) return checkFBAction();
    std::swap(rows_[std::size_t(upper)], rows_[std::size_t(lower)]);
    gatedEffect("09_throw.mp3");
    // The rows have changed places in the vector but not yet in position, so the climbing row
    // still stands in the lower slot. Both positions are read before either row moves, as each one
    // is the other's target.
    ResultRankFrame* climbing = rows_[std::size_t(upper)];
    ResultRankFrame* passed = rows_[std::size_t(lower)];
    const eng::Vec2 climbingFrom = climbing->position(), passedFrom = passed->position();
    climbing->runAction(
        eng::sequence(eng::delay(0.05f),
                      eng::spawn(eng::moveTo(0.15f, passedFrom),
                                 eng::sequence(eng::scaleTo(0.075f, 1.15f), eng::scaleTo(0.075f, 1))),
                      eng::delay(0.03f), eng::call([this] {
                          // Both moves end 0.2 s after the start, and this runs 0.03 s later. It
                          // sets the rows exactly on their slots, renumbers them and scrolls the
                          // list along before the next swap reads their positions.
                          resortFBRank();
                          checkFBAction();
                      })));
    passed->runAction(eng::sequence(eng::delay(0.05f + 0.075f), eng::moveTo(0.075f, climbingFrom)));
}

void ResultScene::checkFBAction() {
    if (friendPlace_ == ownPlace_)
        showFBAction03();
    else
        showFBAction02();
}

void ResultScene::showFBAction03() {
    eng::Sprite* up = Utility::createSprite<eng::Sprite>("FBrank_up.png");
    gatedEffect("ComboMax.mp3");
    // Set before the picture is checked, so that the show counts as done even when the picture
    // can't be made.
    showDone_ = true;
    if (!up) return;
    up->setPosition(D::CX(), -up->boundingBox().size.height / 2);
    addChild(up, 3);
    up->runAction(eng::sequence(eng::moveTo(0.1f, D::Center()), eng::delay(0.8f),
                                eng::moveTo(0.1f, {D::CX(), 1.5f * D::H()}), eng::removeSelf()));
}

// Places the rows by their order in rows_ and scrolls the list to the row at friendPlace_. It has
// to run after each change of that order, since positions and rank numbers come from the index.
void ResultScene::resortFBRank() {
    const float top = listTop_ ? listTop_->boundingBox().minY() : D::H();
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        // With a row height of 50, row 0 lies 25 below the top and row 2 lies 25 + 92 = 117 below
        // it.
        rows_[i]->setPosition(D::CX(), top - 0.5f * rowHeight_ - float(i) * kRowStep * rowHeight_);
        rows_[i]->changeRankNum(int(i) + 1);
    }
    if (!listContainer_) return;
    const int count = int(rows_.size());
    // The first three and the last three places use the ends of the list. In a list of 10, only
    // places 4 to 7 are brought to 0.52 of D::H(), so the row index below is in range.
    if (friendPlace_ <= 3)
        listContainer_->setPosition(listLowest_);
    else if (friendPlace_ > count - 3)
        listContainer_->setPosition(listHighest_.x, listHighest_.y - 0.75f * rowHeight_);
    else
        listContainer_->setPosition(listContainer_->x(),
                                    0.52f * D::H() - rows_[std::size_t(friendPlace_ - 1)]->y());
}

void ResultScene::stopScrolling() {
    scrollSpeed_ = 0;
    unschedule(&ResultScene::touchSpeedDecelerate);
}

// One step of the scroll after the finger lifts, scheduled until the movement gets too short. The
// list may run past a limit on the way and is set back onto it when the scroll stops.
void ResultScene::touchSpeedDecelerate(float dt) {
    if (!listContainer_) return stopScrolling();
    const float stepLength = scrollSpeed_ * dt * 0.65f;  // this platform scrolls at 0.65 of the step
    listContainer_->setPosition(listContainer_->x(), listContainer_->y() + stepLength);
    scrollSpeed_ *= kFriction;
    const float y = listContainer_->y();
    if (std::fabs(stepLength) < 0.02f * D::H()) {
        stopScrolling();
        if (y < listLowest_.y) listContainer_->setPosition(listContainer_->x(), listLowest_.y);
        if (y > listHighest_.y) listContainer_->setPosition(listContainer_->x(), listHighest_.y);
        return;
    }
    const bool below = y<listLowest_.y, above = y> listHighest_.y;
    if (!below && !above) return;
    const float limit = below ? listLowest_.y : listHighest_.y;
    // Beyond a limit by more than D::H(), the list goes straight back to it instead of slowing
    // down first.
    if (std::fabs(y - limit) > D::H()) {
        stopScrolling();
        listContainer_->setPosition(listContainer_->x(), limit);
    } else {
        // On top of the friction, so a step beyond a limit keeps 0.97 * 0.85, about 0.82, of the
        // speed.
        scrollSpeed_ *= kBounce;
    }
}

// Returns true when a friend button took the tap. Each button clears touchFlag_ and adds its
// observer before its alert is shown, so the answer finds a listener.
bool ResultScene::pressFriendButtonAt(eng::Vec2 at) {
    if (friendLoginButton_ && Utility::getBoundingBox(friendLoginButton_).containsPoint(at)) {
        SoundManager::playEffect("gen_click.mp3");
        touchFlag_ = false;
        eng::NotificationCenter::shared().addObserver(this, "131",
                                                      [this](eng::Object* o) { callbackListener(o); });
        AlertManager::showAlert(
            Utility::localizeString("ALERT_FB_RANK_LOGIN_TITLE"),
            Utility::localizeString("ALERT_FB_RANK_LOGIN_MSG"), "131",
            {Utility::localizeString("ALERT_BUTTON_NO"), Utility::localizeString("ALERT_BUTTON_YES")});
        return true;
    }
    // The invite button only counts when the list is scrolled to its upper limit, with a slack of
    // a twentieth of the button's height: 2 points for a button 40 high.
    const bool listAtEnd =
        friendInviteButton_ && listContainer_ &&
        listContainer_->y() >= listHighest_.y - 0.05f * friendInviteButton_->boundingBox().size.height;
    if (listAtEnd && Utility::getBoundingBox(friendInviteButton_).containsPoint(at)) {
        SoundManager::playEffect("gen_click.mp3");
        touchFlag_ = false;
        // With no speed left, the next step stops at once and only sets the list back within its
        // limits.
        scrollSpeed_ = 0;
        schedule(&ResultScene::touchSpeedDecelerate);
        const auto friends =
            Utility::split(DataManager::getStringForKey(SAVE_KEY_FB_FRIEND_IDS)->text(), ",");
        // 73 stored friends give 50 in the message, 12 give 12.
        const int invites = std::min(int(friends.size()), kMostInvites);
        eng::NotificationCenter::shared().addObserver(this, "153",
                                                      [this](eng::Object* o) { callbackListener(o); });
        // The message is a table text with one number in it: filled in, never used as a format.
        std::string message = Utility::localizeString("ALERT_FB_MAX_INVITE_MSG");
        if (const auto mark = message.find("%d"); mark != std::string::npos)
            message.replace(mark, 2, fmt::format("{}", invites));
        AlertManager::showAlert(
            Utility::localizeString("ALERT_FB_MAX_INVITE_TITLE"), message, "153",
            {Utility::localizeString("ALERT_BUTTON_NO"), Utility::localizeString("ALERT_BUTTON_YES")});
        return true;
    }
    return false;
}

// Handles the answers of several alerts, told apart by tag. The branches take their observer off
// first, so that showing the same alert again doesn't leave two of them.
void ResultScene::callbackListener(eng::Object* answer) {
    auto* result = dynamic_cast<AlertResult*>(answer);
    if (!result) return;
    auto& center = eng::NotificationCenter::shared();
    if (result->tag == "131") {
        center.removeObserver(this, "131");
        // Index 1 is the Yes button, second in the alert's list. Yes waits for 811 with touchFlag_
        // still false; No sets it again.
        if (result->buttonIndex == 1)
            center.addObserver(this, "811", [this](eng::Object* o) { callbackListener(o); });
        else
            touchFlag_ = true;
    } else if (result->tag == "132") {
        center.removeObserver(this, "132");
        setTouchEnabled(false);
        touchFlag_ = false;
        eng::Director::shared().replaceScene(jiffy::makeMenuScene(jiffy::MenuScreen::Home));
    } else if (result->tag == "146") {
        center.removeObserver(this, "146");
        if (result->buttonIndex == 1) ProjUtil::ratingsPrpmpt();
        touchFlag_ = true;
    }
}

void ResultScene::touchMoved(eng::Touch* touch) {
    if (touch != trackedTouch_ || !listContainer_) return;
    const float dy = touch->location().y - lastTouchPoint_.y;
    lastTouchPoint_ = touch->location();
    listContainer_->setPosition(listContainer_->x(), listContainer_->y() + dy);
    // Holds only the last movement, in points; touchEnded scales it into the scroll speed. A
    // movement of 10 becomes 400.
    scrollSpeed_ = dy;
}

void ResultScene::touchEnded(eng::Touch* touch) {
    if (touch != trackedTouch_) return;
    scrollSpeed_ *= kInertia;
    schedule(&ResultScene::touchSpeedDecelerate);
    trackedTouch_ = nullptr;
}

void ResultScene::touchCancelled(eng::Touch* touch) {
    // Has to come before touchEnded, which clears trackedTouch_ and would make this comparison
    // fail.
    if (touch == trackedTouch_) touchFlag_ = true;
    touchEnded(touch);
}
