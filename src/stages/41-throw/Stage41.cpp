/*
 * Plays aiming rounds in which the phone's tilt drives the face and a tap on the fire button
 * throws the dart at the fixed crosshair. resetStage() sets up what a whole play needs: round
 * order, time limits, hit radii and penalty. goNextRound() places the face and starts the
 * countdown and the steering. A throw and the countdown's end both go through stopSelfTimer(),
 * which freezes the face so that its distance can still be measured after the dart's flight. The
 * verdict methods add to unitSum_ and hand over to displayPassRound(), and displayPassGame()
 * passes on the mean.
 */
#include "stages/41-throw/Stage41.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <fmt/format.h>

#include "core/D.h"
#include "core/SoundManager.h"
#include "core/Utility.h"
#include "engine/action/Actions.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/text/LabelTTF.h"
#include "host/ProjUtil.h"
#include "play/StageRegistry.h"

namespace {

const jiffy::StageRegistrar registrar(41, &Stage41::create);

constexpr const char* kOuch = "41_ouch.mp3";
constexpr const char* kFlight = "showAvgScore.mp3";
constexpr const char* kFace = "stage41_face01.png";
constexpr const char* kGrimace = "stage41_face02.png";
constexpr const char* kHitCentre = "hit center";
constexpr const char* kHitNormal = "hit normal";
constexpr const char* kNotHit = "not hit";
constexpr std::array kLimits = {5.0f, 4.0f, 3.0f, 2.5f, 2.0f, 1.5f};  // seconds a round
constexpr float kCentreShare = 0.199f;                                // of the hit radius: the face grimaces
constexpr float kTiltWeight = 0.8f;                                   // of a new sample in the filtered tilt
constexpr float kTiltGain = 30;  // points a frame and g, on a 320-point width
constexpr float kNoSample = 999;
constexpr float kUnitScreen = 480;  // points of the screen the units are tenths of
constexpr std::uint8_t kHintOpacity = 51;
constexpr float kHintScale = 0.35f;
constexpr float kDartScale = 3;
constexpr float kFlightSeconds = 0.2f;
constexpr float kAfterHit = 0.5f;
constexpr float kRoundGap = 1.5f;
constexpr float kPassDelay = 1.0f;
constexpr float kFailDelay = 0.5f;
constexpr const char* kLabelFont = "Arial-BoldMT";
constexpr float kLabelSize = 48;

}  // namespace

Stage41::Stage41() : sounds_({kOuch, kFlight}) {
    addStageThresholds(41);
}

Stage41::~Stage41() {
    unschedule(&Stage41::acceMethod);
    setAccelerometerEnabled(false);
}

// --- the scene

void Stage41::initStage() {
    const float W = D::W(), H = D::H();
    setAccelerometerEnabled(true);
    for (eng::Object* item : *colorButtons) static_cast<eng::Node*>(item)->setVisible(false);
    buttonSize_ = static_cast<eng::Node*>(colorButtons->at(colorButtons->size() - 1))->contentSize();

    jiffy::addLanePictures(this, -2);
    // The booth over the lanes: this stage aims at one board and has no lanes to tell apart.
    eng::Sprite* booth = jiffy::makeSprite("stage41_bg.jpg");
    booth->setPosition(D::Center());
    addChild(booth, -1);
    fireButton_ = jiffy::makeSprite("stage41_btn.png");
    fireButton_->setAnchorPoint({1, 0});
    fireButton_->setPosition(W, -0.3f * fireButton_->boundingBox().size.height);
    // Under the face: the middle and right starts lie on the button, and a face hidden behind it
    // could not be found at a glance.
    addChild(fireButton_, 0);
    face_ = jiffy::makeSprite(kFace);
    // Centred half its height below the edge, the face is just out of sight until goNextRound()
    // lifts it in.
    face_->setPosition(0.5f * face_->contentSize().width, -0.5f * face_->contentSize().height);
    addChild(face_, 1);
    crosshair_ = jiffy::makeSprite("stage41_target.png");
    crosshair_->setPosition(0.5f * W, 0.5f * H);
    addChild(crosshair_, 2);
    dart_ = jiffy::makeSprite("stage41_arrow.png");
    dart_->setAnchorPoint({0, 1});  // the tip
    // With the tip in the lower right corner, the rest of the picture lies outside the screen. The
    // same anchor makes the throw bring the tip, not the picture's middle, to the crosshair.
    dart_->setPosition(W, 0);
    addChild(dart_, 3);
    countdownRing_ = eng::ProgressTimer::create(jiffy::makeSprite("stage41_time.png"));
    countdownRing_->setType(eng::ProgressType::Radial);
    countdownRing_->setPercentage(100);
    countdownRing_->setPosition(crosshair_->position());
    addChild(countdownRing_, 2);

    tiltArrowRight_ = jiffy::makeSprite("16_leftarrow.png");
    tiltArrowRight_->setPosition(0.325f * W, 0.12f * H);
    tiltArrowRight_->setScale(kHintScale);
    tiltArrowLeft_ = jiffy::makeSprite("16_leftarrow.png");
    tiltArrowLeft_->setPosition(0.075f * W, 0.12f * H);
    tiltArrowLeft_->setScale(kHintScale);
    // Mirrors the arrow; it has to follow setScale(), which sets both axes and would undo the
    // flip.
    tiltArrowLeft_->setScaleX(-kHintScale);
    phoneHint_ = jiffy::makeSprite("16_phone.png");
    phoneHint_->setAnchorPoint({0.5f, 0});
    phoneHint_->setPosition(0.2f * W, 0.05f * H);
    phoneHint_->setScale(kHintScale);
    for (eng::Sprite* hint : {tiltArrowRight_, tiltArrowLeft_, phoneHint_}) {
        hint->setOpacity(kHintOpacity);
        addChild(hint, 5);
    }
    resultNodes_.clear();
    faceOrder_.clear();
    startTutorial();
}

