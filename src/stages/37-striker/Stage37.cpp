/*
 * Plays one timed round of tapping and then a scripted strike, with power_ as the value both
 * halves share. resetStage restores the tuning and the machine; goNextRound opens a column and
 * starts the drain and the clock. Taps raise power_, the drain lowers it each frame, and
 * setHandPos turns it into the hand's angle. timerTimeOut stops all that and derives a swing and a
 * flight time, from which the parts of the strike take their delays. The end of the white flash
 * leads on to the pass, where power_ becomes the score, so it must not change once the clock runs
 * out.
 */
#include "stages/37-striker/Stage37.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "core/D.h"
#include "core/SoundManager.h"
#include "core/Utility.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Layer.h"
#include "play/StageRegistry.h"

namespace {

const jiffy::StageRegistrar registrar(37, &Stage37::create);

constexpr float kScoreFactor = 10;        // points a unit of power
constexpr int kSwitches = 8;              // columns opened in a round
constexpr float kFirstSwitch = 0.5f;      // s
constexpr float kSwitchStep = 1.0f / 8;   // s
// The swing takes a share of this in proportion to its angle: 160 degrees in 0.4 s, so the mallet
// falls at 400 degrees a second from any height.
constexpr float kFullSwing = 0.4f;        // s, from full power to the strike
constexpr float kFullFlight = 0.2f;       // s, the puck's flight to the bell
constexpr float kSegmentGapOfH = 0.002f;  // of H
constexpr int kFullBar = 17;              // segments
constexpr float kRechargeEvery = 2.5f;    // s, and up to 0.9 s more
constexpr float kPassDelay = 1.0f;        // s
constexpr float kVerdictTime = 0.5f;      // s
constexpr float kFlashTime = 0.2f;        // s, each way
constexpr std::uint8_t kCoverAlpha = 180;
constexpr std::uint8_t kFlashAlpha = 50;
constexpr const char* kRechargeA = "37_hammerRecharge1-1.mp3";
constexpr const char* kRechargeB = "37_hammerRecharge1-2.mp3";
constexpr const char* kHit = "37_hammerRingsBell1-1.mp3";
constexpr const char* kBell = "37_hammerRingsBell1-2.mp3";

// The draw stays unsigned, so a remainder taken from it can't be negative and can serve as an
// index.
unsigned randomDraw() {
    return eng::Random::shared().next();
}

}  // namespace

Stage37::Stage37() : scoreFactor_(kScoreFactor), sounds_({kRechargeA, kRechargeB, kHit, kBell}) {
    addStageThresholds(37);
}

Stage37::~Stage37() = default;

int Stage37::columnOf(float x) {
    const float W = D::W();
    return jiffy::laneBetween(x, 0.33f * W, 0.67f * W, jiffy::OnBorder::Middle);
}

// The bounds are strict, so a hand at exactly -15 degrees gets 1.5. With powerDecay_ at -15 the
// four steps drain 27, 22.5, 18 and 15 units of power a second.
float Stage37::drainFactor(float handAngle) {
    if (handAngle > -15) return 1.8f;
    if (handAngle > -60) return 1.5f;
    if (handAngle > -90) return 1.2f;
    return 1;
}

// --- the scene

void Stage37::initStage() {
    setScoreMode(SCORE_MODE_SECONDS);
    // goNextRound starts the clock itself, after it has set the limit, the start value and the
    // direction.
    setIsTimerAutoStart(false);
    jiffy::addLanePictures(this, -3);
    buildButtonCovers();
    // The middle button gives the height on which the machine and the man stand; with fewer than
    // two buttons they stand on the bottom edge.
    const float buttonHeight = colorButtons->size() > 1
                                   ? static_cast<eng::Node*>(colorButtons->at(1))->boundingBox().size.height
                                   : 0;
    buildMachine(buttonHeight);
    // Must follow buildMachine: the man's place is measured from the right edge of baseSprite_.
    buildStriker(buttonHeight);
    startTutorial();
}

