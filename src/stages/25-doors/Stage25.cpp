/*
 * Runs one attempt of the door game as a chain of actions and callbacks: resetStage builds the
 * queue and the tables, goNextRound sets up or swaps the doors, and showQuiz sends the front
 * person walking. roundCount, the number of persons already through, is the shared key to
 * genders_, walkTimes_ and swapPositions_. Touches become a verdict in judgeSwipe, which is held
 * in pendingVerdict_ during the walk and acted on by checkTouchStatus at the door line. A right
 * swipe leads through displayPassRound to the next person; a wrong one ends the play or reopens
 * the input for the same person.
 */
#include "stages/25-doors/Stage25.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/D.h"
#include "core/DataManager.h"
#include "core/SoundManager.h"
#include "core/Utility.h"
#include "engine/action/Actions.h"
#include "engine/base/Boxed.h"
#include "engine/base/Random.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Animate.h"
#include "play/StageRegistry.h"

namespace {

const jiffy::StageRegistrar registrar(25, &Stage25::create);

constexpr float kWide = 1.1179f;
constexpr float kDoorLift = 0.6f;      // door heights above the button row: the door line
constexpr float kQueueTop = 0.6f;      // of H: where the front of the queue waits
constexpr float kQueueSpacing = 1.1f;  // person heights between two in the queue
constexpr float kFormSeconds = 0.15f;  // the queue forms
constexpr float kFlipUnit = 0.05f;     // seconds: a flip takes this times its speed
constexpr float kFlipGap = 0.01f;      // seconds between two flips of one swap
constexpr float kAfterSwap = 0.05f;    // seconds from the last flip to the walk
constexpr float kEnterSeconds = 0.1f;  // the person slips through the door
constexpr float kNextPerson = 0.05f;   // seconds
constexpr float kPassDelay = 1.0f;
constexpr float kSwipe = 0.1f;          // of W: the least move that is a swipe
constexpr float kFrameSeconds = 0.15f;  // a walking frame
constexpr float kHandReach = 0.35f;     // of W
constexpr const char* kFailReason = "INSTANT_FAIL_STAGE25_CHOOSE_WRONG";
// Each entry is a value of roundCount, so 2 means a swap before the third person walks. The seven
// entries match the two fixed flip counts in fillTables plus the five of kLaterFlips; change them
// together.
constexpr std::array<int, 7> kSwapPositions{2, 4, 6, 7, 10, 12, 15};
constexpr std::array<int, 5> kLaterFlips{3, 1, 4, 1, 2};
constexpr std::array<const char*, 3> kWrongSounds{"instantFail03.mp3", "instantFail02.mp3",
                                                  "instantFail04.mp3"};

// A walking time as the play keeps it: six decimals.
float keptAsText(float seconds) {
    // For the second person 0.4 - 0.38 / 15 = 0.3746667 s is kept as 0.374667 s.
    return float(std::round(double(seconds) * 1e6) / 1e6);
}

}  // namespace

Stage25::Stage25()
    : sounds_({"showAvgScore.mp3", "25_doorOpen.mp3", "instantFail03.mp3", "instantFail02.mp3",
               "instantFail04.mp3"}) {
    addStageThresholds(25);
}

// --- the scene

void Stage25::initStage() {
    const float W = D::W(), H = D::H();
    setScoreMode(SCORE_MODE_SECONDS);
    // startSelfTimer starts the clock with each walk instead, so the time taken by a swap is not
    // counted.
    setIsTimerAutoStart(false);
    for (eng::Object* item : *colorButtons) static_cast<eng::Node*>(item)->setVisible(false);
    buttonSize_ = static_cast<eng::Node*>(colorButtons->at(colorButtons->size() - 1))->contentSize();

    for (int lane = 0; lane < 3; ++lane) {
        eng::Sprite* background = jiffy::makeSprite(jiffy::lanePicture(lane, false));
        background->setPosition(jiffy::laneCentreX(lane), H / 2);
        if (jiffy::isWideTarget()) background->setScaleX(kWide);
        addChild(background, -2);
    }
    eng::Sprite* bar = jiffy::makeSprite("stage25_btn.png");
    bar->setPosition(W / 2, bar->contentSize().height / 2);
    if (jiffy::isWideTarget()) bar->setScaleX(kWide);
    addChild(bar, -2);

    girlsDoor_ = jiffy::makeSprite("stage25_door03.png");
    // With a row 100 high and a door 200 high this is 100 + 0.6 * 200 = 220. The walkers stop at
    // the same height, because showQuiz reads it from the boys' door.
    const float doorLine = buttonSize_.height + kDoorLift * girlsDoor_->contentSize().height;
    girlsDoor_->setPosition(W / 6, doorLine);
    addChild(girlsDoor_, -1);
    boysDoor_ = jiffy::makeSprite("stage25_door01.png");
    boysDoor_->setPosition(5 * W / 6, doorLine);
    addChild(boysDoor_, -1);
    // These two places stay fixed while the doors move between them. The doors are built with the
    // boys' on the right, which is the arrangement placeDoors shows at a scale of 1.
    rightDoorPos_ = {boysDoor_->x(), boysDoor_->y()};
    leftDoorPos_ = {girlsDoor_->x(), girlsDoor_->y()};

    buildHint();
    personQueue_.clear();
    startTutorial();
}

