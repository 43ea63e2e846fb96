#include "stages/33-alarms/AlarmClock.h"

#include "core/SoundManager.h"
#include "engine/action/Actions.h"
#include "engine/base/Random.h"
#include "play/StageKit.h"

namespace {

constexpr const char* kAlarm = "33_alarm.mp3";
constexpr float kRingSeconds = 9;  // as long as a round may ring
// Points each way that each corner of a ringing clock's picture jumps, every step, on its own.
constexpr float kShakeRange = 15;

int randomDraw() {
    return int(eng::Random::shared().next() & 0x7fffffff);
}

}  // namespace

AlarmClock::~AlarmClock() {
    stopSfx();
}

AlarmClock* AlarmClock::create() {
    return eng::makeAutoreleased<AlarmClock>();
}

bool AlarmClock::init() {
    if (!eng::Sprite::init()) return false;
    setAnchorPoint({0.5f, 0});
    jiffy::swapPicture(this, "stage33_clock01.png");
    const eng::Size size = contentSize();
    const eng::Vec2 face{size.width / 2, size.height / 2 - 3};
    bell_ = jiffy::makeSprite("stage33_clock02.png");
    bell_->setPosition(size.width / 2, size.height - 10);
    addChild(bell_);
    spinningHand_ = jiffy::makeSprite("stage33_clock04.png");
    spinningHand_->setAnchorPoint({0, 0.5f});
    spinningHand_->setPosition(face);
    addChild(spinningHand_);
    fixedHand_ = jiffy::makeSprite("stage33_clock03.png");
    fixedHand_->setAnchorPoint({0.5f, 0.2222222f});
    fixedHand_->setPosition(face);
    addChild(fixedHand_);
    alarmSoundId_ = 0;
    return true;
}

void AlarmClock::changeStatus(int status) {
    switch (status) {
        case kNormal:
            changeStatusNormal();
            break;
        case kRinging:
            changeStatusTimeUp();
            break;
        case kFirstHit:
            changeStatusHit1();
            break;
        case kSecondHit:
            changeStatusHit2();
            break;
        case kSmashed:
            changeStatusHit3();
            break;
        default:
            break;
    }
}

// Quiet: whole again, the minute hand going round at one of five speeds.
void AlarmClock::changeStatusNormal() {
    stopSfx();
    stopAllActions();
    fixedHand_->setVisible(true);
    spinningHand_->stopAllActions();
    spinningHand_->setVisible(true);
    spinningHand_->setRotation(0);
    bell_->stopAllActions();
    bell_->setRotation(0);
    bell_->setVisible(true);
    stopAllActions();
    runAction(eng::stopCornerShake());
    jiffy::swapPicture(this, "stage33_clock01.png");
    const float turn = float(randomDraw() % 5) + 0.5f;  // seconds a turn
    spinningHand_->runAction(eng::repeatForever(eng::rotateBy(turn, 360)));
}

// Ringing: the bells rock, the clock's picture wobbles and warps (the bells and hands with it),
// the alarm loops.
void AlarmClock::changeStatusTimeUp() {
    stopSfx();
    alarmSoundId_ = SoundManager::playEffect(kAlarm, true);
    spinningHand_->stopAllActions();
    fixedHand_->stopAllActions();
    bell_->runAction(eng::repeatForever(eng::sequence(eng::rotateTo(0.1f, -10), eng::rotateTo(0.2f, 10))));
    runAction(eng::shakeCorners(kRingSeconds, kShakeRange));
}

void AlarmClock::ringAgain() {
    stopSfx();
    alarmSoundId_ = SoundManager::playEffect(kAlarm, true);
}

void AlarmClock::hideFace() {
    bell_->stopAllActions();
    bell_->setVisible(false);
    fixedHand_->setVisible(false);
    spinningHand_->setVisible(false);
}

// Hit once: the bells fly off and the glass cracks; it still rings and shakes.
void AlarmClock::changeStatusHit1() {
    ringAgain();
    hideFace();
    jiffy::swapPicture(this, "stage33_clock05.png");
}

void AlarmClock::changeStatusHit2() {
    ringAgain();
    hideFace();
    setScale(1.0f);
    jiffy::swapPicture(this, "stage33_clock06.png");
}

// Smashed: silence at last.
void AlarmClock::changeStatusHit3() {
    stopSfx();
    hideFace();
    stopAllActions();
    runAction(eng::stopCornerShake());
    jiffy::swapPicture(this, "stage33_clock07.png");
}

void AlarmClock::stopSfx() {
    SoundManager::stopEffect(alarmSoundId_);
    alarmSoundId_ = 0;
}

void AlarmClock::resumeSfx() {
    if (alarmSoundId_ == 0) return;
    ringAgain();
}
