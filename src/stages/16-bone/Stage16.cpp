/*
 * Turns tilt readings into the angle of a bone balanced on a dog's head and scores how long it
 * stays up. goNextRound drops the bone, then startDetectAcce lets readings count and sets off the
 * head's random turns in randMove and the ramp in upDifficult, which changes the values both use.
 * didAccelerate stores the latest reading, and myDidAccelerate decides on a timer whether
 * physicsStep may use it. Past fallAngle_ physicsStep calls displayPassRound, which stops
 * everything and lets the bone fall. detecting_ says that a try is on, tiltActive_ that readings
 * count right now.
 */
#include "stages/16-bone/Stage16.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/D.h"
#include "core/SoundManager.h"
#include "engine/action/Actions.h"
#include "engine/base/Random.h"
#include "engine/platform/TargetPlatform.h"
#include "play/StageRegistry.h"

namespace {

const jiffy::StageRegistrar registrar(16, &Stage16::create);

constexpr const char* kBark = "16_dogbark01.mp3";
constexpr const char* kFallBark = "16_dogbark02.mp3";
constexpr float kStepSeconds = 1.0f / 30;
constexpr double kSampleSeconds = 0.1;  // at most about ten used samples a second
constexpr double kNanoseconds = 1e9;    // the samples' clock on Android
constexpr float kFilter = 0.1f;         // share of the newest sample in the filtered tilt
constexpr double kHintTilt = 0.14;      // g: a tilt past this hides the hint
constexpr std::uint8_t kHintOpacity = 51;
constexpr float kDropSeconds = 0.2f;
constexpr float kFallSeconds = 0.5f;
constexpr float kPassDelay = 1.0f;
constexpr float kPi = std::numbers::pi_v<float>;

int randomInt() {
    return int(eng::Random::shared().next());
}

// rand() % n with n cut to a whole number, kept above 0 so that a narrow range draws its low end.
int drawBelow(float n) {
    // For example, 0.4 is raised to 1 and gives 0, while 120.7 is cut to 120 and gives 0 to 119.
    const int whole = std::max(1, int(std::floor(n)));
    return randomInt() % whole;
}

}  // namespace

Stage16::Stage16() : sounds_({kFallBark, kBark}) {
    addStageThresholds(16);
    controlDemoKind = 0;
}

Stage16::~Stage16() {
    // resetStage starts this timer and switches the sensor on; both end with the stage.
    unschedule(&Stage16::myDidAccelerate);
    setAccelerometerEnabled(false);
}

// --- the scene

void Stage16::initStage() {
    const float W = D::W(), H = D::H();
    for (eng::Object* item : *colorButtons) static_cast<eng::Node*>(item)->setVisible(false);

    background_ = jiffy::makeSprite("16_bg.jpeg");
    background_->setPosition(0.5f * W, 0.5f * H);
    addChild(background_, 0);

    // The order matters: buildBalance places the bar by the dog's box, and the list below copies
    // pointers that the builders set.
    buildTiltHints();
    buildDog();
    buildBalance();

    // The phone is not in this list, so code that stops or holds these nodes has to deal with it
    // separately.
    pausableNodes_ = {dog_, pupilLeft_, pupilRight_, bone_, marker_, danger_};

    setScoreMode(SCORE_MODE_SECONDS);
    setIsTimerAutoStart(false);
    detecting_ = false;
    tiltActive_ = false;
    // Kept in the unit of the reading's timestamp: 0.1 s, or 0.1 * 1e9 = 1e8 ns on Android.
    minSampleInterval_ = kSampleSeconds;
    if (eng::targetPlatform() == eng::TargetPlatform::Android) minSampleInterval_ *= kNanoseconds;
    startTutorial();
}

// The arrows and the phone that show which way to tilt, faint.
void Stage16::buildTiltHints() {
    const float W = D::W(), H = D::H();
    arrowRight_ = jiffy::makeSprite("16_leftarrow.png");
    arrowRight_->setPosition(0.85f * W, 0.4f * H);
    arrowRight_->setOpacity(kHintOpacity);
    addChild(arrowRight_, 5);
    arrowLeft_ = jiffy::makeSprite("16_leftarrow.png");
    arrowLeft_->setScaleX(-1);
    arrowLeft_->setPosition(0.15f * W, 0.4f * H);
    arrowLeft_->setOpacity(kHintOpacity);
    addChild(arrowLeft_, 5);
    phone_ = jiffy::makeSprite("16_phone.png");
    // Anchored at the middle of its lower edge, so the rocking set up in resetState turns it about
    // that edge.
    phone_->setAnchorPoint({0.5f, 0});
    phone_->setPosition(D::CX(), 0.27f * H);
    phone_->setOpacity(kHintOpacity);
    addChild(phone_, 5);
}

