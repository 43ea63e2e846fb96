/*
 * Plays a counting game against the clock: taps on the left half of the screen are slaps, and the
 * right half declares the count finished. resetStage restores the scene and fills the round table,
 * from which goNextRound takes the target before it shows the start picture; afterAhhh opens input
 * at the end of that picture. stageClick then lowers remaining_ while slapFaceAct updates the face
 * and the count. A done tap or one slap too many goes to checkAnswer, where zero leads to
 * showCorrect and anything else to showWrong. Both reach displayPassGame unless instantFail takes
 * over first.
 */
#include "stages/19-slaps/Stage19.h"

#include <fmt/format.h>

#include "core/BoxedNumber.h"
#include "core/D.h"
#include "core/SoundManager.h"
#include "engine/action/Actions.h"
#include "engine/base/Random.h"
#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"
#include "play/StageRegistry.h"

namespace {

const jiffy::StageRegistrar registrar(19, &Stage19::create);

constexpr int kDemoRapidTaps = 3;
constexpr float kFadeFrom = 0.8f;          // of the target left: the count fades at the eighth slap
constexpr float kCountFade = 1.5f;         // s
constexpr float kShoutHold = 0.4f;         // s the start picture stands before it fades
constexpr float kShoutFade = 0.1f;         // s
constexpr float kLabelRise = 0.5f;         // s
constexpr float kWobbleAfter = 3.0f;       // s after the last slap wanted
constexpr float kWobbleAngle = -10.0f;     // degrees
constexpr float kWobbleStep = 0.1f;        // s
constexpr float kWobbleRest = 1.0f;        // s
constexpr float kVerdictWait = 0.5f;       // s before the end, and before goPass
constexpr float kPenaltyPerSlap = 0.025f;  // s above MIN for each slap missing
constexpr float kFaceHeight = 2.3f;        // of the done button's height
constexpr const char* kShout = "19_beforegame.jpeg";
constexpr const char* kTooLittle = "INSTANT_FAIL_STAGE19_TAP_TOO_LITTLE";
constexpr const char* kTooMuch = "INSTANT_FAIL_STAGE19_TAP_TOO_MUCH";

}  // namespace

Stage19::Stage19() : overlays_(eng::Array::create()), sounds_({"19_scream.mp3", "19_slap.mp3"}) {
    addStageThresholds(19);
    controlDemoKind = kDemoRapidTaps;
}

// --- the scene

void Stage19::initStage() {
    eng::Sprite* background = jiffy::makeSprite("19_bg.jpeg");
    background->setAnchorPoint({0, 0});
    background->setPosition(0, 0);
    addChild(background, -1);

    const auto [slap, done] = jiffy::useBigButtons(this);
    slapButton_ = slap;
    doneButton_ = done;
    for (const auto& [button, picture] :
         {std::pair{slapButton_, "19_slap.png"}, std::pair{doneButton_, "19_done.png"}}) {
        eng::Sprite* face = jiffy::makeSprite(picture);
        face->setPosition(button->contentSize().width / 2, button->contentSize().height / 2);
        button->addChild(face);
    }

    hand_ = jiffy::makeSprite("19_hand.png");
    hand_->setAnchorPoint({0.1f, 0.1f});
    // The anchor near the picture's corner is the point that scaleX mirrors about, so slapFaceAct
    // can turn the hand to the other side without moving it.
    hand_->setPosition(D::CX(), doneButton_->contentSize().height);
    hand_->setVisible(false);
    addChild(hand_, 1);

    man_ = jiffy::makeSprite("19_man.png");
    manLeft_ = jiffy::makeSprite("19_man_left.png");
    manRight_ = jiffy::makeSprite("19_man_right.png");
    for (eng::Sprite* face : {man_, manLeft_, manRight_}) addChild(face, 0);

    countLabel_ = eng::LabelBMFont::create("", "slap_count.fnt");
    addChild(countLabel_, 1);
    // The word is the game's own Chinese, in every language.
    wordLabel_ = eng::LabelTTF::create("耳光", "ArialMT", 76);
    wordLabel_->setScale(0.6f);
    addChild(wordLabel_, 1);

    setIsTimerAutoStart(false);
    setScoreMode(SCORE_MODE_SECONDS);
    setBtnNum(2);
    startTutorial();
}

// --- an attempt

