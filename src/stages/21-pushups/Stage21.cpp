/*
 * Turns alternate taps on two big buttons into a push-up count against a six-second clock. A tap
 * on the expected side flips expectRight_, adds one to stageCounter and swaps the two pictures of
 * the man, and the first such tap starts the clock. When countDownBySelf() runs out, the end goes
 * through timerTimeOut(), passGameLater(), displayPassGame() and goPassLater(), with a timer at
 * each of the two delays. resetStage() puts the side, the counter, the clock and the board back
 * before it calls startToPlay().
 */
#include "stages/21-pushups/Stage21.h"

#include <fmt/format.h>

#include "core/D.h"
#include "core/SoundManager.h"
#include "engine/action/Actions.h"
#include "engine/scene/Layer.h"
#include "engine/text/LabelBMFont.h"
#include "play/StageRegistry.h"

namespace {

// Constructed during static initialisation, which ties number 21 to create().
const jiffy::StageRegistrar registrar(21, &Stage21::create);

constexpr float kCountDown = 6.0f;       // seconds from the first valid tap
constexpr float kCountDownStep = 0.03f;  // seconds between the count-down's steps
constexpr float kPassDelay = 0.1f;       // seconds from "0.0" to the end: taps still count then
constexpr float kGoPassDelay = 1.0f;     // seconds
constexpr float kBoardSlide = 0.2f;      // seconds
constexpr int kDemoTwoButtons = 1;
constexpr eng::Color3B kCountColour{255, 120, 0};
constexpr eng::Color3B kTimeUpColour{255, 0, 0};

constexpr const char* kUpSound = "21_up.mp3";
constexpr const char* kDownSound = "21_down.mp3";

// Rounds to one decimal, so after a first step of 0.03 s (5.97) the board still reads "6.0", and
// after the second (5.94) "5.9".
std::string secondsText(float seconds) {
    return fmt::format("{:.1f}", seconds);
}

}  // namespace

Stage21::Stage21() : sounds_({kDownSound, kUpSound}) {
    addStageThresholds(21);
    controlDemoKind = kDemoTwoButtons;
}

// --- the scene

void Stage21::initStage() {
    eng::Sprite* background = jiffy::makeSprite("21_bg.png");
    background->setAnchorPoint({0, 0});
    background->setPosition(0, 0);
    addChild(background, -1);
    buildMan();
    buildBoard();
    eng::Sprite* hand = jiffy::makeSprite("21_hand.png");
    hand->setPosition(D::W() / 2, 0.55f * D::H());
    addChild(hand, 3);
    buildButtons();

    setIsTimerAutoStart(true);
    setScoreMode(SCORE_MODE_POINTS);
    setBtnNum(2);
    startTutorial();
}

void Stage21::buildMan() {
    downMan_ = jiffy::makeSprite("21_downman.png");
    downMan_->setPosition(D::W() / 2, 0.325f * D::H());
    addChild(downMan_, 1);
    upMan_ = jiffy::makeSprite("21_upman.png");
    upMan_->setPosition(D::W() / 2, 0.403f * D::H());
    // Both pictures stay in the scene and one of them shows at a time, so a tap switches
    // visibility and loads nothing.
    upMan_->setVisible(false);
    addChild(upMan_, 1);
}

// The board waits off screen to the right until the play starts.
void Stage21::buildBoard() {
    board_ = jiffy::makeSprite("21_blog.png");
    board_->setPosition(D::W() + board_->contentSize().width, 0.35f * D::H());
    addChild(board_, 2);
    const eng::Size size = board_->contentSize();
    countLabel_ = eng::LabelBMFont::create("0", "Digitalk_181px.fnt");
    // Anchored at its right end, so the last digit keeps its place when the text changes width.
    countLabel_->setAnchorPoint({1, 0});
    countLabel_->setPosition(0.7f * size.width, 0.1f * size.height);
    countLabel_->setColor(kCountColour);
    board_->addChild(countLabel_, 1);
}

