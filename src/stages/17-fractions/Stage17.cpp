/*
 * Slides a fresh pair of fractions onto the two board halves, times the tap that picks one and
 * averages those times into the score. resetStage fills the pools and lays out two hidden halves;
 * startToPlay then leads to goNextRound, which shows the first question while roundCount is 0 and
 * otherwise banks the last time and starts the clock. displayNewQuestion counts the question,
 * draws it, slides it in and calls startToPlay again once the slide is over. A tap runs through
 * stageClick into checkAnswer, which reads left_ and right_ before the next slide replaces them.
 */
#include "stages/17-fractions/Stage17.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/D.h"
#include "core/SoundManager.h"
#include "engine/action/Actions.h"
#include "engine/base/Random.h"
#include "engine/text/LabelBMFont.h"
#include "play/StageRegistry.h"

namespace {

const jiffy::StageRegistrar registrar(17, &Stage17::create);

constexpr int kQuestions = 12;
constexpr int kKinds = 3;
constexpr int kSides = 2;
constexpr float kFirstPace = 2.0f;     // s: the first slide
constexpr float kPaceStep = 0.3f;      // s less a question
constexpr float kShortestPace = 0.3f;  // s
constexpr float kFirstPenalty = 1.5f;  // s, each of the first three wrong taps in arcade mode
constexpr float kLaterPenalty = 8.0f;  // s, from the fourth on
constexpr int kCheapWrongTaps = 3;
constexpr float kPassDelay = 1.0f;  // s
// An anchor below 0 lifts the numerator a fifth of its height clear of its position, and 1.2 hangs
// the denominator equally far under it. The line and both numbers can therefore share one position
// and move by one vector.
constexpr float kNumeratorAnchorY = -0.2f;
constexpr float kDenominatorAnchorY = 1.2f;
constexpr int kBoardZ = -1;
constexpr int kBackgroundZ = -2;
constexpr const char* kNumberFont = "Magnum_396px.fnt";
constexpr const char* kChalkSound = "13_chalkboard.mp3";
constexpr const char* kFailReason = "INSTANT_FAIL_STAGE17_TAP_WRONG";

// Unsigned, so the remainders taken from it are never negative.
unsigned randomDraw() {
    return eng::Random::shared().next();
}

}  // namespace

Stage17::Stage17()
    : questionCount_(kQuestions),
      leftCentreX_(0.25f * D::W()),
      rightCentreX_(0.75f * D::W()),
      lineY_(0.5f * D::H()),
      sounds_({kChalkSound}) {
    addStageThresholds(17);
}

Stage17::~Stage17() = default;

// --- the scene

void Stage17::initStage() {
    eng::Sprite* board = jiffy::makeSprite("13_bg.png");
    board->setPosition(D::CX(), D::CY());
    addChild(board, kBackgroundZ);
    eng::Sprite* divider = jiffy::makeSprite("17_blackline.png");
    divider->setPosition(D::CX(), D::CY());
    addChild(divider, kBackgroundZ);

    for (eng::Sprite* button : jiffy::useBigButtons(this)) {
        const eng::Size size = button->contentSize();
        eng::Sprite* arrow = jiffy::makeSprite("17_triangle.png");
        arrow->setPosition(0.5f * size.width, 0.735f * size.height);
        button->addChild(arrow);
        eng::Sprite* word = jiffy::makeSprite("17_bigger.png");
        word->setPosition(0.5f * size.width, 0.392f * size.height);
        button->addChild(word);
    }

    setScoreMode(SCORE_MODE_MILLISECONDS);
    setIsTimerAutoStart(false);
    startTutorial();
}

Stage17::Half Stage17::buildHalf(float x, float y, const Fraction& fraction, bool hidden) {
    Half half;
    half.fraction = fraction;
    half.line = jiffy::makeSprite("17_line.png");
    half.numerator = eng::LabelBMFont::create(fmt::format("{}", fraction.numerator), kNumberFont);
    half.numerator->setAnchorPoint({0.5f, kNumeratorAnchorY});
    half.denominator = eng::LabelBMFont::create(fmt::format("{}", fraction.denominator), kNumberFont);
    half.denominator->setAnchorPoint({0.5f, kDenominatorAnchorY});
    for (eng::Node* node : {static_cast<eng::Node*>(half.line), static_cast<eng::Node*>(half.numerator),
                            static_cast<eng::Node*>(half.denominator)}) {
        node->setPosition(x, y);
        node->setVisible(!hidden);
        addChild(node, kBoardZ);
        // The reference held here keeps the node valid after removeSelf has taken it off the
        // stage, so its parent can still be asked for later.
        boardNodes_.emplace_back(node);
    }
    half.numerator->setColor({255, 255, 255});
    half.denominator->setColor({255, 255, 255});
    return half;
}