// The dog with its eyes, the pupils that follow the bone, and the bone on its nose.
void Stage16::buildDog() {
    const float W = D::W();
    dog_ = jiffy::makeSprite("16_dog.png");
    // The anchor is the pivot of the head's turns. It is 0.42 of the height above the picture's
    // bottom but at 0.27 of it above the screen's, so the lowest 0.15 is out of sight.
    dog_->setAnchorPoint({0.5f, 0.42f});
    const eng::Size dog = dog_->contentSize();
    dog_->setPosition(0.5f * W, 0.27f * dog.height);
    addChild(dog_, 0);
    // The eyes are children of the dog and turn with it. The pupils belong to the layer and must
    // be placed again whenever the head has turned.
    eyeLeft_ = jiffy::makeSprite("16_eye_left.png");
    eyeLeft_->setPosition(0.3f * dog.width, 0.58f * dog.height);
    dog_->addChild(eyeLeft_);
    eyeRight_ = jiffy::makeSprite("16_eye_right.png");
    eyeRight_->setPosition(0.7f * dog.width, 0.58f * dog.height);
    dog_->addChild(eyeRight_);

    pupilLeft_ = jiffy::makeSprite("16_eyeball.png");
    // The pivot lies below the picture, so rotating a pupil swings it round the eye's centre.
    pupilLeft_->setAnchorPoint({0.5f, -0.3f});
    addChild(pupilLeft_, 1);
    pupilRight_ = jiffy::makeSprite("16_eyeball.png");
    pupilRight_->setAnchorPoint({0.5f, -0.3f});
    addChild(pupilRight_, 1);
    placePupils();

    bone_ = jiffy::makeSprite("16_bone.png");
    // The point 0.45 of the dog's height above its anchor is also the drop's goal in goNextRound
    // and the top of the arc in physicsStep. Change all three together, or the bone jumps when the
    // tilt takes over.
    bone_->setPosition(dog_->x(), dog_->y() + 0.45f * dog.height);
    addChild(bone_, 2);
}

// The balance bar over the dog, its marker and the danger sign.
void Stage16::buildBalance() {
    const float W = D::W();
    const eng::Size dog = dog_->contentSize();
    bar_ = jiffy::makeSprite("23_balance01.png");
    const float barHeight = bar_->contentSize().height;
    bar_->setPosition(0.5f * W, dog_->boundingBox().origin.y + dog.height + 2.5f * barHeight);
    addChild(bar_, 1);
    marker_ = jiffy::makeSprite("23_balance02.png");
    marker_->setAnchorPoint({0.5f, 0.1f});
    marker_->setPosition(bar_->position());
    addChild(marker_, 1);
    danger_ = jiffy::makeSprite("23_danger.png");
    danger_->setPosition(marker_->x(), bar_->boundingBox().origin.y - 0.7f * danger_->contentSize().height);
    addChild(danger_, 1);
}

// Each pupil sits on its eye's centre, nudged towards the nose by a tenth of the eye.
void Stage16::placePupils() {
    const eng::Size left = eyeLeft_->contentSize(), right = eyeRight_->contentSize();
    // Going through world space takes the head's present turn into account. The nudge is added
    // afterwards and so stays horizontal.
    const eng::Vec2 l = dog_->convertToWorldSpace(eyeLeft_->position());
    const eng::Vec2 r = dog_->convertToWorldSpace(eyeRight_->position());
    pupilLeft_->setPosition(convertToNodeSpace(l) + eng::Vec2{0.1f * left.width, 0});
    pupilRight_->setPosition(convertToNodeSpace(r) - eng::Vec2{0.1f * right.width, 0});
}

// --- a try

