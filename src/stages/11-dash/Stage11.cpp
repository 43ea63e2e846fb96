/*
 * Sends family members dashing behind two hands with a slit between them, and the player taps the
 * lane of whoever ran past. A round goes from goNextRound, which picks the runners and closes the
 * hands, to startRunRound, which opens the slit and starts the clock and the repeating dash; a tap
 * or a time-out then leads through endRound to the next round. answerOpen_ lets taps in only while
 * the slit is open for play. Lane n belongs to member n, and a member's visible flag means that it
 * runs this round, while opacity hides it between dashes. timeSum_ gathers times and penalties for
 * the final mean.
 */
#include "stages/11-dash/Stage11.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/D.h"
#include "core/SoundManager.h"
#include "engine/action/Actions.h"
#include "engine/base/Random.h"
#include "engine/platform/TargetPlatform.h"
#include "play/StageRegistry.h"

namespace {

const jiffy::StageRegistrar registrar(11, &Stage11::create);

constexpr const char* kMembers[] = {"11_dad.png", "11_boy.png", "11_grandma.png"};
constexpr const char* kIcons[] = {"11_Rbt_icon.png", "11_Ybt_icon.png", "11_Bbt_icon.png"};
constexpr const char* kPressed[] = {"11_Rbt.png", "11_Ybt.png", "11_Bbt.png"};
constexpr const char* kDash = "09_throw.mp3";
constexpr const char* kFailReason = "INSTANT_FAIL_STAGE11_TAP_WRONG";
constexpr float kTimeLimit = 3.0f;     // s a round may take
constexpr float kDashPause = 1.0f;     // s between two dashes
constexpr float kFirstWait = 0.5f;     // s from closed hands to the dash, after round 1
constexpr float kFinalWait = 2.0f;     // s before the final round
constexpr float kFinalRunTime = 0.2f;  // s
constexpr float kFinalScale = 1.0f;
constexpr float kIpadScaleEnd = 1.15f;
constexpr float kClosedOverlap = 0.05f;  // of W each hand reaches past the middle when closed
constexpr float kRevealDelay = 1.0f;     // s from the end of a round to the next
constexpr float kPassDelay = 1.0f;       // s
constexpr int kFinalRounds = 1;

// A bound of 0 or less gives 0, since a remainder by zero is undefined; a bound of 3 gives 0, 1 or
// 2.
int randomBelow(int below) {
    return below > 0 ? int(eng::Random::shared().next() % unsigned(below)) : 0;
}

// 0..n-1 in random order, each drawn from those left.
std::vector<int> shuffledIndices(int n) {
    std::vector<int> left, order;
    for (int i = 0; i < n; ++i) left.push_back(i);
    while (!left.empty()) {
        const std::size_t pick = std::size_t(randomBelow(int(left.size())));
        order.push_back(left[pick]);
        left.erase(left.begin() + std::ptrdiff_t(pick));
    }
    return order;
}

// Takes the bounding box, which counts the current scale: a runner at 0.75 has to start nearer to
// the slit than one at 1.25.
float width(const eng::Node* node) {
    return node->boundingBox().size.width;
}
float height(const eng::Node* node) {
    return node->boundingBox().size.height;
}

}  // namespace

Stage11::Stage11() : sounds_({kDash}) {
    addStageThresholds(11);
    controlDemoKind = 2;
}

// --- the scene

