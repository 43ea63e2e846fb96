/*
 * Carries a stage from entering the scene through its attempts and rounds, with gameStatus as the
 * state that the slots and judges share. onEnter fetches the stage number and runs initStage;
 * resetStage clears an attempt; startToPlay counts in before the first round and otherwise goes
 * straight to executePlay, which starts the round and its timer. Several virtual slots here only
 * set gameStatus, so an override that skips the base must set it itself. pause records what it
 * stopped, and resume restarts just that.
 */
#include "play/StageLayer.h"

#include <algorithm>
#include <array>
#include <charconv>

#include <fmt/format.h>

#include "core/BoxedNumber.h"
#include "core/D.h"
#include "core/DataManager.h"
#include "core/SoundManager.h"
#include "engine/action/Actions.h"
#include "engine/base/NotificationCenter.h"
#include "engine/store/KeyValueStore.h"
#include "play/GameScene.h"
#include "play/StageKit.h"

// While set, stopTutorial hands the MAX threshold to passAtOnce instead of starting the
// demonstration or an attempt.
bool FastPassMode = false;
bool LeftFailRightPassMode = false;
bool RunWithOutInstantFail = false;

namespace {

// The base's own sounds, loaded for every stage's life.
constexpr std::array kSharedEffects = {
    "whistle.mp3", "instantFail01.mp3", "instantFail02.mp3", "instantFail03.mp3", "instantFail04.mp3",
    "readyGo.mp3", "perfect.mp3",       "great.mp3",         "good.mp3",          "okay.mp3"};

constexpr const char* kRetryCountKey = "STAGE_RETRY_COUNT";
constexpr float kWordSwingTime = 0.2f;  // s, the score word swinging in at a count-in
constexpr float kMinRoundPause = 0.1f;  // s

float settingAsNumber(const std::string& key) {
    eng::String* text = DataManager::getSettingForKey(key.c_str());
    if (!text) return 0;
    const std::string& s = text->text();
    float value = 0;
    const char* begin = s.data();
    while (begin != s.data() + s.size() && *begin == ' ') ++begin;
    // std::from_chars accepts neither leading spaces nor a plus, so both are stepped over first: "
    // +2.5" reads as 2.5. Text after the number is ignored, and a missing, unreadable or
    // out-of-range setting gives 0.
    if (begin != s.data() + s.size() && *begin == '+') ++begin;
    const auto [end, error] = std::from_chars(begin, s.data() + s.size(), value);
    (void)end;
    return error == std::errc() ? value : 0;
}

float boxedFloatAt(const eng::Array* array, std::size_t index) {
    const auto* number = dynamic_cast<const BoxedNumber<float>*>(array ? array->at(index) : nullptr);
    return number ? number->getValue() : 0;
}

}  // namespace

StageLayer::StageLayer()
    : colorButtons(eng::Array::create()), roundTable(eng::Array::create()), thresholds(eng::Array::create()) {
    // The arrays made above must exist by now and not first in init, because a stage's own
    // constructor already appends to thresholds.
    for (const char* effect : kSharedEffects) SoundManager::preloadEffect(effect);
}

StageLayer::~StageLayer() {
    for (const char* effect : kSharedEffects) SoundManager::unloadEffect(effect);
}

bool StageLayer::init() {
    if (!eng::Layer::init()) return false;
    gameStatus = GAME_STATUS_START;
    buttonCount = 3;
    buildButtons();
    isCheckingAnswer = false;
    return true;
}

void StageLayer::onEnter() {
    eng::Layer::onEnter();
    // The number is set before initStage so that the stage can build by it. Without a GameScene as
    // parent, stageId keeps its earlier value.
    if (GameScene* host = playHost()) stageId = host->getStageNumber();
    initStage();
    eng::NotificationCenter::shared().post("888");
}

// --- slots with a base behaviour

void StageLayer::timerTimeOut() {}

