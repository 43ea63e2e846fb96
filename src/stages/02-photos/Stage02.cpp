/*
 * Runs the photo stage as rounds between two moving curtains. goNextRound places the dancers while
 * the curtains are shut and opens them; once both have arrived, taps count and a timer starts that
 * ends the round through displayPassRound. That closes the curtains again, and when both are shut
 * checkAllDrapeClose counts the girls shown and leads to the next round or, after the round marked
 * by stageFlag, to the end of the play. roundTable_ tells checkAnswer whether a tapped lane holds
 * a girl.
 */
#include "stages/02-photos/Stage02.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/BoxedNumber.h"
#include "core/D.h"
#include "core/SoundManager.h"
#include "core/Utility.h"
#include "engine/action/Actions.h"
#include "engine/base/Random.h"
#include "play/StageRegistry.h"

namespace {

const jiffy::StageRegistrar registrar(2, &Stage02::create);

constexpr float kGirlsToShow = 15;  // girls of the ordinary rounds
constexpr float kCurtainSeconds = 0.2f;
constexpr float kOpenSeconds = 1.5f;  // an ordinary round, a girl step's worth
constexpr float kFinalOpenSeconds = 3.0f;
constexpr float kPassDelay = 1.0f;
constexpr int kRoundsPerStep = 1;
constexpr float kBasePause = 1.7f;  // seconds
constexpr float kPauseStep = 0.3f;  // seconds
// The raw score counts thirds of a point: a photo of a girl is a point, a third in the last round.
constexpr float kGirlPhoto = 3;
constexpr float kFinalGirlPhoto = 1;
constexpr float kRobotPhoto = -3;
constexpr float kDancerFeet = 14.0f / 267;  // of a dancer picture's height, from its bottom
constexpr float kPoseSeconds = 0.05f;
constexpr int kGirlLooks = 3;
constexpr const char* kFailReason = "INSTANT_FAIL_STAGE02_TAP_WRONG";

// The dancers' feet, as a share of the screen's height.
float dancerFeetShare() {
    return D::getTargetResource().nameView() == "R_iPhone5" ? 0.29f : 125.0f / 480;
}

}  // namespace

// --- a dancer

Dancer* Dancer::create() {
    return eng::makeAutoreleased<Dancer>();
}

bool Dancer::init() {
    return true;
}

void Dancer::setSpriteWithFiles(const std::string& normal, const std::string& firstPose,
                                const std::string& secondPose) {
    normal_ = jiffy::makeSprite(normal);
    firstPose_ = jiffy::makeSprite(firstPose);
    secondPose_ = jiffy::makeSprite(secondPose);
    firstPose_->setVisible(false);
    secondPose_->setVisible(false);
    for (eng::Sprite* picture : {normal_, firstPose_, secondPose_}) addChild(picture);
    // The anchor sits at the feet, so setPosition places the dancer by where it stands.
    for (eng::Node* child : children()) child->setAnchorPoint({0.5f, kDancerFeet});
}

void Dancer::changeImg() {
    // initStage adds dancers without pictures, which stay empty until goNextRound replaces them.
    if (!normal_) return;
    // A quick second tap must drop the pending return, or its pose would be cut short.
    unschedule(&Dancer::resumeLater);
    normal_->setVisible(false);
    const bool first = eng::Random::shared().next() % 2 == 1;
    firstPose_->setVisible(first);
    secondPose_->setVisible(!first);
    scheduleOnce(&Dancer::resumeLater, kPoseSeconds);
}

void Dancer::resumeLater(float) {
    resumeImg();
}

void Dancer::resumeImg() {
    if (!normal_) return;
    normal_->setVisible(true);
    firstPose_->setVisible(false);
    secondPose_->setVisible(false);
}

// --- the stage

Stage02::Stage02() : sounds_({"02_takePhoto.mp3", "02_ok.mp3"}) {
    addStageThresholds(2);
    controlDemoKind = 2;  // three lanes
}

Stage02::~Stage02() = default;