void Stage19::resetStage() {
    StageLayer::resetStage();
    unschedule(&Stage19::shakeDoneButtonLater);
    doneButton_->stopAllActions();
    doneButton_->setRotation(0);  // a retry mid-wobble leaves it upright
    for (eng::Object* item : *overlays_) static_cast<eng::Node*>(item)->removeFromParent(true);
    overlays_->clear();

    const float W = D::W(), H = D::H();
    // Bounces and fades must stop before the labels are put back, or a running one would go on
    // moving or fading them. Visibility is restored as well, because afterShowWrong hides both.
    countLabel_->stopAllActions();
    countLabel_->setPosition(0.5f * W, 0.08f * H);
    wordLabel_->stopAllActions();
    wordLabel_->setPosition(0.8f * W, 0.04f * H);
    for (eng::Node* label : {static_cast<eng::Node*>(countLabel_), wordLabel_}) {
        label->setOpacity(255);
        label->setVisible(true);
        reorderChild(label, 1);
    }

    roundTable->clear();
    showFace(0);
    hand_->setVisible(false);
    faceState_ = 0;
    const float faceY = kFaceHeight * doneButton_->contentSize().height;
    man_->setPosition(0.5f * W, faceY);
    manLeft_->setPosition(0.4f * W, faceY);
    manRight_->setPosition(0.6f * W, faceY);
    roundTable->add(BoxedNumber<int>::numberWithValue(slapTarget_));
    inputOpen_ = false;
    startToPlay();
}

void Stage19::showFace(int face) {
    man_->setVisible(face == 0);
    manLeft_->setVisible(face == 1);
    manRight_->setVisible(face == 2);
}

// --- the round

void Stage19::goNextRound() {
    ++roundCount;
    showFace(0);
    roundScore = 0;
    faceState_ = 0;
    // With one entry in the table the index is always 0 and the target 37. The test keeps the
    // modulo from dividing by zero; an empty table leaves the previous target in force.
    if (!roundTable->empty()) {
        const std::size_t index = std::size_t(eng::Random::shared().next()) % roundTable->size();
        drawnTarget_ = static_cast<BoxedNumber<int>*>(roundTable->at(index))->getValue();
        roundTable->removeAt(index);
    }
    remaining_ = drawnTarget_;
    countLabel_->setString(fmt::format("{}", slapTarget_ - drawnTarget_));
    reorderChild(countLabel_, 1);
    reorderChild(wordLabel_, 1);
    fadePending_ = true;

    SoundManager::playEffect("19_scream.mp3");
    eng::Sprite* shout = jiffy::makeSprite(kShout);
    shout->setPosition(D::Center());
    addChild(shout, 21);
    overlays_->add(shout);
    shout->runAction(eng::sequence(eng::delay(kShoutHold), eng::fadeOut(kShoutFade),
                                   eng::call([this] { afterAhhh(); }), eng::removeSelf()));
}

// The start picture is gone: the labels bounce up from behind the buttons and slaps count.
void Stage19::afterAhhh() {
    inputOpen_ = true;
    const float H = D::H();
    countLabel_->runAction(eng::easeBounceOut(eng::moveTo(kLabelRise, {countLabel_->x(), 0.24f * H})));
    wordLabel_->runAction(eng::easeBounceOut(eng::moveTo(kLabelRise, {wordLabel_->x(), 0.26f * H})));
}

// The half of the screen decides, not the outline of a button: x at or past 0.5 W means done,
// anything left of it is a slap.
void Stage19::stageClick(eng::Vec2 location) {
    if (gameStatus != GAME_STATUS_PLAYING || !inputOpen_) return;
    if (location.x >= 0.5f * D::W()) {  // done
        // Input closes first so that no further tap is judged, and the clock stops before the
        // judge because showCorrect grades roundScore. Done without a single slap comes this way
        // too, with remaining_ still 37.
        inputOpen_ = false;
        stopTimerModeTimer();
        checkAnswer(0);
        return;
    }
    --remaining_;
    // slapFaceAct leaves faceState_ at 1 or 2, so 0 is seen only at the first slap and the clock
    // is started once a round.
    if (faceState_ == 0) {
        startTimeModeTimer();  // the time runs from the first slap
        faceState_ = 1;
    }
    slapFaceAct();
    // The 37th slap is not judged, as the player has to say that it was the last. The wobble is a
    // hint that waits 3 s, and a 38th slap cancels it while it waits.
    if (remaining_ == 0) {
        scheduleOnce(&Stage19::shakeDoneButtonLater, kWobbleAfter);
    } else if (remaining_ < 0) {  // one too many: judged at once
        unschedule(&Stage19::shakeDoneButtonLater);
        inputOpen_ = false;
        stopTimerModeTimer();
        checkAnswer(0);
    }
}

