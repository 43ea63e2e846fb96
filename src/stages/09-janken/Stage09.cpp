#include "stages/09-janken/Stage09.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/D.h"
#include "core/SoundManager.h"
#include "core/Utility.h"
#include "engine/action/Actions.h"
#include "engine/base/Random.h"
#include "engine/render/TextureCache.h"
#include "engine/text/LabelBMFont.h"
#include "play/StageRegistry.h"

namespace {

const jiffy::StageRegistrar registrar(9, &Stage09::create);

constexpr int kShapes = 3;
constexpr float kHandY = 0.55f;       // of the height
constexpr float kHandHidden = 0.45f;  // of a hand's width, beyond its edge of the screen
constexpr float kLiftShare = 0.25f;   // of the shake time, before the first pump
constexpr float kPumpDegrees = 25;
constexpr int kPumps = 3;
constexpr float kPointsY = 0.35f;        // of the height
constexpr float kShortestPoints = 0.3f;  // seconds the points picture stays at least
constexpr float kNextThrowDelay = 0.1f;  // seconds after the show
constexpr float kPassDelay = 1.0f;
constexpr int kFastPoints = 6, kQuickPoints = 4, kSlowPoints = 1, kWrongPoints = -3;
constexpr const char* kPointsFont = "Magnum_485px.fnt";
constexpr const char* kFailReason = "INSTANT_FAIL_STAGE09_TIME_OUT";

}  // namespace

Stage09::Stage09() : sounds_({"09_throw.mp3", "09_right.mp3", "09_wrong.mp3"}) {
    addStageThresholds(9);
}

Stage09::~Stage09() = default;

// --- the scene

void Stage09::initStage() {
    const float W = D::W(), H = D::H();
    setScoreMode(SCORE_MODE_MILLISECONDS);
    setIsTimerAutoStart(false);
    auto* lastButton = static_cast<eng::Node*>(colorButtons->at(colorButtons->size() - 1));
    buttonSize_ = lastButton->contentSize();

    const std::array<const char*, 3> captions = {"09_red.png", "09_draw.png", "09_blue.png"};
    for (std::size_t lane = 0; lane < 3; ++lane) {
        auto* button = static_cast<eng::Node*>(colorButtons->at(lane));
        eng::Sprite* caption = jiffy::makeSprite(captions[lane]);
        caption->setPosition(button->contentSize().width / 2, button->contentSize().height / 2);
        button->addChild(caption);
    }
    for (int lane = 0; lane < 3; ++lane)
        addChild(jiffy::makeLaneColumn(jiffy::lanePicture(lane, false),
                                       {jiffy::laneCentreX(lane), buttonSize_.height}),
                 -2);

    // Shape 0 beats 1, 1 beats 2, 2 beats 0: rock, scissors, paper.
    shapePictures_ = {"09_hand02.png", "09_hand01.png", "09_hand03.png"};
    for (const std::string& picture : shapePictures_)
        eng::TextureCache::shared().addImage(Utility::addSuffix(picture));

    redHand_ = jiffy::makeSprite(shapePictures_[0]);
    redHand_->setAnchorPoint({0, 0.5f});
    redHand_->setPosition(-kHandHidden * handWidth(), kHandY * H);
    addChild(redHand_, 1);
    blueHand_ = jiffy::makeSprite(shapePictures_[0]);
    blueHand_->setAnchorPoint({0, 0.5f});
    blueHand_->setScaleX(-1);
    blueHand_->setPosition(W + kHandHidden * handWidth(), kHandY * H);
    addChild(blueHand_, 1);

    points_ = 0;
    startTutorial();
}

// Both hands are measured on the red one: they show the same pictures.
float Stage09::handWidth() const {
    return redHand_ ? redHand_->contentSize().width : 0;
}

// --- an attempt

