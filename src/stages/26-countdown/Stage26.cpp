/*
 * Plays five countdowns that the player stops as close to zero as possible, the time left being
 * the score. goNextRound draws a start value and schedules updateSec, which counts down until
 * stageClick stops it or it runs out. Both ways end in finishRound, which raises roundCount and
 * schedules the next round or the end. gameStatus steers the path: taps count while it is playing,
 * and a failed status keeps displayPassRound and displayPassGame from grading the round.
 * tickTotal_ gathers the ticks of the rounds and becomes an average in milliseconds at the end.
 */
#include "stages/26-countdown/Stage26.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <fmt/format.h>

#include "core/D.h"
#include "core/SoundManager.h"
#include "core/Utility.h"
#include "engine/action/Actions.h"
#include "engine/base/Random.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/TextureCache.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"
#include "play/StageKit.h"
#include "play/StageRegistry.h"

namespace {

const jiffy::StageRegistrar registrar(26, &Stage26::create);

// Sounds, then the pictures made into sprite frames (the font's page twice, once per label), then
// the labels' font.
constexpr std::array<const char*, 9> kAssets = {
    "WeaponBlink.mp3",      "09_throw.mp3",         "13_bg.png",
    "stage25_btn.png",      "stage26_btn01.png",    "cartoonist_315px.png",
    "cartoonist_315px.png", "cartoonist_315px.fnt", "cartoonist_315px.fnt"};
// These split kAssets into sounds 0 to 1, pictures 2 to 6 and fonts 7 to 8. The code also picks
// single entries by index, so a new entry shifts those too.
constexpr std::size_t kFirstPicture = 2, kFirstFont = 7;

constexpr int kTicksPerSecond = 99;
constexpr int kFirstRoundTicks = 297;  // 3'00
constexpr int kRounds = 5;
constexpr float kRunOutTicks = 60.60606f;  // about 612 ms, the arcade charge for a run-out
constexpr float kShownSeconds = 2.0f;      // from the second round the numbers fade after this
constexpr float kFadeSeconds = 0.5f;
constexpr float kNextStepDelay = 1.0f;  // s
constexpr float kFailDelay = 0.1f;      // s
constexpr float kLabelScale = 3.0f;     // the page font is drawn for text lines; the countdown is big
constexpr float kWideButtonScale = 64.0f / 57;
constexpr const char* kTimeOut = "INSTANT_FAIL_STAGE26_TIME_OUT";

// Truncation goes toward zero: 250 ticks are 2 s, with 250 - 2 * 99 = 52 ticks over, shown as
// 2'52. The tick part of a running countdown is 0 to 98, so two digits hold it.
int wholeSeconds(double ticks) {
    return int(std::trunc(ticks / kTicksPerSecond));
}
int tickPart(double ticks, int seconds) {
    return int(std::trunc(ticks - double(kTicksPerSecond) * seconds));
}
std::string secondsText(int seconds) {
    return fmt::format("{}'", seconds);
}
std::string ticksText(int ticks) {
    return fmt::format("{:02d}", ticks);
}

}  // namespace

Stage26::Stage26() {
    addStageThresholds(26);
    minThreshold_ = minThreshold();
    maxThreshold_ = maxThreshold();
    for (std::size_t i = 0; i < kFirstPicture; ++i) SoundManager::preloadEffect(kAssets[i]);
    for (std::size_t i = kFirstPicture; i < kFirstFont; ++i) {
        // The texture is cached under its suffixed name but the frame under the plain one; the
        // destructor has to use the same two keys.
        eng::Texture* texture = eng::TextureCache::shared().addImage(Utility::addSuffix(kAssets[i]));
        if (eng::SpriteFrame* frame = eng::SpriteFrame::create(texture))
            eng::SpriteFrameCache::shared().addSpriteFrame(frame, kAssets[i]);
    }
}

Stage26::~Stage26() {
    for (std::size_t i = 0; i < kFirstPicture; ++i) SoundManager::unloadEffect(kAssets[i]);
    for (std::size_t i = kFirstPicture; i < kFirstFont; ++i) {
        eng::SpriteFrameCache::shared().removeSpriteFrameByName(kAssets[i]);
        eng::TextureCache::shared().removeTextureForKey(Utility::addSuffix(kAssets[i]));
    }
    eng::BitmapFont::removeUnusedFonts();  // the font data that no label holds any more
}

// --- the scene

