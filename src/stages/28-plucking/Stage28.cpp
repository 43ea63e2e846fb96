/*
 * Runs one timed round of tapping a button that shuttles along a track. touchesBegan hands a press
 * to stageClick2, which lowers stageCounter at once but only queues the plucks and sounds;
 * scheduled callbacks work the queues off at a fixed pace. The shuttle is a chain in which
 * btnRandomRun calls itself after each move, while reduceSpeed shrinks the time factor it reads.
 * At 0 the shuttle and the timer stop, and checkAnswer leads through the leg's last move to
 * displayPassGame. resetStage has to place the leg, hairs and button before goNextRound starts the
 * round.
 */
#include "stages/28-plucking/Stage28.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "core/D.h"
#include "core/SoundManager.h"
#include "core/Utility.h"
#include "engine/action/Actions.h"
#include "engine/base/Random.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ProgressTimer.h"
#include "play/StageRegistry.h"

namespace {

const jiffy::StageRegistrar registrar(28, &Stage28::create);

constexpr const char* kButtonUp = "stage28_btn01.png";
constexpr const char* kButtonDown = "stage28_btn03.png";
// Constructor and destructor walk this same list, so what one puts into the shared caches the
// other takes out again.
constexpr std::array kFramePictures = {kButtonUp, kButtonDown};
constexpr const char* kPluckSound = "21_up.mp3";
constexpr const char* kSlashSound = "28_slash.mp3";
constexpr const char* kDropSound = "19_slap.mp3";
// Has to be even: a press takes two off stageCounter, and the round ends only at exactly 0. 42
// hairs make 21 presses.
constexpr int kHairs = 42;
constexpr float kLegX = 0.36f;       // of W
constexpr float kLegRest = 1.1f;     // of H: the leg's centre when it has dropped in
constexpr float kLegAbove = 3.0f;    // of H: out of sight
// Nearly the 0.008 spacing of the hairs in placeHairs, so the two belong together. 42 plucks sink
// the leg by 42 * 0.0078, about 0.33 of its height.
constexpr float kLegDrop = 0.0078f;  // of its height, a hair
constexpr float kSlowest = 1.0f;     // s for the whole track
constexpr float kSpeedStep = 0.05f;  // s less every second, down to just under 0.5
constexpr float kButtonMargin = 30;  // points, left and right of retry and pause
constexpr int kDemoRapidTaps = 3;

int randomBelow(int n) {
    return int(eng::Random::shared().next() % n);
}

}  // namespace

Stage28::Stage28()
    : hairs_(eng::Array::create()),
      passEffects_(eng::Array::create()),
      slashEffects_(eng::Array::create()),
      sounds_({kPluckSound, kSlashSound, kDropSound}) {
    addStageThresholds(28);
    for (const char* picture : kFramePictures) {
        // The texture is removed later by its suffixed file name, the frame by the plain one,
        // which is also the name showFrame looks up.
        eng::Texture* texture = eng::TextureCache::shared().addImage(Utility::addSuffix(picture));
        if (eng::SpriteFrame* frame = eng::SpriteFrame::create(texture))
            eng::SpriteFrameCache::shared().addSpriteFrame(frame, picture);
    }
}

Stage28::~Stage28() {
    for (const char* picture : kFramePictures) {
        eng::SpriteFrameCache::shared().removeSpriteFrameByName(picture);
        eng::TextureCache::shared().removeTextureForKey(Utility::addSuffix(picture));
    }
}

// --- the scene