void Stage11::initStage() {
    const float W = D::W();
    setScoreMode(SCORE_MODE_MILLISECONDS);
    setIsTimerAutoStart(false);
    auto* lastButton = static_cast<eng::Node*>(colorButtons->at(colorButtons->size() - 1));
    buttonSize_ = lastButton->contentSize();
    for (int lane = 0; lane < 3 && lane < int(colorButtons->size()); ++lane) {
        auto* button = static_cast<eng::Node*>(colorButtons->at(std::size_t(lane)));
        eng::Sprite* icon = jiffy::makeSprite(kIcons[lane]);
        icon->setPosition(buttonSize_.width / 2, buttonSize_.height / 2);
        button->addChild(icon, 1);
        icons_[std::size_t(lane)] = icon;
        eng::Sprite* pressed = jiffy::makeSprite(kPressed[lane]);
        pressed->setPosition(buttonSize_.width / 2, buttonSize_.height + pressed->contentSize().height / 2);
        button->addChild(pressed, 1);
        pressed_[std::size_t(lane)] = pressed;
    }
    eng::Sprite* background = jiffy::makeSprite("11_bg.jpeg");
    background->setPosition(D::CX(), D::CY());
    addChild(background, -1);

    leftHand_ = jiffy::makeSprite("11_hand.png");
    // With the anchor on the inner edge, a hand's x is the edge of the slit itself. The mirrored
    // right hand has the same anchor, so the two x values bound the gap and a dash can be measured
    // from them.
    leftHand_->setAnchorPoint({1, 0.5f});
    leftHand_->setPosition(0.5f * W, buttonSize_.height + leftHand_->contentSize().height / 2);
    addChild(leftHand_, 0);
    rightHand_ = jiffy::makeSprite("11_hand.png");
    rightHand_->setScaleX(-1);
    rightHand_->setAnchorPoint({1, 0.5f});
    rightHand_->setPosition(leftHand_->position());
    addChild(rightHand_, 0);

    if (scoreWord) reorderChild(scoreWord, 1);  // the fingers reach the top: keep the time in view
    for (int member = 0; member < 3; ++member) {
        eng::Sprite* sprite = jiffy::makeSprite(kMembers[member]);
        sprite->setPosition(0.5f * W, 0.6f * D::H());
        // One layer below the hands, so that they cover a runner on both sides of the slit.
        addChild(sprite, -1);
        members_[std::size_t(member)] = sprite;
    }
    startTutorial();
}

// --- an attempt

void Stage11::resetStage() {
    StageLayer::resetStage();
    const float W = D::W();
    for (int lane = 0; lane < 3; ++lane) {
        if (icons_[std::size_t(lane)]) icons_[std::size_t(lane)]->setVisible(true);
        if (pressed_[std::size_t(lane)]) pressed_[std::size_t(lane)]->setVisible(false);
    }
    // Stopping the hands also drops a verdict that endRound left waiting on the right hand; it
    // would otherwise move the new attempt on by a round.
    for (eng::Sprite* hand : {leftHand_, rightHand_}) {
        hand->stopAllActions();
        hand->unscheduleAllTimers();
    }
    for (eng::Sprite* member : members_) {
        member->stopAllActions();
        member->unscheduleAllTimers();
        member->setVisible(false);
    }
    // The ticks are children of the colour buttons, so they have to be taken off one by one
    // through this list.
    for (const auto& tick : ticks_) {
        tick->stopAllActions();
        tick->removeFromParent(true);
    }
    ticks_.clear();
    answered_.clear();
    scales_.clear();
    lastRoundTime_ = 0;
    timeSum_ = 0;
    answerOpen_ = false;

    table_.clear();
    penalty_ = 1.5f;
    tableRounds_ = 10;
    singleRounds_ = 6;
    runTimeStart_ = 0.6f;
    runTimeEnd_ = 0.2f;
    halfGapStart_ = 0.085f * W;
    halfGapEnd_ = 0.03f * W;
    scaleStart_ = 0.75f;
    scaleEnd_ = eng::targetPlatform() == eng::TargetPlatform::IPad ? kIpadScaleEnd : 1.25f;

    // Four dads, three boys and three grandmas, in random order; the scales likewise.
    for (int i : shuffledIndices(tableRounds_)) table_.push_back(i % 3);
    // Each step is used once: index 0 gives 0.75, index 9 the end value, and index 3 with an end
    // of 1.25 gives 0.75 + 0.5 * 3 / 9, about 0.92. The draw is separate from the members', so
    // size does not tell who runs.
    for (int j : shuffledIndices(tableRounds_))
        scales_.push_back(scaleStart_ + (scaleEnd_ - scaleStart_) * float(j) / float(tableRounds_ - 1));

    leftHand_->setPosition((0.5f + kClosedOverlap) * W, leftHand_->y());
    rightHand_->setPosition((0.5f - kClosedOverlap) * W, rightHand_->y());
    startToPlay();
}

// --- a round

void Stage11::resetObjs() {
    for (int lane = 0; lane < 3; ++lane) {
        icons_[std::size_t(lane)]->setVisible(true);
        pressed_[std::size_t(lane)]->setVisible(false);
    }
    // Opacity 0 matters as much as the visible flag: goNextRound makes the new runners visible
    // before the wait, and they must stay unseen until their first dash.
    for (eng::Sprite* member : members_) {
        member->stopAllActions();
        member->unscheduleAllTimers();
        member->setVisible(false);
        member->setOpacity(0);
        member->setPosition(D::W(), member->y());
    }
    for (const auto& tick : ticks_) tick->removeFromParent(true);
    ticks_.clear();
    answered_.clear();
    runners_.clear();
}

