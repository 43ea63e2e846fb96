/*
 * Shows one full picture over the layer that opened it and closes on its back button or the back
 * key. Both ways end in closeOverlay, which gives the opener its input back.
 */
#include "menus/ChineseSDKNeedLayer.h"

#include "core/D.h"
#include "core/Utility.h"
#include "menus/MenuKit.h"

using namespace jiffy::menus;

bool ChineseSDKNeedLayer::init() {
    if (!eng::Layer::init()) return false;
    backButton_ = nullptr;
    touchReady_ = false;
    setTouchEnabled(true);
    setKeypadEnabled(true);
    return true;
}

void ChineseSDKNeedLayer::setShowHelpPic(bool help) {
    eng::Sprite* page = picture(help ? "help_bg.jpg" : "about_bg.jpg");
    page->setPosition(D::Center());
    addChild(page, 1);
    backButton_ = addBackButton(this);
    touchReady_ = true;
}

void ChineseSDKNeedLayer::touchesBegan(const eng::TouchSet& touches) {
    if (!touchReady_ || !backButton_) return;
    for (eng::Touch* touch : touches) {
        if (!Utility::getBoundingBox(backButton_).containsPoint(touch->location())) continue;
        playClick();
        // Cleared before closing so no later tap closes twice. closeOverlay can free this layer,
        // so nothing may use a member after it.
        touchReady_ = false;
        closeOverlay(this);
        return;
    }
}

void ChineseSDKNeedLayer::keyBackClicked() {
    playClick();
    setKeypadEnabled(false);
    setTouchEnabled(false);
    touchReady_ = false;
    closeOverlay(this);
}
