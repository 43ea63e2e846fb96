/*
 * Runs a catching game, level after level: balls fall one by one, the player drags a table under
 * them, and play lasts until the lives are used up. The balls are pooled; putBall() moves one from
 * idleBalls_ to fallingBalls_, and removeBall() takes it back after a catch or a miss. draw()
 * tests the falling balls against the table. removeBall() also decides what follows: no lives left
 * ends the play, and a finished level leads to displayPassRound(), which makes the game harder and
 * shows a banner before play goes on.
 */
#include "stages/42-pingpong/Stage42.h"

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

const jiffy::StageRegistrar registrar(42, &Stage42::create);

constexpr const char* kLevelSound = "ComboMax.mp3";
constexpr const char* kHitSound = "42_pingpongHit.mp3";
constexpr const char* kDropSound = "42_ballDrop.mp3";
constexpr const char* kBall = "stage42_ball.png";
constexpr const char* kBanner = "stage42_FAST.png";
constexpr const char* kLevelFont = "Magnum_485px.fnt";
constexpr float kWideLanes = 1.1179f;
constexpr float kWideRamp = 0.75f;     // the iPad targets' speed and steps
constexpr int kRampSteps = 10;         // level-ups until every ramp reaches its limit
constexpr int kPooledBalls = 20;       // made at the first level of an attempt
constexpr float kBaseSpeed = 240;      // points a second on a 320-point screen
constexpr float kFadeSeconds = 0.25f;  // a missed ball's streak
constexpr float kBannerMove = 0.2f;    // s
constexpr float kBannerHold = 0.5f;    // s
constexpr float kPassDelay = 1.0f;     // s
constexpr float kFailDelay = 0.5f;     // s
constexpr float kJudgeDelay = 0.2f;    // s
constexpr float kCatchInset = 0.077f;  // of the table's width, each side
constexpr float kHintStart = 3;        // the hint hand's first scale

float scaleToWidth(float length) {
    return length * D::W() / 320;
}

int randomNext() {
    return eng::Random::shared().next();
}

float halfHeight(const eng::Node* node) {
    return node->boundingBox().size.height / 2;
}

}  // namespace

// --- the ball

Stage42Ball::Stage42Ball() : baseSpeed(scaleToWidth(kBaseSpeed)) {}

Stage42Ball::~Stage42Ball() = default;

void Stage42Ball::onEnter() {
    eng::Sprite::onEnter();
    // The cast gives null under any other parent, which is why the ball's methods test ownerStage
    // before they use it.
    ownerStage = dynamic_cast<Stage42*>(parent());
}

void Stage42Ball::startDropBallAction() {
    stopAllActions();
    const float strip = ownerStage ? ownerStage->stripHeight() : 0;
    // The fall ends with the ball's lower edge on the strip. The time is distance over speed, so
    // 420 points at 240 points a second take 1.75 s. Reaching the end means that nobody caught the
    // ball, as catchBallAction() stops this sequence.
    const eng::Vec2 target{x(), strip + halfHeight(this)};
    const float distance = std::abs(y() - target.y);
    runAction(
        eng::sequence(eng::moveTo(distance / fallSpeed, target), eng::call([this] { missBallAction(); })));
}

void Stage42Ball::catchBallAction() {
    stopAllActions();
    // The ball stays in fallingBalls_ until removeBall(), so without this mark detectTouchBall()
    // would catch it again on its way up.
    isDone = true;
    SoundManager::playEffect(kHitSound);
    const eng::Vec2 target{x(), D::H() + halfHeight(this)};
    const float distance = std::abs(target.y - y());
    runAction(eng::sequence(eng::moveTo(distance / (2 * fallSpeed), target), eng::call([this] {
                                if (ownerStage) ownerStage->removeBall(this);
                            })));
}

