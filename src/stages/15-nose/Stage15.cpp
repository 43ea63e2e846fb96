/*
 * Runs six timed pulls as a chain of timers and actions. resetStage draws the values for all six,
 * and goNextRound takes one set, builds the zones and queues the climb that powerSchedule carries
 * out. A tap in stageClick or the timeout in speedOver ends the climb, and both go through
 * pullHair and pullHair2 to displayPassRound, which scores the pull. Between pulls powerDown sinks
 * the pointer to the next start. goNextRound raises roundCount near its end, so code before that
 * sees the pull's index and code after it the pull's number.
 */
#include "stages/15-nose/Stage15.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <fmt/format.h>

#include "core/D.h"
#include "core/SoundManager.h"
#include "core/Utility.h"
#include "engine/action/Actions.h"
#include "engine/base/Random.h"
#include "engine/text/LabelBMFont.h"
#include "play/StageRegistry.h"

namespace {

// Constructed during static initialisation, which hands over the number 15 and the factory; no
// other code here names the object.
const jiffy::StageRegistrar registrar(15, &Stage15::create);

constexpr float kWideButton = 1.122807f;
constexpr float kRestHairScale = 0.2f;
constexpr float kFallSeconds = 0.6f;  // the pointer sinks to the next start in this time
constexpr float kNextPullDelay = 0.5f;
constexpr float kPassDelay = 1.0f;
constexpr float kVerdictSeconds = 0.5f;
constexpr const char* kFailReason = "INSTANT_FAIL_STAGE15_TIME_OUT";

// Draws one of the remaining candidates, each equally likely, and takes it out.
float drawFrom(std::vector<float>& candidates) {
    // The list must not be empty, since its size is the bound of the draw.
    const std::size_t i = std::size_t(eng::Random::shared().below(int(candidates.size())));
    const float value = candidates[i];
    candidates.erase(candidates.begin() + std::ptrdiff_t(i));
    return value;
}

// Read from the bounding box, so a caller that asks again while the hair stretches gets its new
// lower end.
float bottomOf(const eng::Node* node) {
    return node->boundingBox().origin.y;
}

}  // namespace

Stage15::Stage15() : sounds_({"01_eggHit.mp3"}) {
    addStageThresholds(15);
}

// --- the scene

void Stage15::initStage() {
    const float W = D::W(), H = D::H();
    for (eng::Object* item : *colorButtons) static_cast<eng::Node*>(item)->setVisible(false);
    eng::Sprite* background = jiffy::makeSprite("15_bg.jpg");
    background->setPosition(D::Center());
    addChild(background, -1);

    // The button stands on the screen's lower edge. Widening it touches x alone, so the bar can
    // still be placed by the unscaled height.
    bigButton_ = jiffy::makeSprite("15_button.png");
    if (jiffy::isWideTarget()) bigButton_->setScaleX(kWideButton);
    bigButton_->setPosition(W / 2, bigButton_->contentSize().height / 2);
    addChild(bigButton_, 3);

    strengthBar_ = jiffy::makeSprite("15_strength01.png");
    const eng::Size bar = strengthBar_->contentSize();
    strengthBar_->setPosition(bar.width / 2, bigButton_->contentSize().height + bar.height / 2);
    addChild(strengthBar_, 2);

    pointer_ = jiffy::makeSprite("15_strength06.png");
    pointer_->setPosition(strengthBar_->x(), strengthBar_->y());
    addChild(pointer_, 4);
    // As a child of the pointer the label moves along with it and needs no placing of its own.
    powerLabel_ = eng::LabelBMFont::create("0", "magnum_680px.fnt");
    powerLabel_->setAnchorPoint({0.5f, 0.5f});
    powerLabel_->setPosition(pointer_->contentSize().width, pointer_->contentSize().height / 2);
    pointer_->addChild(powerLabel_);

    nose_ = jiffy::makeSprite("15_nose01.png");
    const eng::Size nose = nose_->contentSize();
    nosePlace_ = {W - 0.08f * nose.width, H - 0.4f * nose.height};
    nose_->setPosition(nosePlace_);
    addChild(nose_, 1);

    // The anchor in the middle of the top edge is the hair's root: a larger scaleY makes it grow
    // downwards while hairPlace_ stays put.
    hair_ = jiffy::makeSprite("15_nose04.png");
    hair_->setAnchorPoint({0.5f, 1});
    const eng::Rect noseBox = nose_->boundingBox();
    hairPlace_ = {noseBox.origin.x + 0.26f * nose.width, noseBox.origin.y + 0.25f * nose.height};
    hair_->setPosition(hairPlace_);
    addChild(hair_, 1);

    hand_ = jiffy::makeSprite("15_hand.png");
    hand_->setAnchorPoint({0.533f, 0.914f});
    hand_->setPosition(hair_->x(), bottomOf(hair_));
    addChild(hand_, 1);

    // Filled once these sprites exist, as it copies plain pointers. The two zones are left out
    // because buildZones replaces them for each pull.
    sceneNodes_ = {bigButton_, strengthBar_, pointer_, powerLabel_, nose_, hair_, hand_};
    targetZone_ = nullptr;
    topZone_ = nullptr;
    startList_.clear();
    zoneList_.clear();
    riseList_.clear();
    delayList_.clear();
    startTutorial();
}

