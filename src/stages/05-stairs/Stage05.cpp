/*
 * Runs the climb as two objects that call each other: the stage keeps rounds, clock and score, and
 * its child StairSet keeps the picture and the man's step. resetStage fills roundTable and draws
 * the first staircase, goNextRound opens a round, and stageClick hands a press in turn to StairSet
 * and counts stageCounter down. A step arms the stage's deferred judge, which passes the round
 * once the counter is 0; a press beyond the top cancels that judge and leads through fall and
 * splash to displayFail. An empty roundTable at the judging marks the last round.
 */
#include "stages/05-stairs/Stage05.h"

#include <array>

#include "core/BoxedNumber.h"
#include "core/D.h"
#include "core/SoundManager.h"
#include "core/Utility.h"
#include "engine/action/Actions.h"
#include "engine/base/Random.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Animate.h"
#include "play/StageRegistry.h"

namespace {

const jiffy::StageRegistrar registrar(5, &Stage05::create);

// Stairs of the first seven rounds, in random order; the eighth always has the most.
constexpr std::array kRoundStairs = {1, 3, 4, 5, 8, 9, 10};
constexpr int kFinalStairs = 20;
// showStairTo can show only what initStairSet has built, so kFinalStairs and the entries of
// kRoundStairs must lie between 1 and this count; 1 because the landing is the stair at index
// stairs - 1.
constexpr int kStairCount = 20;
constexpr float kBasePause = 2.0f;  // s after the first round, shorter by a step each round
constexpr float kPauseStep = 0.3f;
constexpr float kJudgeDelay = 0.5f;   // s on the top step before the round counts
constexpr float kFallPenalty = 2.0f;  // s, arcade mode
constexpr float kVerdictWait = 0.15f;
constexpr float kEndWait = 0.5f;
constexpr float kGroundFactor = 1.55f;    // of a stair's height: the ground under the first stair
constexpr float kBackgroundSink = 0.15f;  // the background scrolls this much slower
constexpr int kDemoTwoButtons = 1;
constexpr std::uint8_t kDimAlpha = 150;
constexpr const char* kStair = "05_stair.png";
constexpr const char* kHold = "05_hold.png";

}  // namespace

// --- the staircase

StairSet::StairSet() : stairs_(eng::Array::create()) {}

Stage05* StairSet::stage() const {
    return dynamic_cast<Stage05*>(parent());
}

// Has to run after the stage has sized and placed this sprite: the position becomes the home that
// scrolling is measured from, and the content size, that of one stair, the unit of the layout.
void StairSet::initStairSet() {
    staircaseStart_ = position();
    w_ = contentSize().width;
    hs_ = contentSize().height;
    h0_ = kGroundFactor * hs_;

    commode_ = jiffy::makeSprite("05_commode.png");
    commode_->setAnchorPoint({0.5f, 0.1f});
    commode_->setPosition(0.5f * w_, h0_);
    addChild(commode_, -1);

    man_ = jiffy::makeSprite(kHold);
    man_->setAnchorPoint({0.6f, 0.11f});
    // Half a stair in, so that n steps of w_ put him over the middle of the nth stair: after 3
    // steps x is 3.5 * w_, and that stair spans 3 * w_ to 4 * w_.
    manStart_ = {0.5f * w_, 1.35f * h0_};
    man_->setPosition(manStart_);
    addChild(man_, 20);

    for (int i = 0; i < kStairCount; ++i) {
        eng::Sprite* stair = jiffy::makeSprite(kStair);
        stair->setAnchorPoint({0, 1});
        stair->setPosition(w_ * float(i + 1), h0_ + hs_ * float(i + 1));
        addChild(stair, 19 - i);  // a lower stair in front of a higher one
        stairs_->add(stair);
    }
}

