/*
 * Runs a series of bombs on which a row of lamps lights up at random intervals and the player
 * swipes to cut the wires once the last one is green. Each lamp's action starts the next lamp, and
 * the green one starts the clock. Touch handlers only record a swipe by moving cutPhase_ on;
 * checkAnswer, called each frame, turns it into a verdict. Green leads to displayPassRound, an
 * earlier cut to an instant fail or displayFail, and both round endings go through afterRound to
 * the next bomb or the final score. roundScore and totalScore hold seconds until displayPassGame
 * converts the sum.
 */
#include "stages/36-wirecut/Stage36.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "core/BoxedNumber.h"
#include "core/D.h"
#include "core/DataManager.h"
#include "core/SoundManager.h"
#include "core/Utility.h"
#include "engine/action/Actions.h"
#include "engine/base/Random.h"
#include "engine/text/LabelBMFont.h"
#include "play/StageRegistry.h"

namespace {

// Constructed during static initialisation, which is when the stage's number and create function
// are handed over.
const jiffy::StageRegistrar registrar(36, &Stage36::create);

constexpr int kBombs = 5;
constexpr float kBombAnchorY = 0.585f;  // of the bomb's height
constexpr float kSwipe = 0.1f;          // of W, along x
constexpr float kEarlyCutCost = 1.5f;   // x MIN
constexpr float kJudgeWait = 1.0f;      // s from the cut to the verdict
constexpr float kBombSlide = 0.2f;      // s out, and in again
constexpr float kNextBombWait = 1.0f;
constexpr const char* kCutSound = "CleaverBombClick.mp3";
constexpr const char* kRedSound = "14_beforeExplod.mp3";
constexpr const char* kGreenSound = "39_lastCountDown.mp3";
const eng::Color3B kClockGreen{0, 255, 0};
const eng::Color3B kClockRed{255, 0, 0};

// Text that doesn't begin with a number gives 0, since from_chars leaves value as it was. Leading
// zeros do no harm: "0500" is 500.
float number(const std::string& text) {
    float value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

}  // namespace

Stage36::Stage36() : sounds_({kCutSound, kRedSound, kGreenSound}) {
    // MIN is added before MAX. With these defaults MIN is the larger number, 500 against 200,
    // because a shorter time is the better one.
    for (const auto& [key, fallback] : {std::pair{"STAGE_36_MIN", "0500"}, std::pair{"STAGE_36_MAX", "0200"}})
        thresholds->add(BoxedNumber<float>::numberWithValue(
            number(DataManager::getSettingForKey(key, false, fallback)->text())));
}

float Stage36::settingSeconds(const char* key, const char* fallback) const {
    return number(DataManager::getSettingForKey(key, false, fallback)->text()) / 1000;
}

// --- the scene

void Stage36::initStage() {
    // The colour buttons are only hidden; they stay in the list and in the scene.
    for (eng::Object* button : *colorButtons) static_cast<eng::Node*>(button)->setVisible(false);
    backgroundSprite_ = jiffy::makeSprite("stage36_bg.jpg");
    backgroundSprite_->setPosition(D::Center());
    addChild(backgroundSprite_, -2);

    bombSprite_ = jiffy::makeSprite("stage36_bomb.png");
    bombSprite_->setAnchorPoint({0.5f, kBombAnchorY});
    bombSprite_->setPosition(D::Center());
    addChild(bombSprite_, -1);
    const eng::Size bomb = bombSprite_->boundingBox().size;
    const float w = bomb.width, h = bomb.height;

    // Makes a child of the bomb, transparent at first. Its position counts from the bomb's lower
    // left corner, and it travels with the bomb when that slides.
    auto onBomb = [this](const char* picture, eng::Vec2 at) {
        eng::Sprite* sprite = jiffy::makeSprite(picture);
        sprite->setPosition(at);
        sprite->setOpacity(0);
        bombSprite_->addChild(sprite, 0);
        return sprite;
    };
    redLamp1_ = onBomb("stage36_redlight.png", {0.24f * w, 0.845f * h});
    redLamp2_ = onBomb("stage36_redlight.png", {0.36f * w, 0.845f * h});
    redLamp3_ = onBomb("stage36_redlight.png", {0.485f * w, 0.845f * h});
    greenLamp_ = onBomb("stage36_greenlight.png", {0.61f * w, 0.845f * h});

    clockLabel_ = eng::LabelBMFont::create("00:00", "Digitalk_181px.fnt");
    // Anchored at the lower right, so the digits keep their right edge when the text changes
    // width.
    clockLabel_->setAnchorPoint({1, 0});
    clockLabel_->setPosition(0.62f * w, 0.63f * h);
    clockLabel_->setColor(kClockGreen);
    bombSprite_->addChild(clockLabel_, 0);

    const eng::Vec2 b = bombSprite_->position();
    upperCutSprite_ = jiffy::makeSprite("stage36_cutyellowline.png");
    // The cut wires belong to the layer and not to the bomb, so their height has to be worked out
    // from the bomb's anchor. With the bomb at y 300 and 400 high, the upper one lies at 300 +
    // (0.45 - 0.585) x 400 = 246 and the lower one at 114.
    upperCutSprite_->setPosition(b.x - 0.158f * w, b.y + (0.45f - kBombAnchorY) * h);
    upperCutSprite_->setOpacity(0);
    addChild(upperCutSprite_, 0);
    lowerCutSprite_ = jiffy::makeSprite("stage36_cutpinkline.png");
    lowerCutSprite_->setPosition(b.x + 0.015f * w, b.y + (0.12f - kBombAnchorY) * h);
    lowerCutSprite_->setOpacity(0);
    addChild(lowerCutSprite_, 0);

    scissorsSprite_ = onBomb("stage36_scissors.png", {0.4366f * w, 0.236f * h});
    scissorsSprite_->setAnchorPoint({0.5694f, 0.5f});
    handSprite_ = onBomb("stage36_hand.png", {0.161f * w, 0.236f * h});
    handSprite_->setAnchorPoint({0.355f, 1});

    // The same shares of the bomb's height as used for the two cut wires above; checkAnswer limits
    // the cut to the band between them, so the numbers must change together.
    upperCutLevel_ = 0.45f;
    lowerCutLevel_ = 0.12f;
    handStart_ = handSprite_->position();
    handStroke_ = {0.594f * w, 0};
    startTutorial();
}

// --- one bomb

void Stage36::resetS36() {
    clockLabel_->setColor(kClockGreen);
    clockLabel_->setString("00:00");
    for (eng::Sprite* sprite : {handSprite_, scissorsSprite_, redLamp1_, redLamp2_, redLamp3_, greenLamp_,
                                upperCutSprite_, lowerCutSprite_})
        sprite->setOpacity(0);
    isGreenOn_ = false;
    cutHeight_ = 0;
    // The phases are 0 while a cut is ignored, 1 once it counts, 3 when a long enough swipe has
    // been made and 4 after it has been judged.
    cutPhase_ = 0;
    roundScore = 0;
    // Each lamp's pending action lights it and starts the next one, so an action left running
    // would carry the old sequence into the new bomb.
    for (eng::Sprite* lamp : {redLamp1_, redLamp2_, redLamp3_, greenLamp_}) lamp->stopAllActions();
}

void Stage36::resetStage() {
    StageLayer::resetStage();
    // A slide in progress still has calls to resetS36 and startToPlay queued, which would disturb
    // the new attempt. Position and opacity are restored because the slide may stop with the bomb
    // off the screen or faded out.
    bombSprite_->stopAllActions();
    bombSprite_->setPosition(D::Center());
    bombSprite_->setOpacity(255);
    dropSwipe();
    resetS36();
    // Removed first so that a retry doesn't depend on whether the frame check was already running.
    unschedule(&Stage36::checkEveryFrame);
    schedule(&Stage36::checkEveryFrame);
    startToPlay();
}

void Stage36::goNextRound() {
    resetS36();
    roundCount += 1;
    displayS36ReadyGo1();
}

// --- the lamps, each after its own pause of 0.150 to 2.149 s

void Stage36::lightAfterPause(eng::Sprite* lamp, void (Stage36::*sound)(), void (Stage36::*next)()) {
    const float pause = float(eng::Random::shared().next() % 2000 + 150) / 1000;
    // The whole step hangs on the lamp as one action: wait, sound, light, next step. Stopping that
    // lamp's actions therefore ends the sequence, and holding them in a pause delays all that
    // follows. Four such waits put green between 0.6 and 8.596 s after the start.
    lamp->runAction(eng::sequence(eng::delay(pause), eng::call([this, sound] { (this->*sound)(); }),
                                  eng::fadeTo(0, 255), eng::call([this, next] { (this->*next)(); })));
}

void Stage36::displayS36ReadyGo1() {
    lightAfterPause(redLamp1_, &Stage36::playCountDownSound, &Stage36::displayS36ReadyGo2);
}

void Stage36::displayS36ReadyGo2() {
    // Runs when the first lamp has just lit. The check keeps a later phase from being set back to
    // 1, which would allow a second cut on the same bomb.
    if (cutPhase_ == 0) cutPhase_ = 1;  // from the first red lamp on, a cut counts
    lightAfterPause(redLamp2_, &Stage36::playCountDownSound, &Stage36::displayS36ReadyGo3);
}

void Stage36::displayS36ReadyGo3() {
    lightAfterPause(redLamp3_, &Stage36::playCountDownSound, &Stage36::displayS36ReadyGo4);
}

void Stage36::displayS36ReadyGo4() {
    lightAfterPause(greenLamp_, &Stage36::playLastCountDownSound, &Stage36::displayS36ReadyGo5);
}

// Green: the clock runs. In the first round a hand shows the cut, over and over.
void Stage36::displayS36ReadyGo5() {
    isGreenOn_ = true;
    unschedule(&Stage36::s36Timer);
    schedule(&Stage36::s36Timer);
    // The demonstration belongs to the first bomb only; goNextRound has already raised roundCount
    // to 1 by then.
    if (roundCount != 1) return;
    handSprite_->setOpacity(255);
    scissorsSprite_->setOpacity(255);
    handSprite_->stopAllActions();
    handSprite_->runAction(eng::repeatForever(
        eng::sequence(eng::place(handStart_), eng::moveBy(0.2f, handStroke_), eng::delay(0.2f))));
}

void Stage36::s36Timer(float dt) {
    roundScore += dt;
    showClock();
}

// Seconds and hundredths: 1.234 s reads 01:23.
void Stage36::showClock() {
    // Seconds aren't turned into minutes, so 75.5 s reads 75:50. Both parts are rounded down, and
    // the clock never shows more time than has passed.
    const int seconds = int(std::floor(roundScore));
    const int hundredths = int(std::floor(roundScore * 100)) % 100;
    clockLabel_->setString(fmt::format("{:02d}:{:02d}", seconds, hundredths));
}

// --- the swipe

bool Stage36::isOnHudButton(eng::Vec2 location) const {
    constexpr float margin = 30;
    // Retry is considered only after the count-in, pause whenever the button exists; both get 30
    // points of extra width on either side.
    const bool onRetry = gameStatus > GAME_STATUS_COUNT_IN && retryButton &&
                         Utility::getBoundingBox(retryButton, margin, 0).containsPoint(location);
    return onRetry ||
           (pauseButton && Utility::getBoundingBox(pauseButton, margin, 0).containsPoint(location));
}

void Stage36::touchesBegan(const eng::TouchSet& touches) {
    StageLayer::touchesBegan(touches);
    // A finger put down while a swipe is under way can't take it over or move its starting point.
    if (isSwiping_ || isPauseOverlayShown()) return;
    for (eng::Touch* touch : touches) {
        if (isOnHudButton(touch->location())) continue;  // a tap on pause or retry is no swipe
        isSwiping_ = true;
        swipeTouch_ = touch;
        swipeStart_ = touch->location();
    }
}

void Stage36::touchesMoved(const eng::TouchSet&) {
    if (!isSwiping_ || !swipeTouch_) return;
    const eng::Vec2 at = swipeTouch_->location();
    const float reach = kSwipe * D::W();
    // The distance is measured from where the finger landed and only along x, in either direction:
    // on a screen 320 wide, 32 is enough. A slow drag adds up over several moves. Requiring phase
    // 1 ignores swipes before the first red lamp and any further movement after the cut.
    if ((at.x - swipeStart_.x >= reach || swipeStart_.x - at.x >= reach) && cutPhase_ == 1) {
        cutPhase_ = 3;
        // Remembers the height at the moment the distance was reached; checkAnswer uses it only to
        // place the wire ends, not to decide the verdict.
        cutHeight_ = at.y;
        handSprite_->stopAllActions();
        handSprite_->setOpacity(0);
        scissorsSprite_->setOpacity(0);
    }
}

void Stage36::touchesEnded(const eng::TouchSet& touches) {
    // Lifting another finger leaves the swipe alone; only the finger that began it ends it.
    for (eng::Touch* touch : touches)
        if (!swipeTouch_ || touch == swipeTouch_.get()) dropSwipe();
}

void Stage36::touchesCancelled(const eng::TouchSet&) {
    dropSwipe();
}

void Stage36::dropSwipe() {
    isSwiping_ = false;
    swipeTouch_ = nullptr;
}

// --- the judge, every frame

void Stage36::checkEveryFrame(float) {
    checkAnswer();
}

void Stage36::checkAnswer() {
    if (cutPhase_ != 3) return;
    // Moved on at once, since this is called every frame and the verdict must be given once per
    // bomb.
    cutPhase_ = 4;
    playSlashSound();
    // The wire ends show where the cut crossed the wires, kept inside the wires' band.
    const float b = bombSprite_->y(), h = bombSprite_->boundingBox().size.height;
    const float top = b + h * (upperCutLevel_ - kBombAnchorY),
                bottom = b + h * (lowerCutLevel_ - kBombAnchorY);
    // For the bomb at y 300 and 400 high the band is 114 to 246, so a swipe at 500 is drawn at
    // 246. std::clamp needs bottom to be no greater than top, which holds as long as
    // lowerCutLevel_ is below upperCutLevel_.
    const float y = std::clamp(cutHeight_, bottom, top);
    lowerCutSprite_->setPosition(lowerCutSprite_->x(), y);
    upperCutSprite_->setPosition(upperCutSprite_->x(), y);
    lowerCutSprite_->setOpacity(255);
    upperCutSprite_->setOpacity(255);
    if (isGreenOn_) {
        gameStatus = GAME_STATUS_READY;
        clockLabel_->setColor(kClockRed);
        // Freezes roundScore at the reaction time; it has to keep that value through the wait,
        // because displayPassRound grades and adds it a second later.
        unschedule(&Stage36::s36Timer);
        unschedule(&Stage36::passRoundLater);
        scheduleOnce(&Stage36::passRoundLater, kJudgeWait);
        return;
    }
    // A true result from instantFail means the play has ended; only when it is false is the early
    // cut booked as a lost round.
    if (!instantFail("INSTANT_FAIL_STAGE36_ANSWER_EARLY")) displayFail();
}

void Stage36::passRoundLater(float) {
    displayPassRound();
}

// Perfect up to MAX, great up to the midpoint, good up to MIN (seconds, inclusive), else okay.
void Stage36::displayPassRound() {
    StageLayer::displayPassRound();
    const float min = settingSeconds("STAGE_36_MIN", "0500"), max = settingSeconds("STAGE_36_MAX", "0200");
    // With the default settings the limits are 0.2, 0.35 and 0.5 s, so 0.3 s is great. Grading
    // comes before roundScore is cleared.
    displayRoundResult(jiffy::gradeAtMost(roundScore, max, (min + max) / 2, min), true, 0);
    totalScore += roundScore;
    roundScore = 0;
    afterRound();
}

void Stage36::afterRound() {
    // The next step is scheduled with no delay instead of being called directly, so the verdict's
    // own method finishes before the bomb moves or the game ends.
    if (roundCount == kBombs)
        scheduleOnce(&Stage36::passGameLater, 0);
    else
        scheduleOnce(&Stage36::nextBombLater, 0);
}

void Stage36::passGameLater(float) {
    displayPassGame();
}

void Stage36::nextBombLater(float) {
    displayNextBomb();
}

// An early cut in arcade mode: a bad verdict, the round costs 1.5 x MIN, and the lamps and the clock
// stop so that a green lamp due just after the cut does not run on into the next bomb.
void Stage36::displayFail() {
    StageLayer::displayFail();
    for (eng::Sprite* lamp : {redLamp1_, redLamp2_, redLamp3_, greenLamp_}) lamp->stopAllActions();
    unschedule(&Stage36::s36Timer);
    displayRoundResult(ROUND_RESULT_BAD, true, 0);
    // A MIN of 500 ms adds 500 x 1.5 / 1000 = 0.75 s, the unit totalScore has at this point.
    totalScore +=
        number(DataManager::getSettingForKey("STAGE_36_MIN", false, "500")->text()) * kEarlyCutCost / 1000;
    afterRound();
}

// The bomb slides out to the right and the next one in from the left.
void Stage36::displayNextBomb() {
    const float width = bombSprite_->boundingBox().size.width;
    const eng::Vec2 home = D::Center();
    bombSprite_->runAction(eng::sequence(
        eng::moveTo(kBombSlide, {D::W() + 0.5f * width, home.y}), eng::fadeOut(0),
        eng::place({-0.5f * width, home.y}), eng::call([this] { resetS36(); }), eng::fadeIn(0),
        eng::moveTo(kBombSlide, home), eng::delay(kNextBombWait), eng::call([this] { startToPlay(); })));
}

void Stage36::displayPassGame() {
    StageLayer::displayPassGame();
    // The sum of seconds becomes a mean in milliseconds: four cuts of 0.3 s and one early cut of
    // 0.75 s make 1.95 s, so 390. afterRound comes here only when roundCount is 5, so the divisor
    // isn't 0.
    totalScore = totalScore * 1000 / float(roundCount);
    runAction(eng::sequence(eng::delay(0.5f), eng::call([this] { goPass(); })));
}

// --- sounds

void Stage36::playSlashSound() {
    SoundManager::playEffect(kCutSound);
}
void Stage36::playCountDownSound() {
    SoundManager::playEffect(kRedSound);
}
void Stage36::playLastCountDownSound() {
    SoundManager::playEffect(kGreenSound);
}

// --- pause: the bomb, its lamps and the hand are held too; a swipe in progress is dropped, since
// the finger's end may never reach the stage.

void Stage36::pause() {
    dropSwipe();
    StageLayer::pause();
    // The lamps matter most here, as their actions carry the time left until the next light. A
    // further sprite with actions of its own would have to join this list.
    for (eng::Node* node : {static_cast<eng::Node*>(bombSprite_), static_cast<eng::Node*>(redLamp1_),
                            static_cast<eng::Node*>(redLamp2_), static_cast<eng::Node*>(redLamp3_),
                            static_cast<eng::Node*>(greenLamp_), static_cast<eng::Node*>(handSprite_)})
        holdForPause(node);
}

void Stage36::resume() {
    StageLayer::resume();
}