float Stage15::barBottom() const {
    return bottomOf(strengthBar_);
}

float Stage15::barHeight() const {
    return strengthBar_->boundingBox().size.height;
}

// Takes a share of the bar, 0 at its bottom and 1 at its top. Climb and descent count on from
// pointerFraction_, so move the pointer vertically through here to keep picture and number in
// step.
void Stage15::placePointer(float fraction) {
    pointer_->setPosition(pointer_->x(), barBottom() + fraction * barHeight());
    pointerFraction_ = fraction;
}

void Stage15::restFace() {
    jiffy::swapPicture(nose_, "15_nose01.png");
    nose_->setPosition(nosePlace_);
}

// Undoes what a pull does to the hair, except for its position. pullHair2 moves the anchor to a
// corner, so it has to be set back here. The position changes in the last pull alone, and
// resetStage restores that.
void Stage15::restHair() {
    jiffy::swapPicture(hair_, "15_nose04.png");
    hair_->setScaleY(kRestHairScale);
    hair_->setRotation(0);
    hair_->setAnchorPoint({0.5f, 1});
}

// --- an attempt

void Stage15::resetStage() {
    StageLayer::resetStage();
    // Timers and actions left from an interrupted attempt go before the new state is set up, or an
    // old powerSchedule or pullHair2 could still run into it.
    unscheduleAllTimers();
    stopAllActions();
    for (eng::Node* node : sceneNodes_) {
        node->stopAllActions();
        node->unscheduleAllTimers();
    }
    timedOut_ = false;
    canPull_ = false;
    bigButton_->setVisible(true);
    // Puts the pointer 1% of the screen height above the bar's bottom: with a height of 1000 and a
    // bar of 500 the fraction is 0.02, which placePointer turns back into 10.
    placePointer(0.01f * D::H() / std::max(1.0f, barHeight()));
    if (topZone_) topZone_->removeFromParent();
    if (targetZone_) targetZone_->removeFromParent();
    topZone_ = nullptr;
    targetZone_ = nullptr;

    restFace();
    hair_->stopAllActions();
    restHair();
    hair_->setPosition(hairPlace_);
    // The anchor is near the hand's top edge, so at half its height below zero the whole hand is
    // under the screen.
    hand_->setPosition(hair_->x(), -hand_->contentSize().height / 2);

    points_ = 0;
    powerLabel_->setVisible(false);
    powerLabel_->setString("0");

    roundTable->clear();
    startList_.clear();
    zoneList_.clear();
    riseList_.clear();
    delayList_.clear();
    // The number six is also built into the formulas below, which divide by 5 to reach their end
    // values at the last index.
    pullCount_ = 6;
    overDelay_ = 0.2f;
    maxPoints_ = 100;
    zoneCenter_ = 0.8f;
    startFraction_ = 0;

    // The zone narrows from pull to pull; starts, rise times and waits come shuffled.
    std::vector<float> starts, rises, delays;
    // The index wraps, which gives the starts 0, 0.1, 0.2, 0.25, 0 and 0.1. Rise times run from
    // 0.6 to 0.85 s in steps of 0.05, waits from 0 to 1.5 s in steps of 0.3.
    constexpr float kStarts[] = {0.0f, 0.1f, 0.2f, 0.25f};
    for (int i = 0; i < pullCount_; ++i) {
        starts.push_back(kStarts[i % 4]);
        rises.push_back((0.85f - 0.6f) * float(i) / 5 + 0.6f);
        delays.push_back((1.5f - 0) * float(i) / 5 + 0);
    }
    // Zone heights are used in order: 0.12, 0.102, 0.084, 0.066, 0.048 and 0.03 of the bar. The
    // other three values are drawn separately, so a start can meet any rise time and any wait.
    for (int i = 0; i < pullCount_; ++i) {
        zoneList_.push_back(0.12f - (0.12f - 0.03f) * float(i) / 5);
        startList_.push_back(drawFrom(starts));
        riseList_.push_back(drawFrom(rises));
        delayList_.push_back(drawFrom(delays));
    }
    startToPlay();
}

