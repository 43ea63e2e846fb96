#include "stages/07-tickle/Stage07.h"

#include <cmath>

#include <fmt/format.h>

#include "core/BoxedNumber.h"
#include "core/D.h"
#include "core/SoundManager.h"
#include "core/Utility.h"
#include "engine/action/Actions.h"
#include "engine/base/Random.h"
#include "engine/text/LabelBMFont.h"
#include "play/StageRegistry.h"

namespace {

const jiffy::StageRegistrar registrar(7, &Stage07::create);

constexpr float kTimeLimit = 7.0f;       // seconds
constexpr float kFinalPhase = 1.5f;      // seconds left when the feet stop hopping
constexpr float kHopInterval = 0.8f;     // seconds
constexpr float kCountdownStep = 0.05f;  // seconds between countdown updates while they hop
constexpr float kPassDelay = 1.0f;
constexpr int kDemoRapidTaps = 3;
constexpr int kFeetPoses = 3;
constexpr const char* kLaneLetters = "RYB";

std::string countdownText(float seconds) {
    return fmt::format("{:03.1f}", seconds);
}

}  // namespace

Stage07::Stage07() : feetHeight_(0.47f * D::H()), timeLeft_(kTimeLimit), sounds_({"08_tap.mp3"}) {
    addStageThresholds(7);
    controlDemoKind = kDemoRapidTaps;
}

void Stage07::initStage() {
    const float W = D::W();
    for (int lane = 0; lane < 3; ++lane) {
        eng::Sprite* background = jiffy::makeSprite(fmt::format("00_{}bg01.jpeg", kLaneLetters[lane]));
        background->setPosition(W * (2 * lane + 1) / 6, 0.5f * D::H());
        if (jiffy::isWideTarget()) background->setScaleX(1.1179f);
        addChild(background, -3);
    }
    for (eng::Object* item : *colorButtons) {
        auto* button = static_cast<eng::Node*>(item);
        eng::Sprite* feather = jiffy::makeSprite("07_btfeather.png");
        feather->setPosition(button->contentSize().width / 2, button->contentSize().height / 2);
        button->addChild(feather);
    }

    feet_ = eng::Node::create();
    feet_->setPosition(0, feetHeight_);
    feet_->setVisible(false);
    addChild(feet_, -2);
    for (int pose = 1; pose <= kFeetPoses; ++pose) {
        eng::Sprite* picture = jiffy::makeSprite(fmt::format("07_feet{:02d}.png", pose));
        picture->setVisible(pose == 1);
        feet_->addChild(picture, 0, pose);
    }
    eng::Sprite* shadow = jiffy::makeSprite("07_shadow.png");
    shadow->setPosition(0, -0.45f * feetHeightOfLastPose());
    feet_->addChild(shadow, -1);

    bigFeather_ = jiffy::makeSprite("07_bigfeather.png");
    bigFeather_->setAnchorPoint({0, 0.5566f});
    bigFeather_->setPosition(0, feetHeight_);
    bigFeather_->setOpacity(0);
    addChild(bigFeather_, -1);

    auto* lastButton = static_cast<eng::Node*>(colorButtons->at(colorButtons->size() - 1));
    countdown_ = eng::LabelBMFont::create(countdownText(kTimeLimit), "Magnum_170px.fnt");
    countdown_->setAnchorPoint({1, 0});
    countdown_->setPosition(0.95f * W, lastButton->y() + 0.5f * lastButton->contentSize().height);
    countdown_->setColor({0, 0, 0});
    countdown_->setOpacity(165);
    addChild(countdown_, lastButton->zOrder());

    setScoreMode(SCORE_MODE_POINTS);
    startTutorial();
}

float Stage07::feetHeightOfLastPose() const {
    const eng::Node* pose = feet_->getChildByTag(kFeetPoses);
    return pose ? pose->contentSize().height : 0;
}

float Stage07::feetWidth() const {
    const eng::Node* pose = feet_->getChildByTag(kFeetPoses);
    return pose ? pose->contentSize().width : 0;
}

void Stage07::resetStage() {
    StageLayer::resetStage();
    feetLane_ = -1;
    feet_->setVisible(false);
    bigFeather_->stopAllActions();
    bigFeather_->setOpacity(0);
    timeLeft_ = kTimeLimit;
    showTimeLeft();
    startToPlay();
}

// --- hops

void Stage07::goNextRound() {
    if (roundCount++ == 0) schedule(&Stage07::timerCountDown, kCountdownStep);
    // Two different lanes drawn; the feet take the first unless they stand there already.
    eng::Array* lanes = Utility::getRandNums(2, 0, 2);
    const int first = static_cast<BoxedNumber<int>*>(lanes->at(0))->getValue();
    const int second = static_cast<BoxedNumber<int>*>(lanes->at(1))->getValue();
    feetLane_ = first != feetLane_ ? first : second;
    feet_->setPosition(jiffy::laneCentreX(feetLane_), feet_->y());
    feet_->setVisible(true);
    scheduleOnce(&Stage07::passRoundLater, kHopInterval);
}