void Stage28::initStage() {
    const float W = D::W(), H = D::H();
    for (int lane = 0; lane < 3; ++lane) {
        eng::Sprite* background = jiffy::makeSprite(jiffy::lanePicture(lane, false));
        background->setPosition(W * float(2 * lane + 1) / 6, H / 2);
        if (jiffy::isWideTarget()) background->setScaleX(1.1179f);
        addChild(background, -3);
    }
    // The buttons leave the scene before the array is cleared, since an emptied array would give
    // the loop nothing to remove. The moving button then becomes the only entry.
    for (eng::Object* button : *colorButtons) static_cast<eng::Node*>(button)->removeFromParent(true);
    colorButtons->clear();

    buttonTrack_ = jiffy::makeSprite("stage28_btn02.png");
    buttonTrack_->setPosition(0.5f * W, 0.5f * buttonTrack_->contentSize().height);
    addChild(buttonTrack_, 1);

    // Falls back to a plain sprite when the constructor could not register the frame.
    moveButton_ = eng::Sprite::createWithSpriteFrameName(kButtonUp);
    if (!moveButton_) moveButton_ = jiffy::makeSprite(kButtonUp);
    colorButtons->add(moveButton_);
    // Track and button both have to exist by now, because trackLeft measures the two of them.
    moveButton_->setPosition(trackLeft(), 0.54f * moveButton_->contentSize().height);
    addChild(moveButton_, 2);

    leg_ = jiffy::makeSprite("stage28_foot.png");
    leg_->setPosition(kLegX * W, kLegAbove * H);
    addChild(leg_, 0);
    pluckSide_ = 1;

    legShadow_ = jiffy::makeSprite("stage28_shadow.png");
    legShadow_->setScale(0.1f);
    legShadow_->setPosition(kLegX * W, kLegRest * H - 0.5f * leg_->contentSize().height);
    addChild(legShadow_, -1);

    controlDemoKind = kDemoRapidTaps;
    setScoreMode(SCORE_MODE_SECONDS);
    setIsTimerAutoStart(false);
    startTutorial();
}

// The button's centre when its left edge lies on the track's left edge. A track centred at 320 and
// 600 wide with a button 100 wide gives 320 - 300 + 50 = 70.
float Stage28::trackLeft() const {
    return buttonTrack_->x() - 0.5f * buttonTrack_->boundingBox().size.width +
           0.5f * moveButton_->boundingBox().size.width;
}

// Measured from the edge of the screen and not from the track: a W of 640 and a button 100 wide
// give 590.
float Stage28::trackRight() const {
    return D::W() - 0.5f * moveButton_->boundingBox().size.width;
}

void Stage28::showFrame(const char* frame) {
    if (eng::SpriteFrame* shown = eng::SpriteFrameCache::shared().spriteFrameByName(frame))
        moveButton_->setDisplayFrame(shown);
}

// --- an attempt

void Stage28::resetStage() {
    StageLayer::resetStage();
    const float W = D::W(), H = D::H();
    speedFactor_ = kSlowest;
    pressCount_ = 0;
    moveDirection_ = 1;

    // Ends the shuttle of the last attempt, which would otherwise keep calling btnRandomRun beside
    // the chain that goNextRound starts.
    moveButton_->stopAllActions();
    showFrame(kButtonUp);
    moveButton_->setPosition(trackLeft(), moveButton_->y());
    acceptPress_ = true;

    // The leg drops in from above with a slap and wobbles to rest.
    leg_->stopAllActions();
    leg_->setPosition(kLegX * W, kLegAbove * H);
    leg_->runAction(eng::sequence(eng::call([this] { playPaSFX(); }),
                                  eng::easeElasticOut(eng::moveTo(0.36f, {kLegX * W, kLegRest * H}), 1)));
    legShadow_->stopAllActions();
    legShadow_->setScale(0.1f);
    legShadow_->setPosition(kLegX * W, kLegRest * H - 0.5f * leg_->contentSize().height);
    legShadow_->runAction(eng::scaleTo(0.2f, 1));
    // The resting heights are stored while the leg is still dropping in. putHair counts down from
    // these values and not from the node's current position.
    legY_ = kLegRest * H;
    shadowY_ = legShadow_->y();

    for (eng::Object* hair : *hairs_) static_cast<eng::Node*>(hair)->removeFromParent(true);
    hairs_->clear();
    clearEffects();
    stageCounter = kHairs;
    placeHairs();
    startToPlay();
}

// The lights and the slash of a finished play have no removal of their own and stay on screen
// until a retry gets here.
void Stage28::clearEffects() {
    for (eng::Array* effects : {passEffects_.get(), slashEffects_.get()}) {
        for (eng::Object* item : *effects) {
            auto* node = static_cast<eng::Node*>(item);
            node->stopAllActions();
            node->removeFromParent(true);
        }
        effects->clear();
    }
}

