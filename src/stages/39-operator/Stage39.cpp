/*
 * Plays ten rounds in which a row of labels slides in from the right and waits for the sign that
 * completes it. goNextRound may first swap the left button's sign; showQuiz then draws an equation
 * to suit the sign now visible, and clock and input open only when the slide ends. A tap or the
 * time limit closes the round through stopSelfTimer, which adds its time to timeSum_, and a
 * verdict leads on to displayPassRound or a fail. The times sprite's visibility is the only record
 * of which left sign is up, and roundCount indexes both per-round tables.
 */
#include "stages/39-operator/Stage39.h"

#include <string>
#include <utility>

#include <fmt/format.h>

#include "core/D.h"
#include "core/SoundManager.h"
#include "core/Utility.h"
#include "engine/action/Actions.h"
#include "engine/base/Random.h"
#include "play/StageRegistry.h"
#include "stages/39-operator/Stage39Quiz.h"

namespace {

const jiffy::StageRegistrar registrar(39, &Stage39::create);

// slideTimes_ has exactly ten entries, so a larger value would write past its end; the slide
// formula also divides by kRounds - 1, so it needs at least two rounds.
constexpr int kRounds = 10;
constexpr float kFirstSlide = 0.5f;  // seconds: round 1's equation slides in this long ...
constexpr float kLastSlide = 0.05f;  // ... and round 10's this long
constexpr float kAnswerTimeLimit = 5.0f;
constexpr float kWrongPenaltyFactor = 1.5f;  // x MIN, in arcade mode
constexpr float kSignFlip = 0.1f;            // seconds each way
constexpr float kVerdictAfterTap = 0.3f;     // seconds after the operator has changed
constexpr float kVerdictHold = 0.3f;
constexpr float kPassDelay = 1.0f;
constexpr float kFailDelay = 0.5f;
constexpr float kQuizHeight = 0.55f;  // of the screen
constexpr int kFlipChance = 50;       // in 100, before every round
constexpr int kLargestOperand = 20;
constexpr const char* kClickSound = "14_clickTheBomb.mp3";

// An operand drawn from 1..last without 2 (so that 2 ? 2 = 4 cannot read true twice), by the
// engine array's own pick.
int pickWithoutTwo(int last) {
    eng::Ref<eng::Array> values = eng::Array::create();
    for (int n = 1; n <= last; ++n)
        if (n != 2) values->add(eng::String::create(fmt::format("{}", n)));
    const auto* picked = static_cast<const eng::String*>(values->randomObject());
    return picked ? std::stoi(picked->text()) : 1;
}

int drawBelow(int below) {
    return int(eng::Random::shared().next() % below);
}

}  // namespace

Stage39::Stage39() : sounds_({kClickSound}) {
    addStageThresholds(39);
}

// --- the scene

void Stage39::initStage() {
    setScoreMode(SCORE_MODE_MILLISECONDS);
    // The clock has to wait until the equation has arrived, so startSelfTimer starts it by hand.
    setIsTimerAutoStart(false);

    eng::Sprite* background = jiffy::makeSprite("13_bg.png");
    background->setPosition(D::Center());
    addChild(background, -2);

    auto button = [this](std::size_t i) { return static_cast<eng::Node*>(colorButtons->at(i)); };
    timesSign_ = jiffy::makeSprite("stage39_btn03.png");
    divideSign_ = jiffy::makeSprite("stage39_btn04.png");
    plusSign_ = jiffy::makeSprite("stage39_btn01.png");
    minusSign_ = jiffy::makeSprite("stage39_btn02.png");
    placeSign(timesSign_, button(0));
    placeSign(divideSign_, button(0));
    placeSign(plusSign_, button(1));
    placeSign(minusSign_, button(2));

    quiz_ = Stage39Quiz::create();
    quiz_->setPosition(1.5f * D::W(), kQuizHeight * D::H());
    addChild(quiz_);
    startTutorial();
}

