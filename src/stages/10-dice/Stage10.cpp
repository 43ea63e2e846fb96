#include "stages/10-dice/Stage10.h"

#include <cmath>

#include <fmt/format.h>

#include "core/BoxedNumber.h"
#include "core/D.h"
#include "core/SoundManager.h"
#include "engine/action/Actions.h"
#include "engine/base/Random.h"
#include "engine/scene/Layer.h"
#include "play/StageRegistry.h"
#include "stages/10-dice/Dice.h"

namespace {

const jiffy::StageRegistrar registrar(10, &Stage10::create);

constexpr float kDiceRow = 0.47f;         // of H: the centre of every stack
constexpr float kStackPitch = 0.85f;      // of a die's height: dice overlap by the rest
constexpr float kFirstRoll = 1.0f;        // s, before the first round's shortening
constexpr float kRollFactor = 0.9f;       // each round's roll against the last
constexpr float kHopTime = 0.2f;          // s
constexpr float kHopHeight = 0.1041667f;  // of H
constexpr int kRoundsPerDie = 4;          // a die more a column every four rounds
constexpr float kBasePause = 2.0f;        // s after round 0, less a step a round
constexpr float kPauseStep = 0.3f;        // s
constexpr float kLastPause = 0.1f;        // s: the verdict after the twelfth round
constexpr float kFlashTime = 0.15f;       // s
constexpr float kLitTime = 0.5f;          // s a lane stays lit after the last tap
constexpr float kPassDelay = 1.0f;        // s
constexpr int kMissesPerStep = 3;         // the arcade penalty grows by a unit every three misses
constexpr const char* kFailReason = "INSTANT_FAIL_STAGE10_TAP_WRONG";

int randomBelow(int below) {
    return below > 0 ? int(eng::Random::shared().next() % unsigned(below)) : 0;
}

}  // namespace

Stage10::Stage10() : diceRowY_(kDiceRow * D::H()), rollTime_(kFirstRoll), sounds_({"10_rollDice.mp3"}) {
    addStageThresholds(10);
}

// --- the scene

void Stage10::initStage() {
    backgrounds_ = jiffy::addLanePictures(this, -3);
    for (eng::Object* item : *colorButtons) {
        auto* button = static_cast<eng::Node*>(item);
        eng::Sprite* tick = jiffy::makeSprite("11_tick.png");
        tick->setPosition(button->contentSize().width / 2, button->contentSize().height / 2);
        button->addChild(tick);
    }
    setIsTimerAutoStart(false);
    setScoreMode(SCORE_MODE_MILLISECONDS);
    startTutorial();
}

float Stage10::diceHeight() const {
    const eng::Sprite* probe = jiffy::makeSprite("10_dice01.png");
    return probe->contentSize().height;
}

// --- an attempt

void Stage10::resetStage() {
    StageLayer::resetStage();
    diceShown_ = 0;
    misses_ = 0;
    timeSum_ = 0;
    rollTime_ = kFirstRoll;
    basePause = kBasePause;
    pauseStep = kPauseStep;
    roundsPerStep = 1;

    for (Column& column : columns_)
        if (column.node) column.node->removeFromParent(true);
    const float pitch = kStackPitch * diceHeight();
    for (int lane = 0; lane < 3; ++lane) {
        Column& column = columns_[std::size_t(lane)];
        column = {};
        column.node = eng::Node::create();
        column.node->setPosition(jiffy::laneCentreX(lane), diceRowY_ - 0.5f * pitch);
        addChild(column.node, 0);
        for (int j = 0; j < diceBuilt_; ++j) {
            Dice* die = Dice::create();
            die->setDiceWithNumber(1);
            die->setPosition(0, (float(j) + 0.5f) * pitch);
            die->setVisible(j == 0);
            column.node->addChild(die);
            column.dice.push_back(die);
        }
    }
    resetPath(0);
    startToPlay();
}

// --- a round

void Stage10::goNextRound() {
    gameStatus = GAME_STATUS_READY;  // no taps while the dice roll
    const int round = ++roundCount;
    if (round % kRoundsPerDie == 1) {
        const int shown = ++diceShown_;
        const float pitch = kStackPitch * diceHeight();
        for (Column& column : columns_) {
            for (int j = 0; j < shown && j < int(column.dice.size()); ++j)
                column.dice[std::size_t(j)]->setVisible(true);
            column.node->stopAllActions();
            column.node->setPosition(column.node->x(), diceRowY_ - 0.5f * pitch * float(shown));
        }
    }
    // Three different totals from the dice's reach, 2 to 5 a die so that no face is forced.
    roundTable->clear();
    std::vector<int> candidates;
    for (int total = 2 * diceShown_; total <= 5 * diceShown_; ++total) candidates.push_back(total);
    for (Column& column : columns_) {
        const std::size_t pick = std::size_t(randomBelow(int(candidates.size())));
        column.total = candidates[pick];
        candidates.erase(candidates.begin() + std::ptrdiff_t(pick));
        column.node->runAction(eng::jumpTo(kHopTime, column.node->position(), kHopHeight * D::H(), 1));
        for (Dice* die : column.dice) die->startAnim();
    }
    for (int total : candidates) roundTable->add(BoxedNumber<int>::numberWithValue(total));

    totalScore = 0;
    rollTime_ *= kRollFactor;
    scheduleOnce(
        "resetTimer", [this](float) { resetTimerModeTimer(); }, 0.5f * rollTime_);
    scheduleOnce(&Stage10::startAnswer, rollTime_);
}