// --- a pull

void Stage15::goNextRound() {
    unschedule(&Stage15::pullHandAction);
    timedOut_ = false;
    powerLabel_->setVisible(false);
    bigButton_->setVisible(true);
    restFace();
    restHair();
    hand_->setPosition(hair_->x(), -hand_->contentSize().height / 2);

    // Read before roundCount goes up, so a count of 0 takes the first entry. The clamp keeps the
    // index inside the lists.
    const std::size_t k = std::size_t(std::clamp(roundCount, 0, pullCount_ - 1));
    const float zone = zoneList_[k];
    startFraction_ = startList_[k];
    const float rise = riseList_[k];
    const float wait = delayList_[k];
    buildZones(zone);

    placePointer(startFraction_);
    // Sets points_ to 0 for the start position, so a tap during the wait does not score with an
    // old value.
    setPowerLabel();

    // The speed begins at half the mean and gains a third of the mean after each of the first
    // three quarters of the rise time. With start 0.2 and rise 0.8 the mean is 1 bar a second and
    // the speeds are 0.5, 0.833, 1.167 and 1.5. Over 0.2 s each they cover 0.1 + 0.167 + 0.233 +
    // 0.3 = 0.8, just the way left to the top.
    const float speed = (1 - startFraction_) / rise;
    speedStep_ = speed * (1 - 0.5f) * 2 / 3;
    riseSpeed_ = speed * 0.5f;
    auto* speedUp = eng::sequence(eng::delay(rise / 4), eng::call([this] { powerUp(); }));
    // Wait, start and speed-ups share one action on the layer, so a single stopAllActions cancels
    // whatever is left of them.
    runAction(
        eng::sequence(eng::delay(wait), eng::call([this] { startPowerUp(); }), eng::repeat(speedUp, 3)));
    ++roundCount;
    canPull_ = true;
}

// The top part over the bar from the zone's centre line up, and the target zone round that line.
void Stage15::buildZones(float zone) {
    const int z = strengthBar_->zOrder();
    const float x = strengthBar_->x();
    if (topZone_) topZone_->removeFromParent();
    topZone_ = jiffy::makeSprite("15_strength02.png");
    addChild(topZone_.get(), z);
    const eng::Size top = topZone_->contentSize();
    for (float y : {0.0f, top.height}) {
        eng::Sprite* edge = jiffy::makeSprite("15_strength04.png");
        edge->setPosition(top.width / 2, y);
        topZone_->addChild(edge);
    }
    // Stretches the picture over the part above the centre line, here 0.2 of the bar. The scale
    // must be set before topHeight reads it.
    topZone_->setScaleY(barHeight() * (1 - zoneCenter_) / std::max(1.0f, top.height));
    const float topHeight = top.height * topZone_->scaleY();
    topZone_->setPosition(x, barBottom() + barHeight() - topHeight / 2);

    if (targetZone_) targetZone_->removeFromParent();
    targetZone_ = jiffy::makeSprite("15_strength03.png");
    targetZone_->setPosition(x, barBottom() + zoneCenter_ * barHeight());
    addChild(targetZone_.get(), z);
    const eng::Size box = targetZone_->contentSize();
    eng::Sprite* centre = jiffy::makeSprite("15_strength05.png");
    centre->setPosition(box.width / 2, box.height / 2);
    targetZone_->addChild(centre);
    for (float y : {0.0f, box.height}) {
        eng::Sprite* edge = jiffy::makeSprite("15_strength04.png");
        edge->setPosition(box.width / 2, y);
        targetZone_->addChild(edge);
    }
    // The zone lies evenly round the centre line: 0.12 at 0.8 spans 0.74 to 0.86 of the bar, and
    // the last pull's 0.03 spans 0.785 to 0.815.
    targetZone_->setScaleY(barHeight() * zone / std::max(1.0f, box.height));
    // The line is a child of the stretched zone, so the inverse scale gives it back its own
    // thickness.
    centre->setScaleY(1 / targetZone_->scaleY());
    // roundCount has not gone up yet, so the counts 0, 1 and 2 show the line.
    centre->setVisible(roundCount <= 2);
}