void Stage16::resetStage() {
    StageLayer::resetStage();
    stopAllActions();
    // Must come before the tilt timer is scheduled, or that timer would be removed too.
    unscheduleAllTimers();
    setAccelerometerEnabled(true);
    schedule(&Stage16::myDidAccelerate, kStepSeconds);
    // Has to run before the increments are worked out, because they are measured from the starting
    // values it sets.
    resetState();
    roundTable->clear();
    // With a single try, the first fall brings this to 0 and ends the play.
    triesLeft_ = 1;
    bestTime_ = 0;
    fallAngle_ = 75;

    final_ = {25, 10, 20, 0.8f, 0.08f, {150, 220}, {0.1f, 0.9f}, {0.4f, 0.7f}, {75, 100}};
    // 15 s with a step every 0.5 s make 30 steps. The upper tilt gain climbs from 150 to 220 by
    // 2.33 a step, while maxPause_ goes from 1.5 to 0.8 by -0.023, so falling values simply get
    // negative increments.
    const float steps = std::floor(rampLength_ / rampInterval_);
    auto per = [steps](float start, float end) { return (end - start) / steps; };
    auto perRange = [&per](Range start, Range end) {
        return Range{per(start.low, end.low), per(start.high, end.high)};
    };
    increment_ = {per(maxStep_, final_.maxStep),
                  per(gravityGain_, final_.gravityGain),
                  per(maxTurn_, final_.maxTurn),
                  per(maxPause_, final_.maxPause),
                  per(turnTimePerDegree_, final_.turnTimePerDegree),
                  perRange(tiltGainRange_, final_.tiltGain),
                  perRange(pauseFractionRange_, final_.pauseFraction),
                  perRange(turnFractionRange_, final_.turnFraction),
                  perRange(turnChanceRange_, final_.turnChance)};
    startToPlay();
}

void Stage16::resetState() {
    // Ends the head's chain of turns and any drop or fall of the bone, which would otherwise keep
    // moving the nodes that are placed below.
    for (eng::Node* node : pausableNodes_) {
        node->stopAllActions();
        node->unscheduleAllTimers();
    }
    // The wiggle is restarted below: stop the old one so that they never pile up.
    phone_->stopAllActions();
    phone_->setRotation(0);
    phone_->setVisible(true);
    arrowLeft_->setVisible(true);
    arrowRight_->setVisible(true);
    eng::Sprite* phone = phone_;
    phone_->runAction(
        eng::repeatForever(eng::sequence(eng::delay(0.3f), eng::call([phone] { phone->setRotation(5); }),
                                         eng::delay(0.3f), eng::call([phone] { phone->setRotation(-5); }))));
    marker_->setVisible(false);
    marker_->setPosition(bar_->position());
    danger_->setVisible(false);
    // Out of sight above the screen, from where goNextRound drops it.
    bone_->setPosition(dog_->x(), 1.5f * D::H());
    for (eng::Node* node : {static_cast<eng::Node*>(bone_), static_cast<eng::Node*>(dog_),
                            static_cast<eng::Node*>(pupilLeft_), static_cast<eng::Node*>(pupilRight_)})
        node->setRotation(0);
    // Comes after the rotations are cleared, since the eyes' places depend on the dog's turn.
    placePupils();

    boneAngle_ = 0;
    headRotation_ = 0;
    headTarget_ = 0;
    // Starting values of the ramp. upDifficult changes them during a try, so each try must begin
    // by setting them again. The four drawn values start at the low end of their ranges.
    maxStep_ = 20;
    gravityGain_ = 8;
    maxTurn_ = 15;
    maxPause_ = 1.5f;
    turnTimePerDegree_ = 0.1f;
    tiltGainRange_ = {80, 150};
    tiltGain_ = 80;
    pauseFractionRange_ = {0.2f, 0.8f};
    pauseFraction_ = 0.2f;
    turnFractionRange_ = {0.2f, 0.4f};
    turnFraction_ = 0.2f;
    turnChanceRange_ = {45, 85};
    turnChance_ = 45;
    rampInterval_ = 0.5f;
    rampDelay_ = 3.0f;
    rampLength_ = 15.0f;
    rampPhaseOne_ = true;
    detecting_ = false;
    tiltActive_ = false;
}

void Stage16::goNextRound() {
    ++roundCount;
    resetState();
    const eng::Vec2 onHead{dog_->x(), dog_->y() + 0.45f * dog_->contentSize().height};
    // Readings are ignored during the 0.2 s drop. startDetectAcce follows the landing, so the
    // clock and the tilt begin together.
    bone_->runAction(
        eng::sequence(eng::moveTo(kDropSeconds, onHead), eng::call([this] { startDetectAcce(); })));
}

