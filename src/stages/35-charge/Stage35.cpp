/*
 * Plays hold-and-release rounds as a chain of flags, scheduled callbacks and actions on the hand.
 * Touches keep heldCount_; when it is 2 in a running round, checkClickStatus starts the voltage
 * count, the feinting hand and the random wait for the lever. Once isLeverDue_ is set, handMoving
 * queues the real pull, whose last step is startElectricity; from there release and burnToAshes
 * compete to end the round. Outcomes that don't end the play add seconds to timeSum_ and meet in
 * nextOrEnd, which leads to another round or the final mean. initStage has to come first, since
 * the other methods use the sprites it makes.
 */
#include "stages/35-charge/Stage35.h"

#include <charconv>
#include <string>

#include <fmt/format.h>

#include "core/D.h"
#include "core/DataManager.h"
#include "core/SoundManager.h"
#include "engine/action/Actions.h"
#include "engine/base/Boxed.h"
#include "engine/base/Random.h"
#include "play/StageRegistry.h"

namespace {

// A namespace-scope object, so its constructor runs during static initialisation and ties number
// 35 to the create function without a call from elsewhere in this file.
const jiffy::StageRegistrar registrar(35, &Stage35::create);

constexpr float kWide = 1.1179f;
constexpr float kDeviceHeight = 1.63f;  // button heights: the device's centre
constexpr float kVoltStep = 0.03f;      // seconds
constexpr float kHandStep = 0.2f;       // seconds
constexpr float kRoundGap = 1.0f;
constexpr float kPassDelay = 1.0f;
constexpr float kTouchMargin = 30;  // points beside the retry and pause buttons
constexpr float kRightZoneGrowth = 20;
constexpr float kHangingAngle = 170;  // degrees: the burnt figure hangs below the screen
constexpr int kShakes = 50;
constexpr float kShakeStep = 0.05f;
constexpr const char* kTooSoon = "INSTANT_FAIL_STAGE35_TOO_SOON";
constexpr const char* kTooLate = "INSTANT_FAIL_STAGE35_TOO_LATE";
constexpr const char* kVoltFont = "Araial-BoldMT";

std::string voltText(int volts) {
    return fmt::format("{} 伏特", volts);
}

// Gives 0 for a missing setting and also for text that doesn't start with a number, because
// from_chars leaves value untouched when it fails. Leading zeros are accepted, so "0500" reads as
// 500.
float settingNumber(const char* key) {
    const eng::String* text = DataManager::getSettingForKey(key);
    float value = 0;
    if (text) std::from_chars(text->text().data(), text->text().data() + text->text().size(), value);
    return value;
}

// Rotations in 0.05 s steps, the whole cycle repeated 50 times.
eng::Action* shaking(std::initializer_list<float> angles) {
    std::vector<eng::Action*> steps;
    for (float angle : angles) steps.push_back(eng::rotateTo(kShakeStep, angle));
    // Five angles take 5 x 0.05 x 50 = 12.5 s and three take 7.5 s, both longer than the 2 s the
    // current may flow. The shaking therefore doesn't run out by itself within a round;
    // stopElectricityAct has to end it.
    return eng::repeat(eng::sequence(steps), kShakes);
}

// Each margin is added on both sides, so the size grows by twice its value: a box at x 100 and 50
// wide, grown sideways by 30, starts at 70 and is 110 wide.
eng::Rect grown(eng::Rect box, float sideways, float upAndDown) {
    return {{box.origin.x - sideways, box.origin.y - upAndDown},
            {box.size.width + 2 * sideways, box.size.height + 2 * upAndDown}};
}

}  // namespace

// The two effects loaded here are released in the destructor, so a sound added to one list belongs
// in the other too.
Stage35::Stage35() : burnDelay_(2000) {
    addStageThresholds(35);
    SoundManager::preloadEffect("35_recharge.mp3");
    SoundManager::preloadEffect("35_electric.mp3");
}

Stage35::~Stage35() {
    SoundManager::unloadEffect("35_recharge.mp3");
    SoundManager::unloadEffect("35_electric.mp3");
}

// --- the scene

