/*
 * Draws one cockroach with three sprites that share a foot point and swaps which of them is
 * visible; initMode and addCockroach set it up, after which the stage calls changeImg for the
 * fidget and the run.
 */
#include "stages/27-cockroaches/Cockroach.h"

#include "engine/scene/Sprite.h"
#include "play/StageKit.h"

namespace {
constexpr eng::Vec2 kFeetAnchor{0.5f, 0.0524345f};  // where the feet stand in each pose
}

Cockroach* Cockroach::create() {
    return eng::makeAutoreleased<Cockroach>();
}

void Cockroach::addCockroach() {
    idleSprite_ = jiffy::makeSprite("stage27_start01.png");
    runSprite1_ = jiffy::makeSprite("stage27_run01.png");
    runSprite2_ = jiffy::makeSprite("stage27_run02.png");
    runSprite1_->setVisible(false);
    runSprite2_->setVisible(false);
    for (eng::Sprite* pose : {idleSprite_, runSprite1_, runSprite2_}) {
        pose->setAnchorPoint(kFeetAnchor);
        addChild(pose);
    }
}

void Cockroach::changeImg() {
    if (!idleSprite_) return;
    if (pictureMode_ == kIdle) {
        const bool standing = idleSprite_->isVisible();
        idleSprite_->setVisible(!standing);
        runSprite1_->setVisible(standing);
        runSprite2_->setVisible(false);
    } else if (pictureMode_ == kRunning) {
        idleSprite_->setVisible(false);
        // The first running step shows the second leg pose, because runSprite2_ stays hidden while
        // idle; from then on the two alternate.
        const bool second = runSprite2_->isVisible();
        runSprite1_->setVisible(second);
        runSprite2_->setVisible(!second);
    }
}

void Cockroach::changeMode() {
    if (pictureMode_ == kIdle) pictureMode_ = kRunning;
}