// A hand that swipes both ways over the bar, and an arrow at each end.
void Stage25::buildHint() {
    const float W = D::W();
    // This second bar sprite serves to be measured and is not added to the scene.
    const float barHalf = jiffy::makeSprite("stage25_btn.png")->contentSize().height / 2;
    eng::Sprite* hand = jiffy::makeSprite("stage42_hand.png");
    hand->setPosition(W / 2, 0.28f * hand->contentSize().height);
    addChild(hand, 0);
    eng::Sprite* left = jiffy::makeSprite("stage42_arrow.png");
    left->setPosition(0.65f * left->contentSize().width, barHalf);
    addChild(left, -1);
    eng::Sprite* right = jiffy::makeSprite("stage42_arrow.png");
    right->setScaleX(-1);
    right->setPosition(W - 0.65f * right->contentSize().width, barHalf);
    addChild(right, -1);
    // The hand must stay first: startHandLoop and touchesMoved reach it as hintNodes_[0].
    hintNodes_ = {hand, left, right};
}

// --- an attempt

void Stage25::resetStage() {
    StageLayer::resetStage();
    resetTimerModeTimer();
    setIsTimerCountDown(false);
    // Persons left from an earlier attempt leave the scene before the queue drops its references
    // to them.
    for (const auto& person : personQueue_) person->removeFromParent();
    personQueue_.clear();

    // A slide from a swap could still be running and would carry a door away from the place set
    // below.
    for (eng::Sprite* door : {boysDoor_, girlsDoor_}) door->stopAllActions();
    shutDoors();
    girlsDoor_->setPosition(leftDoorPos_);
    boysDoor_->setPosition(rightDoorPos_);
    for (eng::Sprite* door : {boysDoor_, girlsDoor_}) {
        door->setScaleX(1);
        door->setVisible(false);
    }
    startHandLoop();
    for (eng::Sprite* hint : hintNodes_) hint->setVisible(true);

    // fillTables and makePersons both read this count, so it is set before them.
    personCount_ = 16;
    wrongMoveUnit_ = 0.8f;
    fillTables();
    makePersons();
    forgetTouch();
    isDetecting_ = false;
    isBoysDoorRight_ = false;
    startToPlay();
}

// The hand moves from 0.5 W to 0.85 W, jumps back and waits, then does the same towards 0.15 W; a
// full turn takes 1.2 s. The old loop is stopped first, as two endless loops would fight over the
// position after a reset.
void Stage25::startHandLoop() {
    eng::Sprite* hand = hintNodes_[0];
    const float W = D::W(), y = hand->y();
    hand->stopAllActions();
    hand->setPosition(W / 2, y);
    hand->runAction(eng::repeatForever(eng::sequence(
        eng::moveTo(0.2f, {W / 2 + kHandReach * W, y}), eng::place({W / 2, y}), eng::delay(0.4f),
        eng::moveTo(0.2f, {W / 2 - kHandReach * W, y}), eng::place({W / 2, y}), eng::delay(0.4f))));
}

