/*
 * Runs a sorting game against the clock: people walk in one at a time, and a tap on the left half
 * of the screen pushes a man away while a tap on the right half gives a woman a rose. resetStage()
 * draws the order and the shrinking times, and goNextRound() walks one person in. playerChoice_
 * links the arrival and the tap, so that whichever comes second is judged by checkTouch(). The
 * answer animations then carry the flow: a callback at the end of the person's own action sequence
 * calls displayPassRound() or displayFail(), so cutting that sequence short stalls the play.
 */
#include "stages/49-pushgive/Stage49.h"

#include <algorithm>
#include <cmath>

#include "core/D.h"
#include "core/SoundManager.h"
#include "engine/action/Actions.h"
#include "engine/base/Random.h"
#include "play/StageRegistry.h"

namespace {

// Constructed during static initialisation, which is how the stage gets registered under its
// number; nothing else refers to this object.
const jiffy::StageRegistrar registrar(49, &Stage49::create);

constexpr float kMenShare = 0.7f;
constexpr float kWalkStart = 0.3f, kWalkEnd = 0.03f;  // seconds
constexpr float kActStart = 0.8f, kActEnd = 0.1f;     // seconds
constexpr int kFastPeople = 3;                        // the last three walk and act as fast as the 13th
constexpr float kBetweenPeople = 0.1f;                // seconds
constexpr float kPassDelay = 1.0f;                    // seconds
constexpr float kPopTime = 0.08f;                     // seconds a shown picture grows
// Both lines are measured to the right edge of the hand, because initStage() anchors the hands
// there.
constexpr float kPushLine = 0.4f;                     // of the width: where the pushing hand reaches first
constexpr float kGiveLine = 0.57f;                    // of the width
constexpr float kPushHandHeight = 0.5f, kGiveHandHeight = 0.37f;  // of the height
constexpr float kPeopleLift = 0.7f;                               // of the button height
constexpr int kDemoRapidTaps = 3;

constexpr const char* kKissSound = "49_kiss.mp3";
constexpr const char* kShoutSound = "49_shout.mp3";
constexpr const char* kPunchSound = "49_punch.mp3";
constexpr const char* kFallSound = "49_girlFall.mp3";

int randomDraw() {
    return int(eng::Random::shared().next());
}

// A value between start and end, reached at the 13th person, kept to six decimals.
float pacing(int i, float start, float end) {
    // With sixteen people last is 12, so the walk of index 6 takes 0.3 - 0.27 * 6 / 12 = 0.165
    // seconds and indexes 12 to 15 take 0.03. kPeople has to stay above kFastPeople + 1, or last
    // drops to zero or below and the division loses its meaning.
    const int last = Stage49::kPeople - 1 - kFastPeople;
    const float value = i > last ? end : start + (end - start) * float(i) / float(last);
    return float(std::round(double(value) * 1e6) / 1e6);
}

}  // namespace

Stage49::Stage49() : sounds_({kKissSound, kShoutSound, kPunchSound, kFallSound}) {
    addStageThresholds(49);
    controlDemoKind = kDemoRapidTaps;
}

float Stage49::walkTime(int i) {
    return pacing(i, kWalkStart, kWalkEnd);
}
float Stage49::actTime(int i) {
    return pacing(i, kActStart, kActEnd);
}

// --- the scene