void Stage02::initStage() {
    const float W = D::W(), H = D::H(), CX = D::CX();
    for (eng::Object* item : *colorButtons) {
        auto* button = static_cast<eng::Node*>(item);
        eng::Sprite* camera = jiffy::makeSprite("02_camera.png");
        camera->setPosition(button->contentSize().width / 2, button->contentSize().height / 2);
        button->addChild(camera);
    }
    background_ = jiffy::makeSprite("02_background01.jpeg");
    background_->setPosition(D::Center());
    addChild(background_, -3);

    leftCurtain_ = jiffy::makeSprite("02_drapes_left.png");
    // With these anchors the curtains' inner edges meet at the centre when shut; opening moves the
    // left one to x = 0 and the right one to x = W, clear of the screen.
    leftCurtain_->setAnchorPoint({1, 1});
    leftCurtain_->setPosition(CX, H);
    addChild(leftCurtain_, -1);
    rightCurtain_ = jiffy::makeSprite("02_drapes_right.png");
    rightCurtain_->setAnchorPoint({0, 1});
    rightCurtain_->setPosition(CX, H);
    addChild(rightCurtain_, -1);

    for (int lane = 0; lane < 3; ++lane) {
        roundTable_[std::size_t(lane)] = 0;
        Dancer* dancer = Dancer::create();
        dancer->setPosition(W * float(65 + 100 * lane) / 320, dancerFeetShare() * H);
        addChild(dancer, -2);
        dancers_[std::size_t(lane)] = dancer;
    }
    setScoreMode(SCORE_MODE_POINTS);
    startTutorial();
}

void Stage02::resetStage() {
    StageLayer::resetStage();
    roundsPerStep = kRoundsPerStep;
    basePause = kBasePause;
    pauseStep = kPauseStep;
    girlStep_ = 1.0f;
    girlsLeft_ = kGirlsToShow;
    const float CX = D::CX(), H = D::H();
    for (eng::Sprite* curtain : {leftCurtain_, rightCurtain_}) {
        // Cuts a move left from the last attempt, whose callback would mark a curtain as done too
        // early.
        curtain->stopAllActions();
        curtain->setPosition(CX, H);
    }
    startToPlay();
}

// --- a round

void Stage02::goNextRound() {
    gameStatus = GAME_STATUS_READY;  // taps wait until the curtains are open
    ++roundCount;
    auto& random = eng::Random::shared();

    std::vector<int> girlLanes;
    // A play has 8 to 15 ordinary rounds while girlStep_ is 1, as each shows one or two of the 15
    // girls, and then this one.
    if (girlsLeft_ <= 0) {
        stageFlag = true;  // the last round: three girls
        girlLanes = {0, 1, 2};
    } else {
        // With one girl left, 2 > 1 gives exactly that one; otherwise 1 or 2 are drawn, so the
        // count ends at 0 and cannot pass it.
        girlsThisRound_ =
            2 * girlStep_ > girlsLeft_ ? int(girlsLeft_ / girlStep_) : int(random.next() % 2) + 1;
        eng::Array* drawn = Utility::getRandNums(girlsThisRound_, 1, 3);
        // The draw runs from 1 to 3, while lanes count from 0.
        for (eng::Object* item : *drawn)
            girlLanes.push_back(static_cast<BoxedNumber<int>*>(item)->getValue() - 1);
    }
    // Cleared first, so a lane without a girl this round counts as a robot.
    roundTable_.fill(0);
    for (int lane : girlLanes) roundTable_[std::size_t(lane)] = 1;

    const float W = D::W(), H = D::H();
    for (int lane = 0; lane < 3; ++lane) {
        eng::Ref<Dancer>& slot = dancers_[std::size_t(lane)];
        if (slot && slot->parent()) slot->removeFromParent(true);
        Dancer* dancer = Dancer::create();
        if (roundTable_[std::size_t(lane)] == 1) {
            const int look = int(random.next() % kGirlLooks) + 1;
            dancer->setSpriteWithFiles(fmt::format("02_girl0{}.png", look),
                                       fmt::format("02_girl0{}01.png", look),
                                       fmt::format("02_girl0{}02.png", look));
        } else {
            dancer->setSpriteWithFiles("02_robot01.png", "02_robot0101.png", "02_robot0102.png");
        }
        dancer->setPosition(W * float(65 + 100 * lane) / 320, dancerFeetShare() * H);
        addChild(dancer, -2);
        slot = dancer;
    }

    const float CX = D::CX();
    // Both flags are lowered before either curtain moves. They are still true from the last
    // closing, and the first curtain to arrive would otherwise start the round alone.
    leftCurtainDone_ = false;
    rightCurtainDone_ = false;
    moveCurtain(leftCurtain_, CX, 0, true);
    moveCurtain(rightCurtain_, CX, W, true);
}