void Stage16::startDetectAcce() {
    marker_->setVisible(true);
    // The filter starts level, so no tilt from an earlier try carries over.
    filteredTilt_ = 0;
    detecting_ = true;
    tiltActive_ = true;
    startTimeModeTimer();
    randomPlayDogBarkSound();
    // The head holds still for the first 1.5 s, and the ramp begins after 3 s.
    scheduleOnce(&Stage16::firstMove, maxPause_);
    scheduleOnce(&Stage16::startUpDiffucult, rampDelay_);
}

void Stage16::firstMove(float) {
    randMove();
}

void Stage16::startUpDiffucult(float) {
    schedule(&Stage16::upDifficult, rampInterval_);
}

// --- the tilt

void Stage16::didAccelerate(const eng::Acceleration& reading) {
    // Each reading replaces the one before, so the timer works with the newest and those in
    // between are dropped.
    lastSample_ = reading;
}

void Stage16::myDidAccelerate(float) {
    const double stamp = double(lastSample_.timestamp);
    if (!tiltActive_) {
        // Keeps the time current while the tilt is off, so the first step after a start or a pause
        // waits for a reading at least one interval newer.
        lastSampleTime_ = stamp;
        return;
    }
    // Readings 0.03 or 0.07 s after a used one are skipped. One whose stamp has not moved on is
    // not due either, so it is not used twice.
    const bool due = stamp >= lastSampleTime_ + minSampleInterval_;
    // A clock that flips from positive to negative would not be due for a very long time, so that
    // reading is taken at once and becomes the new base.
    const bool wrapped = stamp < 0 && lastSampleTime_ > 0;
    if (!due && !wrapped) return;
    lastSampleTime_ = stamp;
    physicsStep(lastSample_.x);
}

void Stage16::hideHint() {
    phone_->stopAllActions();
    phone_->setVisible(false);
    arrowLeft_->setVisible(false);
    arrowRight_->setVisible(false);
}

void Stage16::physicsStep(double x) {
    // Smooths the reading and turns its sign: x held at -0.5 gives 0.05, 0.095, 0.1355 and so on
    // towards 0.5.
    filteredTilt_ = -kFilter * float(x) + (1 - kFilter) * filteredTilt_;
    // Tests the raw reading, so the hint goes without the filter's delay.
    if (std::abs(x) > kHintTilt && phone_->isVisible()) hideHint();
    float a = filteredTilt_;
    if (eng::targetPlatform() == eng::TargetPlatform::IPad) a *= 1.2f;
    headRotation_ = dog_->rotation();

    // Two decimals, cut toward zero (a six-decimal text read back as a whole number).
    const float raw = tiltGain_ * a * 100;
    const double cut = std::trunc(std::round(double(raw) * 1e6) / 1e6);
    const float target = float(cut) / 100;
    // The head's turn works against the tilt: a head at 10 degrees with a target of 4 moves the
    // bone by -6 in this step. maxStep_ limits this part, to 20 at the start.
    float d = std::clamp(target - headRotation_, -maxStep_, maxStep_);
    boneAngle_ = -bone_->rotation();
    // Added after the clamp, so maxStep_ does not limit it. The further the bone leans, the harder
    // it is driven on: at 30 degrees with a gain of 8 it gets 8 * 30 / 75 = 3.2 more, at 0
    // nothing.
    d += gravityGain_ * boneAngle_ / fallAngle_;
    boneAngle_ += d;

    const eng::Size dog = dog_->contentSize();
    // Angle 0 is the top of an ellipse round the dog's anchor, and positive angles lean left. At
    // 30 degrees r is 120 degrees, which puts the bone 0.2 dog widths to the left and about 0.39
    // dog heights up.
    const float r = (boneAngle_ + 90) / 180 * kPi;
    bone_->setPosition(dog_->x() + 0.4f * dog.width * std::cos(r),
                       dog_->y() + 0.45f * dog.height * std::sin(r));
    bone_->setRotation(-boneAngle_);

    placePupils();
    for (eng::Sprite* pupil : {pupilLeft_, pupilRight_}) {
        const eng::Vec2 to = bone_->position() - pupil->position();
        // Gives 0 for a bone straight above the pupil and 45 for one up to the right at equal
        // distances.
        pupil->setRotation(90 - std::atan2(to.y, to.x) * 180 / kPi);
    }

    const eng::Rect bar = bar_->boundingBox();
    // Runs opposite to the angle: 75 gives 0, the left end, 30 gives 45 / 150 = 0.3, and -75 gives
    // 1. The clamp holds the marker on the bar in the step that passes the limit.
    const float share = std::clamp((fallAngle_ - boneAngle_) / (2 * fallAngle_), 0.0f, 1.0f);
    marker_->setPosition(bar.origin.x + bar.size.width * share, marker_->y());

    // The sign shows from beyond 0.6 * 75 = 45 degrees on either side.
    if (std::abs(boneAngle_) > 0.6f * fallAngle_) {
        danger_->setPosition(marker_->x(), danger_->y());
        danger_->setVisible(true);
    } else {
        danger_->setVisible(false);
    }

    if (std::abs(boneAngle_) > fallAngle_) {
        // Both flags go down, so no further step is taken and resume does not turn the tilt on
        // again.
        detecting_ = false;
        tiltActive_ = false;
        displayPassRound();
    }
}