// --- an attempt

void Stage17::resetStage() {
    StageLayer::resetStage();
    basePause = kFirstPace;
    roundsPerStep = 1;
    pauseStep = kPaceStep;
    wrongTapCount_ = 0;
    wrongPenalty_ = kFirstPenalty;
    questionTimeSum_ = 0;
    pace_ = kFirstPace;
    refillPools();

    // Left halves that have already slid off have no parent any more, so only nodes still on the
    // stage are removed.
    for (const eng::Ref<eng::Node>& node : boardNodes_)
        if (node->parent()) node->removeFromParent(true);
    boardNodes_.clear();
    // The hidden 0/0 halves give the first slideIn something to push away; drawn fractions replace
    // them before any tap is judged.
    left_ = buildHalf(leftCentreX_, lineY_, {0, 0}, true);
    right_ = buildHalf(rightCentreX_, lineY_, {0, 0}, true);

    startToPlay();
}

// Emptied first, so that a retry never draws from what the last attempt left.
void Stage17::refillPools() {
    kindPool_.clear();
    sidePool_.clear();
    // The balance holds because the question count is a multiple of both kKinds and kSides; ten
    // questions would give the kinds 4, 3 and 3 entries.
    for (int i = 0; i < questionCount_; ++i) {
        kindPool_.push_back(i % kKinds);
        sidePool_.push_back(i % kSides);
    }
}

// Draws without replacement. An empty pool yields 0, which is a valid kind and side, and never
// reaches the remainder by its size.
int Stage17::takeFromPool(std::vector<int>& pool) {
    if (pool.empty()) return 0;
    const std::size_t picked = std::size_t(randomDraw() % pool.size());
    const int value = pool[picked];
    pool.erase(pool.begin() + long(picked));
    return value;
}

// --- questions

float Stage17::paceAt(int roundCounter) {
    // Counter 0 gives 2.0 s, 1 gives 1.7 s and 5 gives 0.5 s; from 6 on, where the formula would
    // give 0.2 s or less, the floor of 0.3 s holds.
    return std::max(kShortestPace, kFirstPace - kPaceStep * float(roundCounter));
}

float Stage17::wrongTapPenalty(int wrongTaps) {
    return wrongTaps > kCheapWrongTaps ? kLaterPenalty : kFirstPenalty;
}

Stage17::Pair Stage17::drawPair(int kind, int side) {
    Fraction first, second;
    bool firstBigger = true;
    if (kind == 0) {
        // n is 1 to 7 and the second denominator n + 2 to 9, so the first fraction is the bigger
        // one. With n = 7 the remainder is by 1, leaving 7/8 against 7/9.
        const int n = int(randomDraw() % 7) + 1;
        first = {n, n + 1};
        second = {n, n + 2 + int(randomDraw() % unsigned(8 - n))};
    } else {
        // d is 3 to 6 and c just over half of it: 2/3, 3/4, 3/5 or 4/6. As c stays below d, the
        // remainder by d - c further down never divides by zero.
        const int d = int(randomDraw() % 4) + 3;
        const int c = d / 2 + 1;
        first = {c, d};
        if (kind == 1) {
            // Adding 1 and 2 pulls a fraction above one half towards one half, so the second is
            // smaller: 2/3 against 3/5.
            second = {c + 1, d + 2};
        } else {
            // Adding at least 2 to both parts of a fraction below 1 makes it bigger, and the
            // numerator stops at d + 1, so it remains below 1: 4/6 meets 6/8 or 7/8.
            second = {c + 2 + int(randomDraw() % unsigned(d - c)), d + 2};
            firstBigger = false;
        }
    }
    if ((side == 0) != firstBigger) std::swap(first, second);
    return {first, second};
}

// The play start after the count-in and after every slide.
void Stage17::goNextRound() {
    // Set once per slide end, this pace serves both the verdict on the current question and the
    // slide of the next one.
    pace_ = paceAt(roundCount);
    if (roundCount == 0) {
        gameStatus = GAME_STATUS_READY;
        displayNewQuestion();
        return;
    }
    // Banks the question just answered, penalty included, before the timer reset. The last
    // question never comes back here, so displayPassGame adds its time itself.
    questionTimeSum_ += roundScore;
    resetTimerModeTimer();
    startTimeModeTimer();
}

void Stage17::displayNewQuestion() {
    // Counted when shown, not when answered, so roundCount is already 12 while the twelfth
    // question is being judged.
    ++roundCount;
    const int kind = takeFromPool(kindPool_);
    const int side = takeFromPool(sidePool_);
    const Pair pair = drawPair(kind, side);
    slideIn(left_, pair.left, leftCentreX_, -1, true);
    slideIn(right_, pair.right, rightCentreX_, 1, false);
    playEffectChangeQuestion();
    scheduleOnce(&Stage17::nextPlayLater, pace_);
}

