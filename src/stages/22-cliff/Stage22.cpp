/*
 * Plays three rounds of run-up, brake, angle and leap as a chain of timers and actions. Left taps
 * feed speed_, which toRun() spends step by step; a right tap brakes through toBreak() and
 * toPrepare(), toAngle() swings the angle while the finger stays down, and touchesEnded() leads to
 * toJump(). Running or sliding over the edge goes to toFall() instead, and both ways end in
 * toFly() and toLand(). runPhase_, holding_ and jumpPossible_ decide which input counts. The
 * runner's position is in world_ coordinates, which scroll across the screen, and resetValues()
 * must run before a round's first step.
 */
#include "stages/22-cliff/Stage22.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/D.h"
#include "core/SoundManager.h"
#include "core/Utility.h"
#include "engine/action/Actions.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Animate.h"
#include "engine/scene/Layer.h"
#include "engine/text/LabelTTF.h"
#include "play/StageRegistry.h"

namespace {

const jiffy::StageRegistrar registrar(22, &Stage22::create);

constexpr int kJumps = 3;
constexpr int kRunFrames = 5;
constexpr int kDemoRapidTaps = 3;
constexpr float kTopSpeed = 15;        // units
constexpr float kSpeedBleed = 0.2f;    // units a run step
constexpr float kRunStride = 4;        // units a run step, whatever the speed
constexpr float kSlowestStep = 0.08f;  // s added to the fastest step at rest
constexpr float kFastestStep = 0.02f;  // s
constexpr float kSlideFactor = 3;      // a brake slides 3 x speed
constexpr float kSlideTime = 0.25f;    // s
constexpr float kLowAngle = 20;        // degrees, also what the launch is measured from
constexpr float kHighAngle = 45;
constexpr float kAngleStep = 2;       // degrees a swing step
constexpr float kSwingStep = 0.02f;   // s
constexpr float kFlightStep = 0.02f;  // s
constexpr float kWaveStep = 0.5f;     // s
constexpr float kJumpDelay = 0.1f;    // s between the release and the leap
constexpr float kDrag = 0.1f;         // units a flight step, per step
constexpr float kTurnPerStep = 3;     // degrees while coming down
constexpr float kMostTurn = 60;
constexpr float kFullMarksReach = 60;  // tens of units beyond the edge for 100 points
constexpr float kRoundGap = 1.0f;      // s from a landing to the next round, or to the grades
constexpr std::uint8_t kOverlayAlpha = 150;
constexpr std::uint8_t kRoundLabelOpacity = 150;
constexpr eng::Color3B kBarOrange{255, 96, 0};
constexpr eng::Color3B kBarBlue{41, 171, 226};
constexpr eng::Color3B kCaptionBrown{140, 98, 57};
constexpr const char* kFont = "Arial-BoldMT";
// The gauges' bars, shares of the screen's width and height. Their frame picture reaches 0.005 W
// past each edge, so the values beside them stay clear of it and of the pause button.
constexpr float kBarLength = 0.38f;
constexpr float kBarHeight = 0.05f;
// The faded round label floats over the scene at this many right-button heights.
constexpr float kRoundLabelHeight = 1.6f;

// A 320th of the screen's width, so the play keeps its proportions on any screen: at a width of
// 640 the top speed of 15 units is 30.
float unit() {
    return D::W() / 320;
}

void show(eng::Sprite* sprite, const char* picture) {
    if (sprite) jiffy::swapPicture(sprite, picture);
}

// The frames in order, 0.1 s each, played once and ending on the last.
eng::Action* framesOnce(std::initializer_list<const char*> pictures, float frameTime) {
    std::vector<eng::Ref<eng::SpriteFrame>> frames;
    for (const char* picture : pictures)
        if (eng::Texture* texture = eng::TextureCache::shared().addImage(Utility::addSuffix(picture)))
            frames.emplace_back(eng::SpriteFrame::create(texture));
    // With no picture loaded the caller still gets an action it can run, one that ends at once.
    if (frames.empty()) return eng::delay(0);
    eng::Animation* animation = eng::Animation::create(std::move(frames), frameTime);
    // Otherwise he would go back to the picture he had before the leap once the frames are
    // through.
    animation->setRestoreOriginalFrame(false);
    return eng::animate(animation);
}

}  // namespace

