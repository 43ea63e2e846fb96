#include "menus/SlidePageLayer.h"

#include "core/D.h"
#include "engine/action/Actions.h"
#include "menus/MenuKit.h"

namespace {
constexpr std::uint8_t kShadeOpacity = 40;
constexpr float kRest = 0.2f;     // s at each end
constexpr float kSwipe = 0.5f;    // s each way
constexpr float kBubbleFoot = 2;  // points from the screen's bottom edge, under the page dots
}  // namespace

bool SlidePageLayer::init() {
    if (!eng::Layer::init()) return false;
    shade_ = nullptr;
    hintPicture_ = nullptr;
    return true;
}

void SlidePageLayer::createSprite() {
    // The bubble stands in the strip below the tiles and the page dots, where it hides nothing.
    hintPicture_ = jiffy::menus::picture("select_star02.png");
    hintPicture_->setPosition(D::CX(), kBubbleFoot + hintPicture_->contentSize().height / 2);
    addChild(hintPicture_, 10);
    hand_ = jiffy::menus::picture("select_star03.png");
    hand_->setPosition(0.7f * D::W(), 0.45f * D::H());
    addChild(hand_, 11);
}

void SlidePageLayer::addBg() {
    if (shade_) return;
    shade_ = eng::LayerColor::create({0, 0, 0, kShadeOpacity});
    addChild(shade_, -1);
}

void SlidePageLayer::startHandMotion() {
    if (!hand_) return;
    const float y = hand_->y();
    hand_->runAction(eng::repeat(
        eng::sequence(eng::delay(kRest), eng::easeBackIn(eng::moveTo(kSwipe, {0.3f * D::W(), y})),
                      eng::easeBackIn(eng::moveTo(kSwipe, {0.7f * D::W(), y})), eng::delay(kRest)),
        kCycles));
}
