#include "stages/33-alarms/Stage33.h"

#include <fmt/format.h>

#include "core/D.h"
#include "core/SoundManager.h"
#include "core/Utility.h"
#include "engine/action/Actions.h"
#include "engine/base/Random.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Animate.h"
#include "engine/text/LabelTTF.h"
#include "play/StageRegistry.h"
#include "stages/33-alarms/AlarmClock.h"

namespace {

const jiffy::StageRegistrar registrar(33, &Stage33::create);

constexpr int kRounds = 5;
constexpr int kHitsToSmash = 3;
constexpr int kDemoRapidTaps = 3;
constexpr float kRingLimit = 9;          // s of ringing before the round is lost
constexpr float kArcadePenalty = 5;      // s
constexpr float kSwing = 0.05f;          // s, the mallet from up to down
constexpr float kRiseTime = 0.2f;        // s, the clocks come up onto the buttons
constexpr float kNextRoundDelay = 1.5f;  // s
constexpr float kSleepFrame = 1.5f;      // s a picture of the sleeping boy
constexpr const char* kSleep = "S33_Anim_Sleep";
constexpr const char* kSnore = "23_snore.mp3";
constexpr const char* kSmash = "33_smash.mp3";
constexpr const char* kTapEarly = "INSTANT_FAIL_STAGE33_TAP_EARLY";
constexpr const char* kTapWrong = "INSTANT_FAIL_STAGE33_TAP_WRONG";
constexpr const char* kTimeOut = "INSTANT_FAIL_STAGE33_TIME_OUT";

int randomDraw() {
    return int(eng::Random::shared().next() & 0x7fffffff);
}

eng::Animation* sleepAnimation() {
    std::vector<eng::Ref<eng::SpriteFrame>> frames;
    for (const char* picture : {"stage33_boy01.png", "stage33_boy02.png"})
        if (eng::Texture* texture = eng::TextureCache::shared().addImage(Utility::addSuffix(picture)))
            frames.emplace_back(eng::SpriteFrame::create(texture));
    return eng::Animation::create(std::move(frames), kSleepFrame);
}

}  // namespace

Stage33::Stage33() : sounds_({kSnore, "33_alarm.mp3", kSmash}) {
    addStageThresholds(33);
    minThreshold_ = minThreshold();
    maxThreshold_ = maxThreshold();
    controlDemoKind = kDemoRapidTaps;
    setTimerLimit(kRingLimit);
}

Stage33::~Stage33() {
    eng::AnimationCache::shared().removeAnimationByName(kSleep);
}

// The snore and any alarm stop with the stage, not on the screens after it.
void Stage33::onExit() {
    stopSounds();
    StageLayer::onExit();
}

void Stage33::stopSounds() {
    SoundManager::stopEffect(snoreId_);
    snoreId_ = 0;
    for (AlarmClock* clock : clocks_)
        if (clock) clock->stopSfx();
}

float Stage33::laneX(int lane) const {
    return D::W() * float(2 * lane + 1) / 6;
}

float Stage33::buttonHeight(int lane) const {
    const auto* button = static_cast<eng::Node*>(colorButtons->at(std::size_t(lane)));
    return button ? button->boundingBox().size.height : 0;
}

// --- the scene

void Stage33::initStage() {
    setScoreMode(SCORE_MODE_MILLISECONDS);
    setIsTimerAutoStart(false);
    jiffy::addLanePictures(this, -3);

    eng::AnimationCache::shared().addAnimation(sleepAnimation(), kSleep);
    boy_ = jiffy::makeSprite("stage33_boy01.png");
    boy_->setPosition(D::Center());
    addChild(boy_, -2);
    runSleep();  // he sleeps under the instruction card already

    for (int lane = 0; lane < 3; ++lane) {
        eng::Sprite* cap = jiffy::makeSprite("stage33_btn.png");
        cap->setPosition(laneX(lane), buttonHeight(lane) / 2);
        addChild(cap, 20);
        AlarmClock* clock = AlarmClock::create();
        clock->setPosition(laneX(lane), -clock->boundingBox().size.height);
        addChild(clock);
        clocks_[std::size_t(lane)] = clock;
    }
    mallet_ = jiffy::makeSprite("stage33_mallet.png");
    mallet_->setAnchorPoint({1, 1});
    mallet_->setVisible(false);
    addChild(mallet_, 1);
    startTutorial();
}