Stage22::Stage22()
    : sounds_({"22_runStep.mp3", "22_skid.mp3", "22_failToJump.mp3", "22_fly.mp3", "22_inTheOcean.mp3"}) {
    addStageThresholds(22);
    controlDemoKind = kDemoRapidTaps;
}

// --- the scene

void Stage22::initStage() {
    const float W = D::W(), H = D::H();
    const auto [left, right] = jiffy::useBigButtons(this);
    leftButton_ = left;
    rightButton_ = right;
    addButtonDecor(leftButton_, "22_run.png", leftOverlay_);
    addButtonDecor(rightButton_, "22_jump.png", rightOverlay_);

    roundLabel_ = eng::LabelTTF::create("回合 0", kFont, 44);
    roundLabel_->setPosition(1.5f * W, kRoundLabelHeight * rightButton_->contentSize().height);
    roundLabel_->setOpacity(kRoundLabelOpacity);
    addChild(roundLabel_, 20);

    world_ = eng::Node::create();
    addChild(world_, 1);
    cliff_ = jiffy::makeSprite("22_cliff.png");
    // The anchor lies 91% up the picture, at the ground he runs on, so the cliff's y is the ground
    // level that cliffTop() returns.
    cliff_->setAnchorPoint({0, 0.91f});
    cliff_->setPosition(0, 1.3f * cliff_->contentSize().height);
    world_->addChild(cliff_, 4);
    eng::Sprite* background = jiffy::makeSprite("22_bg.jpeg");
    background->setAnchorPoint({0, 0});
    addChild(background, -1);
    backSea_ = jiffy::makeSprite("22_backsea01.png");
    frontSea_ = jiffy::makeSprite("22_frontsea.png");
    backSea_->setAnchorPoint({0, 0});
    frontSea_->setAnchorPoint({0, 0});
    // Back sea 1, front sea 3 and cliff 4 leave level 2 free: the falling runner and the flag go
    // there, to be drawn between the two seas.
    world_->addChild(backSea_, 1);
    world_->addChild(frontSea_, 3);

    // At the layer's origin, behind the buttons: the flag's label is the one a player reads.
    pointsLabel_ = eng::LabelTTF::create("0", kFont, 32);
    pointsLabel_->setVisible(false);
    addChild(pointsLabel_, 5);

    speedBar_ = addBar(0.82f * H, "速度", "100%");
    angleBar_ = addBar(0.75f * H, "角度", "45'");

    removeRoundPictures();
    setBtnNum(2);
    startTutorial();
}

// The overlay is returned through the reference into the caller's member, since the round code
// shows and hides it. It lies above the icon and dims that too.
void Stage22::addButtonDecor(eng::Sprite* button, const char* icon, eng::LayerColor*& overlay) {
    const eng::Size size = button->contentSize();
    eng::Sprite* picture = jiffy::makeSprite(icon);
    picture->setPosition(size.width / 2, size.height / 2);
    button->addChild(picture, 1);
    overlay = eng::LayerColor::create({0, 0, 0, kOverlayAlpha});
    overlay->setContentSize(size);
    overlay->setVisible(false);
    button->addChild(overlay, 2);
}

