#include "stages/08-wheels/Stage08.h"

#include <fmt/format.h>

#include "core/D.h"
#include "core/DataManagerGrading.h"
#include "core/SoundManager.h"
#include "core/Utility.h"
#include "engine/action/Actions.h"
#include "engine/base/Random.h"
#include "engine/text/LabelBMFont.h"
#include "play/StageRegistry.h"

namespace {

const jiffy::StageRegistrar registrar(8, &Stage08::create);

constexpr int kRounds = 9;
constexpr int kWheelValues = 6;
constexpr float kStartSpin = 0.5f;         // seconds the left wheel turns in the first round
constexpr float kSpinStep = -0.06f;        // taken from the spin time after every round
constexpr float kRightWheelExtra = 0.12f;  // seconds the right wheel turns longer
constexpr float kTurnsPerSecond = 720;     // degrees of spin for every second of spin time
constexpr float kSectorDegrees = 60;
constexpr float kSettleDelay = 0.3f;  // seconds from the last required tap to the verdict
constexpr float kBasePause = 0.2f;    // seconds between rounds, less a step each round
constexpr float kPauseStep = 0.04f;
constexpr float kPassDelay = 1.0f;
constexpr float kFaultPenalty = 3.0f;  // seconds, arcade mode
constexpr int kDemoRapidTaps = 3;
// Where the right wheel stops, by required count - 1: the degrees that bring its number to the
// pointer at 9 o'clock.
constexpr const char* kNumberAngles = "120,180,240,300,0,60";
constexpr const char* kFailReason = "INSTANT_FAIL_STAGE08_TAP_WRONG";
constexpr const char* kCounterFont = "Magnum_308px.fnt";

// The lanes each colour sector allows (red 0, yellow 1, blue 2), by sector.
constexpr std::array<std::array<bool, 3>, kWheelValues> kAllowed = {{
    {false, true, false},  // 0 degrees: yellow
    {false, false, true},  // 60: blue
    {false, true, true},   // 120: yellow or blue
    {true, false, true},   // 180: red or blue
    {true, true, false},   // 240: red or yellow
    {true, false, false},  // 300: red
}};

int laneOfTap(float x) {
    const float W = D::W();
    return jiffy::laneBetween(x, 0.33f * W, 0.67f * W, jiffy::OnBorder::Middle);
}

}  // namespace

Stage08::Stage08() : rounds_(kRounds), sounds_({"08_tap.mp3", "08_rolling2.mp3", "08_jackpotStop.mp3"}) {
    addStageThresholds(8);
    controlDemoKind = kDemoRapidTaps;
}

Stage08::~Stage08() {
    SoundManager::stopAllEffects();
}

// --- the scene

void Stage08::initStage() {
    const float W = D::W(), H = D::H();
    eng::Sprite* background = jiffy::makeSprite("08_bg.jpeg");
    background->setPosition(D::Center());
    addChild(background, -2);

    rightWheel_ = jiffy::makeSprite("08_right.png");
    rightWheel_->setPosition(W, 0.5f * H);
    addChild(rightWheel_, -1);
    leftWheel_ = jiffy::makeSprite("08_left.png");
    leftWheel_->setPosition(0, 0.5f * H);
    addChild(leftWheel_, -1);

    for (int lane = 0; lane < 3; ++lane) {
        auto* button = static_cast<eng::Node*>(colorButtons->at(std::size_t(lane)));
        counters_[std::size_t(lane)] = eng::LabelBMFont::create("0", kCounterFont);
        counters_[std::size_t(lane)]->setPosition(jiffy::laneCentreX(lane),
                                                  0.5f * button->contentSize().height);
        addChild(counters_[std::size_t(lane)], button->zOrder());
    }

    setIsTimerAutoStart(false);
    setScoreMode(SCORE_MODE_SECONDS);
    startTutorial();
}

// --- an attempt

void Stage08::resetStage() {
    StageLayer::resetStage();
    SoundManager::stopAllEffects();
    leftWheel_->stopAllActions();
    rightWheel_->stopAllActions();
    basePause = kBasePause;
    roundsPerStep = 1;
    pauseStep = kPauseStep;
    spinTime_ = kStartSpin;
    spinStep_ = kSpinStep;
    taps_ = {};
    showTapCounts();
    fillWheelLists();
    startToPlay();
}

// Each wheel's values for a play: j mod 6 for j = 0..8, so 0 to 2 come twice and 3 to 5 once.
void Stage08::fillWheelLists() {
    leftValues_.clear();
    rightValues_.clear();
    for (int j = 0; j < rounds_; ++j) {
        leftValues_.push_back(j % kWheelValues);
        rightValues_.push_back(j % kWheelValues);
    }
}

int Stage08::drawFrom(std::vector<int>& values) {
    const auto at = values.begin() + eng::Random::shared().below(int(values.size()));
    const int value = *at;
    values.erase(at);
    return value;
}

void Stage08::showTapCounts() {
    for (std::size_t lane = 0; lane < 3; ++lane) counters_[lane]->setString(fmt::format("{}", taps_[lane]));
}

// --- a round

void Stage08::goNextRound() {
    gameStatus = GAME_STATUS_READY;  // no judging while the wheels spin
    ++roundCount;
    taps_ = {};
    showTapCounts();
    sector_ = drawFrom(leftValues_);
    stageCounter = drawFrom(rightValues_);
    rouletteAct(this, 1);
}