void Stage35::initStage() {
    const float W = D::W(), H = D::H(), CX = W / 2;
    // Measured while colorButtons still holds the colour buttons. buildPushButtons, called further
    // down, replaces them with sprites of another picture, and the device's height on screen is
    // derived from this value.
    const float h = static_cast<eng::Node*>(colorButtons->at(0))->boundingBox().size.height;
    for (int i = 0; i < 3; ++i) {
        eng::Sprite* background = jiffy::makeSprite(jiffy::lanePicture(i, false));
        // The three lanes are centred at W/6, W/2 and 5W/6.
        background->setPosition(W * float(2 * i + 1) / 6, H / 2);
        if (jiffy::isWideTarget()) background->setScaleX(kWide);
        addChild(background, -3);
    }
    auto place = [this](const char* picture, eng::Vec2 at, int z, bool shown) {
        eng::Sprite* sprite = jiffy::makeSprite(picture);
        sprite->setPosition(at);
        if (!shown) sprite->setOpacity(0);
        addChild(sprite, z);
        return sprite;
    };
    electricity1_ = place("stage35_electricity01.png", {CX, kDeviceHeight * h}, 2, true);
    const float y1 = electricity1_->y();
    electricity2_ = place("stage35_electricity02.png", {CX, y1}, 2, false);
    electricity3_ = place("stage35_electricity03.png", {CX, y1}, 3, true);
    // The shift depends on the sprite's own height, which is known only once the sprite exists, so
    // it is placed at the device's centre first and moved afterwards. The same holds for the
    // pictures below.
    electricity3_->setPosition(CX, y1 + 0.2f * electricity3_->boundingBox().size.height);
    electricity4_ = place("stage35_electricity04.png", {CX, y1}, 3, false);
    electricity4_->setPosition(CX, y1 + 0.2f * electricity4_->boundingBox().size.height);
    volt1_ = place("stage35_volt01.png", {CX, y1}, 3, true);
    volt1_->setPosition(CX, y1 - volt1_->boundingBox().size.height);
    volt2_ = place("stage35_volt02.png", {CX, y1}, 3, false);
    volt2_->setPosition(CX, y1 - volt2_->boundingBox().size.height);
    // The label sits on volt2_ and keeps its place while that picture is faded out, so the number
    // can be read before a charge begins.
    voltLabel_ = eng::LabelTTF::create(voltText(0), kVoltFont, 16);
    voltLabel_->setPosition(volt2_->x(), volt2_->y());
    addChild(voltLabel_, 3);
    const float handleY = y1 + 0.35f * electricity1_->boundingBox().size.height;
    handleUp_ = place("stage35_handle01.png", {CX, handleY}, 4, true);
    handleDown_ = place("stage35_handle02.png", {CX, handleY}, 4, false);
    hand_ = jiffy::makeSprite("stage35_hand.png");
    hand_->setAnchorPoint({0.5f, 0});
    addChild(hand_, 5);
    restHand();

    buildPushButtons();

    roundLimit_ = 5;
    setScoreMode(SCORE_MODE_MILLISECONDS);
    setIsTimerAutoStart(false);
    startTutorial();
}

// The two push buttons in place of the colour buttons, the prompt over them and the burnt man.
void Stage35::buildPushButtons() {
    const float CX = D::W() / 2;
    for (eng::Object* item : *colorButtons) static_cast<eng::Node*>(item)->removeFromParent();
    colorButtons->clear();
    // The left button is anchored at its lower right corner and the right one at its lower left,
    // both at the middle of the screen. They meet at W/2, the same border stageClick2 uses to tell
    // the sides apart.
    leftButton_ = jiffy::makeSprite("stage35_btn01.png");
    leftButton_->setAnchorPoint({1, 0});
    leftButton_->setPosition(CX, 0);
    addChild(leftButton_, 1);
    rightButton_ = jiffy::makeSprite("stage35_btn02.png");
    rightButton_->setAnchorPoint({0, 0});
    rightButton_->setPosition(CX, 0);
    addChild(rightButton_, 1);
    colorButtons->add(leftButton_);
    colorButtons->add(rightButton_);

    prompt_ = jiffy::makeSprite("stage35_prompt.png");
    // One button height below the screen's lower edge, out of sight until goNextRound springs it
    // up.
    prompt_->setPosition(CX, -rightButton_->boundingBox().size.height);
    addChild(prompt_, 3);
    burnt_ = jiffy::makeSprite("stage35_fail.png");
    burnt_->setAnchorPoint({0.5f, 0});
    burnt_->setPosition(CX, 0);
    burnt_->setRotation(kHangingAngle);
    addChild(burnt_, 6);
}

// The hand has three heights, measured from the handle's centre: rest at one handle height above,
// reach at 0.4 above, and the pulled position at the centre itself. With a handle 100 high centred
// at y 300 they are 400, 340 and 300. A feint thus stops 40 short of the real pull.
eng::Vec2 Stage35::handRest() const {
    return {0.72f * D::W(), handleUp_->y() + handleUp_->boundingBox().size.height};
}