// An orange bar over a blue one in the gauge's frame, its caption to the left and its value to the
// right of the bar, each anchored a little beyond the bar so the frame's thin rim stays clear.
Stage22::Bar Stage22::addBar(float y, const char* caption, const char* value) {
    const float W = D::W(), H = D::H();
    const eng::Vec2 place{0.34f * W, y};
    const eng::Size size{kBarLength * W, kBarHeight * H};
    eng::Sprite* frame = jiffy::makeSprite("22_gauge.png");
    frame->setPosition(place + eng::Vec2{size.width / 2, size.height / 2});
    addChild(frame, 5);
    eng::LayerColor* back = eng::LayerColor::create({kBarBlue.r, kBarBlue.g, kBarBlue.b, 255});
    back->setContentSize(size);
    back->setPosition(place);
    addChild(back, 3);
    Bar bar;
    // Built at full length; the round code then sets its horizontal scale from 0 to 1 as the
    // gauge's share.
    bar.fill = eng::LayerColor::create({kBarOrange.r, kBarOrange.g, kBarOrange.b, 255});
    bar.fill->setContentSize(size);
    bar.fill->setAnchorPoint({0, 0});  // scales from its left edge
    bar.fill->setPosition(place);
    addChild(bar.fill, 4);

    eng::LabelTTF* title = eng::LabelTTF::create(caption, kFont, 16);
    title->setAnchorPoint({1.1f, 0.1f});
    title->setColor(kCaptionBrown);
    title->setPosition(place);
    addChild(title, 1);
    bar.value = eng::LabelTTF::create(value, kFont, 16);
    bar.value->setAnchorPoint({-0.2f, 0.1f});
    bar.value->setColor(kCaptionBrown);
    bar.value->setPosition(place + eng::Vec2{size.width, 0});
    addChild(bar.value, 1);
    return bar;
}

// The cliff stands at x 0 of world_ with its left side as the anchor, so its width is also the x
// of its right edge.
float Stage22::cliffEdge() const {
    return cliff_->boundingBox().size.width;
}

float Stage22::cliffTop() const {
    return cliff_->y();
}

// Everything of the stage's own stops; the base's count-in and verdicts finish as they are.
void Stage22::stopStageSteps() {
    stopAllActions();
    // This ends a pending toRun() and the sea's waves alike, so a caller that wants the sea to
    // keep moving has to schedule seaWave() again.
    unscheduleAllTimers();
    for (eng::Node* node : {world_, static_cast<eng::Node*>(leftButton_),
                            static_cast<eng::Node*>(rightButton_), static_cast<eng::Node*>(roundLabel_)})
        node->cleanup();
}

// --- an attempt and its rounds

void Stage22::resetStage() {
    StageLayer::resetStage();
    resetValues();
    jumpPoints_.clear();
    startToPlay();
}

void Stage22::resetValues() {
    const float W = D::W();
    // Taps stay off until the new runner and the cleared state are in place.
    setTouchEnabled(false);
    // Has to come before seaWave() is scheduled, since it would clear that timer as well.
    stopStageSteps();
    schedule(&Stage22::seaWave, kWaveStep);
    roundLabel_->setPosition(1.5f * W, kRoundLabelHeight * rightButton_->contentSize().height);
    removeRoundPictures();
    splashed_ = false;
    jumpInstructionDismissed_ = false;
    runInstructionDismissed_ = false;

    runInstruction_ = jiffy::makeSprite("22_run instruction.png");
    runInstruction_->setAnchorPoint({0.5f, 0});
    runInstruction_->setPosition(leftButton_->contentSize().width / 2, 0);
    leftButton_->addChild(runInstruction_, -1);

    // A round opens with running allowed and the jump button shaded; toRun() lifts the shade once
    // a jump can clear the cliff.
    runPhase_ = true;
    holding_ = false;
    jumpPossible_ = false;
    leftOverlay_->setVisible(false);
    rightOverlay_->setVisible(true);
    seaWaveCount_ = 0;
    runFrame_ = 0;
    speed_ = 0;
    angle_ = kLowAngle;
    angleDirection_ = 1;
    velocityX_ = velocityY_ = 0;
    gravity_ = unit();

    runner_ = jiffy::makeSprite("22_run01.png");
    // With this anchor his x is his front edge and his y is his feet, which is what the
    // comparisons with cliffEdge() and cliffTop() expect.
    runner_->setAnchorPoint({1, 0});
    runner_->setPosition(0.1f * W, cliffTop());
    world_->addChild(runner_, 5);
    world_->setPosition(0, 0);
    frontSea_->setPosition(0, 0);
    backSea_->setPosition(0, 0);
    show(backSea_, "22_backsea01.png");

    pointsLabel_->setVisible(false);
    pointsLabel_->setString("0.0");
    speedBar_.fill->setScaleX(0);
    speedBar_.value->setString("0%");
    angleBar_.fill->setScaleX(0);
    angleBar_.value->setString("0'");
    setTouchEnabled(true);
}