// Up on the left button, down on the right; a shade covers the one that does not count next.
void Stage21::buildButtons() {
    const auto [left, right] = jiffy::useBigButtons(this);
    // The button takes the sign and the shade as children; the shade is handed back because
    // showExpectedSide() switches it later.
    const auto mark = [](eng::Sprite* button, const char* picture) {
        eng::Sprite* sign = jiffy::makeSprite(picture);
        const eng::Size size = button->contentSize();
        sign->setPosition(size.width / 2, size.height / 2);
        button->addChild(sign);
        eng::LayerColor* shade = eng::LayerColor::create({0, 0, 0, 150});
        shade->setContentSize(size);
        shade->setVisible(false);
        button->addChild(shade, 0);
        return shade;
    };
    leftShade_ = mark(left, "21_up.png");
    rightShade_ = mark(right, "21_down.png");
}

// --- an attempt

void Stage21::resetStage() {
    StageLayer::resetStage();
    timeLeft_ = kCountDown;
    countLabel_->setString(secondsText(kCountDown));  // the colour stays as the last play left it
    board_->stopAllActions();
    board_->setPosition(D::W() + board_->contentSize().width, 0.35f * D::H());
    upMan_->setVisible(false);
    downMan_->setVisible(true);
    // The side and stageCounter are reset as a pair: stageClick() relies on left taps making the
    // counter odd and right taps making it even.
    expectRight_ = false;
    showExpectedSide();
    started_ = false;
    stageCounter = 0;
    roundTable->clear();
    startToPlay();
}

void Stage21::goNextRound() {
    board_->runAction(eng::moveTo(kBoardSlide, {0.9f * D::W(), 0.35f * D::H()}));
}

void Stage21::showExpectedSide() {
    leftShade_->setVisible(expectRight_);
    rightShade_->setVisible(!expectRight_);
}

// --- taps

void Stage21::stageClick(eng::Vec2 location) {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    // A tap exactly in the middle counts as right.
    const bool right = location.x >= 0.5f * D::W();
    if (right != expectRight_) return;  // the wrong side does nothing at all
    // started_ stays true after the clock has run out, so a tap just before the end still counts
    // but cannot start a second count-down.
    if (!started_) {
        started_ = true;
        schedule(&Stage21::countDownBySelf, kCountDownStep);
    }
    // Cuts off the previous tap's sound, so that fast tapping does not pile the sounds up.
    SoundManager::stopAllEffects();
    SoundManager::playEffect(right ? kDownSound : kUpSound);
    expectRight_ = !expectRight_;
    showExpectedSide();
    ++stageCounter;
    // The first tap is a left one and makes 1, the man up; the second is a right one and makes 2,
    // the man down.
    const bool up = stageCounter % 2 == 1;
    upMan_->setVisible(up);
    downMan_->setVisible(!up);
    setPointModeScore(stageCounter);
}

// --- the count-down and the end

void Stage21::countDownBySelf(float dt) {
    // Takes off the time that has really passed, not a fixed step, so slow frames do not stretch
    // the six seconds.
    timeLeft_ -= dt;
    if (timeLeft_ <= 0) {
        unschedule(&Stage21::countDownBySelf);
        // Clamped for the label below: a step of 0.03 from 0.01 would leave -0.02, which prints as
        // "-0.0".
        timeLeft_ = 0;
        timerTimeOut();
        countLabel_->setColor(kTimeUpColour);
    }
    countLabel_->setString(secondsText(timeLeft_));
}

void Stage21::timerTimeOut() {
    scheduleOnce(&Stage21::passGameLater, kPassDelay);
}

void Stage21::passGameLater(float) {
    displayPassGame();
}

void Stage21::displayPassGame() {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    StageLayer::displayPassGame();
    // Read here and not when the clock ran out, which is how taps made during kPassDelay reach the
    // score.
    totalScore = float(stageCounter);
    scheduleOnce(&Stage21::goPassLater, kGoPassDelay);
}

void Stage21::goPassLater(float) {
    goPass();
}

void Stage21::startTutorial() {
    StageLayer::startTutorial();
}

void Stage21::stopTutorial() {
    StageLayer::stopTutorial();
}