void Stage49::initStage() {
    setScoreMode(SCORE_MODE_SECONDS);
    setIsTimerAutoStart(false);
    const float H = D::H();
    // The height is used further down to stand the people above the buttons, and again in
    // pushWoman() to place what falls, so it has to be read before the people are positioned.
    if (!colorButtons->empty())
        buttonHeight_ =
            static_cast<eng::Node*>(colorButtons->at(colorButtons->size() - 1))->contentSize().height;

    eng::Sprite* background = jiffy::makeSprite("stage49_bg.jpg");
    background->setPosition(D::Center());
    addChild(background, -2);
    const auto [left, right] = jiffy::useBigButtons(this);
    for (auto [button, face] :
         {std::pair{left, "stage49_btn01.png"}, std::pair{right, "stage49_btn02.png"}}) {
        eng::Sprite* sign = jiffy::makeSprite(face);
        sign->setPosition(button->contentSize().width / 2, button->contentSize().height / 2);
        button->addChild(sign);
    }

    manSprite_ = jiffy::makeSprite("stage49_handsome01.png");
    womanSprite_ = jiffy::makeSprite("stage49_beauty01.png");
    for (eng::Sprite* person : {manSprite_, womanSprite_}) {
        person->setPosition(D::CX(), person->contentSize().height * 0.5f + buttonHeight_ * kPeopleLift);
        addChild(person, -1);
    }
    pushHand_ = jiffy::makeSprite("stage49_hand02.png");
    giveHand_ = jiffy::makeSprite("stage49_hand01.png");
    for (auto [hand, height] :
         {std::pair{pushHand_, kPushHandHeight}, std::pair{giveHand_, kGiveHandHeight}}) {
        // With the anchor on the right edge, x = 0 hides a hand entirely beyond the left side, and
        // x equal to its width shows it whole with its left edge on the border.
        hand->setAnchorPoint({1, 0.5f});
        hand->setPosition(hand->contentSize().width, height * H);
        addChild(hand, -1);
    }
    setBtnNum(2);
    startTutorial();
}

// --- an attempt

void Stage49::resetStage() {
    StageLayer::resetStage();
    SoundManager::stopAllEffects();
    resetStatus();
    // The count must be set before buildRoundTable(), which sizes all its lists by it, and the
    // lists must be filled before startToPlay(), because a round reads them by roundCount.
    peopleCount_ = kPeople;
    failExtraDelay_ = 1.0f;
    buildRoundTable();
    isTouchOpen_ = false;
    startToPlay();
}

// Eleven men and five women, drawn one by one from the ordered list.
void Stage49::buildRoundTable() {
    roundTable->clear();
    // The product is cut down, not rounded: 16 * 0.7 = 11.2 gives 11 men, and the remaining 5
    // slots keep the kWoman they were filled with.
    const int men = int(float(peopleCount_) * kMenShare);
    std::vector<int> ordered(std::size_t(peopleCount_), kWoman);
    std::fill(ordered.begin(), ordered.begin() + men, kMan);
    kinds_.clear();
    while (!ordered.empty()) {
        // Each pick is erased from the list, so the order varies from one attempt to the next
        // while the numbers of men and women stay fixed.
        const auto picked = std::size_t(randomDraw()) % ordered.size();
        kinds_.push_back(ordered[picked]);
        ordered.erase(ordered.begin() + long(picked));
    }
    walkTimes_.clear();
    actTimes_.clear();
    // The times depend on the place in the queue alone, not on whether a man or a woman stands
    // there.
    for (int i = 0; i < peopleCount_; ++i) {
        walkTimes_.push_back(walkTime(i));
        actTimes_.push_back(actTime(i));
    }
}

// Everyone back off stage: the people beyond the right edge, the hands beyond the left.
void Stage49::resetStatus() {
    // The jolt in showAnswerWrong() scales the whole layer, so the scale is put back here along
    // with the sprites.
    setScale(1);
    for (const auto& sprite : effectSprites_) sprite->removeFromParent(true);
    effectSprites_.clear();
    // Stopping the actions first keeps a leftover move from dragging a sprite away from the place
    // it is given below, and drops any callback still waiting in its sequence.
    for (eng::Sprite* node : {manSprite_, womanSprite_, pushHand_, giveHand_}) node->stopAllActions();
    for (eng::Sprite* person : {manSprite_, womanSprite_}) {
        person->setPosition(D::W() + person->contentSize().width * 0.5f, person->y());
        person->setRotation(0);
    }
    // pushWoman() hides her, and she would walk in unseen without this.
    womanSprite_->setVisible(true);
    for (eng::Sprite* hand : {pushHand_, giveHand_}) hand->setPosition(0, hand->y());
}

// The clamp keeps a roundCount beyond the list on its last person, so 16 reads index 15. It needs
// a filled kinds_, since an empty list would give an upper bound of -1.
int Stage49::kindNow() const {
    return kinds_[std::size_t(std::clamp(roundCount, 0, int(kinds_.size()) - 1))];
}