void Stage33::runSleep() {
    boy_->stopAllActions();
    if (eng::Animation* sleep = eng::AnimationCache::shared().animationByName(kSleep))
        boy_->runAction(eng::repeatForever(eng::animate(sleep)));
}

void Stage33::playSnore() {
    SoundManager::stopEffect(snoreId_);
    snoreId_ = SoundManager::playEffect(kSnore, true);
}

// --- an attempt

void Stage33::resetStage() {
    StageLayer::resetStage();
    SoundManager::stopAllEffects();
    runSleep();
    playSnore();
    timeTotal_ = 0;
    mallet_->stopAllActions();  // a swing from the last attempt lands nowhere
    mallet_->setVisible(false);
    for (int lane = 0; lane < 3; ++lane) {
        AlarmClock* clock = clocks_[std::size_t(lane)];
        clock->changeStatus(AlarmClock::kNormal);
        clock->setPosition(laneX(lane), -clock->boundingBox().size.height);
    }
    startToPlay();
}

// --- a round: the clocks come up, and one rings 3 to 7 s later

void Stage33::goNextRound() {
    gameStatus = GAME_STATUS_READY;
    resetTimerModeTimer();
    mallet_->setVisible(false);
    ++roundCount;
    ringingLane_ = randomDraw() % 3;
    hitCount_ = 0;
    for (int lane = 0; lane < 3; ++lane) {
        AlarmClock* clock = clocks_[std::size_t(lane)];
        clock->changeStatus(AlarmClock::kNormal);
        clock->runAction(eng::easeBackOut(eng::moveTo(kRiseTime, {laneX(lane), buttonHeight(lane)})));
    }
    ringRound_ = roundCount;
    scheduleOnce(&Stage33::stopClockTime, float(randomDraw() % 5 + 3));
}

// A ring left over from a round that has ended (an early tap) does nothing.
void Stage33::stopClockTime(float) {
    if (gameStatus != GAME_STATUS_READY || ringRound_ != roundCount) return;
    clocks_[std::size_t(ringingLane_)]->changeStatus(AlarmClock::kRinging);
    startTimeModeTimer();
    gameStatus = GAME_STATUS_PLAYING;
}

// --- taps and the mallet

void Stage33::stageClick(eng::Vec2 location) {
    if (gameStatus != GAME_STATUS_PLAYING && gameStatus != GAME_STATUS_PASSED) {
        callInstantFail(kTapEarly);
        return;  // an early tap swings nothing
    }
    const double x = location.x, w = D::W();
    const int lane = jiffy::laneBetween(x, w / 3, w * 2 / 3, jiffy::OnBorder::Right);
    if (hitCount_ >= kHitsToSmash) return;
    callMallet(lane);
}

// The mallet stands up over the clock and comes down on it; a new tap before it lands starts the
// swing again, and the cut-off one is never judged.
void Stage33::callMallet(int lane) {
    ++hitCount_;
    mallet_->setVisible(true);
    mallet_->stopAllActions();
    mallet_->unscheduleAllTimers();
    mallet_->removeAllChildren(true);
    mallet_->setOpacity(255);
    mallet_->setRotation(90);
    const eng::Rect clock = clocks_[std::size_t(lane)]->boundingBox();
    const eng::Rect raised = mallet_->boundingBox();
    mallet_->setPosition(clock.origin.x + clock.size.width / 2 + raised.size.width / 2,
                         clock.origin.y + clock.size.height / 2 + raised.size.height);
    const int round = roundCount;
    std::vector<eng::Action*> swing = {eng::rotateTo(kSwing, 0),
                                       eng::call([this, lane, round] { callSpark(lane, round); })};
    if (hitCount_ >= kHitsToSmash) swing.push_back(eng::fadeOut(0.5f));
    mallet_->runAction(eng::sequence(swing));
}

// The mallet lands. Only a landing in its own round, while the clock rings, is judged.
void Stage33::callSpark(int lane, int round) {
    if (round != roundCount || gameStatus != GAME_STATUS_PLAYING) return;
    SoundManager::playEffect(kSmash);
    eng::Sprite* spark = jiffy::makeSprite("stage33_play.png");
    spark->setPosition(mallet_->contentSize().width / 2, 0);
    mallet_->addChild(spark, -1);
    spark->runAction(
        eng::sequence(eng::spawn(eng::scaleTo(0.3f, 1.5f), eng::fadeOut(0.3f)), eng::removeSelf()));
    if (lane != ringingLane_) {
        callInstantFail(kTapWrong);
        return;
    }
    AlarmClock* clock = clocks_[std::size_t(lane)];
    if (hitCount_ == 1) {
        clock->changeStatus(AlarmClock::kFirstHit);
    } else if (hitCount_ == 2) {
        clock->changeStatus(AlarmClock::kSecondHit);
    } else if (hitCount_ >= 3) {
        clock->changeStatus(AlarmClock::kSmashed);
        checkAnswer();
    }
}

