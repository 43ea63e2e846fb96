/*
 * Simulates a head that a random force tips over and taps push back, until it leans too far and
 * the play ends. goNextRound starts three strands: scheduleGameState turns the head every frame,
 * randChangeForce and scheduleGameForce move the force from one target to the next, and
 * upDifficult shifts the ranges those draws use. They meet in shared fields: taps add to push_,
 * the ramp writes force_, and the frame step reads both. resetStage has to set these fields before
 * startToPlay, and burstBubble stops all three strands before the ending runs.
 */
#include "stages/23-dozing/Stage23.h"

#include <algorithm>
#include <cmath>

#include "core/D.h"
#include "core/SoundManager.h"
#include "engine/action/Actions.h"
#include "engine/base/Random.h"
#include "play/StageRegistry.h"

namespace {

const jiffy::StageRegistrar registrar(23, &Stage23::create);

constexpr const char* kClick = "000-click.mp3";
constexpr const char* kSnore = "23_snore.mp3";
constexpr const char* kDrip = "23_drip.mp3";
constexpr int kDemoRapidTaps = 3;
constexpr float kTapPush = 63;
constexpr float kFirstChange = 0.3f;    // seconds after play starts
constexpr float kChangeSeconds = 0.2f;  // a force change takes this long
constexpr float kUprightBand = 3;       // degrees: within it a change picks its side at random
constexpr float kMaxSmoothing = 0.35f;
constexpr float kLateInterval = 0.5f;  // seconds: the first late difficulty step
constexpr float kLateIntervalStep = 0.07f;
constexpr float kLateSizeStep = 0.2f;
constexpr float kLateGainStep = 0.008f;
constexpr float kLateSmoothingStep = 0.01f;
constexpr float kPassDelay = 1.0f;

int randomInt() {
    return int(eng::Random::shared().next());
}

}  // namespace

Stage23::Stage23() : sounds_({kClick, kSnore, kDrip}) {
    addStageThresholds(23);
    controlDemoKind = kDemoRapidTaps;
}

Stage23::~Stage23() {
    // The snore is started as a loop, so it has to be silenced when the stage goes away.
    SoundManager::stopAllEffects();
}

std::array<eng::Node*, 5> Stage23::headParts() const {
    return {head_, nostrilLeft_, nostrilRight_, bubbleLeft_, bubbleRight_};
}

// --- the scene

void Stage23::initStage() {
    const float W = D::W();
    buttonSize_ = static_cast<eng::Node*>(colorButtons->at(colorButtons->size() - 1))->contentSize();
    eng::Sprite* background = jiffy::makeSprite("23_bg.png");
    background->setPosition(D::CX(), D::CY());
    addChild(background, 0);
    // The score display shares the background's z: built after it, so that it is drawn on top.
    setScoreMode(SCORE_MODE_SECONDS);

    const auto [left, right] = jiffy::useBigButtons(this, true);
    const eng::Size l = left->contentSize(), r = right->contentSize();
    const std::array<std::pair<eng::Sprite*, eng::Vec2>, 4> marks = {{
        {left, {0.675f * l.width, 0.5f * l.height}},
        {left, {0.25f * l.width, 0.5f * l.height}},
        {right, {0.35f * r.width, 0.5f * r.height}},
        {right, {0.75f * r.width, 0.5f * r.height}},
    }};
    const char* pictures[] = {"23_bticon.png", "23_Rarrow.png", "23_bticon.png", "23_Barrow.png"};
    for (std::size_t i = 0; i < marks.size(); ++i) {
        eng::Sprite* mark = jiffy::makeSprite(pictures[i]);
        mark->setPosition(marks[i].second);
        marks[i].first->addChild(mark);
    }

    eng::Sprite* body = jiffy::makeSprite("23_boybody.png");
    const float bodyHeight = body->contentSize().height;
    body->setPosition(0.5f * W, buttonSize_.height + 0.18f * bodyHeight);
    addChild(body, 1);
    head_ = jiffy::makeSprite("23_boyhead.png");
    // The head turns about a point 35% up its picture, which sits 0.32 body heights above the top
    // of the body. The nostril nodes are children of the head and turn with it, while the bubbles
    // are children of the layer, so they follow the nostrils but stay vertical.
    head_->setAnchorPoint({0.5f, 0.35f});
    head_->setPosition(0.5f * W, body->y() - 0.5f * bodyHeight + 1.32f * bodyHeight);
    addChild(head_, 1);

    const eng::Size face = head_->contentSize();
    nostrilLeft_ = eng::Node::create();
    nostrilLeft_->setPosition(0.46f * face.width, 0.33f * face.height);
    head_->addChild(nostrilLeft_);
    nostrilRight_ = eng::Node::create();
    nostrilRight_->setPosition(0.535f * face.width, 0.33f * face.height);
    head_->addChild(nostrilRight_);

    bubbleSize_ = 1.15f;
    for (eng::Sprite** bubble : {&bubbleLeft_, &bubbleRight_}) {
        *bubble = jiffy::makeSprite("23_snivel.png");
        (*bubble)->setAnchorPoint({0.5f, 1});
        addChild(*bubble, 2);
    }
    placeBubbles(1, 0.5f * bubbleSize_, 0.5f * bubbleSize_);
    startTutorial();
}