void Stage11::goNextRound() {
    const float W = D::W();
    resetObjs();
    // roundCount is raised only in startRunRound, so here it still holds the rounds already run, 0
    // before the first.
    const int done = roundCount;
    const int last = tableRounds_ - 1;
    int first = 0;
    if (stageFlag) {
        runTime_ = kFinalRunTime;
        halfGap_ = halfGapEnd_;
        scale_ = kFinalScale;
    } else {
        first = table_[std::size_t(std::min(done, last))];
        // Speed and gap move in a straight line over the table rounds. With 3 rounds done a dash
        // takes 0.6 - 0.4 * 3 / 9, about 0.47 s, and half the gap is 0.085 W - 0.055 W * 3 / 9,
        // about 0.067 W.
        runTime_ = runTimeStart_ + (runTimeEnd_ - runTimeStart_) * float(done) / float(last);
        halfGap_ = halfGapStart_ + (halfGapEnd_ - halfGapStart_) * float(done) / float(last);
        scale_ = scales_[std::size_t(std::min(done, last))];
    }
    // One runner in rounds 1 to 6, two in rounds 7 to 10, all three in the final. The second is
    // the next member in the circle, so it differs from the first: after 2 comes 0.
    std::vector<int> running;
    if (stageFlag)
        running = {0, 1, 2};
    else if (done < singleRounds_)
        running = {first};
    else
        running = {first, (first + 1) % 3};
    for (int member : running) {
        eng::Sprite* runner = members_[std::size_t(member)];
        runner->setScale(scale_);
        runner->setVisible(true);
        reorderChild(runner, -1);
        runners_.push_back(runner);
    }
    resetTimerModeTimer();
    // Closed hands overlap, the left one's inner edge at 0.55 W and the right one's at 0.45 W, so
    // no slit is left during the wait.
    leftHand_->setPosition((0.5f + kClosedOverlap) * W, leftHand_->y());
    rightHand_->setPosition((0.5f - kClosedOverlap) * W, rightHand_->y());
    if (stageFlag)
        scheduleOnce(&Stage11::startRunLater, kFinalWait);
    else if (done == 0)
        startRunRound();
    else
        scheduleOnce(&Stage11::startRunLater, kFirstWait);
}

void Stage11::startRunLater(float) {
    startRunRound();
}

// The hands must be in place before memberMoveAction, which takes the start and end of the dash
// from them. The clock starts here too, so a reaction is timed from the first dash and not from
// the wait before it.
void Stage11::startRunRound() {
    ++roundCount;
    const float W = D::W();
    leftHand_->setPosition(0.5f * W - halfGap_, leftHand_->y());
    rightHand_->setPosition(0.5f * W + halfGap_, rightHand_->y());
    startSelfTimer();
    answerOpen_ = true;
    memberMoveAction();
}

// Puts the runner's right edge on the slit's left edge, so it starts just behind the left hand;
// resetObjRightPos mirrors this.
void Stage11::resetObjLeftPos(eng::Node* runner) {
    runner->setPosition(leftHand_->x() - width(runner) / 2, runner->y());
}

void Stage11::resetObjRightPos(eng::Node* runner) {
    runner->setPosition(rightHand_->x() + width(runner) / 2, runner->y());
}

// One dash of every runner through the slit, in a fresh random direction; the first runner's
// action starts the next dash a second after this one.
void Stage11::memberMoveAction() {
    if (runners_.empty()) return;
    const bool rightwards = randomBelow(2) == 1;
    SoundManager::playEffect(kDash);
    const float H = D::H();
    // The dash ends with the runner's centre at the middle of the far hand, past the slit.
    const float endX =
        rightwards ? rightHand_->x() + width(rightHand_) / 2 : leftHand_->x() - width(leftHand_) / 2;
    const std::size_t count = runners_.size();
    for (std::size_t i = 0; i < count; ++i) {
        eng::Sprite* runner = runners_[i];
        // A lone runner keeps to mid-height. Of two, the second runs half the first one's height
        // lower; of three, each runs 0.35 of its height below the one before, starting from 0.55
        // H.
        float y = 0.5f * H;
        if (count == 2 && i == 1) y = 0.5f * H - height(runners_[0]) / 2;
        if (count == 3) y = 0.55f * H - float(i) * 0.35f * height(runner);
        runner->setPosition(runner->x(), y);
        if (rightwards)
            resetObjLeftPos(runner);
        else
            resetObjRightPos(runner);
        runner->setOpacity(255);
        eng::Action* dash = eng::moveTo(runTime_, {endX, y});
        // Hides the runner by opacity at once. Clearing the visible flag instead would make
        // isRunner judge a right tap as wrong.
        eng::Action* gone = eng::fadeTo(0, 0);
        // Only the first runner restarts the dash, or the loops would multiply. Round 1 at 0.6 s a
        // dash starts one at 0 and 1.6 s within its 3 s limit; a round at 0.2 s starts them at 0,
        // 1.2 and 2.4 s.
        if (i == 0)
            runner->runAction(
                eng::sequence(dash, gone, eng::delay(kDashPause), eng::call([this] { memberMoveAction(); })));
        else if (count == 3)
            runner->runAction(eng::sequence(dash, gone, eng::delay(kDashPause)));
        else
            runner->runAction(eng::sequence(dash, gone));
    }
}