void Stage09::resetStage() {
    StageLayer::resetStage();
    resetTimerModeTimer();
    for (eng::Sprite* hand : {redHand_, blueHand_}) {
        hand->stopAllActions();
        jiffy::swapPicture(hand, shapePictures_[0]);
        hand->setRotation(0);
    }
    placeHandsAtRest();
    clearVerdictPictures();

    mainThrows_ = 15;
    extraThrows_ = 5;
    limitAtStart_ = limitAtEnd_ = 10;
    shakeAtStart_ = 1.2f;
    shakeAtEnd_ = 0.1f;
    showBase_ = 0.5f;
    showFactor_ = 0.93f;
    answerLimit_ = 10;
    quickLimit_ = 0.6f;
    fastLimit_ = 0.4f;
    points_ = 0;
    fillThrows();

    roundCount = 0;
    answerOpen_ = false;
    startToPlay();
}

// Twenty outcomes, j mod 3 for j = 0..19 in random order: seven red wins, seven blue, six draws.
void Stage09::fillThrows() {
    std::vector<int> left;
    left.reserve(std::size_t(mainThrows_) + std::size_t(extraThrows_));
    for (int j = 0; j < mainThrows_ + extraThrows_; ++j) left.push_back(j % 3);
    throws_.clear();
    while (!left.empty()) {
        const auto at = left.begin() + eng::Random::shared().below(int(left.size()));
        throws_.push_back(*at);
        left.erase(at);
    }
}

void Stage09::placeHandsAtRest() {
    const float W = D::W();
    redHand_->setPosition(-kHandHidden * handWidth(), redHand_->y());
    blueHand_->setPosition(W + kHandHidden * handWidth(), blueHand_->y());
}

// --- a throw

void Stage09::goNextRound() {
    clearVerdictPictures();
    for (eng::Sprite* hand : {redHand_, blueHand_}) {
        hand->setRotation(0);
        jiffy::swapPicture(hand, shapePictures_[0]);
    }
    placeHandsAtRest();

    const int outcome = throws_[std::size_t(roundCount)];
    const int red = eng::Random::shared().below(kShapes);
    const int blue = outcome == kRedWins ? (red + 1) % 3 : outcome == kBlueWins ? (red + 2) % 3 : red;

    // The pacing eases over the main throws and then holds.
    const float n = float(std::min(roundCount, mainThrows_ - 1));
    const float steps = float(mainThrows_ - 1);
    const float shake = shakeAtStart_ + n * (shakeAtEnd_ - shakeAtStart_) / steps;
    answerLimit_ = limitAtStart_ + n * (limitAtEnd_ - limitAtStart_) / steps;

    pumpHand(redHand_, -kPumpDegrees, shake, red, false);
    pumpHand(blueHand_, kPumpDegrees, shake, blue, true);
}

// A hand lifts, pumps three times and shows its shape `shakeTime` seconds after the throw began;
// the blue hand, mirrored, turns the other way, zeroes the clock first and starts it at the reveal.
void Stage09::pumpHand(eng::Sprite* hand, float lift, float shakeTime, int shape, bool startsClock) {
    std::vector<eng::Action*> steps;
    steps.push_back(eng::delay(kLiftShare * shakeTime));
    if (startsClock) steps.push_back(eng::call([this] { resetTimerModeTimer(); }));
    steps.push_back(eng::repeat(
        eng::sequence(eng::rotateBy(shakeTime / 16, lift), eng::rotateBy(shakeTime / 8, -2 * lift),
                      eng::rotateBy(shakeTime / 16, lift)),
        kPumps));
    steps.push_back(eng::callWithNode([this, shape](eng::Node* node) { setHandImage(node, shape); }));
    if (startsClock) steps.push_back(eng::call([this] { startSelfTimer(); }));
    hand->runAction(eng::sequence(steps));
}

void Stage09::setHandImage(eng::Node* hand, int shape) {
    SoundManager::playEffect("09_throw.mp3");
    jiffy::swapPicture(dynamic_cast<eng::Sprite*>(hand), shapePictures_[std::size_t(shape % kShapes)]);
}

void Stage09::startSelfTimer() {
    answerOpen_ = true;
    setIsTimerCountDown(false);
    setTimerLimit(answerLimit_);
    startTimeModeTimer();  // the answer time counts up from 0, shown in milliseconds
}