float StageLayer::countTotalScore() {
    // The round's points are moved, not copied: 10 and 3 give 13, and a second call in the same
    // round still gives 13.
    totalScore += roundScore;
    roundScore = 0;
    return totalScore;
}

void StageLayer::initStage() {}

void StageLayer::resetStage() {
    while (eng::Node* picture = getChildByTag(kInstantFailTag)) removeChild(picture, true);

    if (DataManager::getIntegerForKey(SAVE_KEY_GAME_MODE) == 1)
        DataManager::setIntegerForKey(SAVE_KEY_RETRY_COUNT,
                                      DataManager::getIntegerForKey(SAVE_KEY_RETRY_COUNT) + 1);
    eng::KeyValueStore& store = eng::KeyValueStore::shared();
    // This count rises at every reset, including the one by which stopTutorial opens the first
    // attempt; the saved one above rises only in game mode 1.
    store.setInt(kRetryCountKey, store.getInt(kRetryCountKey) + 1);
    store.flush();

    // Timers go before the state is cleared, or a goPass still waiting from the last attempt would
    // end the new one. An armed judge is dropped too, but isCheckingAnswer stays as it is: the
    // stage has to clear it, since armDeferredJudge schedules nothing while it is set.
    unscheduleAllTimers();
    stopAllActions();
    setTouchEnabled(false);
    deleteRoundResult();

    gameStatus = GAME_STATUS_READY;
    stageFlag = false;
    roundCount = 0;
    stageCounter = 0;
    roundScore = 0;
    totalScore = 0;
    checkAnswerDelay = 0;

    if (retryButton) {
        // The running actions must stop first, or they would go on turning the button after it is
        // set upright.
        retryButton->stopAllActions();
        retryButton->setRotation(0);
    }
    removeRetryHint();
    if (scoreMode > SCORE_MODE_NONE) hideScoreDisplay();
}

// --- the pause

void StageLayer::holdForPause(eng::Node* node) {
    // The isPaused test also keeps the list free of doubles: pause reaches the count-in node as a
    // direct child, and holdShows then comes to it again.
    if (!node || node->isPaused()) return;
    node->pauseSchedulerAndActions();
    // A Ref to the layer in its own list would keep it from being freed, so a flag stands in for
    // it.
    if (node == this)
        layerHeldForPause_ = true;
    else
        heldForPause_.emplace_back(node);
}

void StageLayer::holdBelowForPause(eng::Node* node) {
    for (eng::Node* child : node->children()) {
        holdForPause(child);
        // The walk goes on below a child that was already paused, since nodes under it may still
        // be running.
        holdBelowForPause(child);
    }
}

// The base's own shows move below its direct children: the ready and go pictures in the count-in
// node, the verdict's mark and word in the round-result node, the digits on the score word.
void StageLayer::holdShows() {
    for (eng::Node* show : std::array<eng::Node*, 3>{countDownNode, roundResultNode, scoreWord}) {
        if (!show) continue;
        holdForPause(show);
        holdBelowForPause(show);
    }
}

void StageLayer::letGoOfPause() {
    // With nothing held this does nothing, so a resume without a pause starts no node.
    if (layerHeldForPause_) resumeSchedulerAndActions();
    layerHeldForPause_ = false;
    for (eng::Node* node : heldForPause_) node->resumeSchedulerAndActions();
    heldForPause_.clear();
}

void StageLayer::pause() {
    setTouchEnabled(false);
    holdForPause(this);
    for (eng::Node* child : children()) holdForPause(child);
    holdShows();
}

void StageLayer::resume() {
    letGoOfPause();
    setTouchEnabled(true);
}

void StageLayer::delayToCheckAnswer() {}
void StageLayer::stageClick(eng::Vec2) {}
void StageLayer::checkAnswer() {}

void StageLayer::startTutorial() {
    gameStatus = GAME_STATUS_TUTORIAL;
}