// A mark on each colour button, and a cover with a padlock over it for the columns that take no taps.
void Stage37::buildButtonCovers() {
    for (std::size_t i = 0; i < colorButtons->size() && i < covers_.size(); ++i) {
        auto* button = static_cast<eng::Node*>(colorButtons->at(i));
        eng::Sprite* mark = jiffy::makeSprite("stage37_btn.png");
        mark->setPosition(button->contentSize().width / 2, button->contentSize().height / 2);
        button->addChild(mark);
        // The mark is a child of the button and uses its unscaled content size; the cover is a
        // child of the stage and needs the size as drawn there.
        const eng::Size box = button->boundingBox().size;
        eng::LayerColor* cover = eng::LayerColor::create({0, 0, 0, kCoverAlpha});
        cover->setContentSize(box);
        cover->setPosition(button->x() - 0.5f * box.width, 0);
        // A padlock says at a glance that the column takes no taps.
        eng::Sprite* lock = jiffy::makeSprite("stage37_lock.png");
        lock->setPosition(0.5f * box.width, 0.5f * box.height);
        cover->addChild(lock);
        addChild(cover, 21);
        covers_[i] = cover;
    }
}

// The bell tower on its base, left of the man: the pad, the bell and the puck that rises.
void Stage37::buildMachine(float buttonHeight) {
    baseSprite_ = jiffy::makeSprite("stage37_machine01.png");
    const eng::Size baseBox = baseSprite_->boundingBox().size;
    // Three coordinate spaces are nested from here: the base lies in the stage, the tower and the
    // pad in the base, the bell and the puck in the tower. Heights computed for the puck are
    // therefore measured from the tower's foot.
    baseSprite_->setPosition(0.5f * baseBox.width, 0.5f * buttonHeight + 0.5f * baseBox.height);
    addChild(baseSprite_, -2);
    const eng::Size baseSize = baseSprite_->contentSize();

    towerSprite_ = jiffy::makeSprite("stage37_machine05.png");
    const eng::Size towerBox = towerSprite_->boundingBox().size;
    towerSprite_->setPosition(0.05f * baseSize.width + 0.5f * towerBox.width,
                              baseSize.height + 0.5f * towerBox.height);
    baseSprite_->addChild(towerSprite_, -1);

    padSprite_ = jiffy::makeSprite("stage37_machine03.png");
    // padRestY() reads both baseSprite_ and padSprite_, so the pad must be made before it is
    // placed.
    padSprite_->setPosition(0.95f * baseSize.width - 0.5f * padSprite_->boundingBox().size.width, padRestY());
    baseSprite_->addChild(padSprite_, -1);

    const eng::Size towerSize = towerSprite_->contentSize();
    bellSprite_ = jiffy::makeSprite("stage37_machine02.png");
    // With the anchor near the left edge the bell rocks about that end when timerTimeOut shakes
    // it.
    bellSprite_->setAnchorPoint({0.03f, 0.5f});
    bellSprite_->setPosition(0.5f * towerSize.width, 0.92f * towerSize.height);
    towerSprite_->addChild(bellSprite_, 1);

    puckSprite_ = jiffy::makeSprite("stage37_machine04.png");
    // Anchored at its lower left corner, the puck has its lower edge at y, and 0 is its rest at
    // the tower's foot.
    puckSprite_->setAnchorPoint({0, 0});
    puckSprite_->setPosition(0.2f * towerSize.width, 0);
    towerSprite_->addChild(puckSprite_, 1);
}

