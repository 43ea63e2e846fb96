/*
 * Grows a pimple at a random speed and judges when two dragged hands touch it, with gameStatus
 * deciding what a contact means: READY while it swells, PLAYING once the timer runs, then PASSED
 * or FAILED. goNextRound calls changeAcne, whose growth action ends by calling startPlay;
 * touchesMoved drags the hands and has checkAcne test the contact. A pop, an early contact and a
 * time-out all lead to displayPassRound or displayPassGame, unless instantFail returns true first.
 * roundCount goes up before that choice is made, and timeTotal_ gathers seconds until
 * displayPassGame turns them into the score.
 */
#include "stages/31-pimple/Stage31.h"

#include <algorithm>
#include <array>

#include "core/D.h"
#include "core/SoundManager.h"
#include "core/Utility.h"
#include "engine/action/Actions.h"
#include "engine/base/Random.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/text/BitmapFont.h"
#include "play/StageRegistry.h"

namespace {

// Constructing this static object at program start ties stage number 31 to its factory.
const jiffy::StageRegistrar registrar(31, &Stage31::create);

constexpr const char* kGrowSound = "03_fall.mp3";
constexpr const char* kArrivalSound = "03_arrival.mp3";
constexpr std::array<const char*, 9> kPictures = {
    "stage31_acne01.png", "stage31_acne02.png", "stage31_acne03.png", "stage31_hand.png", "00_bigBbt.png",
    "00_bigRbt.png",      "stage31_arrow.png",  "stage31_acne04.png", "stage31_now.png"};
// The names from here to kNow must also stand in kPictures: the constructor registers frames for
// that list, and spriteOf and showFrame find a picture by the same name.
constexpr const char* kSwelling = "stage31_acne01.png";
constexpr const char* kHead = "stage31_acne02.png";
constexpr const char* kPopped = "stage31_acne03.png";
constexpr const char* kHand = "stage31_hand.png";
constexpr const char* kLeftArea = "00_bigBbt.png";
constexpr const char* kRightArea = "00_bigRbt.png";
constexpr const char* kArrow = "stage31_arrow.png";
constexpr const char* kSplash = "stage31_acne04.png";
constexpr const char* kNow = "stage31_now.png";
constexpr const char* kEarlyReason = "INSTANT_FAIL_STAGE31_EARLY";
// The time-out shares its reason with the quick sums' time-out.
constexpr const char* kTimeOutReason = "INSTANT_FAIL_STAGE32_TIME_OUT";
constexpr eng::Color4B kSkin{255, 220, 175, 255};
constexpr float kTimeLimit = 5;        // s from the sign
constexpr float kSmallScale = 0.3f;    // the pimple's size when it starts to swell
constexpr float kGrowSeconds = 2;      // at speed 1
constexpr float kMinSpeed = 0.2f;      // the growth lasts 2 / speed s
constexpr float kReach = 100;          // points between a finger and its hand's fingertip
constexpr float kArrowTravel = 50;     // points
constexpr float kArrowSeconds = 0.5f;  // s
constexpr float kSignSlide = 0.3f;     // s
constexpr float kNextDelay = 1.0f;     // s
constexpr float kArcadePenalty = 10;   // s for a failed round
constexpr int kRounds = 5;

// A frame that is not in the cache yields an empty sprite, so the callers position and add the
// result without testing it.
eng::Sprite* spriteOf(const char* frame) {
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(frame);
    return sprite ? sprite : eng::Sprite::create();
}

// When the frame is not cached the sprite keeps the picture it has.
void showFrame(eng::Sprite* sprite, const char* frame) {
    if (eng::SpriteFrame* picture = eng::SpriteFrameCache::shared().spriteFrameByName(frame))
        sprite->setDisplayFrame(picture);
}

}  // namespace

Stage31::Stage31() : sounds_({kGrowSound, kArrivalSound}) {
    addStageThresholds(31);
    minThreshold_ = minThreshold();
    maxThreshold_ = maxThreshold();
    for (const char* picture : kPictures) {
        eng::Texture* texture = eng::TextureCache::shared().addImage(Utility::addSuffix(picture));
        // The texture is loaded under the suffixed file name but the frame is cached under the
        // plain one, so the rest of the stage can use plain names. The destructor needs both keys
        // for the same reason.
        if (eng::SpriteFrame* frame = eng::SpriteFrame::create(texture))
            eng::SpriteFrameCache::shared().addSpriteFrame(frame, picture);
    }
}