void Stage42Ball::missBallAction() {
    stopAllActions();
    isDone = true;
    SoundManager::playEffect(kDropSound);
    if (!ownerStage) return;
    if (ownerStage->livesLeft() > 0) {
        // Turns the ball into a streak: on a 480-point screen a picture 40 high is scaled by 24 to
        // 960, enough to reach the top from the strip. max() avoids a division by 0 for an empty
        // picture. The life goes at once, but the ball is handed back, and the play perhaps ended,
        // only after the fade.
        setScaleY(2 * D::H() / std::max(1.0f, contentSize().height));
        runAction(eng::sequence(eng::call([this] { ownerStage->missBall(); }), eng::fadeTo(kFadeSeconds, 0),
                                eng::call([this] { ownerStage->removeBall(this); })));
    } else {
        ownerStage->removeBall(this);  // no life to lose: back to the pool at once, without a streak
    }
}

// --- the stage

Stage42::Stage42() : sounds_({kLevelSound, kHitSound, kDropSound}) {
    eng::TextureCache::shared().addImage(Utility::addSuffix(kBanner));
    addStageThresholds(42);
}

Stage42::~Stage42() = default;

void Stage42::initStage() {
    setScoreMode(SCORE_MODE_POINTS);
    setIsTimerAutoStart(false);
    for (eng::Object* item : *colorButtons) static_cast<eng::Node*>(item)->setVisible(false);
    buttonSize_ = static_cast<eng::Node*>(colorButtons->at(colorButtons->size() - 1))->contentSize();
    const float W = D::W(), H = D::H();

    eng::Sprite* background = jiffy::makeSprite("stage42_bg.png");
    background->setPosition(D::CX(), D::CY());
    addChild(background, -1);
    eng::Sprite* bar = jiffy::makeSprite("stage40_btn.png");
    bar->setPosition(D::CX(), bar->contentSize().height / 2);
    if (jiffy::isWideTarget()) bar->setScaleX(kWideLanes);
    addChild(bar, 1);

    eng::Sprite* hand = jiffy::makeSprite("stage42_hand.png");
    hand->setPosition(D::CX(), 0.28f * hand->contentSize().height);
    addChild(hand, 3);
    eng::Sprite* left = jiffy::makeSprite("stage42_arrow.png");
    left->setPosition(0.65f * left->contentSize().width, bar->contentSize().height / 2);
    addChild(left, 2);
    eng::Sprite* right = jiffy::makeSprite("stage42_arrow.png");
    right->setScaleX(-1);
    right->setPosition(W - 0.65f * right->contentSize().width, bar->contentSize().height / 2);
    addChild(right, 2);
    // The hand has to come first: resetStage() animates entry 0, and touchesMoved() reads its
    // visibility for all three.
    hintSprites_ = {hand, left, right};

    for (int i = 0; i < 3; ++i) {
        eng::Sprite* life = jiffy::makeSprite("stage42_life.png");
        const eng::Size size = life->contentSize();
        life->setPosition(0.05f * W + (float(i) + 0.5f) * size.width, buttonSize_.height + size.height / 2);
        addChild(life, 1);
        lifeIcons_.emplace_back(life);
    }

    tableSprite_ = jiffy::makeSprite("stage42_table.png");
    tableSprite_->setPosition(W / 2, buttonSize_.height + 0.015f * H);
    addChild(tableSprite_, 1);

    fallingBalls_.clear();
    idleBalls_.clear();
    startTutorial();
}

void Stage42::startTutorial() {
    StageLayer::startTutorial();
}

void Stage42::stopTutorial() {
    StageLayer::stopTutorial();
}

// --- an attempt