eng::Vec2 Stage35::handReach() const {
    return {0.72f * D::W(), handleUp_->y() + 0.4f * handleUp_->boundingBox().size.height};
}

void Stage35::restHand() {
    // Stopping the actions also discards a queued pull together with its startElectricity call;
    // moving the hand alone would leave the current to start later.
    hand_->stopAllActions();
    hand_->setPosition(handRest());
}

void Stage35::showVolts() {
    voltLabel_->setString(voltText(volts_));
}

// --- an attempt

void Stage35::resetStage() {
    StageLayer::resetStage();
    heldCount_ = leftHeld_ = rightHeld_ = 0;
    // 700 hundredths, so the first wait of an attempt can be up to 7 s.
    leverDelayMax_ = 700;
    isCurrentOn_ = isCharging_ = false;
    isRoundLocked_ = isLeverDue_ = false;  // a retry starts unlocked, whatever the last round did
    // The burnt figure's swing ends in a call to pullOutTooLate. If it kept running through a
    // retry, it would charge a failed round to the new attempt.
    burnt_->stopAllActions();
    burnt_->setRotation(kHangingAngle);
    prompt_->stopAllActions();
    prompt_->setPosition(D::W() / 2, -rightButton_->boundingBox().size.height);
    prompt_->setVisible(true);
    timeSum_ = 0;
    volts_ = 0;
    showVolts();
    unschedule(&Stage35::burnToAshes);
    unschedule(&Stage35::handMoving);
    unschedule(&Stage35::addVoltNum);
    unschedule(&Stage35::isPushTheHandle);
    restHand();
    for (eng::Sprite* hidden : {electricity4_, handleDown_, electricity2_}) hidden->setOpacity(0);
    handleUp_->setOpacity(255);
    stopElectricityAct();
    startToPlay();
}

// --- a round

void Stage35::goNextRound() {
    // The round number goes up at the start of a round, so nextOrEnd sees the number of the round
    // just played.
    ++roundCount;
    gameStatus = GAME_STATUS_PLAYING;
    volts_ = 0;
    stopElectricityAct();
    isLeverDue_ = isRoundLocked_ = isCharging_ = isCurrentOn_ = false;
    const float W = D::W(), buttonHeight = rightButton_->boundingBox().size.height;
    prompt_->stopAllActions();
    prompt_->setVisible(true);
    // Back below the edge first, so that the spring upwards starts from the same spot in each
    // round, wherever the prompt was left.
    prompt_->setPosition(W / 2, -buttonHeight);
    prompt_->runAction(eng::easeElasticOut(eng::moveTo(0.1f, {W / 2, 0.6f * buttonHeight}), 1));
    unschedule(&Stage35::handMoving);
    showVolts();
    burnt_->setRotation(kHangingAngle);
    for (eng::Sprite* hidden : {electricity4_, volt2_, handleDown_, electricity2_}) hidden->setOpacity(0);
    handleUp_->setOpacity(255);
    restHand();
    resetTimerModeTimer();
    checkClickStatus();  // buttons held from before start the charge at once
}

// --- presses

bool Stage35::hitsRetryOrPause(eng::Vec2 location) const {
    // The retry button counts only once the status is past the count-in, while the pause button
    // counts whenever it exists. Both are widened sideways only, so a finger landing just beside
    // them isn't taken for a press on a push button.
    if (retryButton && gameStatus > GAME_STATUS_COUNT_IN &&
        grown(retryButton->boundingBox(), kTouchMargin, 0).containsPoint(location))
        return true;
    return pauseButton && grown(pauseButton->boundingBox(), kTouchMargin, 0).containsPoint(location);
}

void Stage35::touchesBegan(const eng::TouchSet& touches) {
    StageLayer::touchesBegan(touches);
    for (eng::Touch* touch : touches) {
        const eng::Vec2 location = touch->location();
        if (hitsRetryOrPause(location) || LeftFailRightPassMode) continue;
        // Presses are accepted a little above the picture, up to 1.2 times the button's height.
        if (location.y < 1.2f * rightButton_->contentSize().height) stageClick2(location);
    }
}