Stage31::~Stage31() {
    for (const char* picture : kPictures) {
        eng::SpriteFrameCache::shared().removeSpriteFrameByName(picture);
        eng::TextureCache::shared().removeTextureForKey(Utility::addSuffix(picture));
    }
    eng::BitmapFont::removeUnusedFonts();  // the font data that no label holds any more
}

// --- the scene

void Stage31::initStage() {
    controlDemoKind = 0;
    setScoreMode(SCORE_MODE_MILLISECONDS);
    setIsTimerAutoStart(false);
    setTimerLimit(kTimeLimit);
    const float W = D::getWinSize().width;
    // This has to be read before buildHoldAreas, which empties colorButtons and fills it with the
    // hold areas. The height places both the pimple and the hands.
    const float buttonHeight = static_cast<eng::Node*>(colorButtons->at(0))->boundingBox().size.height;

    eng::LayerColor* skin = eng::LayerColor::create(kSkin);
    skin->setContentSize(contentSize());
    addChild(skin, -2);
    eng::Sprite* cheek = jiffy::makeSprite("stage31_cheek.png");  // the face around the pimple
    cheek->setAnchorPoint({0.5f, 0});
    cheek->setPosition(W / 2, 0);
    addChild(cheek, -1);

    pimpleBaseSprite_ = spriteOf(kSwelling);
    pimpleSprite_ = spriteOf(kHead);
    // The two sprites share anchor, place and starting scale, so they lie exactly on each other
    // and can grow as one.
    for (eng::Sprite* sprite : {pimpleBaseSprite_, pimpleSprite_}) {
        sprite->setAnchorPoint({0.5f, 0.5f});
        sprite->setScale(kSmallScale);
        sprite->setPosition(W / 2, 0.75f * buttonHeight);
        addChild(sprite);
    }

    leftHand_ = spriteOf(kHand);
    // The anchor is the middle of the hand's inner edge, so a hand's x is the x of its fingertip.
    // At x = 0 the left picture lies wholly off screen; the right hand mirrors this at x = W.
    leftHand_->setAnchorPoint({1.0f, 0.5f});
    leftHand_->setPosition(0, buttonHeight / 2);
    addChild(leftHand_, 1);
    rightHand_ = spriteOf(kHand);
    rightHand_->setFlipX(true);
    rightHand_->setAnchorPoint({0, 0.5f});
    rightHand_->setPosition(W, buttonHeight / 2);
    addChild(rightHand_, 1);
    leftOwner_ = rightOwner_ = -1;

    buildHoldAreas();

    StageLayer::startTutorial();
}

// The hold areas replace the colour buttons; hidden, they only bound the hands.
void Stage31::buildHoldAreas() {
    for (eng::Object* item : *colorButtons) {
        auto* button = static_cast<eng::Node*>(item);
        button->setVisible(false);
        button->removeFromParent(true);
    }
    colorButtons->clear();
    leftArea_ = spriteOf(kLeftArea);
    // The left area hangs from its bottom right corner and the right one from its bottom left, so
    // they meet at the middle of the screen whatever the width of their pictures.
    leftArea_->setAnchorPoint({1, 0});
    leftArea_->setPosition(D::W() / 2, 0);
    addChild(leftArea_, 20);
    rightArea_ = spriteOf(kRightArea);
    rightArea_->setAnchorPoint({0, 0});
    rightArea_->setPosition(D::W() / 2, 0);
    addChild(rightArea_, 20);
    colorButtons->add(leftArea_);
    colorButtons->add(rightArea_);
    for (eng::Sprite* area : {leftArea_, rightArea_}) {
        eng::Sprite* arrow = spriteOf(kArrow);
        arrow->setPosition(area->contentSize().width / 2, area->contentSize().height / 2);
        arrow->setFlipX(area == rightArea_);
        // As a child of the area, the arrow is hidden together with it below; the arrows the
        // player sees are separate ones made by startPlay.
        area->addChild(arrow);
    }
    setBtnNum(2);
    leftArea_->setVisible(false);
    rightArea_->setVisible(false);
    // Taken from the bounding box, so any scale on the area counts. These widths later limit how
    // far a hand may travel.
    leftAreaWidth_ = leftArea_->boundingBox().size.width;
    rightAreaWidth_ = rightArea_->boundingBox().size.width;
}