void Stage22::removeRoundPictures() {
    // Goes through the members' addresses, so the members themselves end up null. Those that are
    // already null are passed over, as on the call from initStage().
    for (eng::Ref<eng::Sprite>* picture : {&runner_, &smoke_, &flag_, &runInstruction_, &jumpInstruction_}) {
        if (*picture) (*picture)->removeFromParent(true);
        *picture = nullptr;
    }
}

void Stage22::goNextRound() {
    // Comes first because it stops the actions of the buttons and the round label; the two moves
    // started below would be lost after it.
    resetValues();
    const float buttonTop = leftButton_->contentSize().height;
    runInstruction_->runAction(eng::moveTo(0.1f, {runInstruction_->x(), buttonTop}));
    ++roundCount;
    roundLabel_->setString(fmt::format("回合 {}", roundCount));
    roundLabel_->runAction(eng::easeIn(eng::moveTo(0.5f, {D::CX(), roundLabel_->y()}), 0.5f));
    // At speed 0 this step stops him again without scheduling another; the first left tap starts
    // the chain of steps.
    toRun(0);
}

// --- running

void Stage22::stageClick(eng::Vec2 location) {
    if (gameStatus != GAME_STATUS_PLAYING || !runPhase_) return;
    dismissRunInstruction();
    // A tap exactly in the middle counts as a running tap.
    if (location.x > 0.5f * D::W()) {
        if (holding_ || !jumpPossible_) return;
        runPhase_ = false;
        leftOverlay_->setVisible(true);
        holding_ = true;
        // Cancels the pending toRun(), so no stride is added to the brake. It has to precede the
        // instruction's move, which it would cancel too.
        stopStageSteps();
        if (!jumpInstructionDismissed_ && jumpInstruction_)
            jumpInstruction_->runAction(eng::moveTo(0.02f, {jumpInstruction_->x(), 0}));
        toBreak();
        return;
    }
    SoundManager::playEffect("22_runStep.mp3");
    // Speed above 0 means that a step is already pending. Starting another here would give the tap
    // a stride of its own on top of the speed.
    const bool atRest = speed_ == 0;
    speed_ += unit();
    if (atRest) toRun(0);
}

void Stage22::dismissRunInstruction() {
    if (runInstructionDismissed_ || !runInstruction_) return;
    runInstructionDismissed_ = true;
    runInstruction_->runAction(
        eng::sequence(eng::fadeOut(0.5f), eng::moveTo(0.02f, {runInstruction_->x(), 0}), eng::fadeIn(0.02f)));
}

void Stage22::toRun(float) {
    const float u = unit();
    // A tap adds 1 unit and a step takes 0.2, so a single tap from rest carries him about four
    // strides, at 0.8, 0.6, 0.4 and 0.2.
    speed_ -= kSpeedBleed * u;
    // Once open, the jump stays open for the run-up even if he slows down again, and the check is
    // not repeated.
    if (!jumpPossible_ && checkIfJumpOk()) {
        jumpPossible_ = true;
        rightOverlay_->setVisible(false);
        if (!jumpInstructionDismissed_) showJumpInstruction();
    }
    if (speed_ <= 0) {
        // Exactly 0, because stageClick() compares with 0 to see whether the chain of steps has
        // ended.
        speed_ = 0;
        return;
    }
    if (runPhase_) {
        speed_ = std::min(speed_, kTopSpeed * u);
        const float share = speed_ / (kTopSpeed * u);
        speedBar_.fill->setScaleX(share);
        speedBar_.value->setString(fmt::format("{:.0f}%", std::min(100.0f, share * 100)));
    }
    runner_->setPosition(runner_->x() + kRunStride * u, runner_->y());
    // From here on world_ moves back by each stride, so he keeps his place on the screen while his
    // x in world_ goes on growing.
    if (runner_->x() > 0.4f * D::W()) followRunner(kRunStride * u);
    if (runner_->x() > cliffEdge()) {
        toFall();
        return;
    }
    // Runs 1, 2, 3, 4, 5 and back to 1, matching the numbers in the picture names; the 0 set by
    // resetValues() leads to 1.
    runFrame_ = runFrame_ % kRunFrames + 1;
    show(runner_, fmt::format("22_run{:02d}.png", runFrame_).c_str());
    // The stride is fixed, so speed shows in the wait between steps: 0.02 s at 15 units, 0.06 s at
    // 7.5 and nearly 0.1 s close to rest.
    scheduleOnce(&Stage22::toRun, (kTopSpeed - speed_ / u) / kTopSpeed * kSlowestStep + kFastestStep);
}

