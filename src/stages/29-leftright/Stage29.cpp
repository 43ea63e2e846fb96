/*
 * Plays a counting game in rounds. resetStage deals the counts and waits, goNextRound clears the
 * state for roundCount and schedules startSelfTimer, which shows the sign, tilts the needle,
 * starts the clock and opens the taps. stageClick turns a touch into a side, touchIndex counts it,
 * and delayToCheckAnswer stops the clock and arms checkAnswer, which compares both tap counts with
 * the asked one. A round's time and penalties gather in timeTotal_ in seconds, and are turned into
 * milliseconds for grading and for the final mean.
 */
#include "stages/29-leftright/Stage29.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

#include "core/D.h"
#include "engine/action/Actions.h"
#include "engine/base/Random.h"
#include "engine/text/LabelBMFont.h"
#include "play/StageRegistry.h"

namespace {

const jiffy::StageRegistrar registrar(29, &Stage29::create);

constexpr int kRounds = 8;
// The sign gives the side, positive for right and negative for left, and the size gives the taps.
// No entry may be 0, since askedCount returns 0 for a roundCount past the list.
constexpr std::array<int, kRounds> kCounts = {2, 3, 4, 6, -2, -3, -4, -6};
constexpr float kShortestWait = 0.8f;    // s
constexpr float kLongestWait = 2.5f;     // s
constexpr float kTimeLimit = 5.0f;       // s
constexpr float kPenaltyOfMin = 1.5f;    // a wrong round or a time-out costs 1.5 MIN more
constexpr float kJudgeDelay = 0.2f;      // s: taps within it still count
constexpr float kJudgeTick = 0.05f;      // s
constexpr float kNextRoundDelay = 0.5f;  // s
constexpr float kPassDelay = 1.0f;       // s
constexpr float kFailDelay = 0.5f;       // s
// Six taps make 40 degrees, so from kLevelAngle the largest counts tilt the needle to -85 or -5,
// still inside the -90 to 0 that shownAngle allows.
constexpr float kDegreesPerTap = 6.6666665f;
constexpr float kLevelAngle = -45;   // degrees
constexpr float kWobbleTime = 0.1f;  // s, each half of a wobble
constexpr std::uint8_t kSignOpacity = 76;
constexpr const char* kCountFont = "Magnum_308px.fnt";
constexpr const char* kSignFont = "Magnum_160px.fnt";

unsigned randomDraw() {
    return eng::Random::shared().next();
}

// Moves a random remaining entry to the end of the new order until none is left.
template <class T>
std::vector<T> shuffled(std::vector<T> remaining) {
    // The parameter is the function's own copy, so erasing from it leaves the caller's list alone.
    // Equal entries are moved one by one and none is lost.
    std::vector<T> order;
    while (!remaining.empty()) {
        const std::size_t picked = std::size_t(randomDraw() % remaining.size());
        order.push_back(remaining[picked]);
        remaining.erase(remaining.begin() + long(picked));
    }
    return order;
}

}  // namespace

Stage29::Stage29() {
    addStageThresholds(29);
}

Stage29::~Stage29() = default;

// --- the round lists

std::vector<int> Stage29::shuffledCounts() {
    return shuffled(std::vector<int>(kCounts.begin(), kCounts.end()));
}

// The waits are kept as six-decimal texts, so they are that exact.
std::vector<float> Stage29::shuffledWaits() {
    std::vector<float> waits;
    for (int e = 0; e < kRounds; ++e) {
        // Dividing by kRounds - 1 includes both ends: entry 0 is 0.8 s, entry 1 is 0.8 + 1.7 / 7 =
        // 1.042857 s and entry 7 is 2.5 s.
        const double wait = kShortestWait + (kLongestWait - kShortestWait) * double(e) / (kRounds - 1);
        waits.push_back(float(std::round(wait * 1e6) / 1e6));
    }
    return shuffled(waits);
}

float Stage29::shownAngle(float target, bool& inside) {
    const float angle = std::clamp(target, -90.0f, 0.0f);
    // The exact comparison works because clamp hands back an in-range value unchanged. A target of
    // -95 gives -90 and inside = false, and the needle then rests without shaking.
    inside = angle == target;
    return angle;
}