// --- an attempt

void Stage31::resetStage() {
    StageLayer::resetStage();
    gameStatus = GAME_STATUS_READY;
    stopTimerModeTimer();
    resetTimerModeTimer();
    timeTotal_ = 0;
    leftLastTouch_ = rightLastTouch_ = {0, 0};
    isLeftHeld_ = isRightHeld_ = false;
    resetFinger();
    // Stopping the growth here matters when an attempt is restarted while the pimple still swells:
    // changeAcne returns at once if the pimple has a running action, so the new round would not
    // start its own growth. For that reason startToPlay comes last.
    setAnceScale();
    removeRoundPictures();
    startToPlay();
}

void Stage31::removeRoundPictures() {
    // Loops until no child with the tag is left, so a picture that was added twice under one tag
    // goes as well.
    for (int tag : {kSplashTag, kNowTag, kLeftArrowTag, kRightArrowTag})
        while (eng::Node* node = getChildByTag(tag)) removeChild(node, true);
}

void Stage31::resetFinger() {
    leftOwner_ = rightOwner_ = -1;
    leftHand_->setPosition(0, leftHand_->y());
    isLeftHeld_ = false;
    rightHand_->setPosition(D::getWinSize().width, rightHand_->y());
    isRightHeld_ = false;
    // With the ids forgotten, a finger still down from the last round moves nothing, and its lift
    // is ignored by dropTouch. It must be put down again to take a hand.
    touchIds_.clear();
}

void Stage31::setAnceScale() {
    pimpleSprite_->stopAllActions();
    pimpleBaseSprite_->stopAllActions();
    showFrame(pimpleSprite_, kHead);
    pimpleSprite_->setScale(kSmallScale);
    pimpleBaseSprite_->setScale(kSmallScale);
}

// Swaps the picture without touching the scale, so the popped pimple keeps the size it had at
// contact.
void Stage31::setAnceFrame() {
    pimpleSprite_->stopAllActions();
    showFrame(pimpleSprite_, kPopped);
}

// --- a round

void Stage31::goNextRound() {
    gameStatus = GAME_STATUS_READY;
    removeRoundPictures();
    resetTimerModeTimer();
    isLeftHeld_ = isRightHeld_ = false;
    resetFinger();
    changeAcne();
}

void Stage31::changeAcne() {
    // A growth already under way is left alone; a second one would bring a second startPlay.
    if (pimpleSprite_->numberOfRunningActions() > 0) return;
    SoundManager::playEffect(kGrowSound);
    setAnceScale();
    const float draw = float(eng::Random::shared().next()) / 2147483648.0f;
    // The speed divides the two seconds of growth: a draw of 0 gives speed 0.2 and 10 s, a draw of
    // 0.5 gives 0.7 and about 2.9 s. The player therefore can't learn the moment by counting.
    const auto speed = float(double(draw) + double(kMinSpeed));
    auto* grow = eng::easeExponentialInOut(eng::scaleTo(kGrowSeconds, 1.0f));
    // startPlay hangs on the head's action, inside the speed wrapper, so it comes when the growth
    // is really over. Stopping the head's actions, as checkAcne does on an early contact, also
    // cancels startPlay. The base sprite runs the same growth at the same speed to stay in step.
    pimpleSprite_->runAction(eng::speed(eng::sequence(grow, eng::call([this] { startPlay(); })), speed));
    pimpleBaseSprite_->runAction(
        eng::speed(eng::easeExponentialInOut(eng::scaleTo(kGrowSeconds, 1.0f)), speed));
}