// The cliff scrolls by, the sea stays where it is on screen.
void Stage22::followRunner(float dx) {
    world_->setPosition(world_->x() - dx, world_->y());
    // Both seas are children of world_, so they are moved forward by what it was moved back.
    for (eng::Sprite* sea : {frontSea_, backSea_}) sea->setPosition(sea->x() + dx, sea->y());
}

// A jump at the lowest angle from where a brake now would end: does it come down beyond the cliff?
bool Stage22::checkIfJumpOk() const {
    const float u = unit();
    const float slideEnd = runner_->x() + kSlideFactor * speed_;
    // The start toJump() gives at 20 degrees, where the measured angle is 0: cosine 1 adds 5 + 0.5
    // units to the speed, sine 0 leaves 1 unit upwards. The loop repeats the steps of toFly(), so
    // a change to either of them has to be made here too.
    float vx = speed_ + 5.5f * u, vy = u, dx = 0, dy = 0;
    while (true) {
        dx += vx;
        dy += vy;
        vx -= kDrag * u;
        vy -= gravity_;
        // Rising 1 unit and losing 1 a step, he is back at ground level after the third step. At
        // 15 units the slide takes 45 and these steps 61.2, so the jump is possible with less than
        // about 106 units left to the edge.
        if (vy < 0 && runner_->y() + dy <= cliffTop() && slideEnd + dx <= cliffEdge()) return false;
        // The drag brings vx down to 0 in the end, so the loop always finishes.
        if (vx <= 0) return slideEnd + dx > cliffEdge();
    }
}

void Stage22::showJumpInstruction() {
    if (jumpInstruction_) jumpInstruction_->removeFromParent(true);
    jumpInstruction_ = jiffy::makeSprite("22_jumpinstruction.png");
    jumpInstruction_->setAnchorPoint({0.5f, 0});
    jumpInstruction_->setPosition(rightButton_->contentSize().width / 2, 0);
    rightButton_->addChild(jumpInstruction_, -1);
    jumpInstruction_->runAction(
        eng::moveTo(0.1f, {jumpInstruction_->x(), rightButton_->contentSize().height}));
}

void Stage22::hideJumpInstruction() {
    if (jumpInstructionDismissed_) return;
    jumpInstructionDismissed_ = true;
    if (!jumpInstruction_) return;
    // A slide still under way would move the instruction out again after it has been put back
    // behind the button.
    jumpInstruction_->stopAllActions();
    jumpInstruction_->setPosition(jumpInstruction_->x(), 0);
    jumpInstruction_->setOpacity(255);
}

// --- the brake and the swing