// A column's total as the values of its dice: sixes first where the rest could not reach it.
std::vector<int> Stage10::splitTotal(int total, int dice) {
    std::vector<int> values;
    for (int n = dice - 1; n >= 1; --n) {
        int value = 6;
        if (6 * n >= total) value = std::min(6, 1 + randomBelow(total - n));
        values.push_back(value);
        total -= value;
    }
    values.push_back(total);
    return values;
}

void Stage10::startAnswer(float) {
    int highest = -1;
    for (int lane = 0; lane < 3; ++lane) {
        Column& column = columns_[std::size_t(lane)];
        std::vector<int> values = splitTotal(column.total, diceShown_);
        for (int j = 0; j < diceShown_; ++j) {
            const std::size_t pick = std::size_t(randomBelow(int(values.size())));
            column.dice[std::size_t(j)]->setDiceWithNumber(unsigned(values[pick]));
            values.erase(values.begin() + std::ptrdiff_t(pick));
        }
        if (highest < 0 || column.total >= columns_[std::size_t(highest)].total) highest = lane;
    }
    stageCounter = highest;
    gameStatus = GAME_STATUS_PLAYING;
    startTimeModeTimer();
}

// --- taps

void Stage10::stageClick(eng::Vec2 location) {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    const int lane = laneAt(location.x);
    tappedLane_ = lane;
    checkAnswer();
    displayPathSelect(lane);
}

int Stage10::laneAt(float x) {
    const float W = D::W();
    return jiffy::laneBetween(x, 0.33f * W, 0.67f * W, jiffy::OnBorder::Middle);
}

void Stage10::checkAnswer() {
    if (tappedLane_ == stageCounter) {
        displayPassRound();
        return;
    }
    if (instantFail(kFailReason)) {
        gameStatus = GAME_STATUS_FAILED;
        stopTimerModeTimer();
        return;
    }
    // Arcade mode: the round goes on, and every third miss makes the next ones dearer.
    ++misses_;
    const int dearerSteps = misses_ / kMissesPerStep;
    timeSum_ += penaltyUnit_ * float(dearerSteps + 1);
    displayRoundResult(ROUND_RESULT_BAD);
}

// The tapped lane lights up with a white flash, and goes back half a second after the last tap.
void Stage10::displayPathSelect(int lane) {
    eng::Sprite* background = backgrounds_[std::size_t(lane)];
    jiffy::swapPicture(background, jiffy::lanePicture(lane, true));
    const eng::Rect box = background->boundingBox();
    eng::LayerColor* flash = eng::LayerColor::create({255, 255, 255, 255});
    flash->setContentSize({box.size.width, D::H()});
    flash->setPosition(box.origin.x, 0);
    addChild(flash, 2);
    flash->runAction(eng::sequence(eng::fadeOut(kFlashTime), eng::removeSelf()));
    unschedule(&Stage10::resetPath);
    scheduleOnce(&Stage10::resetPath, kLitTime);
}

void Stage10::resetPath(float) {
    for (int lane = 0; lane < 3; ++lane)
        jiffy::swapPicture(backgrounds_[std::size_t(lane)], jiffy::lanePicture(lane, false));
}

// --- between rounds and at the end

void Stage10::displayPassRound() {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    gameStatus = GAME_STATUS_READY;
    stopTimerModeTimer();
    timeSum_ += roundScore;
    const bool last = roundCount == rounds_;
    const float pause = last ? kLastPause : roundPause();
    const float ms = roundScore * 1000;
    displayRoundResult(jiffy::fiveStepGrade(ms, minThreshold(), maxThreshold()), true, pause);
    if (last)
        scheduleOnce(&Stage10::passGameLater, pause);
    else
        scheduleOnce(&Stage10::nextRoundLater, pause);
}

void Stage10::nextRoundLater(float) {
    startToPlay();
}

void Stage10::passGameLater(float) {
    displayPassGame();
}

void Stage10::displayPassGame() {
    gameStatus = GAME_STATUS_PASSED;
    totalScore = std::floor(timeSum_ * 1000 / float(rounds_));
    scheduleOnce(&Stage10::goPassLater, kPassDelay);
}

void Stage10::goPassLater(float) {
    goPass();
}

// --- pause and the rest of the contract

void Stage10::pause() {
    StageLayer::pause();
    for (Column& column : columns_)
        for (Dice* die : column.dice) holdForPause(die);
}

void Stage10::resume() {
    StageLayer::resume();
}

void Stage10::startTutorial() {
    StageLayer::startTutorial();
}

void Stage10::stopTutorial() {
    StageLayer::stopTutorial();
}