void Stage31::startPlay() {
    gameStatus = GAME_STATUS_PLAYING;
    startTimeModeTimer();
    const float W = D::getWinSize().width;
    const float y = pimpleSprite_->y();
    // An arrow loops from its edge 50 points inwards while it fades, and place puts it back at the
    // start of each turn. It has no end of its own: touchesBegan removes it once both hands are
    // held, or removeRoundPictures does.
    auto addArrow = [this, y](int tag, eng::Vec2 anchor, bool flip, float x, float travel) {
        eng::Sprite* arrow = spriteOf(kArrow);
        arrow->setAnchorPoint(anchor);
        arrow->setFlipX(flip);
        addChild(arrow, 2, tag);
        arrow->runAction(eng::repeatForever(
            eng::sequence(eng::place({x, y}),
                          eng::spawn(eng::moveBy(kArrowSeconds, {travel, 0}), eng::fadeOut(kArrowSeconds)))));
    };
    if (!isLeftHeld_) addArrow(kLeftArrowTag, {0, 0.5f}, false, 0, kArrowTravel);
    if (!isRightHeld_) addArrow(kRightArrowTag, {1, 0.5f}, true, W, -kArrowTravel);
    // A hand without a finger comes 100 points into view as a hint. A hand that a finger already
    // owns stays where it was dragged.
    if (leftOwner_ < 0) leftHand_->setPosition(kReach, leftHand_->y());
    if (rightOwner_ < 0) rightHand_->setPosition(W - kReach, rightHand_->y());

    eng::Sprite* now = spriteOf(kNow);
    // Starts just beyond the left edge, with its centre half its width outside, and slides to the
    // middle with a slight overshoot.
    now->setPosition(-now->contentSize().width / 2, D::H() / 2);
    addChild(now, 3, kNowTag);
    now->runAction(eng::easeBackOut(eng::moveTo(kSignSlide, {W / 2, D::H() / 2})));
}

// --- touches

void Stage31::touchesBegan(const eng::TouchSet& touches) {
    StageLayer::touchesBegan(touches);
    // READY is let through on purpose: fingers may take their hands while the pimple still swells,
    // which is what makes an early contact possible.
    if (touches.size() > 2 || gameStatus == GAME_STATUS_FAILED || gameStatus == GAME_STATUS_COUNT_IN ||
        gameStatus == GAME_STATUS_PASSED || isPauseOverlayShown())
        return;
    for (const eng::Touch* touch : touches) {
        const eng::Vec2 p = touch->location();
        touchIds_.push_back(touch->id());
        if (p.x < leftAreaWidth_) {
            // The fingertip runs ahead of the finger so that the finger does not hide it: a touch
            // at x = 30 puts it at 130, but never beyond the area's width.
            leftHand_->setPosition(std::min(p.x + kReach, leftAreaWidth_), leftHand_->y());
            leftLastTouch_ = p;
            isLeftHeld_ = true;
            // The newest touch on a side takes the hand over. An older finger there stays in
            // touchIds_ but no longer moves anything.
            leftOwner_ = touch->id();
        }
        if (p.x > rightAreaWidth_) {
            rightHand_->setPosition(p.x - kReach > rightAreaWidth_ ? p.x - kReach : rightAreaWidth_,
                                    rightHand_->y());
            rightLastTouch_ = p;
            isRightHeld_ = true;
            rightOwner_ = touch->id();
        }
    }
    // The arrows go together, and not before both sides are held.
    if (gameStatus == GAME_STATUS_PLAYING && isLeftHeld_ && isRightHeld_)
        for (int tag : {kLeftArrowTag, kRightArrowTag})
            while (eng::Node* arrow = getChildByTag(tag)) removeChild(arrow, true);
}