void StairSet::showStairTo(int stairs) {
    if (Stage05* s = stage()) {
        s->floor()->setPosition(s->floorStart());
        s->background()->setPosition(s->backgroundStart());
    }
    setPosition(staircaseStart_);
    stopAllActions();
    unscheduleAllTimers();
    man_->stopAllActions();
    man_->unscheduleAllTimers();
    man_->setRotation(0);
    jiffy::swapPicture(man_, kHold);

    currentStep_ = 0;
    targetStep_ = stairs;
    climbingEnabled_ = true;
    for (std::size_t i = 0; i < stairs_->size(); ++i) {
        auto* stair = static_cast<eng::Sprite*>(stairs_->at(i));
        stair->setScaleX(1);
        stair->setVisible(int(i) < stairs);
    }
    man_->setPosition(manStart_);
    // The landing, doubled from its left edge, has its middle here: with 5 stairs it spans 5 * w_
    // to 7 * w_ and the commode is at 6 * w_.
    commode_->setPosition(w_ * float(stairs + 1), 0.9f * h0_ + hs_ * float(stairs));
    if (auto* landing = static_cast<eng::Sprite*>(stairs_->at(std::size_t(stairs - 1))))
        landing->setScaleX(2);
}

// Expects the step before to be settled already, which stageClick sees to. After a fall, presses
// are ignored until showStairTo enables climbing again.
void StairSet::goUpstair(bool leftFoot) {
    if (!climbingEnabled_) return;
    SoundManager::playEffect("03_fall.mp3");
    Stage05* s = stage();
    if (currentStep_ < targetStep_) {
        ++currentStep_;
        man_->stopAllActions();
        stepSettled_ = false;
        foot_ = leftFoot;
        jiffy::swapPicture(man_, leftFoot ? "05_walk03.png" : "05_walk01.png");
        man_->runAction(eng::sequence(eng::delay(0.1f), eng::call([this] { moveToCorrectPosition(); })));
        // Armed while stageCounter still holds the count from before this press; stageClick lowers
        // it right afterwards, well before the judge looks at it.
        if (s) s->delayToCheckAnswer();
        return;
    }
    // Off the far edge of the landing: he turns over as he drops past the stairs into the water.
    SoundManager::playEffect("22_failToJump.mp3");
    // The fall below starts after this call, so that it is not stopped with the rest.
    if (s) s->cleanup();  // the judge and the timer stop with everything else
    climbingEnabled_ = false;
    const float current = float(currentStep_);
    const eng::Vec2 edge = manStart_ + eng::Vec2{w_ * (current + 2), hs_ * current};
    man_->setPosition(edge);
    const int pairsClimbed = currentStep_ / 2;
    const float d = 0.15f + 0.01f * float(pairsClimbed + 1);
    man_->runAction(eng::rotateBy(d, 180));
    // Dropping current + 2 stair heights cancels the height climbed, so in the staircase's own
    // space he ends 2 stair heights below manStart_ from any landing.
    man_->runAction(eng::sequence(eng::moveTo(d, edge - eng::Vec2{0, hs_ * (current + 2)}), eng::call([this] {
                                      if (Stage05* st = stage()) st->dropInToWater();
                                  })));
}

// Reached from two sides, the 0.1 s action of goUpstair and the next press, whichever comes first;
// stepSettled_ turns the second call into nothing. It also keeps presses during a fall from
// stopping the man's actions and with them the callback to dropInToWater.
void StairSet::moveToCorrectPosition() {
    if (stepSettled_) return;
    man_->stopAllActions();
    const float current = float(currentStep_);
    man_->setPosition(manStart_ + eng::Vec2{w_ * current, hs_ * current});
    jiffy::swapPicture(man_, foot_ ? "05_walk04.png" : "05_walk02.png");
    man_->runAction(eng::sequence(eng::delay(0.2f), eng::call([this] { displayStandBy(); })));
    stepSettled_ = true;
    // From the third step on the staircase moves back by the steps beyond 2, which cancels his
    // advance: at step 5 it lies 3 stairs down and 3 to the left. The offsets are taken from the
    // start positions, so no error builds up.
    if (currentStep_ > 2) {
        const float s = float(currentStep_ - 2);
        setPosition(staircaseStart_ - eng::Vec2{w_ * s, hs_ * s});
        if (Stage05* st = stage()) {
            st->floor()->setPosition(st->floorStart() - eng::Vec2{0, hs_ * s});
            st->background()->setPosition(st->backgroundStart() - eng::Vec2{0, kBackgroundSink * hs_ * s});
        }
    }
}

