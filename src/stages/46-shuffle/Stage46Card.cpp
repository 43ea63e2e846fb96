/*
 * Animates a card as two stacked sprites whose x-scales tell which side shows; initCard() creates
 * both, so it must come before any turn.
 */
#include "stages/46-shuffle/Stage46Card.h"

#include <fmt/format.h>

#include "core/SoundManager.h"
#include "engine/action/Actions.h"
#include "play/StageKit.h"

void Stage46Card::initCard(int id) {
    cardId_ = id;
    flipTime_ = 0.15f;
    face_ = jiffy::makeSprite(fmt::format("stage46_card{:02d}.png", id + 1));
    back_ = jiffy::makeSprite("stage46_backcard.png");
    for (eng::Sprite* side : {face_, back_}) {
        side->setPosition(0, 0);
        addChild(side);
    }
    back_->setScaleX(0);
    faceBox_ = face_->boundingBox();
}

void Stage46Card::turnCardFast(bool faceUp) {
    face_->setScaleX(faceUp ? 1 : 0);
    back_->setScaleX(faceUp ? 0 : 1);
}

void Stage46Card::turnCardAction() {
    SoundManager::playEffect("20_deal.mp3");
    const float half = flipTime_ * 0.5f;
    // The side is read from the scale, so one turn must have ended before the next starts: a face
    // at 0.5 counts as hidden.
    const bool faceShown = face_->scaleX() > 0.9f;
    eng::Sprite* shown = faceShown ? face_ : back_;
    eng::Sprite* hidden = faceShown ? back_ : face_;
    shown->runAction(eng::scaleTo(half, 0, 1));
    hidden->runAction(eng::sequence(eng::delay(half), eng::scaleTo(half, 1, 1)));
}

void Stage46Card::stopTurn() {
    face_->stopAllActions();
    back_->stopAllActions();
}