// --- the scene

void Stage29::initStage() {
    setScoreMode(SCORE_MODE_MILLISECONDS);
    setIsTimerAutoStart(false);
    // On an empty list size() - 1 would wrap round to a huge index, hence the check. The height
    // read here later sets how high the needle stands.
    if (!colorButtons->empty())
        buttonSize_ = static_cast<eng::Node*>(colorButtons->at(colorButtons->size() - 1))->contentSize();

    eng::Sprite* board = jiffy::makeSprite("13_bg.png");
    board->setPosition(D::CX(), D::CY());
    addChild(board, -1);

    const std::array<eng::Sprite*, 2> buttons = jiffy::useBigButtons(this);
    eng::Sprite* left = buttons[0];
    eng::Sprite* right = buttons[1];
    eng::Sprite* leftArrow = jiffy::makeSprite("23_Rarrow.png");
    leftArrow->setPosition(0.25f * left->contentSize().width, 0.5f * left->contentSize().height);
    left->addChild(leftArrow);
    eng::Sprite* rightArrow = jiffy::makeSprite("23_Rarrow.png");
    rightArrow->setFlipX(true);
    rightArrow->setPosition(0.75f * right->contentSize().width, 0.5f * right->contentSize().height);
    right->addChild(rightArrow);

    // The count sits at 0.65 of the left button's width, clear of the arrow at 0.25; the right
    // button mirrors this with 0.35 and 0.75.
    leftCountLabel_ = eng::LabelBMFont::create("0", kCountFont);
    leftCountLabel_->setPosition(0.65f * left->boundingBox().size.width,
                                 0.5f * left->boundingBox().size.height);
    left->addChild(leftCountLabel_, left->zOrder());
    rightCountLabel_ = eng::LabelBMFont::create("0", kCountFont);
    rightCountLabel_->setPosition(0.35f * right->boundingBox().size.width,
                                  0.5f * right->boundingBox().size.height);
    right->addChild(rightCountLabel_, right->zOrder());

    needle_ = jiffy::makeSprite("00_Ybt.png");
    needle_->setAnchorPoint({0, 0});
    needle_->setPosition(D::CX(), buttonSize_.height);
    needle_->setRotation(kLevelAngle);
    addChild(needle_, -1);

    startTutorial();
}

// --- an attempt

void Stage29::resetStage() {
    StageLayer::resetStage();
    removeSigns();
    counts_ = shuffledCounts();
    waits_ = shuffledWaits();
    roundsTotal_ = int(counts_.size());
    timeLimit_ = kTimeLimit;
    // The threshold is in milliseconds and the penalty in seconds: a minimum of 1000 gives 1000 *
    // 1.5 / 1000 = 1.5 s.
    wrongPenalty_ = minThreshold() * kPenaltyOfMin / 1000;
    timeTotal_ = 0;
    leftTaps_ = rightTaps_ = 0;
    leftCountLabel_->setString(fmt::format("{}", leftTaps_));
    rightCountLabel_->setString(fmt::format("{}", rightTaps_));
    baseAngle_ = kLevelAngle;
    needleAngle_ = kLevelAngle;
    degreesPerTap_ = kDegreesPerTap;
    // Taps stay shut until startSelfTimer shows a sign, so touches during the wait change nothing.
    acceptTaps_ = false;
    // The wobble takes its angle from needleAngle_, so it restarts after that has been set.
    // startToPlay comes last, when the lists, totals and labels are ready for the first round.
    restartWobble();
    startToPlay();
}

void Stage29::removeSigns() {
    // The count text is a child of the sign, so taking the sign out of the scene takes the text
    // with it.
    for (const eng::Ref<eng::Node>& sign : signs_) sign->removeFromParent(true);
    signs_.clear();
}

int Stage29::askedCount() const {
    return roundCount < int(counts_.size()) ? counts_[std::size_t(roundCount)] : 0;
}

// --- a round