// Presses count in any state, so buttons held through the count-in count from the round's start.
void Stage35::stageClick2(eng::Vec2 location) {  // NOLINT(bugprone-virtual-near-miss): own touch path
    // While the round is locked, presses are not even recorded, so a button pressed then has to be
    // pressed again after goNextRound unlocks.
    if (isRoundLocked_) return;
    // The reference picks the flag of the side touched. A second finger on a side already held
    // leaves the count alone, which keeps heldCount_ equal to leftHeld_ + rightHeld_ and stops two
    // fingers on one button from passing as both.
    int& held = location.x < D::W() / 2 ? leftHeld_ : rightHeld_;
    if (!held) {
        held = 1;
        ++heldCount_;
    }
    if (gameStatus == GAME_STATUS_PLAYING) checkClickStatus();
}

void Stage35::checkClickStatus() {
    // Reached from a press and from goNextRound; with one button or none held it does nothing, and
    // the prompt stays up.
    if (heldCount_ != 2) return;
    playHoldSFX();
    prepareToPush();
    isCharging_ = true;
    prompt_->setVisible(false);
    electricity4_->runAction(eng::fadeIn(0.8f));
    volt2_->runAction(eng::fadeIn(0.8f));
    schedule(&Stage35::addVoltNum, kVoltStep);
    // Feints tick every 0.2 s, but handMoving ignores a tick while the hand is still moving, so
    // the real pace comes from the length of its movements.
    unschedule(&Stage35::handMoving);
    schedule(&Stage35::handMoving, kHandStep);
}

// The lever comes 0 to leverDelayMax hundredths of a second from now; each draw lowers the bound.
void Stage35::prepareToPush() {
    const int hundredths = int(eng::Random::shared().next() % unsigned(leverDelayMax_ + 1));
    scheduleOnce(&Stage35::isPushTheHandle, float(hundredths) * 0.01f);
    // With five rounds the bound closes a fifth of its distance to 100 at each draw, in whole
    // numbers: 700, 580, 484, 408, 347. It never falls below 100. A charge begun again after a
    // cancel draws again and so lowers it once more.
    leverDelayMax_ -= (leverDelayMax_ - 100) / roundLimit_;
}

void Stage35::isPushTheHandle(float) {
    // Only marks the lever as due. The hand finishes the feint it is in, and the next handMoving
    // tick that finds it idle turns the mark into a pull.
    isLeverDue_ = true;
}

void Stage35::addVoltNum(float) {
    // Steps of 100000 up to 2500000 take 25 ticks; then 3500000, 4500000 and a step past the end,
    // cut to 5000000. That is 28 ticks of 0.03 s, about 0.84 s, close to the 0.8 s fade of the
    // glow.
    volts_ += volts_ < 2500000 ? 100000 : 1000000;
    if (volts_ > 4999999) {
        volts_ = 5000000;
        unschedule(&Stage35::addVoltNum);
    }
    showVolts();
}

// The hand reaches for the lever and pulls back; once the lever is due, it reaches twice and pulls.
void Stage35::handMoving(float) {
    if (hand_->numberOfRunningActions() > 0 || isCurrentOn_) return;
    // 0.30 to 1.50 s for the way down, drawn anew for each movement so the player can't learn its
    // rhythm.
    const float t = float(eng::Random::shared().next() % 121 + 30) * 0.01f;
    const eng::Vec2 reach = handReach(), rest = handRest();
    if (isLeverDue_) {
        // Unscheduled before the pull is queued, so no further feint is added. With t at 0.5 s the
        // current starts 0.5 + 0.1 + 0.5 = 1.1 s later, and a release within that time still
        // counts as too soon, because isCurrentOn_ is set only in startElectricity.
        unschedule(&Stage35::handMoving);
        hand_->runAction(eng::sequence(eng::moveTo(t, reach), eng::moveTo(0.1f, rest), eng::moveTo(t, reach),
                                       eng::call([this] { startElectricity(); })));
        return;
    }
    hand_->stopAllActions();
    hand_->runAction(eng::sequence(eng::moveTo(t, reach), eng::moveTo(0.1f, rest)));
}

void Stage35::startElectricity() {
    hand_->runAction(eng::moveTo(0.1f, {0.72f * D::W(), handleUp_->y()}));
    unschedule(&Stage35::handMoving);
    startTimeModeTimer();  // the reaction time runs from the pull
    isCurrentOn_ = true;
    handleUp_->runAction(eng::fadeOut(0.05f));
    handleDown_->runAction(eng::fadeIn(0.05f));
    electricityAct();
    unschedule(&Stage35::burnToAshes);
    // burnDelay_ is in milliseconds: 2000 gives the 2 s limit. A release in time unschedules this
    // call.
    scheduleOnce(&Stage35::burnToAshes, burnDelay_ * 0.001f);
}