// --- the head

float Stage16::drawPause() const {
    // A random part in hundredths plus a fixed share: with 1.5 s and 0.2 the pause lies between
    // 0.3 s and just under 1.5 s.
    return float(drawBelow(maxPause_ * (1 - pauseFraction_) * 100)) / 100 + maxPause_ * pauseFraction_;
}

void Stage16::randMove() {
    // Both branches end in this call, so the turns form an endless chain on dog_ that stops when
    // the dog's actions are stopped.
    auto* again = eng::call([this] { randMove(); });
    // A chance of 45 lets the remainders 0 to 44 through; otherwise the head just waits once more.
    if (randomInt() % 100 < turnChance_) {
        // With a limit of 15 and a share of 0.2 the turn is 3 degrees plus a random part, and
        // stays under 15.
        const float amount =
            float(drawBelow(maxTurn_ * (1 - turnFraction_) * 100)) / 100 + maxTurn_ * turnFraction_;
        const float sign = randomInt() % 2 == 1 ? 1.0f : -1.0f;
        headTarget_ = sign * amount;
        // A target less than a tenth of maxTurn_ away is mirrored to the other side: a head at 3
        // degrees with a target of 4 and a limit of 15 goes to -4 instead.
        if (std::abs(headTarget_ - dog_->rotation()) < 0.1f * maxTurn_) headTarget_ = -headTarget_;
        // The time grows with the distance: at 0.1 s a degree, 10 degrees take 1 s.
        const float duration = std::abs(headTarget_ - headRotation_) * turnTimePerDegree_;
        const float wait = drawPause();
        dog_->runAction(eng::sequence(eng::rotateTo(duration, headTarget_), eng::delay(wait), again));
    } else {
        dog_->runAction(eng::sequence(eng::delay(drawPause()), again));
    }
}

// --- the ramp

