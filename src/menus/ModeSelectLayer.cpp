/*
 * Builds two picture buttons with their score labels and a back button, and sends touches through
 * pressButtons to pressButtonAt, which tests the boxes and acts. Arcade replaces the whole scene,
 * while stage mode adds the pack selection as a child over this layer, which stays alive beneath
 * it. Back, by button or key, ends in closeOverlay.
 */
#include "menus/ModeSelectLayer.h"

#include <string>

#include "core/D.h"
#include "core/DataManager.h"
#include "core/Utility.h"
#include "engine/director/Director.h"
#include "engine/text/LabelBMFont.h"
#include "menus/ArcadeGameOver.h"
#include "menus/ArcadeScene.h"
#include "menus/MenuKit.h"
#include "menus/PackSelectLayer.h"

namespace {

// On a button 200 wide and 100 high the label's lower right corner stands at (113, 15).
constexpr eng::Vec2 kSLabelPlace{0.565f, 0.15f};  // fractions of the stage button
constexpr eng::Vec2 kBestPlace{0.5f, 0.25f};      // fractions of the arcade button

}  // namespace

using namespace jiffy::menus;

bool ModeSelectLayer::init() {
    if (!eng::Layer::init()) return false;
    eng::Sprite* background = picture("select_bg01.jpg");
    background->setPosition(D::Center());
    addChild(background, -1);
    addHeading(this, "游戏模式");

    stageButton_ = picture("select_button03.png");
    addChild(stageButton_, 1);
    const int sCount = countSGrades(runOrder());
    auto* sLabel = eng::LabelBMFont::create(std::to_string(sCount) + " x ", kCountFont);
    const eng::Size stageSize = stageButton_->contentSize();
    // Anchored at its lower right corner, so a longer count grows to the left.
    sLabel->setAnchorPoint({1, 0});
    sLabel->setPosition(kSLabelPlace.x * stageSize.width, kSLabelPlace.y * stageSize.height);
    stageButton_->addChild(sLabel, 1);

    arcadeButton_ = picture("select_button04.png");
    addChild(arcadeButton_, 1);
    stageButton_->setPosition(0.5f * D::W(), 0.66f * D::H());
    arcadeButton_->setPosition(0.5f * D::W(), 0.27f * D::H());

    // Without a best run above 0 the button gets no label.
    if (const int best = DataManager::getIntegerForKey(SAVE_KEY_ARCADE_BEST); best > 0) {
        eng::Node* label = Utility::createLabelNode("最佳成绩 : %d 个关卡", "Arial", 20, "");
        Utility::setLabelNodeString(label, withNumber(Utility::getLabelNodeString(label), best));
        const eng::Size arcadeSize = arcadeButton_->contentSize();
        label->setAnchorPoint({0.5f, 0});
        label->setPosition(kBestPlace.x * arcadeSize.width, kBestPlace.y * arcadeSize.height);
        arcadeButton_->addChild(label, 1);
    }

    backButton_ = addBackButton(this);
    touchReady_ = true;
    setTouchEnabled(true);
    setKeypadEnabled(true);
    return true;
}

void ModeSelectLayer::touchesBegan(const eng::TouchSet& touches) {
    pressButtons(touches, touchReady_, [this](eng::Vec2 location) { return pressButtonAt(location); });
}

bool ModeSelectLayer::pressButtonAt(eng::Vec2 location) {
    if (Utility::getBoundingBox(arcadeButton_).containsPoint(location)) {
        // Mode 0 is arcade; PackSelectLayer stores 1 for stage mode.
        DataManager::setIntegerForKey(SAVE_KEY_GAME_MODE, 0);
        eng::Director::shared().replaceScene(DataManager::getBoolForKey(SAVE_KEY_ARCADE_OVER)
                                                 ? ArcadeGameOver::scene()
                                                 : ArcadeScene::scene());
        return true;
    }
    if (Utility::getBoundingBox(stageButton_).containsPoint(location)) {
        playClick();
        // This layer stays under the overlay, so it has to give up touches and the back key
        // itself; closeOverlay, called by the overlay, gives both back.
        setTouchEnabled(false);
        setKeypadEnabled(false);
        touchReady_ = true;
        if (PackSelectLayer* packs = PackSelectLayer::create()) addChild(packs, 10);
        return true;
    }
    if (hitsBackButton(backButton_, location)) {
        closeOverlay(this);
        return true;
    }
    return false;
}

void ModeSelectLayer::keyBackClicked() {
    playClick();
    setKeypadEnabled(false);
    setTouchEnabled(false);
    // The key does not pass through pressButtons, so the flag is lowered here to refuse a touch
    // that still arrives.
    touchReady_ = false;
    closeOverlay(this);
}