// Due about 0.3 s after a press, 0.1 s of walking and 0.2 s on the stair, and so before the judge
// at 0.5 s can bring up the final pictures.
void StairSet::displayStandBy() {
    Stage05* s = stage();
    if (s && s->gameStatus == GAME_STATUS_PLAYING) jiffy::swapPicture(man_, kHold);
}

// On the commode at last: the flush, and two frames of relief.
void StairSet::displayFinished() {
    man_->stopAllActions();
    SoundManager::playEffect("05_toiletflush.mp3");
    std::vector<eng::Ref<eng::SpriteFrame>> frames;
    for (const char* picture : {"05_success01.png", "05_success02.png"})
        if (eng::Texture* texture = eng::TextureCache::shared().addImage(Utility::addSuffix(picture)))
            frames.emplace_back(eng::SpriteFrame::create(texture));
    const eng::Size size = man_->contentSize();
    man_->setPosition(commode_->position() + eng::Vec2{0.1f * size.width, 0.05f * size.height});
    if (frames.empty()) return;
    eng::Animation* animation = eng::Animation::create(std::move(frames), 0.1f);
    animation->setRestoreOriginalFrame(false);
    man_->runAction(eng::animate(animation));
}

void StairSet::doneAnimate() {
    stepSettled_ = true;
}

void StairSet::removeAllStairs() {
    for (eng::Object* stair : *stairs_) static_cast<eng::Node*>(stair)->setVisible(false);
}

// --- the stage

Stage05::Stage05()
    : sounds_({"22_inTheOcean.mp3", "03_fall.mp3", "22_failToJump.mp3", "05_toiletflush.mp3"}) {
    addStageThresholds(5);
    controlDemoKind = kDemoTwoButtons;
}

void Stage05::initStage() {
    const float W = D::W(), H = D::H();
    background_ = jiffy::makeSprite("05_bg.jpeg");
    background_->setPosition(0.5f * W, 0.5f * H);
    addChild(background_, -1);
    backgroundStart_ = background_->position();

    auto* lastButton = static_cast<eng::Node*>(colorButtons->at(colorButtons->size() - 1));
    const float b = lastButton ? lastButton->contentSize().height : 0;
    const auto [left, right] = jiffy::useBigButtons(this);
    leftButton_ = left;
    rightButton_ = right;

    floor_ = jiffy::makeSprite("05_floor.png");
    floor_->setAnchorPoint({0.5f, 0});
    floor_->setPosition(D::CX(), b);
    addChild(floor_);
    floorStart_ = floor_->position();

    staircase_ = Utility::createSprite<StairSet>(kStair);
    if (!staircase_) staircase_ = eng::makeAutoreleased<StairSet>();
    staircase_->setAnchorPoint({0, 1});
    staircase_->setOpacity(0);
    // The anchor is the upper-left corner, so the origin its children use lies half a stair height
    // below b, and the ground at h0_ comes out 1.05 stair heights above b: 1.55 - 0.5.
    staircase_->setPosition(0.3f * W, b + 0.5f * staircase_->contentSize().height);
    addChild(staircase_);
    staircase_->initStairSet();

    const std::array<std::pair<eng::Sprite*, const char*>, 2> feet = {
        {{leftButton_, "05_Rfoot.png"}, {rightButton_, "05_Yfoot.png"}}};
    for (const auto& [button, picture] : feet) {
        eng::Sprite* foot = jiffy::makeSprite(picture);
        const eng::Size box = button->boundingBox().size;
        foot->setPosition(box.width / 2, box.height / 2);
        button->addChild(foot);
    }
    leftDim_ = eng::LayerColor::create({0, 0, 0, kDimAlpha});
    rightDim_ = eng::LayerColor::create({0, 0, 0, kDimAlpha});
    for (const auto& [button, dim] : {std::pair{leftButton_, leftDim_}, std::pair{rightButton_, rightDim_}}) {
        dim->setContentSize(button->contentSize());
        dim->setVisible(false);
        button->addChild(dim);
    }

    setIsTimerAutoStart(false);
    setScoreMode(SCORE_MODE_MILLISECONDS);
    setBtnNum(2);
    startTutorial();
}