// The man right of the machine, his hand and the mallet in it.
void Stage37::buildStriker(float buttonHeight) {
    const float W = D::W();
    eng::Sprite* man = jiffy::makeSprite("stage37_man.png");
    const eng::Size manBox = man->boundingBox().size;
    man->setPosition(baseSprite_->boundingBox().maxX() + 0.175f * W + 0.5f * manBox.width,
                     buttonHeight + 0.47f * manBox.height);
    addChild(man, -2);

    handSprite_ = jiffy::makeSprite("stage37_hand.png");
    // The anchor is the point the arm turns about, so setHandPos only has to set a rotation. The
    // mallet is a child of the hand and swings with it.
    handSprite_->setAnchorPoint({0.2f, 0.165f});
    handSprite_->setPosition(0.5f * man->contentSize().width, 0.51f * man->contentSize().height);
    handSprite_->setRotation(handMinAngle_);
    man->addChild(handSprite_, 0);

    eng::Sprite* mallet = jiffy::makeSprite("stage37_mallet.png");
    mallet->setAnchorPoint({1, 0.5f});
    mallet->setPosition(handSprite_->contentSize().width + 0.8f * mallet->boundingBox().size.width,
                        0.85f * handSprite_->contentSize().height);
    handSprite_->addChild(mallet, -1);
}

float Stage37::padRestY() const {
    return baseSprite_->contentSize().height + 0.25f * padSprite_->boundingBox().size.height;
}

// --- an attempt

void Stage37::resetStage() {
    // The order below matters: the angles must be set before anglePerPower_ is derived and before
    // resetStatus turns the hand to its rest, and resetStatus empties switchDelays_, so the waits
    // are filled in after it.
    StageLayer::resetStage();
    rechargeToggle_ = 0;
    roundTable->clear();
    roundLimit_ = 1;
    handMaxAngle_ = 0;
    handMinAngle_ = -150;
    strikeAngle_ = -160;
    roundTime_ = 8;
    tapPower_ = 4;
    powerDecay_ = -15;
    // MAX is in points, so it is divided by scoreFactor_ to get power. With a MAX of 300, full
    // power is 30, a unit turns the hand 5 degrees and a tap of 4 turns it 20.
    anglePerPower_ = (handMaxAngle_ - handMinAngle_) / (maxThreshold() / scoreFactor_);
    resetStatus();
    for (int i = 0; i < kSwitches; ++i) {
        // Gives 0.5, 0.625, 0.75 and so on up to 1.375 s, 7.5 s in all.
        const float wait = kFirstSwitch + kSwitchStep * float(i);
        switchDelays_.push_back(float(std::round(double(wait) * 1e6) / 1e6));  // kept as "%f" texts
    }
    // This call makes no sound, as resetStatus has just cleared isCharging_; it only starts the
    // chain, whose next turn comes 2.5 to 3.4 s later.
    playRechargeSound(0);
    startToPlay();
}

void Stage37::resetStatus() {
    power_ = 0;
    // -1 matches no column: no tap counts yet, and the first pick is free to take any of the
    // three.
    openColumn_ = -1;
    isCharging_ = false;
    // The references keep these nodes valid even when they have already left the scene, so asking
    // for the parent is sound.
    for (const eng::Ref<eng::Node>& node : strikeNodes_)
        if (node->parent()) node->removeFromParent(true);
    strikeNodes_.clear();
    for (eng::LayerColor* cover : covers_)
        if (cover) cover->setVisible(true);
    switchDelays_.clear();
    // Each part is stopped before it is put back; an action still running would move it away
    // again.
    handSprite_->stopAllActions();
    handSprite_->setRotation(handMinAngle_);
    puckSprite_->stopAllActions();
    puckSprite_->setPosition(puckSprite_->x(), 0);
    padSprite_->stopAllActions();
    padSprite_->setPosition(padSprite_->x(), padRestY());
    bellSprite_->stopAllActions();
    bellSprite_->setRotation(0);
}

// --- the round

void Stage37::goNextRound() {
    coverVisOrNot();
    // Runs every frame until timerTimeOut unschedules it.
    schedule(&Stage37::scheduleSubHandRotation);
    isCharging_ = true;
    setTimerLimit(0);
    totalScore = 0;
    // In this round roundScore holds the seconds left, not points: it starts at 8 and counts down
    // to the limit of 0.
    roundScore = roundTime_;
    updateScoreLb(roundScore);
    setIsTimerCountDown(true);
    startTimeModeTimer();
}