// The new half comes from below (direction -1) or above (+1) by its numerator's height plus half
// the screen, and pushes the old one ahead of it: off the top on the left, below the buttons on the
// right, where it stays until the next attempt.
void Stage17::slideIn(Half& current, const Fraction& fraction, float x, float direction, bool removeOld) {
    Half fresh = buildHalf(x, lineY_, fraction, false);
    // With lineY_ at 500 and a numerator 200 high, d is 600: a half from below starts at -100 and
    // ends at 500, while the old one goes from 500 to 1100.
    const float d = lineY_ + fresh.numerator->contentSize().height / 2;
    const eng::Vec2 move{0, -direction * d};
    for (eng::Node* node : {static_cast<eng::Node*>(fresh.line), static_cast<eng::Node*>(fresh.numerator),
                            static_cast<eng::Node*>(fresh.denominator)}) {
        node->setPosition(x, lineY_ + direction * d);
        node->runAction(eng::moveBy(pace_, move));
    }
    for (eng::Node* node : {static_cast<eng::Node*>(current.line), static_cast<eng::Node*>(current.numerator),
                            static_cast<eng::Node*>(current.denominator)}) {
        if (removeOld)
            node->runAction(eng::sequence(eng::moveBy(pace_, move), eng::removeSelf()));
        else
            node->runAction(eng::moveBy(pace_, move));
    }
    // Drops nodes that earlier slides have removed. The half pushed out just now still has its
    // parent and stays listed until a later call.
    boardNodes_.erase(std::remove_if(boardNodes_.begin(), boardNodes_.end(),
                                     [](const eng::Ref<eng::Node>& node) { return !node->parent(); }),
                      boardNodes_.end());
    current = fresh;
}

void Stage17::playEffectChangeQuestion() {
    SoundManager::playEffect(kChalkSound);
}

void Stage17::nextPlayLater(float) {
    startToPlay();
}

// --- answers

void Stage17::stageClick(eng::Vec2 location) {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    // Closes the question before anything else, so a second tap cannot answer it again.
    gameStatus = GAME_STATUS_READY;
    chosenSide_ = location.x < 0.5f * D::W() ? 0 : 1;
    stopTimerModeTimer();
    checkAnswer();
}

void Stage17::checkAnswer() {
    const Pair shown{left_.fraction, right_.fraction};
    const int bigger = shown.biggerSide();
    if (bigger == chosenSide_) {
        const float ms = roundScore * 1000;
        displayRoundResult(jiffy::fiveStepGrade(ms, minThreshold(), maxThreshold()), true, pace_);
        // The pulse must start before displayPassRound, which replaces left_ and right_. It lasts
        // 0.25 s, less than the shortest slide of 0.3 s, so it ends before an outgoing left half
        // is removed.
        const Half& winner = bigger == 0 ? left_ : right_;
        for (eng::Node* node :
             {static_cast<eng::Node*>(winner.line), static_cast<eng::Node*>(winner.denominator),
              static_cast<eng::Node*>(winner.numerator)})
            node->runAction(eng::sequence(eng::scaleTo(0.1f, 2), eng::delay(0.1f), eng::scaleTo(0.05f, 1)));
    } else {
        if (instantFail(kFailReason)) return;
        // The count goes up first, so the fourth wrong tap is the first to cost 8 s. Added to
        // roundScore, the penalty enters the mean like answering time.
        wrongPenalty_ = wrongTapPenalty(++wrongTapCount_);
        roundScore += wrongPenalty_;
        displayRoundResult(ROUND_RESULT_BAD, true, pace_);
    }
    if (roundCount >= questionCount_)
        displayPassGame();
    else
        displayPassRound();
}

// --- between questions and at the end

// The state stays 4 from the tap until the next question has slid in.
void Stage17::displayPassRound() {
    displayNewQuestion();
}

void Stage17::displayPassGame() {
    StageLayer::displayPassGame();
    // With 11 s banked and 1 s on the last question, the mean is 12 * 1000 / 12 = 1000 ms.
    const double ms = (questionTimeSum_ + double(roundScore)) * 1000 / questionCount_;
    totalScore = jiffy::floorClockMilliseconds(ms);
    scheduleOnce(&Stage17::goPassLater, kPassDelay);
}

void Stage17::goPassLater(float) {
    goPass();
}

// --- the rest of the contract

void Stage17::pause() {
    StageLayer::pause();
}

void Stage17::resume() {
    StageLayer::resume();
}

void Stage17::startTutorial() {
    StageLayer::startTutorial();
}

void Stage17::stopTutorial() {
    StageLayer::stopTutorial();
}