// A sign stands on the middle of its button, beside it in the button's parent.
void Stage39::placeSign(eng::Sprite* sign, const eng::Node* button) {
    if (!button) return;
    const eng::Rect box = button->boundingBox();
    sign->setPosition(box.origin.x + box.size.width / 2, box.size.height / 2);
    button->parent()->addChild(sign, button->zOrder());
}

// --- an attempt

void Stage39::resetStage() {
    StageLayer::resetStage();
    totalScore = 0;
    roundScore = 0;
    resetTimerModeTimer();

    // A flip left running would still end in showQuiz and send an equation into the new attempt,
    // so the actions stop before times becomes the starting sign.
    timesSign_->stopAllActions();
    divideSign_->stopAllActions();
    timesSign_->setVisible(true);
    timesSign_->setScale(1);
    divideSign_->setVisible(false);
    divideSign_->setScale(1);

    quiz_->stopAllActions();
    quiz_->operatorNode()->stopAllActions();  // a retry in the middle of an operator change
    quiz_->operatorNode()->setScale(1);
    quiz_->setEquation("", "", "", "");
    // Uses the width that setEquation has just recomputed; half a row beyond the right edge hides
    // the row completely.
    quiz_->setPosition(D::W() + quiz_->rowWidth() / 2, quiz_->y());

    roundLimit_ = kRounds;
    // Thresholds are in milliseconds, timeSum_ in seconds: a minimum of 1000 gives 1000 x 1.5 /
    // 1000 = 1.5 s.
    wrongPenalty_ = minThreshold() * kWrongPenaltyFactor / 1000;
    answerTimeLimit_ = kAnswerTimeLimit;
    fillRoundTable();
    timeSum_ = 0;
    isAnswerOpen_ = false;
    startToPlay();
}

// Slide times quicken from 0.5 s to 0.05 s; the kinds are 0..9 mod 3 in random order: four left,
// three middle, three right.
void Stage39::fillRoundTable() {
    // Index 3, for example, gets 0.5 + 3 x (-0.45) / 9 = 0.35 s.
    for (int r = 0; r < kRounds; ++r)
        slideTimes_[std::size_t(r)] = kFirstSlide + float(r) * (kLastSlide - kFirstSlide) / (kRounds - 1);
    kinds_.clear();
    eng::Ref<eng::Array> pool = Utility::getRandomArrayBetweenTwoInteger(0, kRounds - 1);
    while (!pool->empty()) {
        // The Ref keeps the drawn string alive until it has been read and removed from the pool.
        eng::Ref<eng::Object> taken = pool->randomObject();
        kinds_.push_back(std::stoi(static_cast<eng::String*>(taken.get())->text()) % 3);
        pool->remove(taken);
    }
}

// --- a round

void Stage39::goNextRound() {
    for (eng::Sprite* sign : {timesSign_, divideSign_}) {
        sign->stopAllActions();
        sign->setScale(1);
    }
    quiz_->stopAllActions();
    totalScore = 0;
    roundScore = 0;
    resetTimerModeTimer();

    if (drawBelow(100) < kFlipChance) {
        showQuiz();
        return;
    }
    eng::Sprite* shown = timesShown() ? timesSign_ : divideSign_;
    // The equation waits for the flip because its choice depends on the visible sign: 0.1 s of
    // shrinking here, then 0.15 s of growing and settling.
    shown->runAction(eng::sequence(eng::scaleTo(kSignFlip, 0), eng::call([this] { changeLeftOperator(); })));
}

bool Stage39::timesShown() const {
    return timesSign_->isVisible();
}

// Runs once the visible sign has shrunk to nothing. Both pointers are picked before any visibility
// changes, since timesShown() reads that visibility.
void Stage39::changeLeftOperator() {
    eng::Sprite* shown = timesShown() ? timesSign_ : divideSign_;
    eng::Sprite* other = shown == timesSign_ ? divideSign_ : timesSign_;
    shown->setVisible(false);
    shown->setScale(1);
    other->setVisible(true);
    other->setScale(0);
    other->runAction(eng::sequence(eng::scaleTo(kSignFlip, 1.5f), eng::scaleTo(kSignFlip / 2, 1),
                                   eng::call([this] { showQuiz(); })));
}