// The swaps: one slow flip after the 2nd person, two quicker after the 4th, then the other five
// swaps with 3, 1, 4, 1 and 2 flips in a random order. The walks shrink from 0.4 s to 0.02 s.
void Stage25::fillTables() {
    auto& random = eng::Random::shared();
    swapPositions_.assign(kSwapPositions.begin(), kSwapPositions.end());
    std::vector<int> pool(kLaterFlips.begin(), kLaterFlips.end());
    // The first two counts are fixed. The rest are drawn without putting back, so an attempt has 3
    // + 11 = 14 flips whatever the order.
    flipCounts_ = {1, 2};
    while (!pool.empty()) {
        const std::size_t drawn = std::size_t(random.next() % pool.size());
        flipCounts_.push_back(pool[drawn]);
        pool.erase(pool.begin() + std::ptrdiff_t(drawn));
    }
    // The divisor 15 is the last index of 16 persons, so k = 0 gives 0.4 s and k = 15 gives 0.02
    // s. The walks add up to 16 * 0.21 = 3.36 s, a floor under the total time, since even an early
    // swipe is judged at the end of the walk.
    walkTimes_.clear();
    for (int k = 0; k < personCount_; ++k)
        walkTimes_.push_back(keptAsText(0.4f + (0.02f - 0.4f) * float(k) / 15.0f));
    // In units of kFlipUnit: a flip of the first swap slides for 8 * 0.05 = 0.4 s, one of the
    // second for 0.2 s. After that the list is empty and changeToilet falls back to 0.05 s.
    flipSpeeds_ = {8, 4};
}

// Odd numbers are boys, even ones girls; each new one goes to the front of the queue.
void Stage25::makePersons() {
    const float W = D::W(), H = D::H();
    genders_.clear();
    eng::Array* order = Utility::getRandomArrayBetweenTwoInteger(1, personCount_);
    for (eng::Object* item : *order) {
        const int number = std::stoi(static_cast<eng::String*>(item)->text());
        const bool boy = number % 2 == 1;
        const char* kind = boy ? "boy" : "girl";
        eng::Sprite* person = jiffy::makeSprite(fmt::format("stage25_{}01.png", kind));
        // They all start at one spot above the top edge; goNextRound spreads them into the queue.
        person->setPosition(W / 2, H + person->contentSize().height);
        addChild(person, -2);
        std::vector<eng::Ref<eng::SpriteFrame>> frames;
        for (int frame = 1; frame <= 3; ++frame)
            if (eng::Texture* texture = eng::TextureCache::shared().addImage(
                    Utility::addSuffix(fmt::format("stage25_{}{:02d}.png", kind, frame))))
                frames.emplace_back(eng::SpriteFrame::create(texture));
        // Pictures that did not load were left out above; with none at all the person keeps the
        // still picture.
        if (!frames.empty())
            person->runAction(
                eng::repeatForever(eng::animate(eng::Animation::create(std::move(frames), kFrameSeconds))));
        personQueue_.insert(personQueue_.begin(), eng::Ref<eng::Sprite>(person));
        // Both lists are filled from the front so that their indexes match. Later only
        // personQueue_ shrinks, so the walker is at index 0 there but at roundCount in genders_.
        genders_.insert(genders_.begin(), boy ? 'M' : 'F');
    }
}

// --- each person

void Stage25::goNextRound() {
    shutDoors();
    for (eng::Sprite* door : {boysDoor_, girlsDoor_}) door->setVisible(true);
    const int r = roundCount;
    if (r == 0) {
        isBoysDoorRight_ = eng::Random::shared().next() % 2 == 0;
        placeDoors(isBoysDoorRight_, 0);
        const float H = D::H();
        // With H = 1000 and persons 100 high the front one waits at 600, the next at 710, the
        // third at 820.
        for (std::size_t i = 0; i < personQueue_.size(); ++i) {
            eng::Sprite* person = personQueue_[i].get();
            const eng::Vec2 place{D::W() / 2,
                                  kQueueTop * H + float(i) * kQueueSpacing * person->contentSize().height};
            // Only the front person carries the callback, so the walk starts once, after the queue
            // has formed.
            if (i == 0)
                person->runAction(
                    eng::sequence(eng::moveTo(kFormSeconds, place), eng::call([this] { showQuiz(); })));
            else
                person->runAction(eng::moveTo(kFormSeconds, place));
        }
        return;
    }
    if (std::find(swapPositions_.begin(), swapPositions_.end(), r) != swapPositions_.end()) {
        // Each swap takes the next count from the list; with an empty list it makes a single flip.
        int flips = 1;
        if (!flipCounts_.empty()) {
            flips = flipCounts_.front();
            flipCounts_.erase(flipCounts_.begin());
        }
        changeToilet(flips);
        return;
    }
    showQuiz();
}