void Stage42::resetStage() {
    StageLayer::resetStage();
    eng::Sprite* hand = hintSprites_[0].get();
    hand->stopAllActions();
    hand->setScale(kHintStart);
    hand->runAction(eng::sequence(eng::scaleTo(0.4f, 1), eng::delay(0.3f),
                                  eng::callWithNode([this](eng::Node* node) { teachAction(node); })));
    showHint(true);

    for (auto* balls : {&fallingBalls_, &idleBalls_}) {
        for (const eng::Ref<Stage42Ball>& ball : *balls) ball->removeFromParent(true);
        balls->clear();
    }
    for (const eng::Ref<eng::Sprite>& life : lifeIcons_) life->setVisible(true);
    tableSprite_->setPosition(D::CX(), tableSprite_->y());
    tableSprite_->setScale(1);
    // The banner's last step is startToPlay(). Removing the banner with its actions drops that
    // step, so a restart while it is on screen does not start play twice.
    if (fastSign_) fastSign_->removeFromParent(true);
    fastSign_ = nullptr;

    roundTable->clear();
    lives_ = 3;
    const float ramp = jiffy::isWideTarget() ? kWideRamp : 1.0f;
    // levelUp() adds the step first and then raises it, so the levels have 5, 10, 20, 35, 55 balls
    // and so on.
    ballsInLevel_ = 5;
    ballsInLevelStep_ = 5;
    ballsInLevelStepGrowth_ = 5;
    // A step carries the sign of its direction: the ball scale goes from 1 to 0.25 by -0.075, the
    // interval from 0.5 to 0.1 by -0.04. levelUp() can therefore add every step and only has to
    // clamp on the matching side.
    auto setRamp = [](float& value, float& limit, float& step, float start, float end) {
        value = start;
        limit = end;
        step = (end - start) / kRampSteps;
    };
    setRamp(ballScale_, minBallScale_, ballScaleStep_, 1.0f, 0.25f);
    setRamp(speedFactor_, maxSpeedFactor_, speedFactorStep_, 1.0f * ramp, 3.3f * ramp);
    setRamp(shortStep_, minShortStep_, shortStepStep_, scaleToWidth(40) * ramp, scaleToWidth(20) * ramp);
    setRamp(stepRange_, maxStepRange_, stepRangeStep_, scaleToWidth(50) * ramp, scaleToWidth(170) * ramp);
    setRamp(dropInterval_, minDropInterval_, dropIntervalStep_, 0.5f, 0.1f);
    totalScore = 0;
    roundScore = 0;
    trackedTouch_ = -1;
    isTableActive_ = false;
    isTracking_ = false;
    setPointModeScore(0);
    dropArea_ = {0, 0, D::W(), D::H()};
    startToPlay();
}

void Stage42::teachAction(eng::Node* hand) {
    const float y = hand->y(), CX = D::CX(), W = D::W();
    hand->runAction(eng::repeatForever(eng::sequence(eng::moveTo(0.35f, {CX + 0.35f * W, y}),
                                                     eng::moveTo(0.7f, {CX - 0.35f * W, y}),
                                                     eng::moveTo(0.35f, {CX, y}))));
}

void Stage42::showHint(bool visible) {
    for (const eng::Ref<eng::Sprite>& sprite : hintSprites_) sprite->setVisible(visible);
}

// --- levels and balls

Stage42Ball* Stage42::makeBall() {
    Stage42Ball* ball = Utility::createSprite<Stage42Ball>(kBall);
    if (!ball) return nullptr;
    addChild(ball, 1);
    idleBalls_.emplace_back(ball);
    makeReady(ball);
    return ball;
}

void Stage42::makeReady(Stage42Ball* ball) const {
    ball->stopAllActions();
    ball->setOpacity(255);
    ball->setVisible(true);
    // The scale goes before the position, since halfHeight() reads the scaled box; the ball then
    // waits just above the top edge. Setting both axes also undoes the streak of a missed ball.
    ball->setScale(ballScale_);
    ball->setPosition(D::CX(), D::H() + halfHeight(ball));
    ball->fallSpeed = ball->baseSpeed * speedFactor_;
    ball->isDone = false;
    // Not a number means that this fall has no earlier test, and fellThrough() then takes the
    // ball's box as it is.
    ball->lastTestedBottom = std::numeric_limits<float>::quiet_NaN();
}