eng::Sprite* Stage49::walker() const {
    return kindNow() == kWoman ? womanSprite_ : manSprite_;
}

// --- one person

void Stage49::goNextRound() {
    isCheckingAnswer = false;
    isTouchOpen_ = false;
    // The picture is changed before resetStatus(), which works out the place beyond the right edge
    // from the sprite's width.
    if (kindNow() == kWoman)
        jiffy::swapPicture(womanSprite_,
                           randomDraw() % 2 == 0 ? "stage49_beauty01.png" : "stage49_beauty02.png");
    resetStatus();
    playerChoice_ = kWalking;
    // The clock starts once per attempt, as the first person sets off, and showAnswerRight() stops
    // it at the last one; the walks and animations in between therefore count towards the time.
    if (roundCount == 0) startSelfTimer();
    // Touches are opened before the walk starts, so an early tap can already be taken while the
    // person is on the way.
    startDetectTouch();
    eng::Sprite* person = walker();
    person->runAction(eng::sequence(eng::moveTo(walkTimes_[std::size_t(roundCount)], {D::CX(), person->y()}),
                                    eng::call([this] { checkTouch(); })));
}

// A tap while the person walks waits for her arrival; after it, it is judged at once.
void Stage49::stageClick(eng::Vec2 location) {
    if (gameStatus != GAME_STATUS_PLAYING || !isTouchOpen_) return;
    // The side is named after the person it suits: left means push and right means give. A tap
    // exactly on the centre line counts as right.
    const int side = location.x < D::CX() ? kMan : kWoman;
    // One tap is taken per person; later ones are ignored until startDetectTouch() is called
    // again.
    isTouchOpen_ = false;
    // This has to be read before playerChoice_ is overwritten with the side, as it tells whether
    // the arrival callback is still to come and will do the judging.
    const bool walking = playerChoice_ == kWalking;
    playerChoice_ = side;
    if (!walking) checkTouch();
}

void Stage49::checkTouch() {
    // Reached on arrival with no tap so far: kArrived makes the next stageClick() judge at once.
    // After an early tap playerChoice_ already holds a side, and the arrival falls through to the
    // comparison.
    if (playerChoice_ == kWalking) {
        playerChoice_ = kArrived;
        return;
    }
    if (kindNow() == playerChoice_)
        showAnswerRight();
    else
        showAnswerWrong();
}

// --- answers

eng::Sprite* Stage49::addEffect(const char* picture, eng::Vec2 position, int z) {
    eng::Sprite* sprite = jiffy::makeSprite(picture);
    sprite->setPosition(position);
    addChild(sprite, z);
    effectSprites_.emplace_back(sprite);
    return sprite;
}

void Stage49::showAnswerRight() {
    const float a = actTimes_[std::size_t(roundCount)];
    const float W = D::W(), H = D::H();
    // The clock stops as soon as the last answer is known to be right, so the closing animation
    // costs no time.
    if (roundCount == peopleCount_ - 1) stopSelfTimer();
    if (kindNow() == kMan) {
        playPushSound();
        // The second move ends with the hand's right edge at its own width, which is the hand
        // fully extended from the left border.
        pushHand_->runAction(
            eng::sequence(eng::moveTo(0.35f * a, {kPushLine * W, pushHand_->y()}),
                          eng::moveBy(0.35f * a, {pushHand_->contentSize().width - kPushLine * W, 0})));
        // The man waits for the hand to reach him, then spins off to the right. The parts add up
        // to a: for the first person 0.28 + 0.28 + 0.24 = 0.8 seconds before the round is passed.
        manSprite_->runAction(eng::sequence(
            eng::delay(0.35f * a),
            eng::spawn(eng::moveTo(0.35f * a, {1.5f * W, manSprite_->y()}), eng::rotateBy(0.35f * a, 360)),
            eng::delay(0.3f * a), eng::call([this] { displayPassRound(); })));
        return;
    }
    playGiveSound();
    eng::Sprite* kiss = addEffect("stage49_beauty05.png", {D::CX(), 0.48f * H}, 10);
    kiss->setScale(0.75f);
    // The kiss is created at once but stays transparent until the rose hand arrives at 0.35 of a.
    kiss->setOpacity(0);
    kiss->runAction(eng::sequence(
        eng::delay(0.35f * a), eng::callWithNode([](eng::Node* n) { n->setOpacity(255); }),
        eng::scaleTo(kPopTime, 1), eng::delay(0.35f * a), eng::delay(0.3f * a - kPopTime), eng::hide()));
    giveHand_->runAction(eng::moveTo(0.35f * a, {kGiveLine * W, giveHand_->y()}));
    // The woman herself only waits; her sequence is the one that moves the game on, whatever the
    // hand and the kiss are doing.
    womanSprite_->runAction(eng::sequence(eng::delay(a), eng::call([this] { displayPassRound(); })));
}