void Stage31::touchesMoved(const eng::TouchSet& touches) {
    StageLayer::touchesMoved(touches);
    if (touches.size() > 2 || gameStatus == GAME_STATUS_FAILED || gameStatus == GAME_STATUS_PASSED ||
        isPauseOverlayShown())
        return;
    const float W = D::getWinSize().width;
    for (const eng::Touch* touch : touches) {
        const eng::Vec2 p = touch->location();
        if (touch->id() == leftOwner_) {
            const float dx = p.x - leftLastTouch_.x;
            // The hand follows the finger's change in x, not its position, so the distance set at
            // touch-down is kept: a finger going from 30 to 50 takes the hand from 130 to 150. The
            // last x advances even when the clamp holds the hand back, so the hand returns as soon
            // as the finger turns round.
            leftHand_->setPosition(std::clamp(leftHand_->x() + dx, 0.0f, leftAreaWidth_), leftHand_->y());
            leftLastTouch_.x += dx;
        }
        if (touch->id() == rightOwner_) {
            const float dx = p.x - rightLastTouch_.x;
            rightHand_->setPosition(std::clamp(rightHand_->x() + dx, W - rightAreaWidth_, W),
                                    rightHand_->y());
            rightLastTouch_.x += dx;
        }
    }
    // Contact is tested after a move, so putting a finger down does not pop the pimple by itself.
    checkAcne();
}

void Stage31::touchesEnded(const eng::TouchSet& touches) {
    StageLayer::touchesEnded(touches);
    liftTouches(touches);
}

// A cancelled touch lets go of its hand as a lifted one does, at the place it was last seen.
void Stage31::touchesCancelled(const eng::TouchSet& touches) {
    StageLayer::touchesCancelled(touches);
    liftTouches(touches);
}

void Stage31::liftTouches(const eng::TouchSet& touches) {
    const float W = D::getWinSize().width;
    for (const eng::Touch* touch : touches) {
        dropTouch(touch->id());
        const eng::Vec2 p = touch->location();
        // This step goes by place, not by touch id, and runs after dropTouch. A finger that ends
        // inside the area therefore leaves the hand at the edge, whatever spot dropTouch gave it.
        if (Utility::getBoundingBox(leftArea_).containsPoint(p)) {
            leftHand_->setPosition(0, leftHand_->y());
            isLeftHeld_ = false;
        }
        if (Utility::getBoundingBox(rightArea_).containsPoint(p)) {
            rightHand_->setPosition(W, rightHand_->y());
            isRightHeld_ = false;
        }
    }
}

void Stage31::dropTouch(int id) {
    const auto it = std::find(touchIds_.begin(), touchIds_.end(), id);
    // An id is unknown here if touchesBegan turned the touch away or if resetFinger or pause has
    // cleared the list since; such a lift must not release a hand that another finger may own by
    // now.
    if (it == touchIds_.end()) return;
    touchIds_.erase(it);
    const bool playing = gameStatus == GAME_STATUS_PLAYING;
    if (id == leftOwner_) releaseHand(true, playing);
    if (id == rightOwner_) releaseHand(false, playing);
}

// The hand goes back to the edge, or to where it waits in view while the sign shows.
void Stage31::releaseHand(bool left, bool inView) {
    const float W = D::getWinSize().width;
    if (left) {
        leftHand_->setPosition(inView ? kReach : 0, leftHand_->y());
        isLeftHeld_ = false;
        leftOwner_ = -1;
    } else {
        rightHand_->setPosition(inView ? W - kReach : W, rightHand_->y());
        isRightHeld_ = false;
        rightOwner_ = -1;
    }
}

// Play is read from the touch handlers above, so a click has nothing to add.
void Stage31::stageClick(eng::Vec2) {}

void Stage31::checkAnswer(float) {}

// --- contact