void Stage39::showQuiz() {
    const Equation e = drawEquation(kinds_[std::size_t(roundCount)], timesShown());
    quiz_->setEquation(fmt::format("{}", e.a), "?", fmt::format("{}", e.b), fmt::format("{}", e.c));
    const float W = D::W();
    quiz_->setPosition(W + quiz_->rowWidth() / 2, quiz_->y());
    // Taps are ignored during the whole slide: only startSelfTimer, called on arrival, sets
    // isAnswerOpen_.
    quiz_->runAction(eng::sequence(eng::moveTo(slideTimes_[std::size_t(roundCount)], {W / 2, quiz_->y()}),
                                   eng::call([this] { startSelfTimer(); })));
}

// Exactly one of the three signs on offer makes the result true. With operands of 1 or more, plus
// and times agree only on 2 and 2, and minus and divide only on 4 and 2, so just those pairs are
// kept out, and only while the rival sign is on the left button.
Stage39::Equation Stage39::drawEquation(int kind, bool timesShown) {
    eng::Random& random = eng::Random::shared();
    Equation e;
    switch (kind) {
        case kAdd:
            e.a = int(random.next() % kLargestOperand) + 1;
            e.b = e.a == 2 && timesShown ? pickWithoutTwo(kLargestOperand)
                                         : int(random.next() % kLargestOperand) + 1;
            e.c = e.a + e.b;
            return e;
        case kSubtract:
            // 4 - 2 = 2 would read true for divide too: while divide shows, that pair is drawn again.
            do {
                e.a = int(random.next() % kLargestOperand) + 1;
                e.b = int(random.next() % kLargestOperand) + 1;
                // The larger operand goes first, so the result is never negative; equal operands
                // give 0.
                if (e.b > e.a) std::swap(e.a, e.b);
            } while (!timesShown && e.a == 4 && e.b == 2);
            e.c = e.a - e.b;
            return e;
        default: {
            const int first = int(random.next() % 9) + 1;
            // With first = 3, most is 20 / 3 = 6; second = 5 then gives 3 x 5 = 15, or as a
            // division 15 / 5 = 3 or 15 / 3 = 5.
            const int most = kLargestOperand / first;  // the largest m with m x first <= 20
            // Barring 2 beside 2 serves both forms: 2 x 2 = 4 also holds with plus, and 4 / 2 = 2
            // also holds with minus.
            const int second = first == 2 ? pickWithoutTwo(most) : int(random.next() % most) + 1;
            if (timesShown) return {first, second, first * second};
            // Divide: p / q = d or p / d = q, with p = d x q.
            const int product = first * second;
            if (random.next() % 2 == 0) return {product, second, first};
            return {product, first, second};
        }
    }
}

// The clock counts up from zero, so roundScore ends as the seconds taken to answer, without the
// slide.
void Stage39::startSelfTimer() {
    setIsTimerCountDown(false);
    setTimerLimit(answerTimeLimit_);
    totalScore = 0;
    roundScore = 0;
    startTimeModeTimer();
    isAnswerOpen_ = true;
}

// Must run once a round, as a second call would add the same roundScore again.
void Stage39::stopSelfTimer() {
    stopTimerModeTimer();
    timeSum_ += roundScore;
}

// --- answers

void Stage39::stageClick(eng::Vec2 location) {
    if (gameStatus != GAME_STATUS_PLAYING || !isAnswerOpen_) return;
    const float W = D::W();
    // Lanes carry the same numbers as Kind: with W = 600, x = 100 gives 0 (left sign), 300 gives 1
    // (plus) and 500 gives 2 (minus).
    const int column = jiffy::laneBetween(location.x, W / 3, 2 * W / 3, jiffy::OnBorder::Right);
    playClickSound();
    touchIndex(column);
}

void Stage39::playClickSound() {
    SoundManager::playEffect(kClickSound);
}