void Stage11::startSelfTimer() {
    lastRoundTime_ = 0;
    setIsTimerCountDown(false);
    setTimerLimit(kTimeLimit);
    startTimeModeTimer();
}

// Books roundScore into the sum, so it must run once a round, and roundScore must hold its final
// value by then.
void Stage11::stopSelfTimer() {
    stopTimerModeTimer();
    lastRoundTime_ = roundScore;
    timeSum_ += roundScore;
}

// --- taps

void Stage11::stageClick(eng::Vec2 location) {
    if (gameStatus != GAME_STATUS_PLAYING || !answerOpen_) return;
    const float W = D::W();
    checkAnswerBtnIndex(jiffy::laneBetween(location.x, W / 3, 2 * W / 3, jiffy::OnBorder::Right));
}

bool Stage11::isRunner(int member) const {
    return members_[std::size_t(member)]->isVisible();
}

bool Stage11::isAnswered(int lane) const {
    return std::find(answered_.begin(), answered_.end(), lane) != answered_.end();
}

void Stage11::checkAnswerBtnIndex(int lane) {
    icons_[std::size_t(lane)]->setVisible(false);
    pressed_[std::size_t(lane)]->setVisible(true);
    // A wrong tap costs the time so far and the penalty: at 0.7 s it adds 0.7 + 1.5 = 2.2 s. It
    // ends the round even when another runner was already found.
    if (!isRunner(lane)) {
        stopSelfTimer();
        answered_.clear();
        timeSum_ += penalty_;
        displayRoundResult(ROUND_RESULT_BAD);
        endRound(true, 0, D::W());
        return;
    }
    // A second tap on a found lane adds nothing, so answered_ holds distinct right lanes and
    // comparing its size with runners_ is enough to tell that all are found.
    if (!isAnswered(lane)) {
        answered_.push_back(lane);
        auto* button = static_cast<eng::Node*>(colorButtons->at(std::size_t(lane)));
        eng::Sprite* tick = jiffy::makeSprite("11_tick.png");
        tick->setPosition(buttonSize_.width / 2, buttonSize_.height / 2);
        button->addChild(tick);
        ticks_.emplace_back(tick);
        eng::Sprite* picture = pressed_[std::size_t(lane)];
        picture->stopAllActions();
        picture->setScale(1);
        picture->runAction(eng::sequence(eng::scaleTo(0.1f, 1.5f), eng::scaleTo(0.05f, 1)));
    }
    if (answered_.size() < runners_.size()) return;
    stopSelfTimer();
    answered_.clear();
    const float ms = lastRoundTime_ * 1000;
    displayRoundResult(jiffy::gradeAtMost(ms, 500, 600, 750));
    endRound(false, 0, D::W());
}

// The runners stand still in the open, the hands pull apart, and a second later the next round
// (or the verdict on a wrong tap) follows.
void Stage11::endRound(bool wrong, float leftX, float rightX) {
    // Stopping the members here also ends the dash loop, which would otherwise pull the first
    // runner back behind the hands.
    revealRunners();
    for (eng::Sprite* hand : {leftHand_, rightHand_}) {
        hand->stopAllActions();
        hand->unscheduleAllTimers();
    }
    // Both x values are inner edges: 0 and W take the hands off the screen, while a time-out
    // leaves them in view with a gap of 0.4 W.
    leftHand_->setPosition(leftX, leftHand_->y());
    rightHand_->setPosition(rightX, rightHand_->y());
    answerOpen_ = false;
    const std::string flag = fmt::format("{}", wrong ? 1 : 0);
    // The right hand carries the delayed verdict, so its old actions are stopped first and
    // whatever stops it later cancels the verdict.
    rightHand_->runAction(
        eng::sequence(eng::delay(kRevealDelay), eng::call([this, flag] { delayToCheckNextRound(flag); })));
}