// The hairs run down the shin in a band, from half the leg's height to a sixth of it; the upper
// twenty spread wider.
void Stage28::placeHairs() {
    // d is the distance below 0.6 of the leg's height and grows from 0.1 to 0.1 + 41 * 0.008 =
    // 0.428, so on a leg 1000 high the hairs sit from 500 down to 172. hairs_ is filled from the
    // top, and putHair relies on the last entry being the lowest hair.
    const eng::Size leg = leg_->boundingBox().size;
    int lo = int(0.42f * leg.width), hi = int(0.85f * leg.width);
    float d = 0.1f * leg.height;
    for (int i = 0; i < kHairs; ++i) {
        const int x = randomBelow(hi + 1 - lo) + lo;
        const int k1 = randomBelow(10) + 1, k2 = randomBelow(10) + 1;
        eng::Sprite* hair = jiffy::makeSprite(k1 > 5 ? "stage28_hair01.png" : "stage28_hair02.png");
        hair->setFlipX(k2 > 5);
        hair->setPosition(float(x), 0.6f * leg.height - d);
        leg_->addChild(hair);
        hairs_->add(hair);
        // d first passes 0.25 at the twentieth hair (0.1 + 19 * 0.008 = 0.252), which is already
        // placed by then, so the narrower range starts with the twenty-first.
        if (d > 0.25f * leg.height) {
            lo = int(0.5f * leg.width);
            hi = int(0.8f * leg.width);
        }
        d += 0.008f * leg.height;
    }
}

// --- the one round

void Stage28::goNextRound() {
    roundCount += 1;
    gameStatus = GAME_STATUS_PLAYING;
    // Plucks still queued from an attempt that was broken off would otherwise strip the fresh leg.
    pendingPlucks_ = 0;
    pendingSounds_ = 0;
    acceptPress_ = true;
    btnRandomRun();
    schedule(&Stage28::reduceSpeed, 1.0f);
    // A press asks for two plucks and one sound. At 0.05 s a pluck and 0.1 s a sound both take 0.1
    // s, so they keep step with up to ten presses a second.
    schedule(&Stage28::putHairSchedule, 0.05f);
    schedule(&Stage28::playSoundSchedule, 0.1f);
    startTimeModeTimer();
}

// Each leg of the shuttle stops 1 to 40 % of the track short of the far end. The rightward
// duration counts the half button once too few, the leftward one once too many.
void Stage28::btnRandomRun() {
    // With left 70, right 570 and a draw of 20, f is 100: the button goes from 70 to 470 in (470 -
    // 70 - 70) / 500 = 0.66 of speedFactor_. If 20 is drawn again, it returns to 170 in (470 -
    // 100) / 500 = 0.74 of it.
    const float left = trackLeft(), right = trackRight(), track = right - left;
    const float f = track * float(randomBelow(40) + 1) / 100;
    const float x = moveButton_->x();
    float target = 0, duration = 0;
    if (moveDirection_ == 1) {
        moveDirection_ = 2;
        target = right - f;
        duration = speedFactor_ * (target - x - left) / track;
    } else {
        moveDirection_ = 1;
        target = left + f;
        duration = speedFactor_ * (x - f) / track;
    }
    // When both stops fall 40 % short, the rightward distance counted is 0.2 of the track minus
    // left, which is negative if left exceeds a fifth of the track; max turns that into a move of
    // no duration.
    moveButton_->runAction(eng::sequence(eng::moveTo(std::max(0.0f, duration), {target, moveButton_->y()}),
                                         eng::call([this] { btnRandomRun(); })));
}

void Stage28::reduceSpeed(float) {
    // The tenth call leaves the factor just under 0.5 and ends the schedule, so the speed stops
    // rising after about ten seconds. A move under way keeps its pace; the new factor counts from
    // the next one.
    speedFactor_ -= kSpeedStep;
    if (speedFactor_ < 0.5f) unschedule(&Stage28::reduceSpeed);
}

// --- presses