void Stage29::goNextRound() {
    // Clearing this lets delayToCheckAnswer arm again; left set, it would return at once and the
    // new round would never be judged by taps.
    isCheckingAnswer = false;
    totalScore = 0;
    roundScore = 0;
    resetTimerModeTimer();
    leftTaps_ = rightTaps_ = 0;
    leftCountLabel_->setString("0");
    rightCountLabel_->setString("0");
    // Level again after the last round's taps, so the needle gives no hint of the side while the
    // player waits.
    needleAngle_ = baseAngle_;
    restartWobble();
    removeSigns();
    const float wait = roundCount < int(waits_.size()) ? waits_[std::size_t(roundCount)] : kShortestWait;
    scheduleOnce(&Stage29::startSelfTimer, wait);
}

// The sign: a dark plate at the upper right with "R n" or "L n".
void Stage29::startSelfTimer(float) {
    const int n = askedCount();
    // The tilt is the exact opposite of the asked taps. For n = 3 the needle goes to -45 - 20 =
    // -65 degrees, and three right taps of +6.67 bring it back to -45; for n = -3 it starts at -25
    // and left taps lower it.
    needleAngle_ = -float(n) * degreesPerTap_ + baseAngle_;
    restartWobble();

    eng::Sprite* sign = jiffy::makeSprite("00_Rbt.png");
    const eng::Size size = sign->contentSize();
    sign->setPosition(D::W() - 0.75f * size.width, 0.7f * D::H());
    sign->setColor({0, 0, 0});
    sign->setOpacity(kSignOpacity);
    addChild(sign, 20);
    signs_.emplace_back(sign);
    eng::LabelBMFont* ask =
        eng::LabelBMFont::create(fmt::format("{} {}", n > 0 ? 'R' : 'L', std::abs(n)), kSignFont);
    ask->setPosition(0.5f * size.width, 0.2f * size.height);
    sign->addChild(ask);

    setIsTimerCountDown(false);
    setTimerLimit(timeLimit_);
    startTimeModeTimer();
    acceptTaps_ = true;
}

void Stage29::stopSelfTimer() {
    stopTimerModeTimer();
    // roundScore is in seconds. Adding it here charges the round's time once, whether the judge
    // then finds the answer right or wrong.
    timeTotal_ += roundScore;
}

// --- taps

void Stage29::stageClick(eng::Vec2 location) {
    if (gameStatus != GAME_STATUS_PLAYING || !acceptTaps_) return;
    // A touch exactly on the middle line counts as right.
    touchIndex(location.x >= D::CX() ? 1 : 0);
}

void Stage29::touchIndex(int side) {
    const int n = askedCount();
    const int asked = n > 0 ? 1 : 0;
    // The wrong tap is still counted below, and that nonzero count is what makes checkAnswer
    // reject the round.
    if (side != asked) delayToCheckAnswer();  // one tap on the other side decides the round
    int& taps = side == 1 ? rightTaps_ : leftTaps_;
    taps += 1;
    (side == 1 ? rightCountLabel_ : leftCountLabel_)->setString(fmt::format("{}", taps));
    needleAngle_ += side == 1 ? degreesPerTap_ : -degreesPerTap_;
    // Reaching the count arms the judge but leaves taps open, so a further tap is still added.
    // Asked for three, a fourth tap inside the delay makes the count 4 and the round wrong.
    if (side == asked && taps >= std::abs(n)) delayToCheckAnswer();
    restartWobble();
}

// Armed once a round: later taps do not restart the delay.
void Stage29::delayToCheckAnswer() {
    if (isCheckingAnswer) return;
    isCheckingAnswer = true;
    // The clock stops at the deciding tap, so the judging delay does not go into the score.
    stopSelfTimer();
    checkAnswerDelay = kJudgeDelay;
    // The cast picks the overload that takes dt; the base class's checkAnswer without arguments
    // shares the name.
    schedule(static_cast<void (Stage29::*)(float)>(&Stage29::checkAnswer), kJudgeTick);
}