void Stage49::showAnswerWrong() {
    const float a = actTimes_[std::size_t(roundCount)];
    // The extra delay lengthens only wrong answers. As the clock is not stopped here, a mistake
    // costs a + e seconds, 1.8 for the first person.
    const float e = failExtraDelay_;
    const float W = D::W(), H = D::H();
    if (kindNow() == kMan) {
        // Given a rose, the man punches: his fist fills the screen, which shakes.
        eng::Sprite* fist = addEffect("stage49_handsome02.png", {D::CX(), 0.42f * H}, 10);
        fist->setScale(0.65f);
        fist->setOpacity(0);
        fist->runAction(eng::sequence(eng::delay(0.35f * a), eng::callWithNode([this](eng::Node* n) {
                                          n->setOpacity(255);
                                          playPunchSound();
                                      }),
                                      eng::scaleTo(kPopTime, 1), eng::delay(0.35f * a),
                                      eng::delay(0.3f * a + e - kPopTime), eng::hide()));
        // The jolt runs on the layer itself and starts when the fist has finished growing, at 0.35
        // of a plus kPopTime.
        runAction(eng::sequence(eng::delay(0.35f * a), eng::delay(kPopTime), eng::scaleTo(0.03f, 1.5f),
                                eng::scaleTo(0.01f, 1)));
        giveHand_->runAction(
            eng::sequence(eng::moveTo(0.35f * a, {kGiveLine * W, giveHand_->y()}), eng::delay(0.35f * a),
                          eng::call([this] { showResultWrongSound(); }), eng::delay(0.3f * a + e)));
        manSprite_->runAction(eng::sequence(eng::delay(a + e), eng::call([this] { displayFail(); })));
        return;
    }
    // Pushed, the woman tumbles over and her handbag flies.
    const float reach = pushHand_->contentSize().width - kPushLine * W;
    // The hand is placed back at x = 0 after a + e, the same moment at which the woman's sequence
    // ends. That is why restorePeople() resets only the giving hand.
    pushHand_->runAction(eng::sequence(eng::moveTo(0.35f * a, {kPushLine * W, pushHand_->y()}),
                                       eng::moveBy(0.35f * a, {reach, 0}),
                                       eng::call([this] { showResultWrongSound(); }),
                                       eng::delay(0.3f * a + e), eng::place({0, pushHand_->y()})));
    // This equals the wait that follows pushWoman() in the sequence below. With a = 0.8 and e = 1
    // it is 1.2 seconds.
    const float fall = float(std::round(double(0.25f * a + e) * 1e6) / 1e6);
    // She slides by the same reach as the hand, so the two move together. Her parts add up to 0.35
    // + 0.1 + 0.25 + 0.3 = 1 times a, plus e.
    womanSprite_->runAction(
        eng::sequence(eng::delay(0.35f * a), eng::call([this] { playFallSound(); }),
                      eng::spawn(eng::moveBy(0.1f * a, {reach, 0}), eng::rotateBy(0.1f * a, 15)),
                      eng::call([this, fall] { pushWoman(fall); }), eng::delay(0.25f * a + e),
                      eng::delay(0.3f * a), eng::call([this] { displayFail(); })));
}