void Stage07::passRoundLater(float) {
    displayPassRound();
}

// Between two hops the feet are away for one step.
void Stage07::displayPassRound() {
    feet_->setVisible(false);
    scheduleOnce(&Stage07::hopLater, 0);
}

void Stage07::hopLater(float) {
    goNextRound();
}

// --- the countdown

void Stage07::timerCountDown(float dt) {
    timeLeft_ -= dt;
    if (timeLeft_ <= kFinalPhase) {
        unschedule(&Stage07::passRoundLater);  // the feet stay where they are
        unschedule(&Stage07::timerCountDown);
        schedule(&Stage07::finalTimerCountDown, 0);
    }
    showTimeLeft();
}

void Stage07::finalTimerCountDown(float dt) {
    timeLeft_ -= dt;
    if (timeLeft_ <= 0) {
        timeLeft_ = 0;
        unschedule(&Stage07::finalTimerCountDown);
        displayPassGame();
    }
    showTimeLeft();
}

void Stage07::showTimeLeft() {
    countdown_->setString(countdownText(timeLeft_));
}

// --- taps

void Stage07::touchesBegan(const eng::TouchSet& touches) {
    StageLayer::touchesBegan(touches);
    if (gameStatus != GAME_STATUS_PLAYING || isPauseOverlayShown() || touches.empty()) return;
    // One finger of the event is judged, however many came down together.
    const eng::Vec2 location = touches.front()->location();
    auto* lastButton = static_cast<eng::Node*>(colorButtons->at(colorButtons->size() - 1));
    if (location.y >= 1.2f * lastButton->contentSize().height) return;
    const float W = D::W();
    stageCounter = jiffy::laneBetween(location.x, 0.33f * W, 0.67f * W, jiffy::OnBorder::Middle);
    displayStickTickle();
    checkAnswer();
}

void Stage07::stageClick(eng::Vec2) {}

// The feather darts to the tapped lane and flicks off in a random direction as it fades.
void Stage07::displayStickTickle() {
    SoundManager::playEffect("08_tap.mp3");
    bigFeather_->stopAllActions();
    bigFeather_->setOpacity(255);
    const float angle = eng::degreesToRadians(float(eng::Random::shared().next() % 361));
    const float reach = 0.48f * feetWidth();
    bigFeather_->runAction(eng::fadeOut(0.5f));
    bigFeather_->runAction(
        eng::sequence(eng::moveTo(0.05f, {jiffy::laneCentreX(stageCounter), feetHeight_}),
                      eng::moveBy(0.1f, {std::cos(angle) * reach, std::sin(angle) * reach})));
}

void Stage07::checkAnswer() {
    if (feet_->isVisible() && stageCounter == feetLane_) {
        roundScore += 1;
        setPointModeScore(int(roundScore));
        displayFeetAni();
    } else {
        showMiss();  // misses cost nothing
    }
}

// The feet squirm: the next of the three poses, the middle one squashed and turned at random.
void Stage07::displayFeetAni() {
    const int shown = int(roundScore) % kFeetPoses + 1;
    for (int pose = 1; pose <= kFeetPoses; ++pose) {
        eng::Node* picture = feet_->getChildByTag(pose);
        picture->setVisible(pose == shown);
        if (pose == 2 && pose == shown) {
            auto& random = eng::Random::shared();
            picture->setScaleY(float(random.next() % 100 + 800) / 1000);
            picture->setRotation(float(random.next() % 41) - 20);
        }
    }
}

void Stage07::showMiss() {
    eng::Sprite* miss = jiffy::makeSprite("07_miss.png");
    miss->setPosition(jiffy::laneCentreX(stageCounter), feetHeight_ + 0.5f * feetHeightOfLastPose());
    addChild(miss, 2);
    miss->runAction(eng::moveBy(0.5f, {0, 0.2f * D::H()}));
    miss->runAction(eng::sequence(eng::delay(0.3f), eng::fadeOut(0.2f), eng::removeSelf()));
}

// --- the end

void Stage07::displayPassGame() {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    gameStatus = GAME_STATUS_PASSED;
    feet_->setVisible(false);
    bigFeather_->stopAllActions();
    bigFeather_->setOpacity(0);
    totalScore = roundScore;
    scheduleOnce(&Stage07::passGameLater, kPassDelay);
}

void Stage07::passGameLater(float) {
    goPass();
}

void Stage07::startTutorial() {
    StageLayer::startTutorial();
}

void Stage07::stopTutorial() {
    StageLayer::stopTutorial();
}