void Stage35::electricityAct() {
    electricity1_->runAction(shaking({10, -10, 10, -10, 0}));
    // One flash lasts 0.1 + 5 x 0.05 + 0.1 = 0.45 s, and the sound call is inside the repeated
    // sequence, so the crackle is played again with each flash.
    std::vector<eng::Action*> sparks{eng::fadeIn(0.1f), eng::call([this] { playElectrifySFX(); })};
    for (float angle : {-10.0f, 10.0f, -10.0f, 10.0f, 0.0f})
        sparks.push_back(eng::rotateTo(kShakeStep, angle));
    sparks.push_back(eng::fadeOut(0.1f));
    electricity2_->runAction(eng::repeat(eng::sequence(sparks), kShakes));
    handleDown_->runAction(shaking({10, -10, 0}));
    for (eng::Node* node : {static_cast<eng::Node*>(electricity4_), static_cast<eng::Node*>(electricity3_),
                            static_cast<eng::Node*>(volt2_)})
        node->runAction(shaking({-10, 10, -10, 10, 0}));
    voltLabel_->runAction(shaking({10, -10, 10, -10, 0}));
}

void Stage35::stopElectricityAct() {
    for (eng::Node* node : {static_cast<eng::Node*>(electricity1_), static_cast<eng::Node*>(electricity2_),
                            static_cast<eng::Node*>(handleDown_), static_cast<eng::Node*>(electricity4_),
                            static_cast<eng::Node*>(electricity3_), static_cast<eng::Node*>(volt2_),
                            static_cast<eng::Node*>(voltLabel_)}) {
        node->stopAllActions();
        // Stopping can catch a sprite in mid-shake at up to 10 degrees, so its angle is put back
        // by hand. Opacity isn't touched here; callers that need a sprite hidden or shown set that
        // themselves.
        node->setRotation(0);
    }
}

// --- releases

void Stage35::touchesEnded(const eng::TouchSet& touches) {
    release(touches, false);
}

// A cancelled finger has left its button as surely as a lifted one: it is released, and after the
// pull it is judged like one. But the system took it, not the player: during a charge it cancels
// the charge (as a pause does) instead of failing the round.
void Stage35::touchesCancelled(const eng::TouchSet& touches) {
    release(touches, true);
}

void Stage35::release(const eng::TouchSet& touches, bool cancelled) {
    for (eng::Touch* touch : touches) {
        const eng::Vec2 at = touch->location();
        const eng::Rect left = leftButton_->boundingBox();
        if (leftHeld_ && grown(left, 0, left.size.height).containsPoint(at)) {
            leftHeld_ = 0;
            --heldCount_;
        }
        if (rightHeld_ && grown(rightButton_->boundingBox(), 0, kRightZoneGrowth).containsPoint(at)) {
            rightHeld_ = 0;
            --heldCount_;
        }
        // After the pull the round is judged only when both buttons are up, so the slower finger
        // sets the time. Two fingers lifted in one event are handled one after the other, and the
        // second brings the count to 0. Clearing isCurrentOn_ at once prevents a second verdict
        // from a later touch in the loop.
        if (isCurrentOn_ && heldCount_ == 0 && !isRoundLocked_) {
            isCurrentOn_ = isCharging_ = false;
            stopTimerModeTimer();
            electricity2_->runAction(eng::fadeOut(0.1f));
            unschedule(&Stage35::handMoving);
            unschedule(&Stage35::burnToAshes);
            hand_->stopAllActions();  // its pending pull with it
            stopElectricityAct();
            burnt_->stopAllActions();
            checkAnswer();
        } else if (!isCurrentOn_ && isCharging_ && cancelled) {
            cancelCharge();
        } else if (!isCurrentOn_ && isCharging_) {
            // Before the pull one release is enough. Clearing isCharging_ means that the other
            // finger, lifted next, only lowers the count and doesn't fail the round again.
            isRoundLocked_ = true;
            isCharging_ = false;
            stopTimerModeTimer();
            hand_->stopAllActions();
            unschedule(&Stage35::handMoving);
            unschedule(&Stage35::burnToAshes);
            pullOutTooSoon();
        }
    }
}

void Stage35::checkAnswer() {
    // The timer must already be stopped, as release does, because roundScore is added to the sum
    // here and graded right after.
    timeSum_ += roundScore;
    addRoundResult();
    nextOrEnd();
}