void Stage25::shutDoors() {
    jiffy::swapPicture(boysDoor_, "stage25_door01.png");
    jiffy::swapPicture(girlsDoor_, "stage25_door03.png");
}

// The doors stand (or slide, in `seconds`) at their places; mirrored while the boys' is on the left.
void Stage25::placeDoors(bool boysRight, float seconds) {
    const eng::Vec2 boys = boysRight ? rightDoorPos_ : leftDoorPos_;
    const eng::Vec2 girls = boysRight ? leftDoorPos_ : rightDoorPos_;
    for (eng::Sprite* door : {boysDoor_, girlsDoor_}) door->setScaleX(boysRight ? 1 : -1);
    if (seconds <= 0) {
        boysDoor_->setPosition(boys);
        girlsDoor_->setPosition(girls);
        return;
    }
    boysDoor_->runAction(eng::moveTo(seconds, boys));
    girlsDoor_->runAction(eng::moveTo(seconds, girls));
}

// Calls itself once per flip with the count going down, so 3 flips run as 3, 2, 1. An odd number
// leaves the doors exchanged, an even one brings them back. isBoysDoorRight_ turns at the start of
// each slide, so it tells where the doors are going, not where they are.
void Stage25::changeToilet(int flips) {
    isBoysDoorRight_ = !isBoysDoorRight_;
    const float seconds = kFlipUnit * (flipSpeeds_.empty() ? 1 : flipSpeeds_.front());
    for (eng::Sprite* door : {boysDoor_, girlsDoor_}) door->stopAllActions();
    placeDoors(isBoysDoorRight_, seconds);
    SoundManager::playEffect("showAvgScore.mp3");
    if (flips - 1 > 0) {
        runAction(eng::sequence(eng::delay(seconds + kFlipGap),
                                eng::call([this, flips] { changeToilet(flips - 1); })));
        return;
    }
    // The speed is dropped after the last flip only, so that the flips of one swap run equally
    // fast.
    if (!flipSpeeds_.empty()) flipSpeeds_.erase(flipSpeeds_.begin());
    // The walk starts while the last flip may still slide.
    runAction(eng::sequence(eng::delay(kAfterSwap), eng::call([this] { showQuiz(); })));
}

void Stage25::showQuiz() {
    eng::Sprite* front = frontPerson();
    if (!front) return;
    const float t = walkTimes_[std::size_t(std::clamp(roundCount, 0, personCount_ - 1))];
    const float W = D::W(), H = D::H();
    // Those behind move up one place in the same time, so the next person already waits at the
    // front place when the walker leaves the queue.
    for (std::size_t i = 1; i < personQueue_.size(); ++i) {
        eng::Sprite* person = personQueue_[i].get();
        person->runAction(eng::moveTo(
            t, {W / 2, kQueueTop * H + float(i - 1) * kQueueSpacing * person->contentSize().height}));
    }
    eng::Sprite* shadow = jiffy::makeSprite("stage25_shadow.png");
    shadow->setPosition(0.6f * shadow->contentSize().width, 0.25f * shadow->contentSize().height);
    shadow->setOpacity(0);
    front->addChild(shadow, -1);
    shadow->runAction(eng::sequence(eng::delay(t), eng::fadeTo(0, 255)));
    // startDetectTouch has to run before the walk, because it clears the verdict that
    // checkTouchStatus reads when the walk ends.
    front->runAction(
        eng::sequence(eng::call([this] { startSelfTimer(); }), eng::call([this] { startDetectTouch(); }),
                      eng::moveTo(t, {W / 2, boysDoor_->y()}), eng::call([this] { checkTouchStatus(); })));
}

void Stage25::startSelfTimer() {
    startTimeModeTimer();  // adds the last person's time to the total first
}

// A finger still down from before is forgotten, so a swipe needs a new touch after this point.
void Stage25::startDetectTouch() {
    pendingVerdict_ = kWalking;
    forgetTouch();
    isDetecting_ = true;
}

// Closing the input along with the clock keeps further moves of the same finger from judging the
// person twice.
void Stage25::stopSelfTimer() {
    stopTimerModeTimer();
    isDetecting_ = false;
}

void Stage25::forgetTouch() {
    trackedTouch_ = nullptr;
    isTouchTracked_ = false;
}

// --- the swipe