void Stage08::rouletteAct(eng::Node*, int step) {
    switch (step) {
        case 1: {
            const float turn = kTurnsPerSecond * spinTime_;
            leftWheel_->stopAllActions();
            leftWheel_->setRotation(kSectorDegrees * float(sector_) - turn);
            leftWheel_->runAction(eng::sequence(eng::call([this] { rouletteAct(this, 2); }),
                                                eng::rotateBy(spinTime_, turn),
                                                eng::call([this] { rouletteAct(this, 3); })));
            break;
        }
        case 2: {
            const std::vector<std::string> angles = Utility::split(kNumberAngles, ",");
            const float a = std::stof(angles[std::size_t(stageCounter)]);
            const float spin = spinTime_ + kRightWheelExtra;
            const float t = -kTurnsPerSecond * spin;
            rightWheel_->stopAllActions();
            rightWheel_->setRotation(-a - t);
            rightWheel_->runAction(
                eng::sequence(eng::rotateBy(spin, t), eng::call([this] { rouletteAct(this, 4); })));
            rollingSoundId_ = SoundManager::playEffect("08_rolling2.mp3", true);
            break;
        }
        case 3:
            SoundManager::playEffect("08_jackpotStop.mp3");
            break;
        case 4:
            SoundManager::playEffect("08_jackpotStop.mp3");
            gameStatus = GAME_STATUS_PLAYING;
            startTimeModeTimer();  // the round's value counts from here
            SoundManager::stopEffect(rollingSoundId_);
            break;
        default:
            break;
    }
}

// --- taps

void Stage08::stageClick(eng::Vec2 location) {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    SoundManager::playEffect("08_tap.mp3");
    const int lane = laneOfTap(location.x);
    ++taps_[std::size_t(lane)];
    counters_[std::size_t(lane)]->setString(fmt::format("{}", taps_[std::size_t(lane)]));
    checkAnswer(unsigned(lane));
}

bool Stage08::isAllowed(int lane) const {
    return kAllowed[std::size_t(sector_)][std::size_t(lane)];
}

void Stage08::checkAnswer(unsigned int) {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    const int required = stageCounter + 1;
    int allowed = 0, others = 0, lanesTapped = 0;
    for (int lane = 0; lane < 3; ++lane) {
        const int taps = taps_[std::size_t(lane)];
        (isAllowed(lane) ? allowed : others) += taps;
        if (taps > 0) ++lanesTapped;
    }
    if (others == 0 && allowed <= required && lanesTapped < 2) {
        if (allowed < required) return;
        // The count is reached: the clock stops, and the state stays playing, so a further tap
        // within the settle delay is judged again and fails.
        stopTimerModeTimer();
        scheduleOnce(&Stage08::pendingStep, kSettleDelay);
        return;
    }
    failRound();
}

void Stage08::pendingStep(float) {
    if (isLastRound())
        displayPassGame();
    else
        displayPassRound();
}

void Stage08::failRound() {
    gameStatus = GAME_STATUS_READY;
    unschedule(&Stage08::pendingStep);
    stopTimerModeTimer();
    if (instantFail(kFailReason)) return;
    displayRoundResult(ROUND_RESULT_BAD);
    roundScore += kFaultPenalty;
    if (!isLastRound()) {
        spinTime_ -= spinStep_;
        scheduleOnce(&Stage08::nextRoundLater, basePause - pauseStep * float(roundCount));
        return;
    }
    gameStatus = GAME_STATUS_PASSED;
    totalScore += roundScore;
    basePause = kPassDelay;
    pauseStep = 0;
    scheduleOnce(&Stage08::goPassLater, basePause);
}

// --- between rounds and at the end

// Quick taps count: the bands widen by 150 ms for every tap beyond the first.
void Stage08::displayPassRound() {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    StageLayer::displayPassRound();
    const float c = float(stageCounter), ms = roundScore * 1000;
    displayRoundResult(jiffy::gradeBelow(ms, 150 * c + 700, 150 * c + 900, 150 * c + 1100));
    spinTime_ -= spinStep_;
    // No lower bound: from the fifth round on the next spin starts at the next step.
    scheduleOnce(&Stage08::nextRoundLater, basePause - pauseStep * float(roundCount));
}

void Stage08::nextRoundLater(float) {
    startToPlay();
}

// The last round is graded more strictly, by 100 ms a tap.
void Stage08::displayPassGame() {
    StageLayer::displayPassGame();
    const float c = float(stageCounter), ms = roundScore * 1000;
    displayRoundResult(jiffy::gradeBelow(ms, 100 * c + 600, 100 * c + 700, 100 * c + 800));
    // Cut once, exactly, to hundredths: the end of play cuts to the same format and keeps it.
    totalScore =
        jiffy::cutToScoreFormat(totalScore + roundScore, "%.2f", jiffy::scoreClockAllowance(scoreMode));
    scheduleOnce(&Stage08::goPassLater, kPassDelay);
}

void Stage08::goPassLater(float) {
    goPass();
}

// --- pause and the rest of the contract

// The rolling sound stays off after a pause; the wheels wait where they are.
void Stage08::pause() {
    StageLayer::pause();
    SoundManager::stopAllEffects();
    holdForPause(leftWheel_);
    holdForPause(rightWheel_);
}

void Stage08::resume() {
    StageLayer::resume();
}

void Stage08::startTutorial() {
    StageLayer::startTutorial();
}

void Stage08::stopTutorial() {
    StageLayer::stopTutorial();
}