void Stage39::touchIndex(int column) {
    // Closed first, so that further taps while the verdict is pending change nothing.
    isAnswerOpen_ = false;
    stopSelfTimer();
    const int kind = kinds_[std::size_t(roundCount)];
    static constexpr const char* kSigns[] = {"x", "+", "-"};
    // The row takes the tapped sign whether it is right or wrong; "u" stands in for "x" while the
    // left button shows divide.
    quiz_->changeOperator(column == 0 && !timesShown() ? "u" : kSigns[column]);
    const float wait = quiz_->operatorChangeTime() + kVerdictAfterTap;
    if (column == kind)
        scheduleOnce(&Stage39::answerRightLater, wait);
    else
        scheduleOnce(&Stage39::answerWrongLater, wait);
}

void Stage39::answerRightLater(float) {
    showAnswerRight();
}

void Stage39::answerWrongLater(float) {
    showAnswerWrong();
}

void Stage39::timerTimeOut() {
    stopSelfTimer();
    isAnswerOpen_ = false;
    showAnswerMiss();
}

void Stage39::showAnswerRight() {
    const float ms = roundScore * 1000;
    displayRoundResult(jiffy::midpointGrade(ms, minThreshold(), maxThreshold()), true, kVerdictHold);
    scheduleOnce(&Stage39::passRoundLater, kVerdictHold);
}

void Stage39::showAnswerWrong() {
    displayRoundResult(ROUND_RESULT_BAD, true, kVerdictHold);
    // stopSelfTimer has already added the round's own time, so only the penalty is added here.
    // roundScore itself stays unchanged, hence the sum passed to the label.
    timeSum_ += wrongPenalty_;
    updateScoreLb(roundScore + wrongPenalty_);
    // On true the chain of rounds ends here, with no passRoundLater scheduled.
    if (instantFail("INSTANT_FAIL_STAGE39_TAP_WRONG")) return;
    scheduleOnce(&Stage39::passRoundLater, kVerdictHold);
}

// The round counts its full 5 s and nothing more.
void Stage39::showAnswerMiss() {
    displayRoundResult(ROUND_RESULT_BAD, true, kVerdictHold);
    if (instantFail("INSTANT_FAIL_STAGE39_TIME_OUT")) return;
    scheduleOnce(&Stage39::passRoundLater, kVerdictHold);
}

void Stage39::passRoundLater(float) {
    displayPassRound();
}

// --- between rounds and at the end

void Stage39::displayPassRound() {
    if (!countRoundAndPassLast(roundLimit_)) return;
    // The same node carries the next equation, so startToPlay waits until the row has left past
    // the left edge.
    quiz_->runAction(
        eng::sequence(eng::moveTo(slideTimes_[std::size_t(roundCount)], {-quiz_->rowWidth() / 2, quiz_->y()}),
                      eng::call([this] { startToPlay(); })));
}

void Stage39::displayPassGame() {
    // A sum of 12 s over ten rounds gives 12 x 1000 / 10 = 1200 ms.
    passPlayWith(timeSum_ * 1000 / float(roundLimit_), kPassDelay);
}

void Stage39::displayFail() {
    // Tested before the base call, so a call outside play schedules no goFail.
    if (gameStatus != GAME_STATUS_PLAYING) return;
    StageLayer::displayFail();
    scheduleOnce(&Stage39::goFailLater, kFailDelay);
}

void Stage39::goFailLater(float) {
    goFail();
}

// --- pause and the rest of the contract

// The operator's change runs on a label inside the quiz, which the base's pause does not reach.
void Stage39::pause() {
    StageLayer::pause();
    holdForPause(quiz_->operatorNode());
}

void Stage39::resume() {
    StageLayer::resume();
}

void Stage39::startTutorial() {
    StageLayer::startTutorial();
}

void Stage39::stopTutorial() {
    StageLayer::stopTutorial();
}

void Stage39::delayToCheckAnswer() {
    armDeferredJudge(&Stage39::checkAnswer, 0.2f);
}

void Stage39::checkAnswer(float dt) {
    if (!deferredJudgeDue(&Stage39::checkAnswer, dt)) return;
    if (stageCounter < 0)
        displayFail();
    else if (stageCounter == 0 && !kinds_.empty())
        displayPassRound();
    else if (stageCounter == 0)
        displayPassGame();
}