void Stage09::stopSelfTimer() {
    stopTimerModeTimer();
    answerOpen_ = false;
}

// --- the call

void Stage09::stageClick(eng::Vec2 location) {
    if (gameStatus != GAME_STATUS_PLAYING || !answerOpen_) return;
    stopSelfTimer();
    const float W = D::W();
    const int lane = jiffy::laneBetween(location.x, W / 3, 2 * W / 3, jiffy::OnBorder::Right);
    const int outcome = throws_[std::size_t(roundCount)];
    const bool correct = (outcome == kRedWins && lane == 0) || (outcome == kBlueWins && lane == 2) ||
                         (outcome == kDraw && lane == 1);
    answerResultForState(correct, false, outcome, lane);
}

void Stage09::timerTimeOut() {
    stopSelfTimer();
    roundScore = 0;
    if (instantFail(kFailReason)) return;
    answerResultForState(true, true, throws_[std::size_t(roundCount)], -1);
}

// The show time shrinks by 7 % a throw over the main throws.
float Stage09::showTime() const {
    return showBase_ * std::pow(showFactor_, float(std::min(roundCount, mainThrows_ - 1)));
}

void Stage09::answerResultForState(bool correct, bool timedOut, int outcome, int lane) {
    const float v = showTime();
    if (timedOut) {
        showGiveUp(v);
    } else {
        const char* picture = nullptr;
        const int change = pointsOfCall(correct, picture);
        lightCalledLane(lane, v);
        actOutThrow(outcome, v);
        showPoints(picture, change, v);
        points_ = std::max(0, points_ + change);
    }
    ++roundCount;
    if (roundCount >= mainThrows_ + extraThrows_) {
        setTouchEnabled(false);
        scheduleOnce(&Stage09::passGameLater, v + kNextThrowDelay);
    } else {
        scheduleOnce(&Stage09::passRoundLater, v + kNextThrowDelay);
    }
}

// Both hands give up short of the middle; the throw scores nothing.
void Stage09::showGiveUp(float v) {
    const float W = D::W(), H = D::H();
    const float handW = handWidth();
    eng::Sprite* pointsPicture = jiffy::makeSprite("09_fraction05.png");
    pointsPicture->setPosition(0.5f * W, kPointsY * H);
    addVerdictPicture(pointsPicture, this, 2, std::max(v, kShortestPoints));
    redHand_->runAction(eng::moveTo(v / 4, {0.5f * W - 1.3f * handW, redHand_->y()}));
    blueHand_->runAction(eng::moveTo(v / 4, {0.5f * W + 1.3f * handW, blueHand_->y()}));
}

// The points of a call, by how fast a right one came, with its sound; `picture` names them.
int Stage09::pointsOfCall(bool correct, const char*& picture) const {
    if (!correct) {
        SoundManager::playEffect("09_wrong.mp3");
        picture = "09_fraction04.png";
        return kWrongPoints;
    }
    SoundManager::playEffect("09_right.mp3");
    if (roundScore <= fastLimit_) {
        picture = "09_fraction01.png";
        return kFastPoints;
    }
    if (roundScore <= quickLimit_) {
        picture = "09_fraction02.png";
        return kQuickPoints;
    }
    picture = "09_fraction03.png";
    return kSlowPoints;
}

void Stage09::lightCalledLane(int lane, float v) {
    eng::Sprite* lit =
        jiffy::makeLaneColumn(jiffy::lanePicture(lane, true), {jiffy::laneCentreX(lane), buttonSize_.height});
    addVerdictPicture(lit, this, -2, v);
}