void Stage11::revealRunners() {
    const float W = D::W(), y = 0.6f * D::H();
    for (eng::Sprite* member : members_) {
        member->stopAllActions();
        member->unscheduleAllTimers();
        member->setOpacity(255);
    }
    std::vector<float> places = {0.5f * W};
    if (runners_.size() == 2) places = {0.25f * W, 0.75f * W};
    if (runners_.size() >= 3) places = {W / 6, 0.5f * W, 5 * W / 6};
    std::size_t next = 0;
    // Places go out in member order, not running order: with runners 2 and 0, member 0 stands at
    // 0.25 W and member 2 at 0.75 W. Members that did not run are skipped.
    for (eng::Sprite* member : members_)
        if (member->isVisible() && next < places.size()) member->setPosition(places[next++], y);
}

// Sets roundScore to the full limit before stopSelfTimer books it, so a missed round adds 3 s and
// no penalty.
void Stage11::timerTimeOut() {
    stopTimerModeTimer();
    roundScore = kTimeLimit;
    lastRoundTime_ = 0;
    stopSelfTimer();
    displayRoundResult(ROUND_RESULT_BAD);
    const float W = D::W();
    endRound(false, 0.3f * W, 0.7f * W);  // a time-out is never an instant fail
}

void Stage11::delayToCheckNextRound(const std::string& wrong) {
    if (wrong != "1") {
        displayPassRound();
        return;
    }
    // When instantFail takes the wrong tap, the round must not advance. Otherwise play goes on,
    // with the penalty already in timeSum_.
    if (instantFail(kFailReason)) return;
    displayPassRound();
}

// --- between rounds and at the end

void Stage11::displayPassRound() {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    // Leaving the playing state makes a second call for the same round return at the guard above.
    gameStatus = GAME_STATUS_READY;
    if (stageFlag) {
        setTouchEnabled(false);
        // The mean runs over ten table rounds and the final, in milliseconds: a sum of 6.6 s gives
        // 6.6 / 11 * 1000 = 600.
        totalScore = timeSum_ / float(tableRounds_ + kFinalRounds) * 1000;
        roundScore = 0;
        // Needed because displayPassGame returns at once in any other state.
        gameStatus = GAME_STATUS_PLAYING;
        displayPassGame();
        return;
    }
    // True after the tenth round, so the eleventh is the final.
    if (roundCount >= tableRounds_) stageFlag = true;
    startToPlay();
}

void Stage11::displayPassGame() {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    StageLayer::displayPassGame();
    scheduleOnce(&Stage11::goPassLater, kPassDelay);
}

void Stage11::goPassLater(float) {
    goPass();
}

void Stage11::displayFail() {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    StageLayer::displayFail();
    scheduleOnce(&Stage11::goPassLater, kPassDelay);
}

// --- pause and the rest of the contract

void Stage11::pause() {
    StageLayer::pause();
    // The right hand holds the pending verdict and the first runner the dash loop, so both would
    // run on during a pause if they were not held here.
    for (eng::Sprite* hand : {leftHand_, rightHand_}) holdForPause(hand);
    for (eng::Sprite* member : members_) holdForPause(member);
    for (const auto& tick : ticks_) holdForPause(tick);
    for (eng::Sprite* picture : pressed_) holdForPause(picture);  // its bump
}

void Stage11::resume() {
    StageLayer::resume();
}

void Stage11::removeTarget(eng::Node* node) {
    // Matches by pointer; a node that is not a tick leaves the list as it is and is still taken
    // from its parent.
    std::erase_if(ticks_, [node](const eng::Ref<eng::Sprite>& tick) { return tick.get() == node; });
    node->removeFromParent(true);
}

void Stage11::delayToCheckAnswer() {
    armDeferredJudge(&Stage11::checkAnswer, 0.2f);
}

void Stage11::checkAnswer(float dt) {
    if (!deferredJudgeDue(&Stage11::checkAnswer, dt)) return;
    // Goes on without looking at answered_; displayPassRound's state guard ignores it outside
    // play.
    displayPassRound();
}

void Stage11::startTutorial() {
    StageLayer::startTutorial();
}

void Stage11::stopTutorial() {
    StageLayer::stopTutorial();
}