void Stage42::goNextRound() {
    isCheckingAnswer = false;
    ballsDropped_ = ballsFinished_ = 0;
    if (fastSign_) fastSign_->removeFromParent(true);
    fastSign_ = nullptr;
    for (const eng::Ref<Stage42Ball>& ball : fallingBalls_) idleBalls_.push_back(ball);
    fallingBalls_.clear();
    if (roundCount == 0) {
        for (int i = 0; i < kPooledBalls; ++i) makeBall();
    } else {
        // The pooled balls still have the size and speed of the level before, so each one is
        // prepared again with the values that levelUp() has set.
        for (const eng::Ref<Stage42Ball>& ball : idleBalls_) makeReady(ball.get());
    }
    tableSprite_->setScale(ballScale_);
    if (roundCount == 0) {
        trackedTouch_ = -1;
        isTableActive_ = true;
        isTracking_ = false;
    }
    putBall(0);
}

// A step that leaves the area is first mirrored; if that leaves it too, it is cut at the edge.
// With an area of 0 to 320 and a ball 40 wide, 280 + 60 turns into 280 - 60 = 220. From 160 a step
// of 200 fails on both sides and becomes -140, which puts the ball at x = 20.
float Stage42::boundedStep(float prevX, float step, float width, float left, float right) {
    const float half = width / 2;
    if (prevX + step + half > right || prevX + step - half < left) step = -step;
    if (prevX + step + half > right)
        step = right - prevX - half;
    else if (prevX + step - half < left)
        step = left - prevX + half;
    return step;
}

void Stage42::putBall(float) {
    // A schedule repeats, so each drop cancels it and books the next one only while the level has
    // balls left.
    unschedule(&Stage42::putBall);
    if (idleBalls_.empty() && !makeBall()) return;
    const eng::Ref<Stage42Ball> ball = idleBalls_.back();
    const float prevX = fallingBalls_.empty() ? D::CX() : fallingBalls_.back()->x();

    const float r = float(randomNext() % 100) / 100;
    const float sign = randomNext() % 2 == 1 ? -1.0f : 1.0f;
    const float ratio = float(ballsDropped_) / float(ballsInLevel_);
    float step = shortStep_ * sign;
    // Long steps grow likelier through a level. Of five balls, the first has ratio 0 and goes long
    // only when r is 0; the last has 0.8 and goes long for any r up to 0.8. In the first level, on
    // a 320-point screen without the wide ramp, a long step is 40 to 89 points. max() keeps the
    // divisor above 0.
    if (!(ratio < r)) step = (shortStep_ + float(randomNext() % std::max(1, int(stepRange_)))) * sign;
    step = boundedStep(prevX, step, ball->boundingBox().size.width, dropArea_.minX(), dropArea_.maxX());

    ball->setPosition(prevX + step, ball->y());
    ball->startDropBallAction();
    idleBalls_.pop_back();
    fallingBalls_.push_back(ball);
    ballsDropped_ += 1;
    if (ballsDropped_ < ballsInLevel_) schedule(&Stage42::putBall, dropInterval_);
}

// The table's top, inset from its ends; a small table keeps a taller window.
eng::Rect Stage42::catchWindow() const {
    const eng::Rect box = tableSprite_->boundingBox();
    const float inset = kCatchInset * box.size.width;
    // The window spans 43 % to 81 % of the table's height, or 35 % to 83 % for a small table. The
    // scale falls by 0.075 a level, so the switch comes with the seventh level-up, at 0.475.
    const bool small = ballScale_ < 0.5f;
    const float bottom = box.origin.y + (small ? 0.35f : 0.43f) * box.size.height;
    const float height = (small ? 0.48f : 0.38f) * box.size.height;
    return {box.origin.x + inset, bottom, box.size.width - 2 * inset, height};
}

bool Stage42::fellThrough(eng::Rect ball, float lastBottom, const eng::Rect& window) {
    // The box's origin is its bottom, so added height stretches it up over the path. A ball 20
    // high whose bottom went from 80 to 50 is tested from 50 to 100.
    if (!std::isnan(lastBottom) && lastBottom > ball.origin.y) ball.size.height += lastBottom - ball.origin.y;
    return ball.intersectsRect(window);
}