void Stage25::touchesBegan(const eng::TouchSet& touches) {
    StageLayer::touchesBegan(touches);
    if (gameStatus != GAME_STATUS_PLAYING || isPauseOverlayShown() || !isDetecting_ || isTouchTracked_)
        return;
    // If several fingers land together, the last one in the set is followed. While one is
    // followed, later ones are ignored.
    for (eng::Touch* touch : touches) {
        trackedTouch_ = touch;
        touchStart_ = touch->location();
        isTouchTracked_ = true;
    }
}

// The set is not looked at: the tracked touch gives the present position itself, and the reference
// in trackedTouch_ keeps it alive.
void Stage25::touchesMoved(const eng::TouchSet&) {
    if (!isDetecting_ || !isTouchTracked_ || !trackedTouch_) return;
    eng::Sprite* hand = hintNodes_[0];
    if (hand->isVisible()) {
        hand->stopAllActions();
        hand->setVisible(false);  // for the rest of the play
    }
    // With W = 640 a swipe needs 64: from x = 300 it counts as right from 364 on and as left from
    // 236 down. Moves in between do nothing.
    const float d = trackedTouch_->location().x - touchStart_.x, s = kSwipe * D::W();
    if (d >= s)
        judgeSwipe(true);
    else if (d <= -s)
        judgeSwipe(false);
}

// The first swipe of a walk counts, when the walk ends; at the door line it counts at once.
void Stage25::judgeSwipe(bool rightSwipe) {
    const bool correct = isCorrect(rightSwipe);
    if (pendingVerdict_ == kAtOnce) {
        if (correct)
            showAnswerRight(rightSwipe);
        else
            showAnswerWrong(rightSwipe);
    } else if (pendingVerdict_ == kWalking) {
        // Moves go on arriving after the threshold is passed. They change nothing then, since the
        // kept verdict is neither kWalking nor kAtOnce.
        pendingVerdict_ =
            correct ? (rightSwipe ? kRightCorrect : kLeftCorrect) : (rightSwipe ? kRightWrong : kLeftWrong);
    }
}

// The person at the door is the one at the round counter: those before went through.
bool Stage25::isCorrect(bool rightSwipe) const {
    const std::size_t at = std::size_t(std::clamp(roundCount, 0, int(genders_.size()) - 1));
    const bool boy = !genders_.empty() && genders_[at] == 'M';
    // With the boys' door on the right, a boy makes the inner comparison true and needs a right
    // swipe, while a girl makes it false and needs a left one. With the boys' door on the left
    // both turn round.
    return rightSwipe == (boy == isBoysDoorRight_);
}

// Lifting the finger leaves a kept verdict alone. It just frees the tracking, so a swipe that was
// too short can be tried again with a new touch.
void Stage25::touchesEnded(const eng::TouchSet& touches) {
    if (!isDetecting_ || !isTouchTracked_) return;
    if (std::find(touches.begin(), touches.end(), trackedTouch_.get()) != touches.end()) forgetTouch();
}

void Stage25::touchesCancelled(const eng::TouchSet&) {
    forgetTouch();
}

// Swipes are read in the touch methods, so a plain tap does nothing here.
void Stage25::stageClick(eng::Vec2) {}

// Runs when the walker reaches the door line, and again after a wrong door that did not end the
// play. Without a swipe so far it switches to kAtOnce, and judgeSwipe then acts directly.
void Stage25::checkTouchStatus() {
    switch (pendingVerdict_) {
        case kWalking:
            pendingVerdict_ = kAtOnce;
            break;
        case kRightCorrect:
            showAnswerRight(true);
            break;
        case kLeftCorrect:
            showAnswerRight(false);
            break;
        case kRightWrong:
            showAnswerWrong(true);
            break;
        case kLeftWrong:
            showAnswerWrong(false);
            break;
        default:
            break;
    }
}

eng::Sprite* Stage25::frontPerson() const {
    return personQueue_.empty() ? nullptr : personQueue_.front().get();
}

// With the boys' door on the left, asking for the left side compares false with false and yields
// the boys' door.
eng::Sprite* Stage25::doorOnSide(bool right) const {
    return right == isBoysDoorRight_ ? boysDoor_ : girlsDoor_;
}

// --- the right door

void Stage25::showAnswerRight(bool rightSwipe) {
    // The clock stops before the person slips in, so those 0.1 s are not counted.
    stopSelfTimer();
    SoundManager::playEffect("25_doorOpen.mp3");
    eng::Sprite* door = doorOnSide(rightSwipe);
    jiffy::swapPicture(door, door == boysDoor_ ? "stage25_door02.png" : "stage25_door04.png");
    eng::Sprite* person = frontPerson();
    if (!person) return;
    person->runAction(eng::sequence(eng::moveTo(kEnterSeconds, {door->x(), person->y()}),
                                    eng::call([this] { displayPassRound(); })));
}