void Stage31::checkAcne() {
    const eng::Rect pimple = Utility::getBoundingBox(pimpleSprite_);
    // Both hands must overlap the pimple's box at the same time; one alone changes nothing.
    if (!pimple.intersectsRect(Utility::getBoundingBox(leftHand_)) ||
        !pimple.intersectsRect(Utility::getBoundingBox(rightHand_)))
        return;
    pimpleSprite_->stopAllActions();
    if (gameStatus == GAME_STATUS_READY) {
        callInstantFail(nullptr, kEarlyReason);
        return;
    }
    SoundManager::playEffect(kArrivalSound);
    if (gameStatus != GAME_STATUS_PLAYING) return;
    // Set at once, so that the next finger move returns early in touchesMoved and can't count the
    // same pop twice.
    gameStatus = GAME_STATUS_PASSED;
    stopTimerModeTimer();
    timeTotal_ += roundScore;
    // Raised before the splash ends, because the choice below reads it as rounds finished: after
    // the fifth pop it is 5, which is above 4, and the play ends.
    roundCount += 1;

    eng::Sprite* splash = spriteOf(kSplash);
    splash->setScale(0);
    splash->setPosition(D::getWinSize().width / 2, D::H() / 2);
    addChild(splash, 3, kSplashTag);
    const float rise = splash->contentSize().height;
    // The splash times the end of the round: 0.3 s to spring out, 0.3 s of rest and 1 s to
    // stretch, rise and fade, so the verdict comes 1.6 s after contact. removeSelf stands last
    // since the sequence runs on the splash itself.
    splash->runAction(eng::sequence(
        eng::call([this] { setAnceFrame(); }), eng::easeBackOut(eng::scaleTo(0.3f, 1.0f)), eng::delay(0.3f),
        eng::spawn(eng::scaleTo(1.0f, 0.5f, 2.0f), eng::moveBy(1.0f, {0, -rise}), eng::fadeOut(1.0f)),
        eng::call([this] {
            if (roundCount > kRounds - 1)
                displayPassGame();
            else
                displayPassRound();
        }),
        eng::removeSelf()));
}

void Stage31::timerTimeOut() {
    stopTimerModeTimer();
    callInstantFail(nullptr, kTimeOutReason);
}

void Stage31::callInstantFail(eng::Node*, const char* reason) {
    // Set before anything else because the touch handlers and gradeRound both look at it: the
    // hands freeze, and gradeRound later leaves the bad verdict as the round's only one.
    gameStatus = GAME_STATUS_FAILED;
    // True means the play is over and nothing more is counted. Otherwise the failed round costs
    // its 10 s, counts as a round and play goes on.
    if (instantFail(reason)) return;
    displayRoundResult(ROUND_RESULT_BAD);
    timeTotal_ += kArcadePenalty;
    roundCount += 1;
    scheduleOnce(&Stage31::endFailedRoundLater, kNextDelay);
}

void Stage31::endFailedRoundLater(float) {
    if (roundCount > kRounds - 1)
        displayPassGame();
    else
        displayPassRound();
}

// --- verdicts and the end

void Stage31::gradeRound() {
    if (gameStatus == GAME_STATUS_FAILED) return;
    // roundScore is in seconds and the threshold in milliseconds. With a threshold of 1000, a pop
    // in under 700 ms is perfect, under 800 great, under 900 good, and anything slower okay.
    const float ms = roundScore * 1000;
    const double min = minThreshold_;
    ROUND_RESULT result = ROUND_RESULT_OKAY;
    if (ms < 0.7 * min)
        result = ROUND_RESULT_PERFECT;
    else if (ms < 0.8 * min)
        result = ROUND_RESULT_GREAT;
    else if (ms < 0.9 * min)
        result = ROUND_RESULT_GOOD;
    displayRoundResult(result);
}

void Stage31::displayPassRound() {
    gradeRound();
    scheduleOnce(&Stage31::startToPlayLater, kNextDelay);
}

void Stage31::startToPlayLater(float) {
    startToPlay();
}

void Stage31::displayPassGame() {
    gradeRound();
    // The mean in milliseconds over all five rounds, failed ones included: four pops at 0.5 s and
    // one penalty of 10 s make 12 s, so the score is 2400.
    totalScore = timeTotal_ / float(kRounds) * 1000;
    scheduleOnce(&Stage31::goPassLater, kNextDelay);
}

void Stage31::goPassLater(float) {
    goPass();
}

// --- pause

// The hands let go: a finger lifted during the pause is never heard, and a new one must own its
// hand afresh rather than through a stale id.
void Stage31::pause() {
    StageLayer::pause();
    touchIds_.clear();
    // During play the freed hands return to their waiting spots in view, otherwise to the edges.
    const bool playing = gameStatus == GAME_STATUS_PLAYING;
    if (leftOwner_ >= 0 || isLeftHeld_) releaseHand(true, playing);
    if (rightOwner_ >= 0 || isRightHeld_) releaseHand(false, playing);
}

void Stage31::resume() {
    StageLayer::resume();
}