// Both bubbles hang from their nostrils, wherever the head has turned them.
void Stage23::placeBubbles(float xScale, float leftY, float rightY) {
    const std::array<std::pair<eng::Sprite*, eng::Node*>, 2> pairs = {
        {{bubbleLeft_, nostrilLeft_}, {bubbleRight_, nostrilRight_}}};
    // A nostril's position is local to the head, so it passes through world space to reach the
    // layer's coordinates. The head's rotation enters here, so the head must be turned before the
    // bubbles are placed.
    for (const auto& [bubble, nostril] : pairs)
        bubble->setPosition(convertToNodeSpace(head_->convertToWorldSpace(nostril->position())));
    bubbleLeft_->setScaleX(xScale);
    bubbleLeft_->setScaleY(leftY);
    bubbleRight_->setScaleX(xScale);
    bubbleRight_->setScaleY(rightY);
}

// --- a play

void Stage23::resetStage() {
    StageLayer::resetStage();
    SoundManager::stopAllEffects();
    snoreId_ = 0;
    snorePaused_ = false;
    for (eng::Node* part : headParts()) {
        part->stopAllActions();
        part->unscheduleAllTimers();
    }
    head_->setRotation(0);
    for (eng::Sprite* bubble : {bubbleLeft_, bubbleRight_}) bubble->setAnchorPoint({0.5f, 1});
    placeBubbles(1, 0.5f * bubbleSize_, 0.5f * bubbleSize_);
    roundTable->clear();

    smoothing_ = 0.1f;
    stepInterval_ = 0.25f;
    stepCount_ = 12;
    stepsDone_ = 0;
    size_ = {2, 3};
    pause_ = {0.8f, 1.0f};
    chance_ = {45, 75};
    gainRange_ = {0.01f, 0.05f};
    const float steps = float(stepCount_);
    // Each increment is a twelfth of the way from a range's start to its planned end: the size's
    // low end gains (4 - 2) / 12, about 0.17. Only the pause has negative increments, so force
    // changes come closer together.
    increments_ = {{(4 - 2) / steps, (6.5f - 3) / steps},
                   {(0.4f - 0.8f) / steps, (0.55f - 1.0f) / steps},
                   {(70 - 45) / steps, (90 - 75) / steps},
                   {(0.1f - 0.01f) / steps, (0.15f - 0.05f) / steps}};
    failAngle_ = 60;
    forceLimit_ = 12;
    sway_ = 0;
    gain_ = gainRange_.high;
    push_ = 0;
    force_ = 0;
    targetForce_ = 0;
    startToPlay();
}

void Stage23::goNextRound() {
    startSnore();
    schedule(&Stage23::scheduleGameState);
    scheduleOnce(&Stage23::firstForceChange, kFirstChange);
    schedule(&Stage23::upDifficult, stepInterval_);
}