// --- an attempt

void Stage05::resetStage() {
    StageLayer::resetStage();
    removeSplash();
    roundTimeSum_ = 0;
    leftDim_->setVisible(false);
    rightDim_->setVisible(false);
    roundTable->clear();
    roundsPerStep = 1;
    basePause = kBasePause;
    pauseStep = kPauseStep;
    for (int stairs : kRoundStairs) roundTable->add(BoxedNumber<int>::numberWithValue(stairs));
    drawRound();  // the first staircase stands there through the count-in
    startToPlay();
}

// Takes a random row out of roundTable, so that a row is played once per attempt. The table must
// not be empty, as the index is a remainder by its size.
void Stage05::drawRound() {
    const std::size_t index = std::size_t(eng::Random::shared().next()) % roundTable->size();
    const int stairs = static_cast<BoxedNumber<int>*>(roundTable->at(index))->getValue();
    stageCounter = stairs;  // steps left
    stairsOfRound_ = stairs;
    staircase_->showStairTo(stairs);
    roundTable->removeAt(index);
}

void Stage05::removeSplash() {
    if (!splash_) return;
    splash_->removeFromParent(true);
    splash_ = nullptr;
}

// --- a round

void Stage05::goNextRound() {
    firstTapPending_ = true;
    isCheckingAnswer = false;
    leftButton_->setVisible(true);
    rightButton_->setVisible(true);
    leftDim_->setVisible(false);
    rightDim_->setVisible(false);
    ++roundCount;
    resetTimerModeTimer();
    // The first round's staircase was drawn in resetStage and its row is gone; drawing again here
    // would lose a round.
    if (roundCount > 1) {
        stageCounter = 0;
        drawRound();
    }
    staircase_->displayStandBy();
    startTimeModeTimer();
    // Six rows are left after resetStage, and rounds 2 to 7 take them. Round 7 finds the table
    // empty and adds the final row, which makes its own pass an ordinary one. Round 8 takes that
    // row, stageFlag keeps it from being added again, and the play ends on the empty table.
    if (roundTable->empty() && !stageFlag) {
        stageFlag = true;
        roundTable->add(BoxedNumber<int>::numberWithValue(kFinalStairs));
    }
}

// Left and right in turn; the first press of a round may be either. A press out of turn is nothing.
void Stage05::stageClick(eng::Vec2 location) {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    const bool left = location.x < 0.5f * D::W();
    if (firstTapPending_) {
        firstTapPending_ = false;
        leftExpected_ = left;
    }
    if (left != leftExpected_) return;
    leftDim_->setVisible(left);
    rightDim_->setVisible(!left);
    // Settles the step before in case this press came within its 0.1 s: position and scroll are
    // worked out from currentStep_, which goUpstair is about to raise.
    staircase_->moveToCorrectPosition();
    staircase_->goUpstair(left);
    leftExpected_ = !leftExpected_;
    // Reaches 0 on the step to the landing. A press too many takes it to -1, so the clock is not
    // stopped here again and the count no longer fits a pass.
    if (--stageCounter == 0) stopTimerModeTimer();  // the round's time is the last step's
}

// --- the judge

void Stage05::delayToCheckAnswer() {
    armDeferredJudge(&Stage05::checkAnswer, kJudgeDelay);
}

void Stage05::checkAnswer(float dt) {
    // A rest in mid-climb lets the judge come due with stairs left, say at a count of 3; nothing
    // happens then, and a later step arms it again.
    if (!deferredJudgeDue(&Stage05::checkAnswer, dt) || stageCounter != 0) return;
    if (!roundTable->empty())
        displayPassRound();
    else
        displayPassGame();
}