void Stage26::initStage() {
    controlDemoKind = 3;
    setScoreMode(SCORE_MODE_NONE);
    setIsTimerAutoStart(false);
    // Hidden, not removed: the row still reaches stageClick.
    for (eng::Object* item : *colorButtons) static_cast<eng::Node*>(item)->setVisible(false);

    eng::Sprite* board = eng::Sprite::createWithSpriteFrameName(kAssets[2]);
    if (!board) board = eng::Sprite::create();
    board->setPosition(D::Center());
    addChild(board);

    secondsLabel_ = eng::LabelBMFont::create("", kAssets[kFirstFont]);
    ticksLabel_ = eng::LabelBMFont::create("00", kAssets[kFirstFont + 1]);
    // The seconds end at the centre and the ticks begin there, so the two texts meet in the middle
    // and a change of width moves only the outer edges.
    secondsLabel_->setAnchorPoint({1, 0.5f});
    ticksLabel_->setAnchorPoint({0, 0.5f});
    for (eng::LabelBMFont* label : {secondsLabel_, ticksLabel_}) {
        label->setPosition(D::Center());
        label->setScale(kLabelScale);
        addChild(label);
    }

    stopButton_ = eng::Sprite::createWithSpriteFrameName(kAssets[3]);
    // An empty sprite takes the place of a missing picture, because later code uses stopButton_
    // without a check.
    if (!stopButton_) stopButton_ = eng::Sprite::create();
    addChild(stopButton_);
    if (eng::Sprite* face = eng::Sprite::createWithSpriteFrameName(kAssets[4])) {
        // Measured before the bar is widened below, so the face is centred in the bar's own
        // coordinates.
        const eng::Size box = stopButton_->boundingBox().size;
        face->setPosition(box.width / 2, box.height / 2);
        stopButton_->addChild(face);
    }
    if (D::getPlatMode() == 0 || D::getPlatMode() == 1) stopButton_->setScaleX(kWideButtonScale);
    startTutorial();
}

void Stage26::resetStage() {
    StageLayer::resetStage();
    tickTotal_ = 0;
    // Taps are ignored until goNextRound sets the status to playing.
    gameStatus = GAME_STATUS_READY;
    refresh();
    startToPlay();
}

void Stage26::refresh() {
    secondsLabel_->stopAllActions();
    ticksLabel_->stopAllActions();
    secondsLabel_->setString(secondsText(roundCount == 0 ? 3 : startTicks_ / kTicksPerSecond));
    ticksLabel_->setString("00");
    secondsLabel_->setOpacity(255);
    ticksLabel_->setOpacity(255);
    const auto* first = static_cast<eng::Node*>(colorButtons->at(0));
    stopButton_->setPosition(D::W() / 2, first->boundingBox().size.height / 2);
    lastSecond_ = startTicks_ / kTicksPerSecond;
}

// --- a round

void Stage26::goNextRound() {
    if (roundCount == 0) {
        startTicks_ = kFirstRoundTicks;
    } else {
        const double u = double(eng::Random::shared().next()) / 2147483648.0;
        // With u from 0 to 1 the start lies within a second of 3 + 1.5 * roundCount seconds. For
        // roundCount = 2 and u = 0.5 it is 6 s, or 594 ticks.
        startTicks_ = int(std::trunc((1.5 * roundCount + (2 * u - 1) + 3) * kTicksPerSecond));
    }
    ticksLeft_ = startTicks_;
    refresh();
    schedule(&Stage26::updateSec, 1.0f / kTicksPerSecond);
    if (roundCount != 0)
        for (eng::LabelBMFont* label : {secondsLabel_, ticksLabel_})
            label->runAction(eng::sequence(eng::delay(kShownSeconds), eng::fadeOut(kFadeSeconds)));
    gameStatus = GAME_STATUS_PLAYING;
}

void Stage26::updateSec(float dt) {
    // The elapsed time is subtracted rather than one tick per call, so late or uneven calls do not
    // slow the countdown.
    ticksLeft_ -= double(kTicksPerSecond) * dt;
    const int s = wholeSeconds(ticksLeft_);
    const int t = tickPart(ticksLeft_, s);
    if (s != lastSecond_) {
        // From the second round the tick is heard only while the numbers are still shown.
        const double quietBelow = roundCount == 0 ? 0 : startTicks_ - 2 * kTicksPerSecond;
        // From a start of 500 ticks the limit is 302: the drops below 495 and 396 are heard, the
        // one below 297 is silent.
        if (ticksLeft_ > quietBelow) SoundManager::playEffect(kAssets[0]);
        lastSecond_ = s;
    }
    secondsLabel_->setString(secondsText(s));
    ticksLabel_->setString(ticksText(t));
    if (ticksLeft_ < 0) {
        unschedule(&Stage26::updateSec);
        gameStatus = GAME_STATUS_FAILED;
        secondsLabel_->setOpacity(255);
        ticksLabel_->setOpacity(255);
        // The value has passed zero, and its tick part could read as a negative number, so 00 is
        // written over it.
        ticksLabel_->setString(ticksText(0));
        scheduleOnce(&Stage26::callInstantFail, kFailDelay);
    }
}

