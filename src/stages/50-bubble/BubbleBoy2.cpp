/*
 * Shows the boy's states by hiding and showing child sprites that all exist from construction, so
 * no picture is loaded later except the tacks. A round runs from setbreakImg, which undoes
 * whatever the last round left, to bubbleStart, whose growth ends by calling the stage. The stage
 * judges and calls back bubbleBreak on a burst. Both calls find the stage through parent(), so the
 * boy must be a direct child of Stage50; under another parent the bubble would not grow.
 */
#include "stages/50-bubble/BubbleBoy2.h"

#include <cmath>

#include "engine/action/Actions.h"
#include "engine/base/Random.h"
#include "play/StageKit.h"
#include "stages/50-bubble/Stage50.h"

namespace {

constexpr float kRestScale = 0.2f;
constexpr float kBurstFade = 0.7f;  // s
constexpr float kFailDelay = 1.0f;  // s from the burst to the stage's fail

// Clearing the top bit keeps the int non-negative, so the remainders taken below cannot be
// negative.
int randomDraw() {
    return int(eng::Random::shared().next() & 0x7fffffff);
}

}  // namespace

BubbleBoy2::BubbleBoy2() {
    boyIdle_ = jiffy::makeSprite("stage50_boy01.png");
    boyBlowing_ = jiffy::makeSprite("stage50_boy02.png");
    boyPopped_ = jiffy::makeSprite("stage50_boy03.png");
    for (eng::Sprite* boy : {boyIdle_, boyBlowing_, boyPopped_}) {
        boy->setAnchorPoint({0.5f, 0});
        addChild(boy, 0);
    }
    bubble_ = jiffy::makeSprite("stage50_ball01.png");
    bubble_->setScale(kRestScale);
    // Measured after scaling, so the mouth offset follows the resting bubble and not the full
    // picture.
    const float restWidth = bubble_->boundingBox().size.width;
    const eng::Vec2 mouth{-0.07f * restWidth, 0.45f * boyIdle_->boundingBox().size.height};
    bubble_->setPosition(mouth);
    addChild(bubble_, 2);
    burst_ = jiffy::makeSprite("stage50_ball02.png");
    burst_->setPosition(mouth);
    burst_->setVisible(false);
    addChild(burst_, 1);
    targetRing_ = jiffy::makeSprite("stage50_end.png");
    targetRing_->setPosition(mouth);
    targetRing_->setVisible(false);
    addChild(targetRing_, 1);
    // The tacks hang on a node of their own at the mouth, so turning it carries them round the
    // bubble without turning the bubble.
    tackRing_ = eng::Node::create();
    tackRing_->setPosition(mouth);
    addChild(tackRing_, 1);
}

BubbleBoy2::~BubbleBoy2() = default;

float BubbleBoy2::bubbleRestScale() const {
    return kRestScale;
}

void BubbleBoy2::setbreakImg(float scale, int tacks, int spin) {
    // A growth still running would otherwise reach its end in the new round and make the stage
    // judge a burst.
    bubble_->stopAllActions();
    boyIdle_->setVisible(true);
    boyBlowing_->setVisible(false);
    boyPopped_->setVisible(false);
    bubble_->setScale(kRestScale);
    bubble_->setVisible(true);
    burst_->stopAllActions();
    burst_->setVisible(false);
    // The fade of an earlier burst leaves the sprite transparent.
    burst_->setOpacity(255);
    targetRing_->setVisible(false);
    while (eng::Node* tack = tackRing_->getChildByTag(kTackTag)) tackRing_->removeChild(tack, true);

    // Tack i lands in the first half of its share of the circle, so tacks never crowd: four tacks
    // give 45, hence 0-44, 90-134, 180-224 and 270-314 degrees. The zero case avoids a division by
    // zero when an attempt is reset.
    const int sector = tacks > 0 ? 180 / tacks : 0;  // whole degrees
    const float pictureRadius = bubble_->contentSize().width / 2;
    for (int i = 0; i < tacks; ++i) {
        // The first marks the target exactly; the others lie between it and the full picture.
        const float size = i == 0 ? scale : scale + float(randomDraw() % (101 - int(scale * 100))) / 100;
        const float radius = pictureRadius * size;
        float angle = 90;
        if (tacks == 1)
            tackRing_->setRotation(0);
        else
            angle = float(2 * i * sector + randomDraw() % sector);
        eng::Sprite* tack = jiffy::makeSprite("stage50_thumbtack.png");
        tack->setAnchorPoint({0, 0});  // the point
        const float m = eng::degreesToRadians(angle);
        tack->setPosition(radius * std::cos(m), radius * std::sin(m));
        // The unturned picture already points outward at 45 degrees; the top tack, at 90, is
        // turned by -45.
        tack->setRotation(45 - angle);
        tackRing_->addChild(tack, 0, kTackTag);
    }
    // Without this the spins of successive rounds would add up.
    tackRing_->stopAllActions();
    if (tacks >= 3) tackRing_->runAction(eng::repeatForever(eng::rotateBy(1, float(spin))));
}

void BubbleBoy2::bubbleStart() {
    auto* stage = dynamic_cast<Stage50*>(parent());
    if (!stage) return;
    boyIdle_->setVisible(false);
    boyBlowing_->setVisible(true);
    const float stretch = 1 + stage->popMargin();
    // With a target of 0.8, a growth time of 2 s and a margin of 0.03, the bubble reaches 0.824
    // after 2.06 s. Letting go stops this action, so growthEnded is not called as well.
    bubble_->runAction(
        eng::sequence(eng::scaleTo(stretch * stage->growTime(), stretch * stage->targetScale()),
                      eng::call([stage] { stage->growthEnded(); })));
}

void BubbleBoy2::bubbleBreak() {
    boyIdle_->setVisible(false);
    boyBlowing_->setVisible(false);
    boyPopped_->setVisible(true);
    bubble_->setVisible(false);
    burst_->setVisible(true);
    burst_->runAction(eng::fadeOut(kBurstFade));
    targetRing_->setVisible(false);
    // The timer belongs to the stage, which cancels it when the attempt is reset.
    if (auto* stage = dynamic_cast<Stage50*>(parent())) stage->displayFailLater(kFailDelay);
}