void Stage35::addRoundResult() {
    // The settings are compared in milliseconds while roundScore is in seconds. The limits are
    // passed as MAX, the midpoint of both, then MIN.
    const float t = roundScore * 1000;
    const float max = settingNumber("STAGE_35_MAX"), min = settingNumber("STAGE_35_MIN");
    displayRoundResult(jiffy::gradeAtMost(t, max, (max + min) / 2, min));
}

void Stage35::nextOrEnd() {
    if (roundCount < roundLimit_)
        displayPassRound();
    else
        displayPassGame();
}

void Stage35::pullOutTooSoon() {
    isRoundLocked_ = true;
    // When instantFail reports true the play is over, and nothing may be added or scheduled after
    // it. Otherwise the round goes on to count as a bad one.
    if (instantFail(kTooSoon)) return;
    displayRoundResult(ROUND_RESULT_BAD);
    // No reaction time exists here because the current never flowed, so a fixed time stands in for
    // it. A MIN of 500 ms counts as 0.55 s.
    const float counted = minThreshold() * 1.1f / 1000;  // the round counts 1.1 x MIN
    updateScoreLb(counted);
    timeSum_ += counted;
    nextOrEnd();
}

void Stage35::burnToAshes(float) {
    stopElectricityAct();
    // Locked before the half-second swing begins. isCurrentOn_ stays true until the next round, so
    // without the lock a release during the swing would be judged as a normal reaction and the
    // round would be counted twice.
    isRoundLocked_ = true;
    stopTimerModeTimer();
    burnt_->runAction(
        eng::sequence(eng::easeElasticOut(eng::rotateTo(0.5f, 0)), eng::call([this] { pullOutTooLate(); })));
}

void Stage35::pullOutTooLate() {
    if (instantFail(kTooLate)) return;
    displayRoundResult(ROUND_RESULT_BAD);
    timeSum_ += roundScore;  // the time the current flowed
    nextOrEnd();
}

void Stage35::playHoldSFX() {
    SoundManager::playEffect("35_recharge.mp3");
}

void Stage35::playElectrifySFX() {
    SoundManager::playEffect("35_electric.mp3");
}

// --- between rounds and at the end

void Stage35::displayPassRound() {
    StageLayer::displayPassRound();
    scheduleOnce(&Stage35::nextRoundLater, kRoundGap);
}

void Stage35::nextRoundLater(float) {
    goNextRound();
}

void Stage35::displayPassGame() {
    StageLayer::displayPassGame();
    // Seconds to a mean in milliseconds: a sum of 1.5 s over five rounds gives 300. Failed rounds
    // have added their own cost, so the divisor is the full number of rounds.
    totalScore = timeSum_ / float(roundLimit_) * 1000;
    scheduleOnce(&Stage35::goPassLater, kPassDelay);
}

void Stage35::goPassLater(float) {
    goPass();
}

// --- pause: it forgets the held buttons, and a charge under way starts over with both pressed

void Stage35::pause() {
    heldCount_ = leftHeld_ = rightHeld_ = 0;
    // A charge is cancelled only while the current is off. Once it flows the pull has happened,
    // and the round can't go back to its start.
    if (isCharging_ && !isCurrentOn_) cancelCharge();
    StageLayer::pause();
}

// Puts the round back to waiting for both buttons without counting it: roundCount and timeSum_
// stay as they are. When it follows a cancelled touch the other button may still be held, and then
// a single press starts the charge again.
void Stage35::cancelCharge() {
    isCharging_ = false;
    isLeverDue_ = false;
    unschedule(&Stage35::addVoltNum);
    unschedule(&Stage35::handMoving);
    // A wait left over from this charge would mark the lever as due too early in the next one.
    unschedule(&Stage35::isPushTheHandle);
    restHand();
    volts_ = 0;
    showVolts();
    for (eng::Sprite* glow : {electricity4_, volt2_}) {
        // The fade-in of the charge may still be running and would raise the opacity again after
        // it was set to 0.
        glow->stopAllActions();
        glow->setOpacity(0);
    }
    prompt_->stopAllActions();
    prompt_->setPosition(D::W() / 2, 0.6f * rightButton_->boundingBox().size.height);
    prompt_->setVisible(true);
}

void Stage35::resume() {
    StageLayer::resume();
}

void Stage35::startTutorial() {
    StageLayer::startTutorial();
}

void Stage35::stopTutorial() {
    StageLayer::stopTutorial();
}