// A ball is tested over the whole way it fell since the last test, so that a fast one cannot
// pass through the table between two frames.
void Stage42::detectTouchBall() {
    const eng::Rect window = catchWindow();
    const std::vector<eng::Ref<Stage42Ball>> balls = fallingBalls_;
    for (const eng::Ref<Stage42Ball>& ball : balls) {
        if (ball->isDone) continue;
        const eng::Rect box = ball->boundingBox();
        const float lastBottom = ball->lastTestedBottom;
        // Stored for each ball tested, hit or not, so that the next test joins on to this one
        // without a gap.
        ball->lastTestedBottom = box.origin.y;
        if (!fellThrough(box, lastBottom, window)) continue;
        ball->catchBallAction();
        totalScore += 1;
        setPointModeScore(int(totalScore));
    }
}

void Stage42::draw(eng::Renderer& renderer, const eng::AffineTransform& world) {
    StageLayer::draw(renderer, world);
    // Testing here ties the catch to drawn frames. The flag is set by the first level and cleared
    // when the lives run out, so nothing is caught after that.
    if (isTableActive_) detectTouchBall();
}

void Stage42::missBall() {
    lives_ -= 1;
    for (std::size_t i = 0; i < lifeIcons_.size(); ++i) lifeIcons_[i]->setVisible(int(i) < lives_);
}

void Stage42::removeBall(Stage42Ball* ball) {
    const eng::Ref<Stage42Ball> kept(ball);
    makeReady(ball);
    idleBalls_.push_back(kept);
    const auto it = std::find(fallingBalls_.begin(), fallingBalls_.end(), kept);
    if (it != fallingBalls_.end()) fallingBalls_.erase(it);
    // Caught and missed balls both count, so a level ends when all its balls have come back, not
    // when the last one is dropped.
    ballsFinished_ += 1;
    if (lives_ <= 0) {
        // Dropping, dragging and the motion of all balls stop before the play is passed, so no
        // late catch or miss can change the result.
        unschedule(&Stage42::putBall);
        isTableActive_ = isTracking_ = false;
        for (auto* balls : {&fallingBalls_, &idleBalls_})
            for (const eng::Ref<Stage42Ball>& each : *balls) each->stopAllActions();
        displayPassGame();
    }
    if (ballsFinished_ >= ballsInLevel_) displayPassRound();
}

// The first level-up gives 10 balls, a scale of 0.925 and an interval of 0.46 s. After ten, the
// clamped values stand at their limits and only the number of balls keeps growing.
void Stage42::levelUp() {
    ballsInLevel_ += ballsInLevelStep_;
    ballsInLevelStep_ += ballsInLevelStepGrowth_;
    ballScale_ = std::max(minBallScale_, ballScale_ + ballScaleStep_);
    shortStep_ = std::max(minShortStep_, shortStep_ + shortStepStep_);
    dropInterval_ = std::max(minDropInterval_, dropInterval_ + dropIntervalStep_);
    speedFactor_ = std::min(maxSpeedFactor_, speedFactor_ + speedFactorStep_);
    stepRange_ = std::min(maxStepRange_, stepRange_ + stepRangeStep_);
}

// --- level and play end

void Stage42::displayPassRound() {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    StageLayer::displayPassRound();
    roundCount += 1;
    levelUp();
    SoundManager::playEffect(kLevelSound);

    if (fastSign_) fastSign_->removeFromParent(true);
    fastSign_ = jiffy::makeSprite(kBanner);
    addChild(fastSign_.get(), 2);
    eng::LabelBMFont* label = eng::LabelBMFont::create(fmt::format("x{}", roundCount), kLevelFont);
    const eng::Size banner = fastSign_->contentSize();
    const float labelWidth = label->contentSize().width;
    label->setPosition(banner.width + labelWidth / 2, banner.height / 2);
    fastSign_->addChild(label);
    // The label hangs on the banner's right side, so the banner moves left by half the label. With
    // widths of 200 and 60 the pair spans CX - 130 to CX + 130.
    const float x = D::CX() - labelWidth / 2;
    fastSign_->setPosition(x, buttonSize_.height - banner.height / 2);
    // The next level waits until the banner has left at the top, 0.2 + 0.5 + 0.2 = 0.9 s later.
    fastSign_->runAction(eng::sequence(eng::moveTo(kBannerMove, {x, 0.55f * D::H()}), eng::delay(kBannerHold),
                                       eng::moveTo(kBannerMove, {x, D::H() + banner.height / 2}),
                                       eng::call([this] { startToPlay(); })));
}

