/*
 * Builds the blocking overlay and times its cancel button. Entering a scene starts a one-shot
 * wait, whose end reveals the button; a touch on the visible button closes the overlay through
 * FBManager and posts both cancel notices. FBManager keeps a bare pointer to the layer, so the
 * layer reports to it when it leaves.
 */
#include "social/FBLoadingLayer.h"

#include "core/D.h"
#include "core/Utility.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Sprite.h"
#include "social/FBManager.h"

FBLoadingLayer* FBLoadingLayer::create() {
    auto* layer = new FBLoadingLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

FBLoadingLayer::~FBLoadingLayer() {
    // Repeats the report from onExit without harm: FBManager ignores a layer it does not hold.
    FBManager::loadingLayerLeft(this);
}

void FBLoadingLayer::onEnter() {
    eng::Layer::onEnter();
    // A layer can enter more than once; its children are built the first time, while the delay is
    // read and the wait started on each entry.
    if (!built_) {
        built_ = true;
        if ((backgroundSprite_ = Utility::createSprite<eng::Sprite>("loading_bg.jpg"))) {
            backgroundSprite_->setPosition(D::Center());
            addChild(backgroundSprite_);
        }
        if ((cancelButton_ = Utility::createSprite<eng::Sprite>("loading_bt.png"))) {
            cancelButton_->setAnchorPoint({0.4055f, 0.5f});
            cancelButton_->setPosition(D::CX(), cancelButton_->boundingBox().size.height / 2);
            cancelButton_->setVisible(false);
            addChild(cancelButton_);
        }
        messageLabel_ =
            Utility::createLabelNode("Connecting to facebook...\nThis may take up to 30s", "Arial", 24, "");
        Utility::setLabelNodeColor(messageLabel_, {255, 255, 255});
        messageLabel_->setPosition(D::CX(), 0.37f * D::H());
        addChild(messageLabel_);
    }
    cancelDelay_ = FBManager::getCancelDelay();
    setTouchEnabled(true);
    scheduleOnce(&FBLoadingLayer::startShowCancel, cancelDelay_);
}

void FBLoadingLayer::onExit() {
    FBManager::loadingLayerLeft(this);
    eng::Layer::onExit();
}

void FBLoadingLayer::registerWithTouchDispatcher() {
    eng::TouchDispatcher::shared().addTargetedHandler(this, kTouchPriority, true);
}

void FBLoadingLayer::startShowCancel(float) {
    // Drops a wait still pending when this is called directly.
    unschedule(&FBLoadingLayer::startShowCancel);
    if (cancelButton_) cancelButton_->setVisible(true);
}

void FBLoadingLayer::continueWaitCancel() {
    unschedule(&FBLoadingLayer::startShowCancel);
    if (cancelButton_) cancelButton_->setVisible(false);
    scheduleOnce(&FBLoadingLayer::startShowCancel, cancelDelay_);
}

bool FBLoadingLayer::isCancelShown() const {
    return cancelButton_ && cancelButton_->isVisible();
}

bool FBLoadingLayer::touchBegan(eng::Touch* touch) {
    if (!isCancelShown()) return true;
    if (!Utility::getBoundingBox(cancelButton_).containsPoint(touch->location())) return true;
    retain();  // removed below, mid-dispatch: this layer lives to the end of the frame
    autorelease();
    // Closed before the posts, so an observer that opens the overlay again gets a new layer, not
    // this one.
    FBManager::closeLoadingLayer();
    FBManager::post("811", "FB_LOGIN_FLOW_CANCEL");
    FBManager::post("812", "FB_INVITE_CANCEL");
    return true;
}