void Stage22::toBreak() {
    SoundManager::playEffect("22_skid.mp3");
    show(runner_, "22_slip.png");
    removeSmoke();
    smoke_ = jiffy::makeSprite("22_smoke.png");
    smoke_->setAnchorPoint({1, 0});
    smoke_->setPosition(runner_->contentSize().width, 0);
    smoke_->setScale(0.01f);
    runner_->addChild(smoke_, -1);

    const float slide = kSlideFactor * speed_;
    // The smoke grows with the speed, from a scale of 0.1 towards 1: 7.5 units give 0.55.
    const float smokeSize = speed_ / (kTopSpeed * unit()) * 0.9f + 0.1f;
    const float room = cliffEdge() - runner_->x();
    if (slide > room) {  // too late: he slides off the edge
        // Shortened in proportion, so he slides at the same pace as in a full brake: with 18 units
        // of room for a slide of 45 it lasts 0.1 s instead of 0.25.
        const float time = kSlideTime * room / slide;
        smoke_->runAction(eng::scaleTo(time, smokeSize));
        runner_->runAction(eng::sequence(eng::moveBy(time, {room, 0}), eng::call([this] { toFall(); })));
        return;
    }
    smoke_->runAction(
        eng::sequence(eng::scaleTo(kSlideTime / 2, smokeSize), eng::scaleTo(kSlideTime / 2, 0.01f)));
    runner_->runAction(
        eng::sequence(eng::moveBy(kSlideTime, {slide, 0}), eng::call([this] { toPrepare(); })));
}

void Stage22::removeSmoke() {
    if (smoke_) smoke_->removeFromParent(true);
    smoke_ = nullptr;
}

void Stage22::toPrepare() {
    removeSmoke();
    show(runner_, "22_hold.png");
    schedule(&Stage22::toAngle, kSwingStep);
}

void Stage22::toAngle(float) {
    if (!holding_) return;
    // Goes 20, 22 and on to 44, then 46 is cut to 45; back down it goes 43 and on to 21, then 19
    // is cut to 20. That is 13 steps each way, about 0.26 s.
    angle_ += kAngleStep * float(angleDirection_);
    if (angle_ >= kHighAngle) {
        angle_ = kHighAngle;
        angleDirection_ = -1;
    } else if (angle_ <= kLowAngle) {
        angle_ = kLowAngle;
        angleDirection_ = 1;
    }
    // At 30 degrees the bar stands at 10 / 25 = 0.4 and the label at 18'.
    const float share = (angle_ - kLowAngle) / (kHighAngle - kLowAngle);
    angleBar_.fill->setScaleX(share);
    // The swing covers 25 degrees; the label counts it up to 45'.
    angleBar_.value->setString(fmt::format("{:.0f}'", (angle_ - kLowAngle) * 1.8f));
}

// Any finger lifted lets him go, the running thumb's too. A release during the slide stops it there.
void Stage22::touchesEnded(const eng::TouchSet&) {
    // Lifting the thumb between running taps does nothing, as runPhase_ is still true then. After
    // the first release holding_ is false, so a second finger cannot launch him again.
    if (gameStatus != GAME_STATUS_PLAYING || runPhase_ || !holding_ || isPauseOverlayShown()) return;
    holding_ = false;
    stopAllActions();
    unschedule(&Stage22::toAngle);
    // Drops the call at the end of the slide as well, which would otherwise start the swing or the
    // fall after the leap has been set.
    runner_->stopAllActions();
    removeSmoke();
    scheduleOnce(&Stage22::toJump, kJumpDelay);
    hideJumpInstruction();
}

// --- the flight

void Stage22::toJump(float) {
    const float u = unit();
    // Counted from 20 degrees, so he really leaves at 0 to 25. At 15 units and full swing that is
    // 20 units at 25 degrees, or about 18.6 forward and 9.5 up in the first step.
    const float a = eng::degreesToRadians(angle_ - kLowAngle);
    velocityX_ = (speed_ + 5 * u) * std::cos(a) + 0.5f * u;
    velocityY_ = (speed_ + 5 * u) * std::sin(a) + u;
    runner_->runAction(
        framesOnce({"22_jump01.png", "22_jump02.png", "22_jump03.png", "22_jump04.png"}, 0.1f));
    SoundManager::playEffect("22_fly.mp3");
    pointsLabel_->setVisible(true);
    schedule(&Stage22::toFly, kFlightStep);
    // The brake stopped the waves together with the running steps, so they start again here.
    schedule(&Stage22::seaWave, kWaveStep);
}

