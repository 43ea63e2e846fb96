/*
 * Shows a background, a word and a hidden close button, and runs a one-shot timer that reveals the
 * button. The timer starts on entering and starts afresh with setTimeOut; showCloseButton cuts the
 * wait short. A tap on the button merely posts "702" and hides it: the layer leaves its parent
 * when "701" arrives or closeLoadingLayer is called.
 */
#include "play/LoadingLayer.h"

#include "core/D.h"
#include "core/Utility.h"
#include "engine/base/NotificationCenter.h"

namespace {

constexpr const char* kCloseNotification = "701";
constexpr const char* kClosedByPlayerNotification = "702";
constexpr int kTouchPriority = -9999;  // before every other handler of the game
// The close button's visual centre lies 88/217 of its width from its left edge.
constexpr eng::Vec2 kCloseButtonAnchor{88.0f / 217.0f, 0.5f};

}  // namespace

bool LoadingLayer::init() {
    if (!eng::Layer::init()) return false;
    if (auto* background = Utility::createSprite<eng::Sprite>("loading_bg.jpg")) {
        background->setPosition(D::Center());
        addChild(background, 0);
    }
    closeButton_ = Utility::createSprite<eng::Sprite>("loading_bt.png");
    if (closeButton_) {
        closeButton_->setAnchorPoint(kCloseButtonAnchor);
        closeButton_->setPosition(D::CX(), closeButton_->boundingBox().size.height / 2);
        closeButton_->setVisible(false);
        addChild(closeButton_, 0);
    }
    timeOut_ = kDefaultTimeOut;
    wordLabel_ = Utility::createLabelNode("", "Arial", 24, "");
    if (wordLabel_) {
        wordLabel_->setPosition(D::CX(), 0.37f * D::H());
        addChild(wordLabel_, 0);
    }
    setTouchMode(eng::TouchMode::OneByOne);
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

// The observer lives from onEnter to onExit, so an overlay outside the running scene does not
// react to "701". Reordering lifts the overlay to kZOrder whatever order it was added with.
void LoadingLayer::onEnter() {
    eng::Layer::onEnter();
    eng::NotificationCenter::shared().addObserver(
        this, kCloseNotification, [this](eng::Object* payload) { closeLoadingLayer(payload); });
    if (parent()) parent()->reorderChild(this, kZOrder);
    restartTimeOut();
}

void LoadingLayer::onExit() {
    eng::NotificationCenter::shared().removeObserver(this, kCloseNotification);
    eng::Layer::onExit();
}

bool LoadingLayer::touchBegan(eng::Touch* touch) {
    if (closeButton_ && closeButton_->isVisible() &&
        Utility::getBoundingBox(closeButton_).containsPoint(touch->location())) {
        // Hidden before posting, so each showing yields one post at most, and no member is touched
        // after the post, during which an observer may remove this layer.
        closeButton_->setVisible(false);
        eng::NotificationCenter::shared().post(kClosedByPlayerNotification);
    }
    return true;
}

// Without a parent the value is just stored and onEnter starts the wait with it.
void LoadingLayer::setTimeOut(float seconds) {
    timeOut_ = seconds;
    if (!parent()) return;
    if (closeButton_) closeButton_->setVisible(false);
    restartTimeOut();
}

void LoadingLayer::setLoadingWord(const std::string& text) {
    Utility::setLabelNodeString(wordLabel_, text);
}

// Cancels the pending timer, as the button it would reveal is already shown.
void LoadingLayer::showCloseButton() {
    unschedule(&LoadingLayer::timeOutPassed);
    if (closeButton_) closeButton_->setVisible(true);
}

void LoadingLayer::closeLoadingLayer(eng::Object* /*unused*/) {
    removeFromParent(true);
}

void LoadingLayer::timeOutPassed(float /*dt*/) {
    showCloseButton();
}

// The old wait is dropped first. With 30 s running, setTimeOut(5) after 20 s shows the button at
// 25 s.
void LoadingLayer::restartTimeOut() {
    unschedule(&LoadingLayer::timeOutPassed);
    scheduleOnce(&LoadingLayer::timeOutPassed, timeOut_);
}
