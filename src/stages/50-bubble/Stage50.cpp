#include "stages/50-bubble/Stage50.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/BoxedNumber.h"
#include "core/D.h"
#include "core/SoundManager.h"
#include "core/Utility.h"
#include "engine/action/Actions.h"
#include "engine/base/Random.h"
#include "engine/text/LabelBMFont.h"
#include "play/StageRegistry.h"
#include "stages/50-bubble/BubbleBoy2.h"

namespace {

const jiffy::StageRegistrar registrar(50, &Stage50::create);

constexpr int kLabelTag = 318;
constexpr float kShowShare = 2.0f;       // s the share stays up
constexpr float kNextRound = 0.5f;       // s
constexpr float kTooLittle = 50;         // % of the target
constexpr float kNewSpinStep = 0.5f;     // the tacks' spin grows by this much of 80 a round
constexpr float kReplaySpinStep = 0.2f;  // and by this much when a pause replays the round
constexpr float kSpinBase = 80;          // degrees a second
constexpr float kWideButton = 1.1212f;
constexpr eng::Color3B kShareColour{255, 127, 0};
constexpr const char* kBlow = "50_balloonblow.mp3";
constexpr const char* kPop = "50_balloonPop.mp3";

int randomDraw() {
    return int(eng::Random::shared().next() & 0x7fffffff);
}

}  // namespace

Stage50::Stage50() : sounds_({kPop, kBlow}) {
    addStageThresholds(50);
    isBlowReady_ = false;
    blowTouch_ = -1;
    roundLimit_ = 5;
    popMargin_ = 0.03f;
}

// --- the scene

void Stage50::initStage() {
    eng::Sprite* background = jiffy::makeSprite("11_bg.jpeg");
    background->setPosition(D::Center());
    addChild(background, -2);

    auto* lastButton = static_cast<eng::Node*>(colorButtons->at(colorButtons->size() - 1));
    blowButton_ = jiffy::makeSprite("stage50_btn01.png");
    blowButton_->setAnchorPoint({0.5f, 0});
    blowButton_->setPosition(D::CX(), 0);
    if (jiffy::isWideTarget()) blowButton_->setScale(kWideButton);  // the iPad rows; never on Android
    addChild(blowButton_, lastButton->zOrder());

    bubbleBoy_ = BubbleBoy2::create();
    bubbleBoy_->setPosition(D::CX(), lastButton->boundingBox().size.height - 0.04f * bubbleBoy_->boyHeight());
    addChild(bubbleBoy_);
    // No instruction-card state of its own: the card's play button starts the play all the same.
}

// --- an attempt

void Stage50::resetStage() {
    StageLayer::resetStage();
    isBlowReady_ = false;
    blowTouch_ = -1;
    unschedule(&Stage50::failLater);  // a burst's fail belongs to the attempt that burst
    while (eng::Node* label = getChildByTag(kLabelTag)) removeChild(label, true);
    bubbleBoy_->setbreakImg(0, 0, 0);
    roundTable->clear();
    for (int round = 0; round < roundLimit_; ++round) {
        eng::Array* pair = eng::Array::create();
        pair->add(BoxedNumber<int>::numberWithValue(randomDraw() % 21 + 70));     // % of the full picture
        pair->add(BoxedNumber<int>::numberWithValue(randomDraw() % 801 + 1800));  // ms to grow
        roundTable->add(pair);
    }
    startToPlay();
}

// --- a round

void Stage50::goNextRound() {
    ++roundCount;
    roundScore = 0;
    const auto* pair = static_cast<eng::Array*>(roundTable->at(0));
    targetScale_ = float(static_cast<BoxedNumber<int>*>(pair->at(0))->getValue()) / 100;
    growTime_ = float(static_cast<BoxedNumber<int>*>(pair->at(1))->getValue()) / 1000;
    roundTable->removeAt(0);
    placeTacks(kNewSpinStep);
    isBlowReady_ = true;
    blowTouch_ = -1;
}

// Up to four tacks, one more each round; from the third round on they turn, faster each round.
void Stage50::placeTacks(float spinStep) {
    const int n = roundCount;
    const int spin = int((float(n - 3) * spinStep + 1) * kSpinBase);
    bubbleBoy_->setbreakImg(targetScale_, std::min(n, 4), spin);
}

// --- the hold

void Stage50::touchesBegan(const eng::TouchSet& touches) {
    StageLayer::touchesBegan(touches);
    if (!isBlowReady_ || isPauseOverlayShown()) return;
    const eng::Rect box = Utility::getBoundingBox(blowButton_, 0, 0);
    for (eng::Touch* touch : touches) {
        if (blowTouch_ >= 0 || !box.containsPoint(touch->location())) continue;
        isBlowReady_ = false;
        blowTouch_ = touch->id();
        bubbleBoy_->bubbleStart();
        playBlowSound();
    }
}