// Perfect below 0.2 s a stair and 0.1 s more; great and good 0.2 and 0.4 s later.
void Stage05::addRoundResult() {
    // Taken from stairsOfRound_, as stageCounter has run down to 0 by now. For 5 stairs the limits
    // are 1.1, 1.3 and 1.5 s.
    const float n = float(stairsOfRound_);
    displayRoundResult(jiffy::gradeBelow(roundScore, 0.2f * n + 0.1f, 0.2f * n + 0.3f, 0.2f * n + 0.5f), true,
                       roundPause());
}

void Stage05::countAvgTotalTime() {
    // roundScore is left standing here, because addRoundResult still reads it 0.15 s later.
    roundTimeSum_ += roundScore;
    totalScore = 0;  // the display shows the running round only
}

void Stage05::displayPassRound() {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    StageLayer::displayPassRound();
    stopTimerModeTimer();
    countAvgTotalTime();
    runAction(eng::sequence(eng::call([this] { staircase_->displayFinished(); }), eng::delay(kVerdictWait),
                            eng::call([this] { addRoundResult(); }), eng::delay(roundPause()),
                            eng::call([this] { startToPlay(); })));
}

void Stage05::displayPassGame() {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    StageLayer::displayPassGame();
    stopTimerModeTimer();
    countAvgTotalTime();
    // Has to follow countAvgTotalTime, which clears totalScore. A sum of 12 s over 8 rounds gives
    // 1500 ms.
    totalScore = roundTimeSum_ / float(roundCount) * 1000;
    runAction(eng::sequence(eng::call([this] { staircase_->displayFinished(); }), eng::delay(kVerdictWait),
                            eng::call([this] { addRoundResult(); }), eng::delay(kEndWait),
                            eng::call([this] { goPass(); })));
}

// --- one step too many

void Stage05::dropInToWater() {
    removeSplash();
    splash_ = jiffy::makeSprite("05_water.png");
    splash_->setAnchorPoint({0.5f, 0});
    splash_->setScaleY(0);
    splash_->setPosition(0.8f * D::W(), rightButton_->contentSize().height);
    addChild(splash_);
    SoundManager::playEffect("22_inTheOcean.mp3");
    // Up in 0.08 s, held for 0.2 s and gone in 0.01 s: displayFail comes about 0.29 s after he
    // reaches the water.
    splash_->runAction(eng::sequence(eng::easeIn(eng::scaleTo(0.08f, 1), 0.5f), eng::delay(0.2f),
                                     eng::spawn(eng::fadeOut(0.01f), eng::scaleTo(0.01f, 1, 0.01f)),
                                     eng::call([this] {
                                         removeSplash();
                                         displayFail();
                                     })));
}

void Stage05::displayFail() {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    stopTimerModeTimer();
    if (instantFail("INSTANT_FAIL_STAGE05_TAP_TOO_MUCH")) return;
    roundScore += kFallPenalty;
    countAvgTotalTime();
    // A round's row is taken out when the round is drawn, so a failed round is not repeated and
    // still counts towards the mean.
    if (roundTable->empty()) {  // the final round: the play ends with the mean of all eight
        totalScore = roundTimeSum_ / float(roundCount) * 1000;
        displayRoundResult(ROUND_RESULT_BAD, true, roundPause());
        goPass();
        return;
    }
    displayRoundResult(ROUND_RESULT_BAD, true, kEndWait);
    startToPlay();  // the next round at once, with a new staircase
}

// --- pause and the rest of the contract

// The man is the staircase's child: he is held too, so that no fall finishes under the pause menu.
void Stage05::pause() {
    StageLayer::pause();
    if (staircase_) holdForPause(staircase_->man());
}

void Stage05::resume() {
    StageLayer::resume();
}

void Stage05::startTutorial() {
    StageLayer::startTutorial();
}

void Stage05::stopTutorial() {
    StageLayer::stopTutorial();
}