void Stage42::displayPassGame() {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    StageLayer::displayPassGame();
    scheduleOnce(&Stage42::goPassLater, kPassDelay);
}

void Stage42::goPassLater(float) {
    goPass();
}

// Nothing calls these three during play.
void Stage42::displayFail() {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    StageLayer::displayFail();
    scheduleOnce(&Stage42::goFailLater, kFailDelay);
}

void Stage42::goFailLater(float) {
    goFail();
}

void Stage42::delayToCheckAnswer() {
    armDeferredJudge(&Stage42::checkAnswer, kJudgeDelay);
}

void Stage42::checkAnswer(float dt) {
    if (!deferredJudgeDue(&Stage42::checkAnswer, dt)) return;
    // A filled roundTable goes on to the next level; an empty one, as resetStage() leaves it, ends
    // the play.
    if (!roundTable->empty())
        displayPassRound();
    else
        displayPassGame();
}

void Stage42::stageClick(eng::Vec2) {}

// --- dragging the table

void Stage42::touchesBegan(const eng::TouchSet& touches) {
    StageLayer::touchesBegan(touches);
    // While one finger is tracked, a second one cannot take over the table. If several touches
    // begin in one event, the last of the set is kept.
    if (gameStatus != GAME_STATUS_PLAYING || isPauseOverlayShown() || !isTableActive_ || isTracking_) return;
    for (const eng::Touch* touch : touches) {
        isTracking_ = true;
        trackedTouch_ = touch->id();
        trackStartPoint_ = touch->location();
        trackedX_ = touch->location().x;
        tableSprite_->setPosition(trackedX_, tableSprite_->y());
    }
}

void Stage42::touchesMoved(const eng::TouchSet& touches) {
    StageLayer::touchesMoved(touches);
    if (!isTableActive_) return;
    // A finger still down after pause() has cleared the tracking is picked up over two events. The
    // first only arms the tracking, without a touch id; the next takes the touch nearest to
    // trackStartPoint_, which is then the origin.
    if (!isTracking_) {
        isTracking_ = true;
        trackedTouch_ = -1;
        trackStartPoint_ = {0, 0};
        return;
    }
    if (trackedTouch_ < 0) {
        float nearest = std::numeric_limits<float>::infinity();
        for (const eng::Touch* touch : touches) {
            const eng::Vec2 d = touch->location() - trackStartPoint_;
            const float distance = std::hypot(d.x, d.y);
            if (distance < nearest) {
                nearest = distance;
                trackedTouch_ = touch->id();
            }
        }
    }
    if (hintSprites_[0]->isVisible()) showHint(false);
    for (const eng::Touch* touch : touches)
        if (touch->id() == trackedTouch_) trackedX_ = touch->location().x;
    if (trackedTouch_ >= 0) tableSprite_->setPosition(trackedX_, tableSprite_->y());
}

void Stage42::touchesEnded(const eng::TouchSet& touches) {
    StageLayer::touchesEnded(touches);
    if (!isTableActive_ || !isTracking_) return;
    for (const eng::Touch* touch : touches)
        if (touch->id() == trackedTouch_) {
            // Only the tracked finger frees the table; lifting another one changes nothing.
            isTracking_ = false;
            trackedTouch_ = -1;
        }
}

void Stage42::touchesCancelled(const eng::TouchSet& touches) {
    StageLayer::touchesCancelled(touches);
    isTracking_ = false;
    trackedTouch_ = -1;
}

void Stage42::pause() {
    StageLayer::pause();
    // Forgets the finger, which may be lifted during the pause; the next touch or move starts the
    // tracking afresh.
    trackedTouch_ = -1;
    isTracking_ = false;
}