void Stage28::touchesBegan(const eng::TouchSet& touches) {
    StageLayer::touchesBegan(touches);
    for (eng::Touch* touch : touches) {
        const eng::Vec2 p = touch->location();
        // Touches on retry and pause are ruled out first, because the press test below compares
        // only x and the moving button may stand in the same column.
        const bool onRetry = gameStatus > GAME_STATUS_COUNT_IN && retryButton &&
                             Utility::getBoundingBox(retryButton, kButtonMargin, 0).containsPoint(p);
        const bool onPause =
            pauseButton && Utility::getBoundingBox(pauseButton, kButtonMargin, 0).containsPoint(p);
        if (onRetry || onPause || LeftFailRightPassMode) continue;
        const eng::Rect button = moveButton_->boundingBox();
        // A press above or below the button counts too. pressCount_ stays 1 until a touch ends
        // near the button, so a second finger adds nothing in the meantime.
        if (p.x > button.minX() && p.x < button.maxX() && pressCount_ == 0) {
            pressCount_ = 1;
            stageClick2(p);
        }
    }
}

void Stage28::touchesEnded(const eng::TouchSet& touches) {
    // The button moves on between press and release, so the release is tested against a box
    // enlarged by the button's own width and height.
    const eng::Rect button = moveButton_->boundingBox();
    const eng::Rect near = Utility::getBoundingBox(moveButton_, button.size.width, button.size.height);
    for (eng::Touch* touch : touches) {
        if (!near.containsPoint(touch->location())) continue;
        if (pressCount_ == 1) pressCount_ = 0;
        scheduleOnce(&Stage28::changeImgSchedule, 0.1f);
    }
}

void Stage28::touchesCancelled(const eng::TouchSet& touches) {
    touchesEnded(touches);
}

void Stage28::changeImgSchedule(float) {
    showFrame(kButtonUp);
}

void Stage28::stageClick2(eng::Vec2) {  // NOLINT(bugprone-virtual-near-miss): own touch path
    if (gameStatus != GAME_STATUS_PLAYING || !acceptPress_) return;
    if (stageCounter >= 1) {
        stageCounter -= 2;
        pendingPlucks_ += 2;
        pendingSounds_ += 1;
        showFrame(kButtonDown);
    }
    // The last press takes the counter from 2 to 0 and ends the round in the same call.
    // checkAnswer clears acceptPress_, so a later press cannot get here and end it twice.
    if (stageCounter == 0) {
        moveButton_->stopAllActions();
        stopTimerModeTimer();
        checkAnswer();
    }
}

// --- the plucks, one every 0.05 s and a sound every 0.1 s, as many as the presses asked for

void Stage28::putHairSchedule(float) {
    if (pendingPlucks_ <= 0) return;
    pendingPlucks_ -= 1;
    putHair();
}

void Stage28::playSoundSchedule(float) {
    if (pendingSounds_ <= 0) return;
    pendingSounds_ -= 1;
    playPullHairSFX();
}

// A hand snatches the lowest hair off to one side, the sides in turn; the leg sinks by as much,
// so that the next hair comes to the same place.
void Stage28::putHair() {
    const float W = D::W(), H = D::H();
    // The draw a picks the flying hair: 8 to 10 the first picture, 5 to 7 the second, 1 to 4 the
    // third.
    const int a = randomBelow(10) + 1, b = randomBelow(10) + 1;
    const char* flying = a > 7 ? "stage28_hair03.png" : a > 4 ? "stage28_hair04.png" : "stage28_hair05.png";
    const float angle = b > 7 ? 70.0f : a > 4 ? 50.0f : 30.0f;
    eng::Sprite* hair = jiffy::makeSprite(flying);
    addChild(hair, 21);
    eng::Sprite* hand = jiffy::makeSprite("stage28_hand.png");
    addChild(hand, 20);

    const float drop = kLegDrop * leg_->boundingBox().size.height;
    legY_ -= drop;
    shadowY_ -= drop;
    leg_->setPosition(kLegX * W, legY_);
    legShadow_->setPosition(kLegX * W, shadowY_);
    if (!hairs_->empty()) {
        static_cast<eng::Node*>(hairs_->at(hairs_->size() - 1))->removeFromParent(true);
        hairs_->removeAt(hairs_->size() - 1);
    }

    // On the left the pictures are used as they are and the hair turns by a negative angle about
    // its lower right corner; on the right the flip, angle, anchor and place are mirrored.
    const bool left = pluckSide_ == 1;
    pluckSide_ = left ? 2 : 1;
    const float side = left ? -1.0f : 1.0f;
    hair->setScale(0.3f);
    hair->setFlipX(!left);
    hair->setAnchorPoint({left ? 1.0f : 0.0f, 0});
    hair->setPosition((left ? 0.4f : 0.6f) * W, 0.5f * H);
    hand->setFlipX(!left);
    hand->setPosition((left ? 0.3f : 0.7f) * W, 0.43f * H);
    // Hair and hand remove themselves after 0.3 and 0.2 s, so neither is kept in the effect
    // arrays.
    hair->runAction(eng::sequence(
        eng::spawn(eng::rotateTo(0.3f, side * angle),
                   eng::moveTo(0.3f, {(left ? 0.4f : 0.6f) * W, 0.55f * H}), eng::scaleTo(0.3f, 2.5f)),
        eng::removeSelf()));
    hand->runAction(eng::sequence(
        eng::spawn(eng::scaleTo(0.2f, 1.3f), eng::moveTo(0.2f, {(left ? 0.25f : 0.75f) * W, 0.55f * H})),
        eng::removeSelf()));
}