// Tips the phone between 5 and -5 degrees every 0.3 s without end. A caller has to stop the
// earlier actions first, as resetStage() does, or two wobbles would run at once.
void Stage41::startPhoneWobble() {
    eng::Sprite* phone = phoneHint_;
    phone->runAction(
        eng::repeatForever(eng::sequence(eng::delay(0.3f), eng::call([phone] { phone->setRotation(5); }),
                                         eng::delay(0.3f), eng::call([phone] { phone->setRotation(-5); }))));
}

// --- a play

void Stage41::resetStage() {
    const float W = D::W();
    StageLayer::resetStage();
    jiffy::swapPicture(face_, kFace);
    face_->setPosition(0.5f * face_->contentSize().width, -0.5f * face_->contentSize().height);
    dart_->stopAllActions();
    dart_->setPosition(W, 0);
    countdownRing_->stopAllActions();
    countdownRing_->setPercentage(100);
    clearResultNodes();

    phoneHint_->stopAllActions();
    for (eng::Sprite* hint : {phoneHint_, tiltArrowRight_, tiltArrowLeft_}) hint->setVisible(true);
    startPhoneWobble();

    faceOrder_.clear();
    limits_.assign(kLimits.begin(), kLimits.end());
    roundLimit_ = int(limits_.size());
    eng::Ref<eng::Array> pool = Utility::getRandomArrayBetweenTwoInteger(0, roundLimit_ - 1);
    while (!pool->empty()) {
        // The reference keeps the drawn entry alive while the pool drops it, so no entry is drawn
        // twice. With 0 to 5 in the pool every start comes up twice: 0 and 3 are left, 1 and 4
        // middle, 2 and 5 right.
        eng::Ref<eng::Object> taken = pool->randomObject();
        faceOrder_.push_back(std::stoi(static_cast<eng::String*>(taken.get())->text()));
        pool->remove(taken);
    }

    // A face 100 points high gives a hit radius of 50 and a centre radius of 9.95. For the
    // penalty, thresholds of 600 (min) and 300 (max) give 600 + 300 / 6 = 650, which is more than
    // the 500 units of that radius on a 480-point screen.
    hitRadius_ = 0.5f * face_->boundingBox().size.height;
    centreRadius_ = hitRadius_ * kCentreShare;
    // A miss must never cost less than the farthest hit.
    missPenalty_ =
        std::max(minThreshold() - (maxThreshold() - minThreshold()) / 6, float(unitsOf(hitRadius_)));
    tiltFilterX_ = tiltFilterY_ = kTiltWeight;
    tiltGainX_ = tiltGainY_ = W / 320 * kTiltGain;
    tiltX_ = tiltY_ = kNoSample;
    unitSum_ = 0;
    isFaceMoving_ = false;
    isFireOpen_ = false;
    schedule(&Stage41::acceMethod);
    startToPlay();
}

void Stage41::clearResultNodes() {
    for (eng::Node* node : resultNodes_) {
        node->cleanup();
        node->removeFromParent(true);
    }
    resultNodes_.clear();
}

