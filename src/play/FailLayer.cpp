/*
 * Builds a screen from a backdrop, two buttons and a reason text, and leaves it through whichever
 * button is hit. init places the pictures, and touches are switched on once the scene transition
 * has ended. setFailReason adds the text separately. A touch goes through pressButtonAt, which
 * starts the leave and tells touchesBegan whether touches must stay off.
 */
#include "play/FailLayer.h"

#include <string>

#include "core/D.h"
#include "core/SoundManager.h"
#include "core/Utility.h"
#include "engine/action/Actions.h"
#include "engine/director/Director.h"
#include "engine/text/LabelTTF.h"
#include "host/AdAdapters.h"
#include "host/ProjUtil.h"
#include "play/GameScene.h"
#include "play/LoadingLayer.h"

namespace {

constexpr float kButtonMargin = 30;      // points around a button's picture that still hit it
constexpr float kBackButtonTopGap = 55;  // points between the screen's top and the back button
constexpr float kLeaveDelay = 0.1f;      // s between the back tap and stage selection

// The reason's box and its top-left corner, in fractions of the screen, by target resource.
struct ReasonBox {
    float width, height, left, top;
};

// Left is (1 - width) / 2, so the box stands centred. Top counts from the bottom of the screen:
// 0.72 with height 0.5 ends at 0.22, above the retry button's centre at 0.1.
ReasonBox reasonBoxFor(const std::string& target) {
    if (target == "R_iPad2" || target == "R_iPad3") return {0.7f, 0.5f, 0.15f, 0.72f};
    if (target == "R_iPhone5") return {0.8f, 0.44f, 0.1f, 0.68f};
    return {0.8f, 0.5f, 0.1f, 0.72f};
}

}  // namespace

eng::Scene* FailLayer::scene() {
    eng::Scene* scene = eng::Scene::create();
    if (FailLayer* layer = create()) scene->addChild(layer);
    return scene;
}

FailLayer::~FailLayer() {
    AdMgr::hideAD();
}

bool FailLayer::init() {
    if (!eng::Layer::init()) return false;
    if (auto* background = Utility::createSprite<eng::Sprite>("Instant_bg.jpg")) {
        background->setPosition(D::Center());
        addChild(background, 0);
    }
    retryButton_ = Utility::createSprite<eng::Sprite>("arcade_button06.png");
    if (retryButton_) {
        retryButton_->setPosition(D::CX(), 0.1f * D::H());
        addChild(retryButton_, 1);
    }
    backButton_ = Utility::createSprite<eng::Sprite>("Instant_button01.png");
    if (backButton_) {
        // Half the height is taken off too, so the gap runs to the button's top edge.
        backButton_->setPosition(0.12f * D::W(),
                                 D::H() - kBackButtonTopGap - backButton_->boundingBox().size.height / 2);
        addChild(backButton_, 1);
    }
    return true;
}

void FailLayer::onEnterTransitionDidFinish() {
    eng::Layer::onEnterTransitionDidFinish();
    eng::Director::shared().purgeCachedDataOverSteps();  // the play's pictures, a few a step
    if (ProjUtil::checkFullAdShow()) FAdMgr::showFAd();
    setTouchEnabled(true);
    AdMgr::showAD();
}

void FailLayer::setFailReason(const char* key) {
    const ReasonBox box = reasonBoxFor(std::string(D::getTargetResource().nameView()));
    auto* label = eng::LabelTTF::create(Utility::localizeString(key), "Arial", 22,
                                        {box.width * D::W(), box.height * D::H()}, eng::TextAlignment::Left);
    label->setAnchorPoint({0, 1});
    label->setPosition(box.left * D::W(), box.top * D::H());
    // A second call replaces the text instead of drawing over the first.
    if (reasonLabel_) reasonLabel_->removeFromParent();
    reasonLabel_ = label;
    addChild(label, 1);
}

void FailLayer::touchesBegan(const eng::TouchSet& touches) {
    // After a hit touches stay off, so no second tap can start another leave during the delay.
    setTouchEnabled(false);
    for (eng::Touch* touch : touches)
        if (pressButtonAt(touch->location())) return;
    setTouchEnabled(true);
}

bool FailLayer::pressButtonAt(eng::Vec2 location) {
    if (backButton_ &&
        Utility::getBoundingBox(backButton_, kButtonMargin, kButtonMargin).containsPoint(location)) {
        SoundManager::playEffect("gen_click.mp3");
        addChild(LoadingLayer::create(), 0);
        // The delay lets the loading layer be drawn before the scene change begins.
        runAction(eng::sequence(eng::delay(kLeaveDelay),
                                eng::call([] { Utility::getInstance()->delayToGotoStageSelectScene(0); })));
        return true;
    }
    if (retryButton_ &&
        Utility::getBoundingBox(retryButton_, kButtonMargin, kButtonMargin).containsPoint(location)) {
        SoundManager::playEffect("gen_click.mp3");
        // The new host reads its stage number from the saved data, so nothing has to be passed for
        // a retry.
        eng::Director::shared().replaceScene(GameScene::scene());
        return true;
    }
    return false;
}