void Stage26::stageClick(eng::Vec2 location) {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    // The first touch in the row ends the round's input, on the bar or not.
    gameStatus = GAME_STATUS_READY;
    // updateSec does not look at the status, so after a tap beside the bar the count goes on down
    // to zero and ends as a run-out.
    if (!Utility::getBoundingBox(stopButton_).containsPoint(location)) return;  // it runs out

    unschedule(&Stage26::updateSec);
    unschedule(&Stage26::updateBtn);
    stopButton_->stopAllActions();
    const int s = wholeSeconds(ticksLeft_);
    const int t = tickPart(ticksLeft_, s);
    secondsLabel_->setString(secondsText(s));
    ticksLabel_->setString(ticksText(t));

    auto* popup = eng::LabelTTF::create(fmt::format("+{}'{:02d}", s, t), "Arial", 32);
    popup->setColor(eng::kWhite);
    popup->setPosition(D::W() / 2, D::H() / 2 - 80);
    popup->setScale(0);
    addChild(popup);
    popup->runAction(
        eng::sequence(eng::easeBackOut(eng::scaleTo(0.3f, 1)), eng::delay(0.5f), eng::removeSelf()));
    SoundManager::playEffect(kAssets[1]);

    // Whole ticks are added, so the total agrees with the numbers on the screen.
    tickTotal_ += float(std::trunc(ticksLeft_));
    for (eng::LabelBMFont* label : {secondsLabel_, ticksLabel_}) {
        // The fade must stop first, or it would hide the result again.
        label->stopAllActions();
        label->setOpacity(255);
    }
    finishRound();
}

// The counter is raised before the test, so the fifth finished round makes it 5 and leads to the
// end.
void Stage26::finishRound() {
    ++roundCount;
    if (roundCount < kRounds)
        scheduleOnce(&Stage26::passRoundLater, kNextStepDelay);
    else
        scheduleOnce(&Stage26::passGameLater, kNextStepDelay);
}

void Stage26::callInstantFail(float) {
    // If the play does not end here, the round is charged with kRunOutTicks and the game goes on.
    // The failed status lasts until the next step, which then skips resultCal.
    if (instantFail(kTimeOut)) return;
    gameStatus = GAME_STATUS_FAILED;
    displayRoundResult(ROUND_RESULT_BAD);
    tickTotal_ += kRunOutTicks;
    finishRound();
}

// Strict fractions of MIN: 0.7 perfect, 0.8 great, 0.9 good.
void Stage26::resultCal() {
    // 80 ticks are 808 ms. With a threshold of 1000 the limits are 700, 800 and 900, so that round
    // is good.
    const float ms = float(ticksLeft_ * 1000 / kTicksPerSecond);
    const float m = minThreshold_;
    displayRoundResult(jiffy::gradeBelow(ms, 0.7f * m, 0.8f * m, 0.9f * m));
}

// --- between rounds and the end

void Stage26::passRoundLater(float) {
    displayPassRound();
}

void Stage26::passGameLater(float) {
    displayPassGame();
}

void Stage26::displayPassRound() {
    // This has to be tested before the status is overwritten below. After a run-out the bad result
    // is already on show.
    if (gameStatus != GAME_STATUS_FAILED) resultCal();
    gameStatus = GAME_STATUS_PASSED;
    scheduleOnce(&Stage26::nextRoundLater, kNextStepDelay);
}

void Stage26::nextRoundLater(float) {
    startToPlay();
}

void Stage26::displayPassGame() {
    if (gameStatus != GAME_STATUS_FAILED) resultCal();
    gameStatus = GAME_STATUS_PASSED;
    // A total of 250 ticks gives 250 * 1000 / 99 / 5 = 505 ms, the mean of the five rounds.
    totalScore = tickTotal_ * 1000 / kTicksPerSecond / kRounds;
    scheduleOnce(&Stage26::goPassLater, kNextStepDelay);
}

void Stage26::goPassLater(float) {
    goPass();
}

// The random x keeps the whole bar on the screen; a bar wider than the screen gets a span of 0.
// Each call schedules the next one, and stageClick breaks that chain.
void Stage26::updateBtn(float interval) {
    const float halfWidth = stopButton_->boundingBox().size.width / 2;
    const float span = std::max(0.0f, D::W() - 2 * halfWidth);
    const float x = halfWidth + span * float(eng::Random::shared().next() % 1000) / 1000;
    stopButton_->runAction(eng::moveTo(interval, {x, stopButton_->y()}));
    scheduleOnce(&Stage26::updateBtn, interval);
}
