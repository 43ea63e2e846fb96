/*
 * Shows two pack buttons with their S counts and turns a tap into a stored choice and a delayed
 * scene change. Touches run through pressButtons to pressButtonAt, then to choosePack for a pack
 * or closeOverlay for back; the back key goes to closeOverlay directly. The counts are read once,
 * in init, so changed grades show only in a newly made overlay.
 */
#include "menus/PackSelectLayer.h"

#include <string>

#include "core/D.h"
#include "core/DataManager.h"
#include "core/Utility.h"
#include "engine/action/Actions.h"
#include "engine/text/LabelBMFont.h"
#include "menus/MenuKit.h"
#include "play/LoadingLayer.h"

namespace {

constexpr float kLabelScale = 0.65f;
constexpr eng::Vec2 kPack0LabelPlace{0.64f, 0.22f};  // fractions of the pack button
constexpr eng::Vec2 kPack1LabelPlace{0.64f, 0.39f};
constexpr eng::Vec2 kBadgePlace{0.77f, 0.77f};
constexpr float kBadgeBlinkTime = 1;  // s, for three blinks
constexpr int kBadgeBlinks = 3;

// Writes the S count over the length of the pack's list: 5 S grades in a pack of 24 give "5/24 ".
// The label hangs by its lower right corner, placed at a fraction of the button's size, so more
// digits grow to the left.
eng::Node* addCountLabel(eng::Sprite* button, bool secondPack, eng::Vec2 place) {
    const auto& order = jiffy::menus::packOrder(secondPack);
    const std::string text =
        std::to_string(jiffy::menus::countSGrades(order)) + "/" + std::to_string(order.size()) + " ";
    auto* label = eng::LabelBMFont::create(text, jiffy::menus::kCountFont);
    const eng::Size size = button->contentSize();
    label->setAnchorPoint({1, 0});
    label->setPosition(place.x * size.width, place.y * size.height);
    button->addChild(label, 1);
    return label;
}

}  // namespace

using namespace jiffy::menus;

bool PackSelectLayer::init() {
    if (!eng::Layer::init()) return false;
    eng::Sprite* background = picture("select_bg01.jpg");
    background->setPosition(D::Center());
    addChild(background, -1);
    addHeading(this, "关卡类型");

    pack0Button_ = picture("select_button05.png");
    addChild(pack0Button_, 1);
    eng::Node* first = addCountLabel(pack0Button_, false, kPack0LabelPlace);
    // Scaling works about the anchor, so the lower right corner keeps its place.
    first->setScale(kLabelScale);

    pack1Button_ = picture("select_button06.png");
    addChild(pack1Button_, 1);
    eng::Node* second = addCountLabel(pack1Button_, true, kPack1LabelPlace);
    second->setScale(first->scale());

    eng::Sprite* badge = picture("select_button07.png");
    const eng::Size size = pack1Button_->contentSize();
    badge->setAnchorPoint({0.5f, 0});
    badge->setPosition(kBadgePlace.x * size.width, kBadgePlace.y * size.height);
    pack1Button_->addChild(badge);
    // Not repeated, so the badge blinks only when the overlay opens.
    badge->runAction(eng::blink(kBadgeBlinkTime, kBadgeBlinks));

    pack0Button_->setPosition(0.5f * D::W(), 0.66f * D::H());
    pack1Button_->setPosition(0.5f * D::W(), 0.24f * D::H());
    backButton_ = addBackButton(this);
    touchReady_ = true;
    setTouchEnabled(true);
    setKeypadEnabled(true);
    return true;
}

void PackSelectLayer::touchesBegan(const eng::TouchSet& touches) {
    pressButtons(touches, touchReady_, [this](eng::Vec2 location) { return pressButtonAt(location); });
}

bool PackSelectLayer::pressButtonAt(eng::Vec2 location) {
    if (Utility::getBoundingBox(pack0Button_).containsPoint(location)) {
        choosePack(false);
        return true;
    }
    if (Utility::getBoundingBox(pack1Button_).containsPoint(location)) {
        choosePack(true);
        return true;
    }
    if (hitsBackButton(backButton_, location)) {
        closeOverlay(this);
        return true;
    }
    return false;
}

// The mode and the pack are stored before the loading overlay covers the screen; taps stay off.
void PackSelectLayer::choosePack(bool secondPack) {
    DataManager::setIntegerForKey(SAVE_KEY_GAME_MODE, 1);
    DataManager::setBoolForKey(SAVE_KEY_EXTREME_PACK, secondPack);
    addChild(LoadingLayer::create());
    // The wait gives the loading overlay time to be drawn before the change to stage selection
    // starts: 0.1 s is about 6 frames at 60 a second. The call captures nothing, so it does not
    // depend on this layer's members.
    runAction(eng::sequence(eng::delay(kSwitchDelay),
                            eng::call([] { Utility::getInstance()->delayToGotoStageSelectScene(1); })));
}

void PackSelectLayer::keyBackClicked() {
    playClick();
    setKeypadEnabled(false);
    setTouchEnabled(false);
    touchReady_ = false;
    closeOverlay(this);
}