void Stage28::playPullHairSFX() {
    SoundManager::playEffect(kPluckSound);
}
void Stage28::playSlashSFX() {
    SoundManager::playEffect(kSlashSound);
}
void Stage28::playPaSFX() {
    SoundManager::playEffect(kDropSound);
}

// --- the end: the bare leg kicks and shines

void Stage28::checkAnswer() {
    acceptPress_ = false;
    // The half second lets the schedule work off about ten queued plucks before the leg moves.
    // putHair sets the leg's position directly and would pull against the moveTo.
    leg_->runAction(eng::sequence(eng::delay(0.5f), eng::moveTo(0.1f, {kLegX * D::W(), 0.85f * D::H()}),
                                  eng::call([this] { displayPassGame(); })));
}

void Stage28::displayPassGame() {
    StageLayer::displayPassGame();
    const float W = D::W(), H = D::H();
    // With a single round the score is simply that round's time.
    totalScore = roundScore;

    eng::LayerColor* flash = eng::LayerColor::create({255, 255, 255, 100});
    addChild(flash, 19);
    passEffects_->add(flash);
    flash->runAction(eng::sequence(eng::blink(0.1f, 1), eng::removeSelf()));
    const std::array<std::pair<eng::Vec2, float>, 3> lights = {
        {{{0.3f * W, 0.5f * H}, 1.0f}, {{0.2f * W, 0.35f * H}, 0.8f}, {{0.4f * W, 0.35f * H}, 1.0f}}};
    for (const auto& [at, scale] : lights) {
        eng::Sprite* light = jiffy::makeSprite("stage28_light02.png");
        light->setScale(0.1f);
        light->setPosition(at);
        addChild(light, 19);
        passEffects_->add(light);
        light->runAction(eng::scaleTo(0.2f, scale));
    }
    eng::ProgressTimer* slash = eng::ProgressTimer::create(jiffy::makeSprite("stage28_light01.png"));
    slash->setType(eng::ProgressType::Bar);
    // The midpoint at the left edge and a change rate along x alone uncover the slash from left to
    // right.
    slash->setMidpoint({0, 0.5f});
    slash->setBarChangeRate({1, 0});
    slash->setPercentage(0);
    slash->setPosition(0.55f * W, 0.47f * H);
    addChild(slash, 19);
    slashEffects_->add(slash);
    slash->runAction(eng::progressFromTo(0.2f, 0, 100));
    playSlashSFX();
    runAction(eng::sequence(eng::delay(1.0f), eng::call([this] { goPass(); })));
}

// The play has one round: nothing calls this.
void Stage28::displayPassRound() {
    StageLayer::displayPassRound();
    runAction(eng::sequence(eng::delay(1.0f), eng::call([this] { goNextRound(); })));
}

// --- the rest of the contract

void Stage28::pause() {
    StageLayer::pause();
}

void Stage28::resume() {
    StageLayer::resume();
}

void Stage28::startTutorial() {
    StageLayer::startTutorial();
}

void Stage28::stopTutorial() {
    StageLayer::stopTutorial();
}