void StageLayer::stopTutorial() {
    if (FastPassMode) {
        passAtOnce(maxThreshold());
        return;
    }
    const bool neverStarred =
        DataManager::getCompareKeyOfStage(stageId) == 0 || DataManager::getStarOfStage(stageId) < 1;
    // The demonstration comes up until the stage has earned a star; a stage without one goes
    // straight to its first attempt.
    if (controlDemoKind != 0 && neverStarred)
        displayControlDemo();
    else
        resetStage();
}

void StageLayer::displayPassRound() {
    // Leaving the playing state makes deferredJudgeDue answer false until executePlay sets it
    // again.
    gameStatus = GAME_STATUS_READY;
}
void StageLayer::displayPassGame() {
    gameStatus = GAME_STATUS_PASSED;
}
void StageLayer::displayFail() {
    gameStatus = GAME_STATUS_FAILED;
}
void StageLayer::goNextRound() {}
void StageLayer::goFail() {
    gameStatus = GAME_STATUS_FAILED;
}

void StageLayer::displayRoundResult(ROUND_RESULT result) {
    displayRoundResult(result, false, 0);
}

// --- the play

void StageLayer::startToPlay() {
    if (roundCount != 0) {
        executePlay();
        return;
    }
    gameStatus = GAME_STATUS_COUNT_IN;
    setTouchEnabled(true);
    if (countDownNode) countDownNode->removeFromParent(true);
    countDownNode = eng::Node::create();
    countDownNode->setPosition(0.5f * D::W(), 0.55f * D::H());
    addChild(countDownNode, 22);
    timeCountDown(countDownNode, 1);

    if (scoreMode > SCORE_MODE_NONE && scoreWord) {
        // The word is turned before it is made visible, so it is first seen at the start of its
        // swing.
        scoreWord->setRotation(-90);
        scoreWord->setVisible(true);
        scoreWord->runAction(eng::rotateTo(kWordSwingTime, wordSwingAngle));
    }
}

void StageLayer::executePlay() {
    countDownNode = nullptr;  // it removes itself once its go sprite has left
    // Set before goNextRound, because the round helpers and deferred judges act only while
    // playing.
    gameStatus = GAME_STATUS_PLAYING;
    goNextRound();
    const bool timed = scoreMode == SCORE_MODE_SECONDS || scoreMode == SCORE_MODE_MILLISECONDS ||
                       scoreMode == SCORE_MODE_SECONDS_ALT;
    if (timed && isTimerAutoStart) startTimeModeTimer();
}

// --- for stages

GameScene* StageLayer::playHost() const {
    return dynamic_cast<GameScene*>(parent());
}

bool StageLayer::isPauseOverlayShown() const {
    const GameScene* host = playHost();
    return host && host->isPauseOverlayShown();
}

void StageLayer::addStageThresholds(int stage) {
    // MIN has to go in first, as minThreshold reads entry 0 and maxThreshold entry 1. Stage 7
    // reads "STAGE_07_MIN".
    thresholds->add(
        BoxedNumber<float>::numberWithValue(settingAsNumber(fmt::format("STAGE_{:02d}_MIN", stage))));
    thresholds->add(
        BoxedNumber<float>::numberWithValue(settingAsNumber(fmt::format("STAGE_{:02d}_MAX", stage))));
}

float StageLayer::minThreshold() const {
    return boxedFloatAt(thresholds, 0);
}
float StageLayer::maxThreshold() const {
    return boxedFloatAt(thresholds, 1);
}

float StageLayer::roundPause() const {
    // The division drops the remainder. With basePause 1, pauseStep 0.2 and roundsPerStep 3, seven
    // rounds make 2 steps and a pause of 0.6 s; fifteen make 5 steps and 0 s, which is raised to
    // 0.1 s.
    const int steps = roundsPerStep > 0 ? roundCount / roundsPerStep : 0;
    return std::max(basePause - pauseStep * float(steps), kMinRoundPause);
}