// The open column moves to one of the other two; seven of the eight waits are used in a round.
void Stage37::coverVisOrNot() {
    eng::Ref<eng::Array> order = Utility::getRandomArrayBetweenTwoInteger(0, 2);
    std::vector<int> columns;
    for (eng::Object* item : *order) {
        const int column = std::stoi(static_cast<eng::String*>(item)->text());
        // Leaving out the open column keeps two candidates in random order, and the first is
        // taken. On the first call of a round openColumn_ is -1 and all three stay.
        if (column != openColumn_) columns.push_back(column);
    }
    if (!columns.empty()) openColumn_ = columns.front();
    for (std::size_t i = 0; i < covers_.size(); ++i)
        if (covers_[i]) covers_[i]->setVisible(int(i) != openColumn_);

    if (switchDelays_.empty()) return;
    const std::size_t picked = std::size_t(randomDraw() % switchDelays_.size());
    const float wait = switchDelays_[picked];
    // Each wait is used once. The one drawn last starts no action, so seven moves follow the first
    // opening. As the eight add up to 7.5 s and the unused one is 0.5 to 1.375 s, the last move
    // comes between 6.125 and 7 s, inside the 8 s round.
    switchDelays_.erase(switchDelays_.begin() + long(picked));
    if (!switchDelays_.empty())
        runAction(eng::sequence(eng::delay(wait), eng::call([this] { coverVisOrNot(); })));
}

void Stage37::touchesBegan(const eng::TouchSet& touches) {
    StageLayer::touchesBegan(touches);
    // isCharging_ is true only from goNextRound to the time-out. Without it a tap during the
    // strike would still raise power_, and with it the score.
    if (gameStatus != GAME_STATUS_PLAYING || isPauseOverlayShown() || !isCharging_ || touches.empty()) return;
    // One finger of the event counts, at any height.
    touchPathIndex(columnOf(touches.front()->location().x));
}

void Stage37::touchPathIndex(int column) {
    if (column != openColumn_) return;  // a covered column costs nothing
    // Power has no upper limit here. Only the hand stops at handMaxAngle_, so taps beyond full
    // power still add to the score.
    power_ += tapPower_;
    setHandPos();
}

void Stage37::setHandPos() {
    handSprite_->setRotation(std::min(handMaxAngle_, power_ * anglePerPower_ + handMinAngle_));
}

void Stage37::scheduleSubHandRotation(float dt) {
    // The factor comes from the angle the hand had before this step. At -50 degrees and 60 frames
    // a second, 15 x 1.5 / 60 = 0.375 is lost a frame, so a tap of 4 is gone in about 0.18 s. The
    // floor of 0 keeps the hand from sinking below its rest angle.
    power_ = std::max(0.0f, power_ + powerDecay_ * dt * drainFactor(handSprite_->rotation()));
    setHandPos();
}

// Taps are taken in touchesBegan and the grade is given in addRoundResult, so neither of these two
// hooks has work to do.
void Stage37::stageClick(eng::Vec2) {}

void Stage37::checkAnswer() {}

void Stage37::playRechargeSound(float) {
    // A direct call may come while a turn is still pending; dropping that one keeps a single chain
    // running.
    unschedule(&Stage37::playRechargeSound);
    if (isCharging_) {
        SoundManager::playEffect(rechargeToggle_ == 1 ? kRechargeA : kRechargeB);
        rechargeToggle_ = rechargeToggle_ == 1 ? 0 : 1;
    }
    // The chain goes on even when a turn was silent, so it needs no restart once charging begins.
    // The gap is 2.5 to 3.4 s in steps of 0.1.
    scheduleOnce(&Stage37::playRechargeSound, kRechargeEvery + float(randomDraw() % 10) / 10);
}

// --- the strike