void Stage25::displayPassRound() {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    StageLayer::displayPassRound();
    // The counter grows together with the removal of the front person, so that genders_ at
    // roundCount belongs to the new front one.
    ++roundCount;
    if (eng::Sprite* person = frontPerson()) {
        person->removeFromParent();
        personQueue_.erase(personQueue_.begin());
    }
    if (roundCount == personCount_) {
        stopSelfTimer();
        gameStatus = GAME_STATUS_PLAYING;
        displayPassGame();
        return;
    }
    scheduleOnce(&Stage25::nextPersonLater, kNextPerson);
}

void Stage25::nextPersonLater(float) {
    startToPlay();
}

void Stage25::displayPassGame() {
    // A person's time joins the total when the next walk starts. No walk follows the last one, so
    // that time is still in roundScore and is added here.
    passPlayWith(totalScore + roundScore, kPassDelay);
}

// --- the wrong door

bool Stage25::endsAtOnce() const {
    return DataManager::getIntegerForKey(SAVE_KEY_GAME_MODE) == 1 && !RunWithOutInstantFail;
}

void Stage25::showAnswerWrong(bool rightSwipe) {
    isDetecting_ = false;  // the time runs on
    eng::Sprite* person = frontPerson();
    if (!person) return;
    const float W = D::W(), halfWidth = person->contentSize().width / 2;
    // The person stops half its width short of the door's centre: with W = 600 and a width of 80,
    // at 460 on the right or 140 on the left.
    const eng::Vec2 target{rightSwipe ? 5 * W / 6 - halfWidth : W / 6 + halfWidth, person->y()};
    const eng::Vec2 home{person->x(), person->y()};
    reorderChild(person, -1);  // in front of the doors
    if (endsAtOnce()) {
        // The door waits out the same 0.08 s as the person's run, so both begin to blink together.
        doorOnSide(rightSwipe)->runAction(eng::sequence(eng::delay(0.1f * wrongMoveUnit_), eng::blink(1, 3)));
        person->runAction(eng::sequence(eng::moveTo(0.1f * wrongMoveUnit_, target),
                                        eng::call([this] { delayShowFail(); }), eng::blink(1, 3),
                                        eng::call([this] { delayToCheckInstantFail(); })));
        return;
    }
    // The parts 0.1, 0.3 and 0.6 make one whole wrongMoveUnit_, so 0.8 s pass, on the running
    // clock, before the person can be swiped again.
    person->runAction(eng::sequence(eng::moveTo(0.1f * wrongMoveUnit_, target),
                                    eng::moveTo(0.3f * wrongMoveUnit_, home),
                                    eng::call([this] { delayShowFail(); }), eng::delay(0.6f * wrongMoveUnit_),
                                    eng::call([this] { delayToCheckInstantFail(); })));
}

void Stage25::delayShowFail() {
    if (endsAtOnce())
        SoundManager::playEffect(kWrongSounds[std::size_t(eng::Random::shared().next() % 3)]);
    else
        displayRoundResult(ROUND_RESULT_BAD);
}

// In arcade mode the same person waits at the door line for a new swipe, its time running.
void Stage25::delayToCheckInstantFail() {
    if (instantFail(kFailReason)) return;
    if (eng::Sprite* person = frontPerson()) reorderChild(person, -2);
    // This pair skips the walk: the first call sets kWalking and the second turns it into kAtOnce.
    // roundCount has not moved, so the same door is still the right one.
    startDetectTouch();
    checkTouchStatus();
}

// --- pause: a swipe begun before it does not count after it

// The walker's shadow, its child, waits out the walk before it shows: the pause holds that wait.
void Stage25::pause() {
    StageLayer::pause();
    for (eng::Sprite* person : personQueue_) holdBelowForPause(person);
    // A verdict already in pendingVerdict_ stays and counts when the walk goes on; just the
    // unfinished swipe is lost.
    forgetTouch();
}

void Stage25::resume() {
    StageLayer::resume();
}

void Stage25::startTutorial() {
    StageLayer::startTutorial();
}

void Stage25::stopTutorial() {
    StageLayer::stopTutorial();
}