// Odd slaps knock him to the left with the hand mirrored, even slaps to the right.
void Stage19::slapFaceAct() {
    SoundManager::playEffect("19_slap.mp3");
    // Set even after the fade, so that showTrueCount brings back the right number: 30 left gives
    // 37 - 30 = 7.
    countLabel_->setString(fmt::format("{}", slapTarget_ - remaining_));
    // 0.8 * 37 = 29.6, so 30 left after seven slaps keeps the labels and 29 left after the eighth
    // fades them. fadePending_ lets this start once a round.
    if (fadePending_ && float(remaining_) < kFadeFrom * float(drawnTarget_)) {
        fadePending_ = false;
        countLabel_->runAction(eng::fadeOut(kCountFade));
        wordLabel_->runAction(eng::fadeOut(kCountFade));
    }
    hand_->setVisible(true);
    if (faceState_ == 1) {
        showFace(1);
        hand_->setScaleX(-1);
        faceState_ = 2;
    } else {
        showFace(2);
        hand_->setScaleX(1);
        faceState_ = 1;
    }
}

void Stage19::shakeDoneButtonLater(float) {
    displayShakeDoneButton();
}

// One turn takes 0.1 + 0.1 + 1.0 = 1.2 s and repeats until resetStage stops the button's actions.
void Stage19::displayShakeDoneButton() {
    doneButton_->setRotation(0);
    doneButton_->runAction(eng::repeatForever(eng::sequence(
        eng::rotateTo(kWobbleStep, kWobbleAngle), eng::rotateTo(kWobbleStep, 0), eng::delay(kWobbleRest))));
}

// --- the judge

void Stage19::checkAnswer(float) {
    unschedule(&Stage19::checkAnswer);
    if (gameStatus != GAME_STATUS_PLAYING) return;
    if (remaining_ == 0)
        runAction(eng::call([this] { showCorrect(); }));
    else
        displayFail();
}

// Exactly 37: the verdict by the time, in fifths of the span from MAX to MIN.
void Stage19::showCorrect() {
    setTouchEnabled(false);
    displayRoundResult(jiffy::fiveStepGrade(roundScore, minThreshold(), maxThreshold()));
    runAction(eng::sequence(eng::delay(kVerdictWait), eng::call([this] { displayPassGame(); })));
}

void Stage19::displayFail() {
    showWrong();
}

// The actions stop first, since a fade still running would pull the opacity down again.
void Stage19::showTrueCount() {
    for (eng::Node* label : {static_cast<eng::Node*>(countLabel_), wordLabel_}) {
        label->stopAllActions();
        label->setOpacity(255);
    }
}

void Stage19::showWrong() {
    showTrueCount();
    // checkAnswer sends a remaining_ of 0 elsewhere, so not above 0 means one slap too many. When
    // instantFail returns true, no penalty time is set.
    if (instantFail(remaining_ > 0 ? kTooLittle : kTooMuch)) return;
    afterShowWrong();
}

// Arcade mode: a time just above MIN, so the play earns no star.
void Stage19::afterShowWrong() {
    displayRoundResult(ROUND_RESULT_BAD, true, kVerdictWait);
    for (eng::Node* label : {static_cast<eng::Node*>(countLabel_), wordLabel_})
        label->runAction(eng::sequence(eng::delay(kVerdictWait), eng::hide()));
    // Done after 30 slaps misses 7 and scores MIN + 7 * 0.025 = MIN + 0.175 s. One slap too many
    // counts as all 37 missing, MIN + 0.925 s, the same as no slap at all.
    const int missing = remaining_ >= 0 ? remaining_ : drawnTarget_;
    roundScore = minThreshold() + kPenaltyPerSlap * float(missing);
    runAction(eng::call([this] { passRoundOrGame(); }));
}

void Stage19::passRoundOrGame() {
    setTouchEnabled(false);
    runAction(eng::call([this] { displayPassGame(); }));
}

// --- the end

void Stage19::displayPassGame() {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    StageLayer::displayPassGame();
    // After a right count the labels may have faded out, so they come back with the number
    // reached.
    countLabel_->setOpacity(255);
    wordLabel_->setOpacity(255);
    countTotalScore();
    scheduleOnce(&Stage19::goPassLater, kVerdictWait);
}

void Stage19::goPassLater(float) {
    goPass();
}

// --- the rest of the contract

void Stage19::pause() {
    StageLayer::pause();
}

void Stage19::resume() {
    StageLayer::resume();
}

void Stage19::startTutorial() {
    StageLayer::startTutorial();
}

void Stage19::stopTutorial() {
    StageLayer::stopTutorial();
}