void Stage41::goNextRound() {
    isCheckingAnswer = false;
    clearResultNodes();
    jiffy::swapPicture(face_, kFace);
    // roundCount counts from 0 here and indexes both faceOrder_ and limits_. The starts 0, 1 and 2
    // give x = 0, W / 2 and W, with the face's lower edge on the bottom of the screen.
    const int start = faceOrder_[std::size_t(roundCount)] % 3;
    face_->setPosition(D::W() * 0.5f * float(start), 0.5f * face_->boundingBox().size.height);
    dart_->stopAllActions();
    dart_->setPosition(D::W(), buttonSize_.height);
    countdownRing_->stopAllActions();
    countdownRing_->setPercentage(100);
    totalScore = 0;
    roundScore = 0;
    runAction(
        eng::sequence(eng::call([this] { startSelfTimer(); }), eng::call([this] { startDetectTouch(); })));
}

void Stage41::startSelfTimer() {
    const float limit = limits_[std::size_t(roundCount)];
    // The time-out is the last step of the ring's own sequence, so stopping the ring's actions
    // cancels it too.
    countdownRing_->runAction(
        eng::sequence(eng::progressFromTo(limit, 100, 0), eng::call([this] { timerTimeOut(); })));
}

void Stage41::startDetectTouch() {
    isFaceMoving_ = true;
    isFireOpen_ = true;
}

void Stage41::stopSelfTimer() {
    countdownRing_->stopAllActions();
    isFireOpen_ = false;
    isFaceMoving_ = false;
}

// --- the tilt

void Stage41::didAccelerate(const eng::Acceleration& reading) {
    // Only stores the reading. acceMethod() uses the latest one at each of its steps, so the
    // face's speed does not depend on how often the sensor reports.
    accelX_ = float(reading.x);
    accelY_ = float(reading.y);
    accelZ_ = float(reading.z);
}

// A velocity control: the face keeps moving while the phone is tilted.
void Stage41::acceMethod(float) {
    // The first sample is taken whole, since blending in the 999 marker would leave a tilt near
    // 200. After that, 0.1 followed by a reading of 0.5 becomes 0.1 * 0.2 + 0.5 * 0.8 = 0.42,
    // which moves the face 12.6 points in that frame on a 320-point width.
    if (tiltX_ > 100) {
        tiltX_ = accelX_;
        tiltY_ = accelY_;
    } else {
        tiltX_ = tiltX_ * (1 - tiltFilterX_) + accelX_ * tiltFilterX_;
        tiltY_ = tiltY_ * (1 - tiltFilterY_) + accelY_ * tiltFilterY_;
    }
    // The filter above runs even while the face stands still, so a round opens with a current
    // tilt.
    if (!isFaceMoving_) return;
    const float W = D::W(), H = D::H();
    float x = face_->x() + tiltX_ * tiltGainX_;
    float y = face_->y() + tiltY_ * tiltGainY_;
    x = x >= W ? W : x <= 0 ? 0 : x;
    y = y >= H ? H : y <= 0 ? 0 : y;
    face_->setPosition(x, y);
}

// --- the throw

void Stage41::stageClick(eng::Vec2 location) {
    if (gameStatus != GAME_STATUS_PLAYING || !isFireOpen_) return;
    if (!Utility::getBoundingBox(fireButton_).containsPoint(location)) return;
    // Has to come before the distance is taken. With the face frozen, showAnswerRight() can
    // measure the same distance again 0.7 s later, and the countdown can no longer run out during
    // the flight.
    stopSelfTimer();
    if (roundCount == 0) {
        phoneHint_->stopAllActions();
        for (eng::Sprite* hint : {phoneHint_, tiltArrowRight_, tiltArrowLeft_}) hint->setVisible(false);
    }
    const float d = faceDistance();
    const bool hit = d <= hitRadius_;
    // With a hit radius of 50, a distance of 8 is a centre hit, 30 a normal hit and 60 a miss.
    const std::string kind = !hit ? kNotHit : d <= centreRadius_ ? kHitCentre : kHitNormal;
    dart_->setScale(kDartScale);
    // The dart shrinks from triple size while it flies, as if into the distance. kind and hit are
    // captured by value because the calls run after this method has returned.
    dart_->runAction(eng::sequence(
        eng::spawn(eng::call([this] { playSoundForString(kFlight); }), eng::scaleTo(kFlightSeconds, 1),
                   eng::moveTo(kFlightSeconds, crosshair_->position())),
        eng::call([this, kind] { changeFaceObjImg(kind); }), eng::delay(kAfterHit), eng::call([this, hit] {
            if (hit)
                showAnswerRight();
            else
                showAnswerWrong();
        })));
}

float Stage41::faceDistance() const {
    return (face_->position() - crosshair_->position()).length();
}