void Stage37::timerTimeOut() {
    isCharging_ = false;
    SoundManager::stopAllEffects();
    unschedule(&Stage37::playRechargeSound);
    unschedule(&Stage37::scheduleSubHandRotation);
    // Ends the pending column move, which runs as an action of the stage itself. The strike below
    // runs on the sprites and is started afterwards.
    stopAllActions();
    handSprite_->stopAllActions();
    eng::log(eng::LogLevel::Info, "stage37", "countPower = {:f}", power_);

    const float angle = handSprite_->rotation();
    // From full power the swing covers 160 degrees in 0.4 s; from the rest angle only 10 degrees
    // remain and it takes 0.025 s.
    const float swing = (angle - strikeAngle_) / (handMaxAngle_ - strikeAngle_) * kFullSwing;
    handSprite_->runAction(eng::sequence(eng::rotateBy(swing, strikeAngle_ - angle), eng::call([this] {
                                             playHitSound();
                                             addShineAction();
                                         })));
    const float pressedY = baseSprite_->contentSize().height + 0.08f * padSprite_->boundingBox().size.height;
    padSprite_->runAction(eng::sequence(eng::delay(swing), eng::place({padSprite_->x(), pressedY})));

    // The lowest power that rings the bell. A MIN of zero or less rings at any power, which also
    // keeps the divisions below from dividing by zero.
    const float ringing = minThreshold() / scoreFactor_;
    // The puck's y when its upper edge meets the lower part of the bell: the bell is placed by its
    // middle, the puck by its lower edge.
    const float top =
        bellSprite_->y() - 0.48f * bellSprite_->contentSize().height - puckSprite_->contentSize().height;
    const bool rings = ringing <= 0 || power_ / ringing >= 1;
    const float height = rings ? top : power_ / ringing * top;
    // Flight time follows height, so the puck's mean speed is the same for every strike: at half
    // the ringing power it rises half way in 0.1 s.
    const float flight = top > 0 ? height / top * kFullFlight : 0;
    puckSprite_->runAction(eng::sequence(eng::delay(swing), eng::moveTo(flight, {puckSprite_->x(), height})));

    if (rings) {
        // The three turns add up to 0, so the bell ends each of the five shakes, 0.12 s apiece, as
        // it began.
        eng::IntervalAction* shake =
            eng::sequence(eng::rotateBy(0.03f, 3), eng::rotateBy(0.06f, -6), eng::rotateBy(0.03f, 3));
        bellSprite_->runAction(eng::sequence(
            eng::delay(swing + flight), eng::call([this] { playHitBellSound(); }), eng::repeat(shake, 5)));
        eng::Sprite* effect = jiffy::makeSprite("stage37_effect.png");
        const eng::Size bell = bellSprite_->boundingBox().size;
        effect->setPosition(bellSprite_->x() + 0.85f * bell.width, bellSprite_->y() + 0.15f * bell.height);
        effect->setScale(0);
        towerSprite_->addChild(effect, 2);
        strikeNodes_.emplace_back(effect);
        effect->runAction(eng::sequence(eng::delay(swing + flight), eng::scaleTo(0.05f, 1), eng::delay(0.3f),
                                        eng::fadeOut(0.03f)));
    }
    lightEnergyBar(height, flight, swing, rings);
    // The flash ends 0.4 s after the blow and starts the pass, whose goPass follows 1 s later. The
    // verdict comes 0.5 to 0.7 s after the blow, so it appears before the stage is left.
    scheduleOnce(&Stage37::addRoundResult, swing + flight + 0.5f);
}

