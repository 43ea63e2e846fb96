/*
 * Lays three buttons along the foot of the screen and turns the first touch that hits one into its
 * action. Home and settings replace the running scene with one from makeMenuScene, while resume
 * calls the GameScene parent. Touch input stays off once a button has acted, so one overlay serves
 * one press. The second class here does nothing but claim touches.
 */
#include "play/PauseLayer.h"

#include "core/D.h"
#include "core/SoundManager.h"
#include "core/Utility.h"
#include "engine/action/Actions.h"
#include "engine/director/Director.h"
#include "host/AdAdapters.h"
#include "play/GameScene.h"
#include "play/MenuScreens.h"

namespace {

constexpr float kButtonMargin = 30;      // points around each button's picture that still hit it
constexpr float kStopDelay = 0.02f;      // s after entering before a flagged overlay stops drawing
constexpr float kButtonRowLift = 0.65f;  // button heights between the bottom edge and a button's centre

eng::Sprite* addButton(eng::Layer* layer, const char* picture, float x) {
    eng::Sprite* button = Utility::createSprite<eng::Sprite>(picture);
    if (!button) return nullptr;
    // A button 100 high has its centre at 65 and its lower edge at 15.
    button->setPosition(x, kButtonRowLift * button->boundingBox().size.height);
    layer->addChild(button, 1);
    return button;
}

// A button whose picture failed to load is null and counts as missed.
bool hits(eng::Sprite* button, eng::Vec2 location) {
    return button && Utility::getBoundingBox(button, kButtonMargin, kButtonMargin).containsPoint(location);
}

}  // namespace

bool PauseLayer::init() {
    if (!eng::Layer::init()) return false;
    stopFlag_ = false;
    if (auto* background = Utility::createSprite<eng::Sprite>("pause_bg.jpeg")) {
        background->setPosition(D::Center());
        addChild(background, -1);
    }
    homeButton_ = addButton(this, "bt_home.png", D::W() / 6);
    settingsButton_ = addButton(this, "bt_setting.png", D::W() / 2);
    resumeButton_ = addButton(this, "bt_resume.png", 5 * D::W() / 6);
    setTouchEnabled(true);
    return true;
}

void PauseLayer::onEnterTransitionDidFinish() {
    eng::Layer::onEnterTransitionDidFinish();
    // The flag is read at this moment, so setting it later does not stop the drawing. The short
    // delay leaves time for the overlay to be drawn before the director stops.
    if (stopFlag_)
        runAction(eng::sequence(eng::delay(kStopDelay),
                                eng::call([] { eng::Director::shared().stopAnimation(); })));
}

void PauseLayer::touchesBegan(const eng::TouchSet& touches) {
    // Off before any button acts, so no further press gets in meanwhile. A hit returns with input
    // still off, and only a complete miss turns it on again.
    setTouchEnabled(false);
    for (eng::Touch* touch : touches)
        if (pressButtonAt(touch->location())) return;
    setTouchEnabled(true);
}

// The order home, resume, settings decides when the enlarged hit areas overlap. The advert is
// hidden on the way to a menu and shown on the way back to play.
bool PauseLayer::pressButtonAt(eng::Vec2 location) {
    if (hits(homeButton_, location)) {
        SoundManager::playEffect("gen_click.mp3");
        AdMgr::hideAD();
        eng::Director::shared().replaceScene(jiffy::makeMenuScene(jiffy::MenuScreen::Home));
        return true;
    }
    if (hits(resumeButton_, location)) {
        SoundManager::playEffect("gen_click.mp3");
        AdMgr::showAD();
        if (auto* host = dynamic_cast<GameScene*>(parent())) host->resume();
        return true;
    }
    if (hits(settingsButton_, location)) {
        SoundManager::playEffect("gen_click.mp3");
        AdMgr::hideAD();
        eng::Director::shared().replaceScene(jiffy::makeMenuScene(jiffy::MenuScreen::Settings));
        return true;
    }
    return false;
}

bool BlockAllTouchLayer::init() {
    if (!eng::Layer::init()) return false;
    setTouchMode(eng::TouchMode::OneByOne);
    setTouchPriority(-1);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

// Claiming the touch is what makes the layer swallow it.
bool BlockAllTouchLayer::touchBegan(eng::Touch* /*touch*/) {
    return true;
}