// Tenths of a point of a 480-point-high screen, rounded to the nearest (halves to even).
int Stage41::unitsOf(float distance) const {
    // On a 960-point screen 10 points are 10 * 0.5 * 10 = 50 units, the same as 5 points on a
    // 480-point one.
    return int(std::nearbyint(distance * (kUnitScreen / D::H()) * 10));
}

void Stage41::playSoundForString(const std::string& effect) {
    if (!ProjUtil::isSamsungS2()) SoundManager::playEffect(effect);
}

void Stage41::changeFaceObjImg(const std::string& hit) {
    SoundManager::playEffect(kOuch);
    if (hit == kHitCentre) jiffy::swapPicture(face_, kGrimace);
}

// --- the verdicts

void Stage41::showRoundResult(const char* picture, const std::string& text) {
    eng::Sprite* grade = jiffy::makeSprite(picture);
    grade->setPosition(0.5f * D::W(), 0.43f * D::H());
    addChild(grade, 2);
    eng::LabelTTF* label = eng::LabelTTF::create(text, kLabelFont, kLabelSize);
    eng::LabelTTF* shadow = eng::LabelTTF::create(text, kLabelFont, kLabelSize);
    shadow->setColor({0, 0, 0});
    const eng::Size box = label->contentSize();
    const float offset = D::W() / 320;
    shadow->setPosition(box.width / 2 + offset, box.height / 2 - offset);
    label->addChild(shadow, -1);
    label->setPosition(grade->x(), grade->boundingBox().origin.y - box.height / 2);
    addChild(label, 2);
    // Whatever is listed here is taken away by clearResultNodes() when the next round or play
    // begins. The shadow needs no entry, as it leaves with its label.
    resultNodes_.push_back(grade);
    resultNodes_.push_back(label);
}

void Stage41::showAnswerRight() {
    const int value = unitsOf(faceDistance());
    unitSum_ += float(value);
    // Lower is better, so the max threshold is the smaller number. With max 300 and min 600, a
    // value of 300 is perfect, 450 great, 600 good and anything above that okay.
    const float min = minThreshold(), max = maxThreshold(), v = float(value);
    const char* picture = v <= max               ? "00_perfect.png"
                          : v <= (max + min) / 2 ? "00_great.png"
                          : v <= min             ? "00_good.png"
                                                 : "00_okay.png";
    showRoundResult(picture, fmt::format("{} {}", value, scoreUnit));
    displayPassRound();
}

void Stage41::showPenalty(const char* picture, const char* reason) {
    // The sum is charged before instantFail() decides. A true result stops here; otherwise the
    // round ends just as a hit does.
    unitSum_ += missPenalty_;
    showRoundResult(picture, fmt::format("+ {} {}", int(missPenalty_), scoreUnit));
    if (instantFail(reason)) return;
    displayPassRound();
}

void Stage41::showAnswerWrong() {
    showPenalty("09_fraction04.png", "INSTANT_FAIL_STAGE41_HIT_MISS");
}

void Stage41::showAnswerMiss() {
    showPenalty("09_fraction05.png", "INSTANT_FAIL_STAGE41_TIME_OUT");
}

void Stage41::timerTimeOut() {
    stopSelfTimer();
    showAnswerMiss();
}

// --- between rounds and at the end

void Stage41::displayPassRound() {
    if (countRoundAndPassLast(roundLimit_)) scheduleOnce(&Stage41::nextRoundLater, kRoundGap);
}

void Stage41::nextRoundLater(float) {
    startToPlay();
}

void Stage41::displayPassGame() {
    // Divides by all rounds, penalties included: a sum of 1800 units over six rounds gives 300.
    passPlayWith(unitSum_ / float(roundLimit_), kPassDelay);
}

void Stage41::displayFail() {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    StageLayer::displayFail();
    scheduleOnce(&Stage41::failLater, kFailDelay);
}

void Stage41::failLater(float) {
    goFail();
}

// The deferred judge: nothing arms it in this stage.
void Stage41::delayToCheckAnswer() {
    armDeferredJudge(&Stage41::checkAnswer, 0.2f);
}

void Stage41::checkAnswer(float dt) {
    if (!deferredJudgeDue(&Stage41::checkAnswer, dt)) return;
    // A negative counter fails the play. Zero goes on to the next round while limits_ has entries
    // and ends the play otherwise; a positive counter does nothing.
    if (stageCounter < 0)
        displayFail();
    else if (stageCounter == 0 && !limits_.empty())
        displayPassRound();
    else if (stageCounter == 0)
        displayPassGame();
}

void Stage41::startTutorial() {
    StageLayer::startTutorial();
}

void Stage41::stopTutorial() {
    StageLayer::stopTutorial();
}