void Stage22::toFly(float) {
    runner_->setPosition(runner_->x() + velocityX_, runner_->y() + velocityY_);
    lastStepX_ = velocityX_;
    lastStepY_ = velocityY_;
    if (runner_->x() > 0.5f * D::W()) followRunner(velocityX_);
    const float seaHeight = frontSea_->contentSize().height;
    // splashed_ keeps the sound to one splash a round, as he stays below this height for several
    // steps.
    if (runner_->y() <= 0.95f * seaHeight && !splashed_) {
        splashed_ = true;
        SoundManager::playEffect("22_inTheOcean.mp3");
    }
    const float seaLine = rightButton_->y();
    if (runner_->y() <= seaLine) {
        // Takes him back along his last step to where it crossed the line, so the points do not
        // depend on how far he overshot. A step of 10 forward and 8 down that ends 2 below the
        // line gives 10 * 2 / -8 = -2.5.
        const float back = lastStepY_ != 0 ? lastStepX_ * (seaLine - runner_->y()) / lastStepY_ : 0;
        runner_->setPosition(runner_->x() + back, runner_->y());
        unschedule(&Stage22::toFly);
        toLand();
        return;
    }
    pointsLabel_->setString(fmt::format("{:.2f}", landingPoints()));
    // Near the water he moves to level 2, behind the front sea and the cliff, and so sinks into
    // the sea instead of passing in front of it.
    if (runner_->y() <= seaHeight + runner_->contentSize().height) world_->reorderChild(runner_, 2);
    const float u = unit();
    // Stops at 0, so the drag cannot carry him backwards.
    velocityX_ = std::max(0.0f, velocityX_ - kDrag * u);
    velocityY_ -= gravity_;
    if (velocityY_ < 0) runner_->setRotation(std::min(kMostTurn, runner_->rotation() + kTurnPerStep));
}

// 0 at the edge, 100 from 600 units beyond it.
float Stage22::landingPoints() const {
    // Counts in tens of units and takes anything short of the edge as 0: 300 units beyond it make
    // 30, which is 50 points.
    const float d = std::max(0.0f, (runner_->x() - cliffEdge()) / (10 * unit()));
    return std::min(100.0f, d / kFullMarksReach * 100);
}

void Stage22::toLand() {
    const float points = landingPoints();
    pointsLabel_->setString(fmt::format("{:.2f}", points));
    // A landing short of the edge would leave the play with nothing to go on to: it counts 0.
    if (points > 0) plantFlag(points);
    // A jump of 0 points is stored too, because the length of the list is also the count of jumps
    // played: the third one ends the play.
    jumpPoints_.push_back(points);
    slideRoundLabelAway(jumpPoints_.size() >= kJumps);
}

void Stage22::plantFlag(float points) {
    flag_ = jiffy::makeSprite("22_flag.png");
    flag_->setAnchorPoint({0.3f, 0.2f});
    flag_->setPosition(runner_->x(), 0);
    flag_->setRotation(90);
    world_->addChild(flag_, 2);
    eng::LabelTTF* label = eng::LabelTTF::create(fmt::format("{:.0f} 分", points), kFont, 32);
    label->setColor({0, 0, 0});
    const eng::Size size = flag_->contentSize();
    label->setPosition(size.width / 2, 1.2f * size.height);
    flag_->addChild(label);
    flag_->runAction(eng::moveTo(0.5f, {flag_->x(), 0.95f * frontSea_->contentSize().height}));
    flag_->runAction(eng::rotateTo(0.3f, 0));
}

void Stage22::slideRoundLabelAway(bool lastJump) {
    // The result comes first and the label leaves half a second later. Its wait and its move add
    // up to 1 s, the same as kRoundGap.
    roundLabel_->runAction(eng::sequence(
        eng::call([this, lastJump] {
            if (lastJump)
                displayPassGame();
            else
                displayPassRound();
        }),
        eng::delay(0.5f), eng::easeOut(eng::moveTo(0.5f, {-0.5f * D::W(), roundLabel_->y()}), 0.5f)));
}