void Stage50::touchesEnded(const eng::TouchSet& touches) {
    for (eng::Touch* touch : touches) {
        if (blowTouch_ < 0 || touch->id() != blowTouch_) continue;
        blowTouch_ = -1;
        SoundManager::stopAllEffects();
        bubbleBoy_->bubble()->stopAllActions();  // the bubble stays as big as it is
        checkAnswer();
    }
}

void Stage50::playBlowSound() {
    SoundManager::playEffect(kBlow);
}

void Stage50::playBreakSound() {
    SoundManager::playEffect(kPop);
}

// --- the judge

void Stage50::checkAnswer() {
    judge(false);
}

void Stage50::growthEnded() {
    judge(true);
}

// Held to the end of the growth it always bursts, whatever the last float of the scale.
void Stage50::judge(bool grownOut) {
    if (grownOut || bubbleBoy_->bubble()->scale() >= targetScale_ * (1 + popMargin_)) {
        gameStatus = GAME_STATUS_FAILED;
        blowTouch_ = -1;
        bubbleBoy_->bubbleBreak();
        SoundManager::stopAllEffects();
        playBreakSound();
        return;
    }
    gameStatus = GAME_STATUS_READY;
    displayAnswer();
}

void Stage50::displayAnswer() {
    roundScore = bubbleBoy_->bubble()->scale() / targetScale_ * 100;
    if (roundScore < kTooLittle && instantFail("INSTANT_FAIL_STAGE50_TAP_NOT_ENOUGH")) return;
    roundScore = std::min(roundScore, 100.0f);
    totalScore += roundScore;
    eng::Sprite* ring = bubbleBoy_->targetRing();
    ring->setScale(targetScale_);
    ring->setVisible(true);
    showPercentage();
    runAction(eng::sequence(eng::delay(kShowShare), eng::call([this] {
                                while (eng::Node* label = getChildByTag(kLabelTag)) removeChild(label, true);
                                displayPassRound();
                            })));
}

// "87.5%" centred on the boy at the bubble's height.
void Stage50::showPercentage() {
    eng::Node* node = eng::Node::create();
    node->setAnchorPoint({0, 0});
    addChild(node, 2, kLabelTag);
    eng::LabelBMFont* number =
        eng::LabelBMFont::create(fmt::format("{:.1f}", roundScore), "Magnum_308px.fnt");
    number->setAnchorPoint({0, 0.5f});
    number->setColor(kShareColour);
    number->setScale(0.6f);
    node->addChild(number, 0, kLabelTag);
    eng::LabelBMFont* percent = eng::LabelBMFont::create("%", "Magnum_160px.fnt");
    percent->setAnchorPoint({0, 0.5f});
    percent->setColor(kShareColour);
    const float numberWidth = number->contentSize().width * 0.6f;
    percent->setPosition(numberWidth, 0);
    node->addChild(percent, 0, kLabelTag);
    const float width = numberWidth + percent->contentSize().width;
    node->setPosition(bubbleBoy_->position() + eng::Vec2{-width / 2, bubbleBoy_->bubble()->y()});
}

// --- between rounds and the end

void Stage50::displayPassRound() {
    StageLayer::displayPassRound();
    bubbleBoy_->unscheduleAllTimers();
    bubbleBoy_->targetRing()->setVisible(false);
    ROUND_RESULT result = ROUND_RESULT_OKAY;
    if (roundScore <= 0)
        result = ROUND_RESULT_BAD;
    else if (roundScore >= 100)
        result = ROUND_RESULT_PERFECT;
    else if (roundScore >= 85)
        result = ROUND_RESULT_GREAT;
    else if (roundScore >= 70)
        result = ROUND_RESULT_GOOD;
    displayRoundResult(result, true, kNextRound);
    if (roundCount == roundLimit_) {
        displayPassGame();
        return;
    }
    unschedule(&Stage50::nextRoundLater);
    scheduleOnce(&Stage50::nextRoundLater, kNextRound);
}

void Stage50::nextRoundLater(float) {
    startToPlay();
}

void Stage50::displayPassGame() {
    StageLayer::displayPassGame();
    totalScore /= float(roundLimit_);
    scheduleOnce(&Stage50::goPassLater, kNextRound);
}

void Stage50::goPassLater(float) {
    goPass();
}

// --- a burst

void Stage50::displayFailLater(float delay) {
    scheduleOnce(&Stage50::failLater, delay);
}

void Stage50::failLater(float) {
    displayFail();
}

void Stage50::displayFail() {
    if (instantFail("INSTANT_FAIL_STAGE50_TAP_TOO_MUCH")) return;
    bubbleBoy_->bubble()->setScale(0);
    displayPassRound();
}

// --- pause: the round starts again, its tacks placed anew and turning more slowly once resumed

void Stage50::pause() {
    StageLayer::pause();
    if (gameStatus == GAME_STATUS_PLAYING) resetThisRound();
    holdBelowForPause(bubbleBoy_);  // the tacks' ring turns one level down
}

void Stage50::resetThisRound() {
    placeTacks(kReplaySpinStep);
    isBlowReady_ = true;
    blowTouch_ = -1;
}
