/*
 * Flips a die through its rolling pictures on a timer until it is given a number, then shows that
 * face. startAnim drops the old face and arms the timer, changeImage shows one picture a tick, and
 * setDiceWithNumber stops the timer before it puts up the new face.
 */
#include "stages/10-dice/Dice.h"

#include <fmt/format.h>

#include "core/SoundManager.h"
#include "play/StageKit.h"

namespace {
constexpr int kRollingPictures = 5;
constexpr float kFrameTime = 0.03f;  // s between two rolling pictures
}  // namespace

Dice::Dice() : rolling_(eng::Node::create()) {
    addChild(rolling_);
    for (int i = 1; i <= kRollingPictures; ++i) {
        eng::Sprite* picture = jiffy::makeSprite(fmt::format("10_dice_ad0{}.png", i));
        picture->setVisible(false);
        rolling_->addChild(picture);
    }
}

Dice::~Dice() = default;

Dice* Dice::create() {
    return eng::makeAutoreleased<Dice>();
}

bool Dice::init() {
    return eng::Node::init();
}

void Dice::startAnim() {
    if (face_) {
        face_->removeFromParent(true);
        face_ = nullptr;
    }
    SoundManager::playEffect("10_rollDice.mp3");
    unschedule(&Dice::changeImage);
    schedule(&Dice::changeImage, kFrameTime);
}

void Dice::changeImage(float) {
    rolling_->setVisible(true);
    int index = 0;
    // One picture shows at a time: with frame_ at 4 it is the fifth child, and frame_ then wraps
    // to 0.
    for (eng::Node* picture : rolling_->children()) picture->setVisible(index++ == frame_);
    frame_ = (frame_ + 1) % kRollingPictures;
}

void Dice::setDiceWithNumber(unsigned int number) {
    unschedule(&Dice::changeImage);
    rolling_->setVisible(false);
    if (face_) face_->removeFromParent(true);  // a second face would lie under the new one
    face_ = jiffy::makeSprite(fmt::format("10_dice0{}.png", number));
    addChild(face_);
}