// --- the judge

// Fractions of MIN: under 0.6 perfect, 0.7 great, 0.8 good.
void Stage33::checkAnswer() {
    stopTimerModeTimer();
    timeTotal_ += roundScore;
    const float ms = roundScore * 1000;
    const double min = minThreshold_;
    ROUND_RESULT result = ROUND_RESULT_OKAY;
    if (ms < 0.6 * min)
        result = ROUND_RESULT_PERFECT;
    else if (ms < 0.7 * min)
        result = ROUND_RESULT_GREAT;
    else if (ms < 0.8 * min)
        result = ROUND_RESULT_GOOD;
    displayRoundResult(result);
    gameStatus = GAME_STATUS_PASSED;
    if (roundCount < kRounds)
        displayPassRound();
    else
        displayPassGame();
}

void Stage33::timerTimeOut() {
    stopTimerModeTimer();
    callInstantFail(kTimeOut);
}

void Stage33::callInstantFail(const char* reason) {
    gameStatus = GAME_STATUS_FAILED;
    unschedule(&Stage33::stopClockTime);
    if (instantFail(reason)) {
        stopSounds();
        SoundManager::stopAllEffects();
        return;
    }
    stopTimerModeTimer();
    timeTotal_ += kArcadePenalty;
    showPenalty();
    if (roundCount < kRounds)
        displayPassRound();
    else
        displayPassGame();
}

// "+5000 ms" under a badge, in red over a white copy.
void Stage33::showPenalty() {
    const float W = D::W(), H = D::H();
    eng::Sprite* badge = jiffy::makeSprite("09_fraction04.png");
    badge->setAnchorPoint({0.5f, 0});
    badge->setPosition(W / 2, H / 2);
    badge->setScale(0);
    addChild(badge, 21);
    const std::string text = fmt::format("+{}毫秒", int(kArcadePenalty * 1000));
    eng::LabelTTF* label = eng::LabelTTF::create(text, "Arial-BoldMT", 40);
    label->setColor({255, 0, 0});
    label->setAnchorPoint({0.5f, 1.0f});
    label->setPosition(badge->contentSize().width / 2, 0);
    badge->addChild(label);
    eng::LabelTTF* back = eng::LabelTTF::create(text, "Arial-BoldMT", 40);
    const eng::Size size = label->contentSize();
    back->setPosition(size.width / 2 + W / 320, size.height / 2 - W / 320);
    label->addChild(back, -1);
    badge->runAction(
        eng::sequence(eng::easeBackOut(eng::scaleTo(0.3f, 1.0f)), eng::delay(0.5f), eng::removeSelf()));
}

// --- between rounds and the end

void Stage33::displayPassRound() {
    for (int lane = 0; lane < 3; ++lane) {
        AlarmClock* clock = clocks_[std::size_t(lane)];
        clock->stopSfx();
        clock->runAction(eng::sequence(eng::delay(0.5f),
                                       eng::moveTo(0.5f, {laneX(lane), -clock->boundingBox().size.height})));
    }
    scheduleOnce(&Stage33::startToPlayLater, kNextRoundDelay);
}

void Stage33::startToPlayLater(float) {
    startToPlay();
}

void Stage33::displayPassGame() {
    totalScore = float(double(timeTotal_) * 1000 / kRounds);
    scheduleOnce(&Stage33::goPassLater, kNextRoundDelay);
}

void Stage33::goPassLater(float) {
    goPass();
}

// --- pause

// The base holds the stage's own children. The clocks' bells and hands and the mallet's sparks hang
// below those, and would go on swinging, turning and fading under the pause overlay.
void Stage33::pause() {
    StageLayer::pause();
    for (AlarmClock* clock : clocks_) holdBelowForPause(clock);
    holdBelowForPause(mallet_);
    SoundManager::stopAllEffects();
}

void Stage33::resume() {
    StageLayer::resume();
    playSnore();
    for (AlarmClock* clock : clocks_) clock->resumeSfx();
}