// Off the edge: he tumbles head first, slowly, and still lands somewhere in the sea.
void Stage22::toFall() {
    // Reached from a running step or from the end of a slide; whatever is still pending from
    // either must not move him during the fall.
    stopStageSteps();
    schedule(&Stage22::seaWave, kWaveStep);
    runPhase_ = false;
    holding_ = false;
    jumpPossible_ = false;
    leftOverlay_->setVisible(true);
    rightOverlay_->setVisible(true);
    SoundManager::playEffect("22_failToJump.mp3");
    show(runner_, "22_jump04.png");
    // He now turns about a point in the upper left of the picture, no longer about the corner at
    // his feet.
    runner_->setAnchorPoint({0.1f, 0.75f});
    runner_->setRotation(-100);
    world_->reorderChild(runner_, 2);
    const float u = unit();
    speed_ *= 0.1f;
    // Below the 20 degrees the launch is measured from, so the angle becomes -20 and he starts
    // downwards. A speed of 15 units shrinks to 1.5, which makes a first step of about 6.6 forward
    // and 1.2 down.
    angle_ = 0;
    const float a = eng::degreesToRadians(angle_ - kLowAngle);
    velocityX_ = (speed_ + 5 * u) * std::cos(a) + 0.5f * u;
    velocityY_ = (speed_ + 5 * u) * std::sin(a) + u;
    pointsLabel_->setVisible(true);
    schedule(&Stage22::toFly, kFlightStep);
    if (!jumpInstructionDismissed_ && jumpInstruction_) {
        jumpInstruction_->setPosition(jumpInstruction_->x(), 0);
        jumpInstruction_->setOpacity(255);
    }
    removeSmoke();
}

void Stage22::seaWave(float) {
    ++seaWaveCount_;
    // resetValues() shows the first picture at a count of 0, so the first wave, an odd count,
    // brings a visible change.
    show(backSea_, seaWaveCount_ % 2 == 1 ? "22_backsea02.png" : "22_backsea01.png");
}

// --- the end of a jump, and of the play

void Stage22::displayPassRound() {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    StageLayer::displayPassRound();
    // Leaves the result on screen for a moment before startToPlay() is called for the next jump.
    scheduleOnce(&Stage22::startToPlayLater, kRoundGap);
}

void Stage22::startToPlayLater(float) {
    startToPlay();
}

void Stage22::displayPassGame() {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    StageLayer::displayPassGame();
    toCountScore();
    scheduleOnce(&Stage22::goPassLater, kRoundGap);
}

void Stage22::goPassLater(float) {
    goPass();
}

void Stage22::toCountScore() {
    // The score is the sum of the jumps, not their mean: 50, 100 and 0 make 150, and three full
    // marks make 300. The list is empty afterwards.
    totalScore = 0;
    while (!jumpPoints_.empty()) {
        totalScore += jumpPoints_.back();
        jumpPoints_.pop_back();
    }
}

void Stage22::displayFail() {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    StageLayer::displayFail();
}

// --- pause and the rest of the contract

// The runner, his smoke, the flag and the instructions lie deeper than the base holds.
std::vector<eng::Node*> Stage22::deepNodes() const {
    std::vector<eng::Node*> nodes;
    for (eng::Node* child : world_->children()) {
        nodes.push_back(child);
        // This level holds the smoke on the runner and the label on the flag.
        for (eng::Node* grandchild : child->children()) nodes.push_back(grandchild);
    }
    for (eng::Node* button : {static_cast<eng::Node*>(leftButton_), static_cast<eng::Node*>(rightButton_)})
        for (eng::Node* child : button->children()) nodes.push_back(child);
    return nodes;
}

void Stage22::pause() {
    StageLayer::pause();
    // Collected at the moment of the pause, because the smoke, the flag and the instructions come
    // and go during a round.
    for (eng::Node* node : deepNodes()) holdForPause(node);
}

void Stage22::resume() {
    StageLayer::resume();
}

// There is no answer to judge in this stage: toLand() scores a jump where it ends.
void Stage22::delayToCheckAnswer() {}
void Stage22::checkAnswer(float) {}

void Stage22::startTutorial() {
    StageLayer::startTutorial();
}

void Stage22::stopTutorial() {
    StageLayer::stopTutorial();
}