void Stage23::stageClick(eng::Vec2 location) {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    SoundManager::playEffect(kClick);
    // Taps add up until the next frame uses them: two on the left give -126, one on each side
    // cancel out. Because of the smoothing, a single tap turns the head by gain_ * 63 degrees in
    // total, about 3.15 at a gain of 0.05, spread over many frames.
    push_ += location.x < 0.5f * D::W() ? -kTapPush : kTapPush;
}

// --- the force

// A value from low up to (not including) high, in steps of 0.001.
float Stage23::drawFrom(Range range) const {
    // A range narrower than 0.001 would give zero steps and a remainder by zero, so at least one
    // step is kept and low is returned.
    const int steps = std::max(1, int((range.high - range.low) * 1000));
    return float(randomInt() % steps) / 1000 + range.low;
}

void Stage23::firstForceChange(float) {
    randChangeForce();
}

void Stage23::randChangeForce() {
    const float chance = drawFrom(chance_);
    const int roll = randomInt() % 100;
    // The chance is a percentage set against a roll of 0 to 99: at 60, rolls 0 to 59 change the
    // force and the others wait for another try. While roundCount is 0 the roll is ignored, so the
    // first change is certain.
    if (float(roll) >= chance && roundCount != 0) {
        waitThenChangeForce();
        return;
    }
    roundCount = 1;
    const float size = drawFrom(size_);
    const float lean = head_->rotation();
    float direction = lean > 0 ? 1.0f : -1.0f;  // further the way the head already leans
    if (std::abs(lean) <= kUprightBand) direction = randomInt() % 2 == 0 ? -1.0f : 1.0f;
    targetForce_ = force_ + direction * size;
    // A target beyond the limit is taken on the other side of the current force, not cut off: from
    // 11 with a size of 2.5, 13.5 is too much, so the target becomes 8.5.
    if (std::abs(targetForce_) > forceLimit_) targetForce_ = force_ - direction * size;
    forceRate_ = (targetForce_ - force_) / kChangeSeconds;
    schedule(&Stage23::scheduleGameForce);
}

void Stage23::scheduleGameForce(float dt) {
    force_ += forceRate_ * dt;
    // The sign of the rate tells from which side the target is approached. A long frame can
    // overshoot, so the force is set to the exact target, and only then does the wait for the next
    // change begin.
    const bool reached = forceRate_ >= 0 ? force_ >= targetForce_ : force_ <= targetForce_;
    if (!reached) return;
    force_ = targetForce_;
    unschedule(&Stage23::scheduleGameForce);
    waitThenChangeForce();
}

// The waits between changes run on the head, so that a pause holds them with it.
void Stage23::waitThenChangeForce() {
    head_->runAction(eng::sequence(eng::delay(drawFrom(pause_)), eng::call([this] { randChangeForce(); })));
}

// --- the head

void Stage23::scheduleGameState(float) {
    // With a smoothing of 0.1, nine tenths of the old sway remain and a tenth of the new push
    // comes in, so the head goes on turning after a tap. push_ is then cleared so that a tap
    // counts in one frame only.
    sway_ = sway_ * (1 - smoothing_) + (force_ + push_) * smoothing_;
    push_ = 0;
    head_->setRotation(head_->rotation() + gain_ * sway_);
    const float rotation = head_->rotation();
    // The left bubble's share of the height, 0.5 when the head is upright. At 30 degrees it is (60
    // - 30) / 120 = 0.25, so the scales are about 0.29 left and 0.86 right. The clamp keeps them
    // from turning negative in the frame that passes the limit.
    const float e = std::clamp((failAngle_ - rotation) / (2 * failAngle_), 0.0f, 1.0f);

    // The bubbles breathe: a little longer and thinner, or shorter and wider, every frame.
    const float l = float(randomInt() % 20) / 1000;
    const bool even = randomInt() % 2 == 0;
    const float s = even ? bubbleSize_ + l : bubbleSize_ - l;
    placeBubbles(even ? 1 - 4 * l : 1 + 4 * l, s * e, s * (1 - e));

    if (std::abs(rotation) > failAngle_) burstBubble();
}