void Stage49::pushWoman(float seconds) {
    // The tumble takes half a second at most, however long the wait: 1.2 seconds passed in still
    // gives d = 0.5.
    const float d = std::min(0.5f, seconds);
    const float W = D::W(), H = D::H();
    // She is hidden and not removed, because her own sequence still has to reach displayFail() and
    // her position places the two pictures that stand in for her.
    womanSprite_->setVisible(false);
    const int z = womanSprite_->zOrder();
    eng::Sprite* fallen = addEffect("stage49_beauty03.png", {womanSprite_->x(), 0}, z);
    // The height is known only once the sprite exists, so the y given to addEffect() is a
    // placeholder that is replaced here.
    fallen->setPosition(womanSprite_->x(), buttonHeight_ + fallen->contentSize().height * 0.35f);
    fallen->setRotation(-50);
    fallen->runAction(eng::rotateTo(0.3f * d, -35));
    eng::Sprite* flying = addEffect("stage49_beauty04.png", {womanSprite_->x(), 0.6f * H}, z + 1);
    // The two moves must not overlap: with d = 0.5 the jump lands at 0.25 seconds, and the drop
    // below the bottom edge runs from 0.35 to 0.4.
    flying->runAction(
        eng::spawn(eng::rotateBy(0.7f * d, -460),
                   eng::jumpTo(0.5f * d, {kPushLine * W, buttonHeight_ + flying->contentSize().height * 0.5f},
                               0.4f * H, 1),
                   eng::sequence(eng::scaleTo(0.6f * d, 1.5f), eng::delay(0.1f * d),
                                 eng::moveTo(0.1f * d, {kPushLine * W, -0.1f * H}))));
}

void Stage49::showResultWrongSound() {
    static constexpr const char* kBad[] = {"instantFail03.mp3", "instantFail02.mp3", "instantFail04.mp3"};
    SoundManager::playEffect(kBad[randomDraw() % 3]);
}

void Stage49::playGiveSound() {
    SoundManager::playEffect(kKissSound);
}
void Stage49::playPushSound() {
    SoundManager::playEffect(kShoutSound);
}
void Stage49::playPunchSound() {
    SoundManager::playEffect(kPunchSound);
}
void Stage49::playFallSound() {
    SoundManager::playEffect(kFallSound);
}

// --- after a person

void Stage49::displayPassRound() {
    // The next person is scheduled only when countRoundAndPassLast() returns true; otherwise
    // nothing more is started from here.
    if (countRoundAndPassLast(peopleCount_)) scheduleOnce(&Stage49::nextPersonLater, kBetweenPeople);
}

void Stage49::nextPersonLater(float) {
    startToPlay();
}

void Stage49::displayPassGame() {
    passPlayWith(totalScore + roundScore, kPassDelay);
}

// Arcade play: the same person stands again and the next tap is judged at once.
void Stage49::displayFail() {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    // A true result means the attempt has been dealt with, so the person must not be restored or
    // touches reopened.
    if (instantFail("INSTANT_FAIL_STAGE49_ANSWER_WRONG")) return;
    restorePeople();
    // playerChoice_ still holds the wrong side and not kWalking, which is what makes stageClick()
    // judge the retry without waiting for an arrival.
    startDetectTouch();
}

void Stage49::restorePeople() {
    // Each branch undoes only what the wrong answer to that person changed. The man needs no
    // repositioning, since he stands still while he punches.
    if (kindNow() == kWoman) {
        womanSprite_->setVisible(true);
        womanSprite_->setRotation(0);
        womanSprite_->setPosition(D::CX(), womanSprite_->y());
    } else {
        giveHand_->setPosition(0, giveHand_->y());
        setScale(1);
    }
    for (const auto& sprite : effectSprites_) sprite->removeFromParent(true);
    effectSprites_.clear();
}

// --- the stage contract's deferred judge, unused here

void Stage49::delayToCheckAnswer() {
    armDeferredJudge(&Stage49::checkAnswer, 0.2f);
}

void Stage49::checkAnswer(float dt) {
    if (!deferredJudgeDue(&Stage49::checkAnswer, dt)) return;
    checkTouch();
}

void Stage49::startTutorial() {
    StageLayer::startTutorial();
}

void Stage49::stopTutorial() {
    StageLayer::stopTutorial();
}