// The segments under the puck light from the bottom while it flies; a ring lights all of them.
void Stage37::lightEnergyBar(float height, float flight, float swing, bool rings) {
    // The probe gives the segment height and then serves as the lowest segment; k is at least 1
    // below, so it is always put to use.
    eng::Sprite* probe = jiffy::makeSprite("stage37_energy.png");
    const float t = probe->contentSize().height;
    const float gap = kSegmentGapOfH * D::H();
    const float reach = height + 0.5f * puckSprite_->boundingBox().size.height;
    // Counts the segments whose middle lies below the middle of the puck at its highest point.
    // With 20 for a segment and its gap and a reach of 110, the middles at 10, 30, 50, 70 and 90
    // count and k is 5.
    int k = 0;
    while ((float(k) + 0.5f) * (t + gap) < reach) ++k;
    float step = 0;
    if (k > 1) {
        // Taken before a ring raises k to the full bar, so the added segments keep the same pace.
        // Five segments and a flight of 0.2 s give 0.05 s. With a single segment there is no
        // interval to divide.
        step = flight / float(k - 1);
        if (rings) k = kFullBar;
    } else {
        k = 1;
    }
    const float x = 0.72f * towerSprite_->contentSize().width;
    for (int j = 0; j < k; ++j) {
        eng::Sprite* segment = j == 0 ? probe : jiffy::makeSprite("stage37_energy.png");
        segment->setPosition(x, (float(j) + 0.5f) * (segment->boundingBox().size.height + gap));
        segment->setOpacity(0);
        towerSprite_->addChild(segment, 1);
        strikeNodes_.emplace_back(segment);
        // The lowest segment lights at swing + flight, and each one above it a step later.
        segment->runAction(eng::sequence(eng::delay(swing + flight + float(j) * step),
                                         eng::call([segment] { segment->setOpacity(255); })));
    }
}

void Stage37::playHitSound() {
    SoundManager::playEffect(kHit);
}

void Stage37::playHitBellSound() {
    SoundManager::playEffect(kBell);
}

void Stage37::addShineAction() {
    eng::LayerColor* flash = eng::LayerColor::create({255, 255, 255, kFlashAlpha});
    flash->setContentSize(D::getWinSize());
    flash->setPosition(0, 0);
    // Starts invisible, since the first fade has to rise from 0 to kFlashAlpha.
    flash->setOpacity(0);
    addChild(flash);
    strikeNodes_.emplace_back(flash);
    flash->runAction(eng::sequence(eng::fadeTo(kFlashTime, kFlashAlpha), eng::fadeTo(kFlashTime, 0),
                                   eng::call([this] { displayPassRound(); })));
}

void Stage37::addRoundResult(float) {
    // Both thresholds are in points and are brought down to units of power before the grade is
    // taken.
    const ROUND_RESULT grade =
        jiffy::midpointGrade(power_, minThreshold() / scoreFactor_, maxThreshold() / scoreFactor_);
    displayRoundResult(grade, true, kVerdictTime);
}

// --- the end

void Stage37::displayPassRound() {
    StageLayer::displayPassRound();
    roundCount += 1;
    if (roundCount >= roundLimit_) {
        // displayPassGame does nothing unless the status is PLAYING, so it is set here whatever
        // the base call left in it.
        gameStatus = GAME_STATUS_PLAYING;
        displayPassGame();
    }
}

void Stage37::displayPassGame() {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    StageLayer::displayPassGame();
    // The final score in points: a power of 30.5 gives 305.
    totalScore = power_ * scoreFactor_;
    roundScore = 0;
    scheduleOnce(&Stage37::goPassLater, kPassDelay);
}

void Stage37::goPassLater(float) {
    goPass();
}

// --- the rest of the contract

// The bell, the puck, the bar and the spark of the strike hang on the machine, the hand with its
// mallet on the man: the pause holds them with the stage.
void Stage37::pause() {
    StageLayer::pause();
    holdBelowForPause(baseSprite_);
    // The man has no field of his own and is reached as the hand's parent.
    holdBelowForPause(handSprite_->parent());
}

void Stage37::resume() {
    StageLayer::resume();
}

void Stage37::startTutorial() {
    StageLayer::startTutorial();
}

void Stage37::stopTutorial() {
    StageLayer::stopTutorial();
}