void Stage23::burstBubble() {
    // Everything stops first: another frame step would resize the bubbles and burst them again.
    // The nostrils hang under the head, so walking the layer's children alone would not reach
    // them. Actions and timers of the ending must start after this point.
    stopAllActions();
    unscheduleAllTimers();
    for (eng::Node* child : children()) {
        child->stopAllActions();
        child->unscheduleAllTimers();
    }
    SoundManager::playEffect(kDrip);
    stopSnore();
    for (eng::Node* part : headParts()) {
        part->stopAllActions();
        part->unscheduleAllTimers();
    }
    stopTimerModeTimer();

    eng::Sprite* bubble = bubbleLeft_->scaleY() > bubbleRight_->scaleY() ? bubbleLeft_ : bubbleRight_;
    // Moving the anchor from top to bottom must not make the bubble jump, so its lower edge is
    // worked out first, say 400 - 100 * 1.1 = 290. The scaling then flattens it onto that edge.
    const float bottom = bubble->y() - bubble->contentSize().height * bubble->scaleY();
    bubble->setAnchorPoint({0.5f, 0});
    bubble->setPosition(bubble->x(), bottom);
    bubble->runAction(eng::sequence(eng::scaleTo(0.2f, 2.5f, 0.5f), eng::scaleTo(0.07f, 10, 0.1f),
                                    eng::call([this] { displayPassGame(); })));
}

// --- the difficulty

void Stage23::upDifficult(float) {
    // Drawn before the ranges move, so a step's higher gain range counts from the next draw on.
    // Calls 1 to 11 shift the ranges, and call 12 is the first late step.
    gain_ = drawFrom(gainRange_);
    ++stepsDone_;
    if (stepsDone_ < stepCount_) {
        // Eleven steps, not twelve: every range stops one increment short of its end.
        auto grow = [](Range& range, Range by) {
            range.low += by.low;
            range.high += by.high;
        };
        grow(size_, increments_.size);
        grow(pause_, increments_.pause);
        grow(chance_, increments_.chance);
        grow(gainRange_, increments_.gain);
        return;
    }
    size_.low += kLateSizeStep;
    size_.high += kLateSizeStep;
    gainRange_.low += kLateGainStep;
    gainRange_.high += kLateGainStep;
    smoothing_ = std::min(kMaxSmoothing, smoothing_ + kLateSmoothingStep);
    // The late steps come further apart: 0.5 seconds, then 0.57, 0.64 and so on. Scheduling again
    // puts the new interval to use.
    stepInterval_ = stepsDone_ == stepCount_ ? kLateInterval : stepInterval_ + kLateIntervalStep;
    schedule(&Stage23::upDifficult, stepInterval_);
}

// --- the snore, pause and the end

void Stage23::startSnore() {
    snoreId_ = SoundManager::playEffect(kSnore, true);
}

void Stage23::stopSnore() {
    if (snoreId_ != 0) SoundManager::stopEffect(snoreId_);
    snoreId_ = 0;
}

void Stage23::pause() {
    // Noted before stopSnore sets the id to 0; in the other order the resume would find no snore
    // to restart.
    snorePaused_ = snoreId_ != 0;
    stopSnore();
    StageLayer::pause();
    for (eng::Node* part : headParts()) holdForPause(part);
}

// Only a snore that the pause stopped starts again: none before the play or after the burst.
void Stage23::resume() {
    if (snorePaused_) startSnore();
    snorePaused_ = false;
    StageLayer::resume();
}

void Stage23::displayPassGame() {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    StageLayer::displayPassGame();
    totalScore = roundScore;
    scheduleOnce(&Stage23::passGameLater, kPassDelay);
}

void Stage23::passGameLater(float) {
    goPass();
}

void Stage23::startTutorial() {
    StageLayer::startTutorial();
}

void Stage23::stopTutorial() {
    StageLayer::stopTutorial();
}