void Stage15::startPowerUp() {
    unschedule(&Stage15::powerSchedule);
    schedule(&Stage15::powerSchedule, 0);
}

void Stage15::powerUp() {
    riseSpeed_ += speedStep_;
}

void Stage15::powerSchedule(float dt) {
    float f = pointerFraction_ + riseSpeed_ * dt;
    // At the top the pointer is held at 1 and speed-ups not yet run are dropped. speedOver follows
    // after 0.2 s, and until then a tap is still taken.
    if (f >= 1) {
        f = 1;
        stopAllActions();
        unschedule(&Stage15::powerSchedule);
        scheduleOnce(&Stage15::speedOver, overDelay_);
    }
    placePointer(f);
    setPowerLabel();
}

// 100 inside the zone, nothing above it, and below it the share of the way from the start.
void Stage15::setPowerLabel() {
    // With a start of 0.2 and a zone from 0.74, a pointer at 0.47 has covered 0.27 of 0.54 and
    // gets 50. The cut to a whole number leaves 99 just below the zone. Starts are at most 0.25
    // and the zone's bottom at least 0.74, so the divisor stays positive.
    const float y = pointer_->y();
    float value = 0;
    if (targetZone_) {
        const eng::Rect zone = targetZone_->boundingBox();
        const float zoneBottom = zone.origin.y, zoneTop = zone.origin.y + zone.size.height;
        const float from = barBottom() + startFraction_ * barHeight();
        if (y < zoneBottom)
            value = std::trunc(maxPoints_ * (y - from) / (zoneBottom - from));
        else if (y <= zoneTop)
            value = maxPoints_;
    }
    points_ = std::max(0.0f, value);
    powerLabel_->setString(fmt::format("{:.0f}", points_));
}

// --- the tap

void Stage15::stageClick(eng::Vec2 location) {
    if (gameStatus != GAME_STATUS_PLAYING || !canPull_) return;
    const eng::Rect button = bigButton_->boundingBox();
    const eng::Rect hit =
        Utility::getBoundingBox(bigButton_, 0.2f * button.size.width, 0.3f * button.size.height);
    if (!hit.containsPoint(location)) return;
    // Shuts out further taps until goNextRound opens the next pull.
    canPull_ = false;
    // Ends the climb, the queued speed-ups and the timeout. A tap in the 0.2 s at the top thus
    // scores 0, being above the zone, but leaves timedOut_ false, so pullHair does not ask for the
    // instant fail.
    stopAllActions();
    unschedule(&Stage15::powerSchedule);
    unschedule(&Stage15::speedOver);
    powerLabel_->setVisible(true);
    bigButton_->setVisible(false);
    pullHair();
}

void Stage15::speedOver(float) {
    canPull_ = false;
    timedOut_ = true;
    points_ = 0;
    powerLabel_->setVisible(true);
    powerLabel_->setString("0");
    pullHair();
}

// --- the pull

void Stage15::pullHair() {
    // When instantFail returns true the pull stops here; otherwise a timed-out pull goes on with 0
    // points.
    if (timedOut_ && instantFail(kFailReason)) return;
    SoundManager::playEffect("01_eggHit.mp3");
    jiffy::swapPicture(nose_, "15_nose02.png");
    hand_->setPosition(hair_->x(), bottomOf(hair_));
    // Better pulls last longer: 100 points take 2 s, 50 take 1 s, and 15 or fewer the minimum of
    // 0.3 s.
    const float d = std::max(0.3f, 2 * points_ / 100);
    pullTime_ = d;

    const float w = nose_->contentSize().width;
    const float step = 0.04f * d;
    // Five moves repeated five times make 25 steps of 0.04 d, so the shaking lasts d. The offsets
    // add up to 0, which brings the nose back after each round.
    auto* shake = eng::sequence(eng::moveBy(step, {-0.005f * w, 0}), eng::moveBy(step, {0.01f * w, 0}),
                                eng::moveBy(step, {-0.01f * w, 0}), eng::moveBy(step, {0.01f * w, 0}),
                                eng::moveBy(step, {-0.005f * w, 0}));
    nose_->runAction(eng::sequence(eng::repeat(shake, 5), eng::call([this] { pullHair2(); })));

    // Ten rounds of five steps last twice d, so the hair is still wiggling when pullHair2 stops
    // it. The stretch ends at 0.2 + 0.4 d: 1.0 for a 2 s pull, 0.32 for the shortest.
    auto* wiggle = eng::sequence(eng::rotateBy(step, -3), eng::rotateBy(step, 3), eng::rotateBy(step, 3),
                                 eng::rotateBy(step, -3), eng::delay(step));
    hair_->runAction(eng::spawn(eng::scaleTo(d, 1, 0.2f + 0.4f * d), eng::repeat(wiggle, 10)));
    schedule(&Stage15::pullHandAction, 0);
}