void Stage16::upDifficult(float) {
    // Draws in thousandths from the low end to just under the high one: {80, 150} gives 80 to
    // 149.999.
    auto redraw = [](Range range) {
        return float(drawBelow(std::abs(range.high - range.low) * 1000)) / 1000 + range.low;
    };
    // Drawn before the ranges move, so the first call still uses the starting ranges.
    tiltGain_ = redraw(tiltGainRange_);
    pauseFraction_ = redraw(pauseFractionRange_);
    turnFraction_ = redraw(turnFractionRange_);
    turnChance_ = redraw(turnChanceRange_);

    if (rampPhaseOne_) {
        auto step = [](Range& range, Range by) {
            range.low += by.low;
            range.high += by.high;
        };
        maxStep_ += increment_.maxStep;
        gravityGain_ += increment_.gravityGain;
        maxTurn_ += increment_.maxTurn;
        maxPause_ += increment_.maxPause;
        turnTimePerDegree_ += increment_.turnTimePerDegree;
        step(tiltGainRange_, increment_.tiltGain);
        step(pauseFractionRange_, increment_.pauseFraction);
        step(turnFractionRange_, increment_.turnFraction);
        step(turnChanceRange_, increment_.turnChance);
        // The values need the same number of steps to reach their ends, so this one stands for the
        // rest. Setting the final values outright removes the rounding left by the many small
        // additions.
        if (tiltGainRange_.high >= final_.tiltGain.high) {
            maxStep_ = final_.maxStep;
            gravityGain_ = final_.gravityGain;
            maxTurn_ = final_.maxTurn;
            maxPause_ = final_.maxPause;
            turnTimePerDegree_ = final_.turnTimePerDegree;
            tiltGainRange_ = final_.tiltGain;
            pauseFractionRange_ = final_.pauseFraction;
            turnFractionRange_ = final_.turnFraction;
            turnChanceRange_ = final_.turnChance;
            rampPhaseOne_ = false;
            rampInterval_ = 0.6f;
            unschedule(&Stage16::upDifficult);
            schedule(&Stage16::upDifficult, rampInterval_);
        }
        return;
    }
    // The second phase has no end. The waits grow to 0.67 s, 0.74 s and so on, and the tilt gain
    // rises by 10 a call without a limit. maxTurn_ goes from 20 by 3 a call and stops at 40 on the
    // seventh.
    unschedule(&Stage16::upDifficult);
    rampInterval_ += 0.07f;
    tiltGainRange_.low += 10;
    tiltGainRange_.high += 10;
    maxStep_ += 1.5f;
    maxTurn_ = std::min(40.0f, maxTurn_ + 3);
    schedule(&Stage16::upDifficult, rampInterval_);
}

// --- sound

void Stage16::randomPlayDogBarkSound() {
    // Waits 2, 3, 4 or 5 s between barks. The chain runs on the layer, so its stopAllActions
    // silences later ones.
    const float wait = float(randomInt() % 4 + 2);
    SoundManager::playEffect(kBark);
    runAction(eng::sequence(eng::delay(wait), eng::call([this] { randomPlayDogBarkSound(); })));
}

// --- the fall and the end

void Stage16::displayPassRound() {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    SoundManager::playEffect(kFallBark);
    stopAllActions();
    // Removes the tilt timer as well; resetStage schedules it again.
    unscheduleAllTimers();
    setTouchEnabled(false);
    stopTimerModeTimer();
    for (eng::Node* node : pausableNodes_) {
        node->stopAllActions();
        node->unscheduleAllTimers();
    }
    phone_->stopAllActions();
    phone_->unscheduleAllTimers();

    const float total = roundScore;
    bestTime_ = std::max(bestTime_, total);
    roundScore = 0;
    --triesLeft_;
    totalScore = bestTime_;

    const eng::Size dog = dog_->contentSize();
    // The bone leaves on the side it leaned to, with half a turn in 0.5 s, landing half a dog
    // width out and 0.8 of the dog's height lower.
    const float side = bone_->x() > dog_->x() ? 1.0f : -1.0f;
    bone_->runAction(eng::sequence(
        eng::spawn(
            eng::rotateBy(kFallSeconds, side * 180),
            eng::jumpBy(kFallSeconds, {side * 0.5f * dog.width, -0.8f * dog.height}, 0.35f * dog.height, 1)),
        eng::call([this] {
            if (triesLeft_ <= 0) displayPassGame();
        })));
}

void Stage16::displayPassGame() {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    // Set once the fall has ended, and so after displayPassRound cleared the timers, which would
    // have removed it.
    scheduleOnce(&Stage16::goPassLater, kPassDelay);
}

void Stage16::goPassLater(float) {
    goPass();
}

// --- pause and the rest of the contract

void Stage16::pause() {
    SoundManager::stopAllEffects();
    // detecting_ stays true through the pause, so resume can tell a running try from one that has
    // not begun.
    if (detecting_) tiltActive_ = false;
    StageLayer::pause();
    holdForPause(phone_);
    for (eng::Node* node : pausableNodes_) holdForPause(node);
}

void Stage16::resume() {
    // During the drop and after the fall detecting_ is false, so the tilt stays off here and
    // startDetectAcce turns it on when the bone lands.
    if (detecting_) tiltActive_ = true;
    StageLayer::resume();
}

// Play is by tilt alone, so a tap does nothing.
void Stage16::stageClick(eng::Vec2) {}

void Stage16::startTutorial() {
    StageLayer::startTutorial();
}

void Stage16::stopTutorial() {
    StageLayer::stopTutorial();
}