void Stage02::moveCurtain(eng::Sprite* curtain, float fromX, float toX, bool opening) {
    const float H = D::H();
    curtain->stopAllActions();
    curtain->setPosition(fromX, H);
    curtain->runAction(
        eng::sequence(eng::moveTo(kCurtainSeconds, {toX, H}), eng::call([this, curtain, opening] {
                          if (opening)
                              checkAllDrapeOpen(curtain);
                          else
                              checkAllDrapeClose(curtain);
                      })));
}

void Stage02::checkAllDrapeOpen(eng::Sprite* curtain) {
    (curtain == leftCurtain_ ? leftCurtainDone_ : rightCurtainDone_) = true;
    // Each curtain raises its own flag, and the later one carries on.
    if (!leftCurtainDone_ || !rightCurtainDone_) return;
    gameStatus = GAME_STATUS_PLAYING;
    // The time runs from here, not from the start of the move: 3 seconds in the last round, 1.5 in
    // the others while girlStep_ is 1.
    scheduleOnce(&Stage02::passRoundLater, stageFlag ? kFinalOpenSeconds : kOpenSeconds * girlStep_);
}

void Stage02::passRoundLater(float) {
    displayPassRound();
}

// --- photos

int Stage02::laneAt(float x) {
    const float W = D::W();
    return jiffy::laneBetween(x, 0.33f * W, 0.67f * W, jiffy::OnBorder::Middle);
}

void Stage02::stageClick(eng::Vec2 location) {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    // checkAnswer takes the lane from stageCounter, so this is set before the call.
    stageCounter = laneAt(location.x);
    SoundManager::playEffect("02_takePhoto.mp3");
    dancers_[std::size_t(stageCounter)]->changeImg();
    checkAnswer();
}

void Stage02::checkAnswer() {
    const bool girl = roundTable_[std::size_t(stageCounter)] == 1;
    // Each tap on a girl scores, even on the same one again. Two such photos make a raw 6, and a
    // robot then brings it down to 3, shown as 1 point.
    if (girl)
        roundScore += stageFlag ? kFinalGirlPhoto : kGirlPhoto;
    else
        roundScore = std::max(0.0f, roundScore + kRobotPhoto);
    // Rounds down: a raw 11 shows as 3 points until one more third arrives.
    setPointModeScore(int(std::floor(roundScore / 3)));
    if (girl) return;
    if (instantFail(kFailReason)) {
        // Stops later taps and the pending end of the round, which both return unless the status
        // is PLAYING.
        gameStatus = GAME_STATUS_FAILED;
        return;
    }
    displayRoundResult(ROUND_RESULT_BAD);  // arcade mode: a point off, and the round goes on
}

// --- between rounds

void Stage02::displayPassRound() {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    // Shuts out taps before the curtains start to close.
    gameStatus = GAME_STATUS_READY;
    SoundManager::playEffect("02_ok.mp3");
    const float CX = D::CX(), W = D::W();
    leftCurtainDone_ = false;
    rightCurtainDone_ = false;
    moveCurtain(leftCurtain_, 0, CX, false);
    moveCurtain(rightCurtain_, W, CX, false);
}

void Stage02::checkAllDrapeClose(eng::Sprite* curtain) {
    (curtain == leftCurtain_ ? leftCurtainDone_ : rightCurtainDone_) = true;
    if (!leftCurtainDone_ || !rightCurtainDone_) return;
    if (stageFlag) {
        displayPassGame();
        return;
    }
    // Counted before the next round is scheduled, as goNextRound decides from girlsLeft_ whether
    // that round is the last.
    girlsLeft_ -= float(girlsThisRound_) * girlStep_;
    scheduleOnce(&Stage02::nextRoundLater, roundPause());
}

void Stage02::nextRoundLater(float) {
    startToPlay();
}

void Stage02::displayPassGame() {
    StageLayer::displayPassGame();
    // Set after the base call, with the same rounding as the score on display.
    totalScore = std::floor(roundScore / 3);
    scheduleOnce(&Stage02::goPassLater, kPassDelay);
}

void Stage02::goPassLater(float) {
    goPass();
}

// --- pause and the rest of the contract

void Stage02::pause() {
    StageLayer::pause();
    // Curtains and dancers run actions or timers of their own, so each is held beside the base
    // class's pause.
    for (eng::Node* node : {static_cast<eng::Node*>(leftCurtain_), static_cast<eng::Node*>(rightCurtain_)})
        holdForPause(node);
    for (const auto& dancer : dancers_) holdForPause(dancer);
}

void Stage02::resume() {
    StageLayer::resume();
}

void Stage02::startTutorial() {
    StageLayer::startTutorial();
}

void Stage02::stopTutorial() {
    StageLayer::stopTutorial();
}