// The throw's true result is acted out, whatever the call.
void Stage09::actOutThrow(int outcome, float v) {
    const float W = D::W(), H = D::H();
    const float handW = handWidth();
    eng::Sprite* word = nullptr;
    if (outcome == kRedWins) {
        reorderChild(redHand_, 1);
        redHand_->runAction(eng::moveBy(v / 4, {0.3f * W, 0}));
        blueHand_->runAction(eng::moveBy(v / 4, {0.1f * W, 0}));
        word = jiffy::makeSprite("09_word03.png");
        word->setPosition(W / 6, 0.55f * H);
    } else if (outcome == kBlueWins) {
        reorderChild(blueHand_, 1);
        redHand_->runAction(eng::moveBy(v / 4, {-0.1f * W, 0}));
        blueHand_->runAction(eng::moveBy(v / 4, {-0.3f * W, 0}));
        word = jiffy::makeSprite("09_word03.png");
        word->setPosition(5 * W / 6, 0.55f * H);
    } else {
        redHand_->runAction(eng::moveTo(v / 4, {0.5f * W - handW, redHand_->y()}));
        blueHand_->runAction(eng::moveTo(v / 4, {0.5f * W + handW, blueHand_->y()}));
        word = jiffy::makeSprite("09_word02.png");
        word->setPosition(0.5f * W, 0.52f * H);
    }
    addVerdictPicture(word, this, -2, v);
}

void Stage09::showPoints(const char* picture, int change, float v) {
    eng::Sprite* pointsPicture = jiffy::makeSprite(picture);
    auto* label = eng::LabelBMFont::create(
        change > 0 ? fmt::format("+{}", change) : fmt::format("{}", change), kPointsFont);
    label->setAnchorPoint({0, 0.5f});
    label->setPosition(pointsPicture->contentSize().width, pointsPicture->contentSize().height / 2);
    pointsPicture->addChild(label);
    pointsPicture->setPosition(0.5f * D::W() - label->contentSize().width / 2, kPointsY * D::H());
    addVerdictPicture(pointsPicture, this, 2, std::max(v, kShortestPoints));
}

// A picture of a call's show: it removes itself after `lifetime` seconds, and is paused and
// cleared with the throws.
void Stage09::addVerdictPicture(eng::Node* node, eng::Node* parent, int z, float lifetime) {
    parent->addChild(node, z);
    verdictPictures_.emplace_back(node);
    node->runAction(
        eng::sequence(eng::delay(lifetime), eng::callWithNode([this](eng::Node* n) { removeTarget(n); })));
}

void Stage09::removeTarget(eng::Node* node) {
    std::erase_if(verdictPictures_, [node](const eng::Ref<eng::Node>& p) { return p.get() == node; });
    node->removeFromParent(true);
}

void Stage09::clearVerdictPictures() {
    for (const auto& picture : verdictPictures_) {
        picture->unscheduleAllTimers();
        picture->stopAllActions();
        picture->removeFromParent(true);
    }
    verdictPictures_.clear();
}

// --- between throws and at the end

void Stage09::passRoundLater(float) {
    displayPassRound();
}

void Stage09::passGameLater(float) {
    displayPassGame();
}

void Stage09::displayPassRound() {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    StageLayer::displayPassRound();
    startToPlay();  // the round counter is above 0: straight to the next throw
}

void Stage09::displayPassGame() {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    StageLayer::displayPassGame();
    roundScore = 0;
    totalScore = float(points_);
    scheduleOnce(&Stage09::goPassLater, kPassDelay);
}

void Stage09::displayFail() {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    StageLayer::displayFail();
    scheduleOnce(&Stage09::goPassLater, kPassDelay);
}

void Stage09::goPassLater(float) {
    goPass();
}

// --- pause and the rest of the contract

void Stage09::pause() {
    StageLayer::pause();
    holdForPause(redHand_);
    holdForPause(blueHand_);
    for (const auto& picture : verdictPictures_) holdForPause(picture);
}

void Stage09::resume() {
    StageLayer::resume();
}

void Stage09::delayToCheckAnswer() {
    armDeferredJudge(&Stage09::checkAnswer, 0.2f);
}

// Every call is judged at its tap, so the deferred judge only disarms itself.
void Stage09::checkAnswer(float dt) {
    (void)deferredJudgeDue(&Stage09::checkAnswer, dt);
}

void Stage09::startTutorial() {
    StageLayer::startTutorial();
}

void Stage09::stopTutorial() {
    StageLayer::stopTutorial();
}