void Stage29::checkAnswer(float dt) {
    // The delay is used up over several ticks and the judgement falls on a later tick than the one
    // that brings it to zero or below. At 0.05 s a tick, 0.2 s takes about four ticks, and the
    // next one judges.
    if (checkAnswerDelay > 0) {
        checkAnswerDelay -= dt;
        return;
    }
    // Unscheduling comes before the status check, so the judge also stops ticking when the play is
    // no longer running.
    unschedule(static_cast<void (Stage29::*)(float)>(&Stage29::checkAnswer));
    acceptTaps_ = false;
    if (gameStatus != GAME_STATUS_PLAYING) return;
    const int n = askedCount();
    const int asked = n > 0 ? rightTaps_ : leftTaps_;
    const int other = n > 0 ? leftTaps_ : rightTaps_;
    // Both conditions matter: for n = 4, four right taps and one left tap fail, and so do five
    // right taps.
    if (other == 0 && asked == std::abs(n))
        showAnswerRight();
    else
        showAnswerWrong();
}

void Stage29::showAnswerRight() {
    displayRoundResult(jiffy::midpointGrade(roundScore * 1000, minThreshold(), maxThreshold()));
    scheduleOnce(&Stage29::passRoundLater, kNextRoundDelay);
}

void Stage29::showAnswerWrong() {
    // stopSelfTimer has already added the time played, so just the penalty is added here. The
    // label shows both parts: 2 s played with a 1.5 s penalty reads as 3.5 s.
    timeTotal_ += wrongPenalty_;
    updateScoreLb(roundScore + wrongPenalty_);
    displayRoundResult(ROUND_RESULT_BAD);
    // When instantFail returns true no further round is scheduled.
    if (instantFail("INSTANT_FAIL_STAGE29_TOUCH_NUM_WRONG")) return;
    scheduleOnce(&Stage29::passRoundLater, kNextRoundDelay);
}

void Stage29::timerTimeOut() {
    acceptTaps_ = false;
    // This path does not go through stopSelfTimer, so the whole limit is added here along with the
    // penalty: 5 + 1.5 = 6.5 s for a minimum of 1000 ms.
    timeTotal_ += timeLimit_ + wrongPenalty_;
    updateScoreLb(timeLimit_ + wrongPenalty_);
    displayRoundResult(ROUND_RESULT_BAD);
    if (instantFail("INSTANT_FAIL_STAGE29_TIME_OUT")) return;
    scheduleOnce(&Stage29::passRoundLater, kNextRoundDelay);
}

// --- the needle

void Stage29::restartWobble() {
    // The wobble renews itself from its own last step, so the old chain has to be stopped first;
    // otherwise two chains would turn the needle at once.
    needle_->stopAllActions();
    balanceObjRotationAction();
}

// A small shake about the shown angle, then a rest of up to a second, for ever.
void Stage29::balanceObjRotationAction() {
    bool inside = true;
    const float angle = shownAngle(needleAngle_, inside);
    // The draw is unsigned and is cast to int before 15 is taken off, since an unsigned result
    // would wrap. The shake runs from -1.5 to 1.4 degrees in steps of 0.1.
    const float shake = inside ? float(int(randomDraw() % 30) - 15) / 10 : 0;
    const float rest = float(randomDraw() % 100) / 100;
    needle_->runAction(eng::sequence(eng::rotateTo(kWobbleTime, angle + shake),
                                     eng::rotateTo(kWobbleTime, angle), eng::delay(rest),
                                     eng::call([this] { balanceObjRotationAction(); })));
}

// --- between rounds and at the end

void Stage29::passRoundLater(float) {
    displayPassRound();
}

void Stage29::displayPassRound() {
    if (countRoundAndPassLast(roundsTotal_)) startToPlay();
}

void Stage29::displayPassGame() {
    // The mean is over the number of rounds, so penalties weigh like time: 12 s in total over
    // eight rounds gives 1500 ms.
    passPlayWith(jiffy::floorClockMilliseconds(double(timeTotal_) / roundsTotal_ * 1000), kPassDelay);
}

// Nothing calls it.
void Stage29::displayFail() {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    StageLayer::displayFail();
    scheduleOnce(&Stage29::goFailLater, kFailDelay);
}

void Stage29::goFailLater(float) {
    goFail();
}

void Stage29::startTutorial() {
    StageLayer::startTutorial();
}

void Stage29::stopTutorial() {
    StageLayer::stopTutorial();
}