// The hand keeps hold of the wiggling hair's end.
void Stage15::pullHandAction(float) {
    // Turns the hair's tilt into a sideways shift: at a rotation of -3 degrees the hand sits about
    // 0.052 of its height further right.
    const float radians = -hair_->rotation() * std::numbers::pi_v<float> / 180;
    hand_->setPosition(hair_->x() + hand_->contentSize().height * std::sin(radians), bottomOf(hair_));
}

void Stage15::pullHair2() {
    // Runs when the nose has finished shaking. The following timer must end before the hand moves
    // off, or it would set the hand back to the hair.
    unschedule(&Stage15::pullHandAction);
    hair_->stopAllActions();
    nose_->stopAllActions();
    pullTime_ = 0.4f * points_ / 100;
    restFace();
    hand_->runAction(eng::moveBy(0.3f, {0, -D::H()}));
    jiffy::swapPicture(hair_, "15_nose03.png");
    hair_->setRotation(0);
    hair_->setAnchorPoint({1, 1});
    auto* passRound = eng::call([this] { displayPassRound(); });
    // roundCount already includes this pull, so equality marks the last one. That hair drops by a
    // screen height, while earlier ones shrink to near their resting length in at most 0.4 s.
    if (roundCount == pullCount_)
        hair_->runAction(eng::sequence(eng::moveBy(pullTime_, {0, -D::H()}), passRound));
    else
        hair_->runAction(eng::sequence(eng::scaleTo(pullTime_, 1, 0.22f), passRound));
}

// --- between pulls and at the end

void Stage15::displayPassRound() {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    totalScore += points_;
    powerLabel_->setVisible(false);
    // points_ is a whole number by now, so 99 is GREAT and PERFECT takes a stop inside the zone.
    const ROUND_RESULT grade = points_ <= 0     ? ROUND_RESULT_BAD
                               : points_ >= 100 ? ROUND_RESULT_PERFECT
                               : points_ >= 80  ? ROUND_RESULT_GREAT
                               : points_ >= 50  ? ROUND_RESULT_GOOD
                                                : ROUND_RESULT_OKAY;
    displayRoundResult(grade, true, kVerdictSeconds);
    if (roundCount == pullCount_) {
        displayPassGame();
        return;
    }
    // Makes stageClick and displayPassRound return at once while the pointer sinks.
    gameStatus = GAME_STATUS_READY;
    restHair();
    // roundCount is now the index of the next pull. From 0.8 down to a start of 0.2 the speed is
    // 0.6 / 0.6 = 1 bar a second.
    startFraction_ = startList_[std::size_t(std::clamp(roundCount, 0, pullCount_ - 1))];
    fallSpeed_ = (pointerFraction_ - startFraction_) / kFallSeconds;
    schedule(&Stage15::powerDown, 0);
}

void Stage15::powerDown(float dt) {
    float f = pointerFraction_ - fallSpeed_ * dt;
    // Also holds in an ordinary first step when the pointer was stopped below the next start: the
    // speed is then negative, and the pointer jumps up to the start.
    if (f <= startFraction_) {
        f = startFraction_;
        unschedule(&Stage15::powerDown);
        scheduleOnce(&Stage15::startNextPullLater, kNextPullDelay);
    }
    placePointer(f);
    // Overwrites points_, which displayPassRound has already added to totalScore.
    setPowerLabel();
}

void Stage15::startNextPullLater(float) {
    startToPlay();
}

void Stage15::displayPassGame() {
    passPlayAfter(kPassDelay);
}

// --- pause and the rest of the contract

void Stage15::pause() {
    StageLayer::pause();
    // Shaking, wiggle and the hand's exit run on the sprites and not on the layer, so the sprites
    // are held one by one.
    for (eng::Node* node : sceneNodes_) holdForPause(node);
}

void Stage15::resume() {
    StageLayer::resume();
}

void Stage15::startTutorial() {
    StageLayer::startTutorial();
}

void Stage15::stopTutorial() {
    StageLayer::stopTutorial();
}
