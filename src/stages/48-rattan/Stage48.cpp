/*
 * Plays a reaction duel: the player holds both buttons, a rattan feints over them and then strikes
 * at one, and only that hand may be lifted. goNextRound() waits in READY until both sides of
 * handHeld_ are set, then rattanMove() runs the feints and rattanHit() starts the clock and sets
 * strikeArmed_. From then on a lift goes to checkAnswer(), which scores it and books the next
 * round, while rattanCheck() catches a hand still held at the landing. callInstantFail() handles
 * both wrong lifts and slaps. A pause or cancelled touches cut the round, which starts afresh with
 * the points kept.
 */
#include "stages/48-rattan/Stage48.h"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "core/D.h"
#include "core/SoundManager.h"
#include "core/Utility.h"
#include "engine/action/Actions.h"
#include "engine/base/Random.h"
#include "engine/text/LabelBMFont.h"
#include "play/StageRegistry.h"

namespace {

const jiffy::StageRegistrar registrar(48, &Stage48::create);

constexpr const char* kHitHand = "48_hitHand.mp3";
constexpr const char* kRaise = "019-Grunt1.mp3";
constexpr const char* kMocking = "48_mocking.mp3";
constexpr const char* kSlapped = "22_failToJump.mp3";
constexpr const char* kHand = "stage48_hand.png";
constexpr const char* kRattanRest = "stage48_ruler01.png";
constexpr const char* kRattanRaised = "stage48_ruler02.png";
constexpr const char* kSwing = "stage48_shadow.png";
constexpr std::array kSpeedPictures = {"09_fraction01.png", "09_fraction02.png", "09_fraction03.png"};
constexpr const char* kFlash = "stage27_pa01.png";
constexpr const char* kBurst = "stage27_pa0102.png";
constexpr const char* kPrompt = "stage35_prompt.png";
constexpr const char* kPointsFont = "Magnum_485px.fnt";
constexpr int kMockingBoy = 14;  // picture indices as the rules count them
constexpr int kSlappedBoy = 15;
constexpr float kWobble = 5;  // degrees
constexpr float kWobbleStep = 0.05f;
constexpr float kStrikeMove = 0.1f;  // seconds from the strike to the landing
constexpr float kRoundGap = 1.6f;
constexpr float kPassDelay = 1.6f;
constexpr float kSlapShow = 1.4f;
constexpr float kArcadeEnd = 1.0f;
constexpr float kLiftWait = 0.2f;  // seconds before a lift during the feints is judged

int randomInt() {
    return int(eng::Random::shared().next());
}

}  // namespace

Stage48::Stage48() : sounds_({kHitHand, kRaise, kMocking, kSlapped}) {
    addStageThresholds(48);
    controlDemoKind = 0;
    handHeld_ = {0, 0};
    strikeArmed_ = true;
}

Stage48::~Stage48() = default;

// The fail's flash and burst come from stage 27's sheet, the hold prompt from stage 35's.
std::vector<std::string> Stage48::borrowedPictures() const {
    return {kFlash, kBurst, kPrompt};
}

// --- the scene

float Stage48::sideX(int side) const {
    return D::W() * float(2 * side + 1) / 4;
}

void Stage48::initStage() {
    const float W = D::W(), H = D::H();
    eng::Sprite* right = jiffy::makeSprite("00_Bbg01.jpeg");
    eng::Sprite* left = jiffy::makeSprite("00_Rbg01.jpeg");
    const float widen = left->contentSize().width > 0 ? (W / 2) / left->contentSize().width : 1;
    right->setPosition(0.75f * W, 0.5f * H);
    left->setPosition(0.25f * W, 0.5f * H);
    for (eng::Sprite* half : {right, left}) {
        half->setScaleX(widen);
        addChild(half, 0);
    }
    setIsTimerAutoStart(false);

    for (eng::Object* item : *colorButtons) static_cast<eng::Node*>(item)->setVisible(false);
    // The base's list is refilled with this stage's two buttons, so code that walks colorButtons
    // meets these and not the hidden ones.
    colorButtons->clear();
    buttons_[0] = jiffy::makeSprite("stage35_btn01.png");
    buttons_[0]->setPosition(0.25f * W, 0.5f * buttons_[0]->contentSize().height);
    buttons_[1] = jiffy::makeSprite("stage35_btn02.png");
    buttons_[1]->setPosition(0.75f * W, 0.5f * buttons_[0]->contentSize().height);
    for (eng::Sprite* button : buttons_) {
        if (jiffy::isWideTarget()) button->setScaleX(1.1228f);
        addChild(button, 20);
        colorButtons->add(button);
    }
    setBtnNum(2);

    for (std::size_t side = 0; side < 2; ++side) {
        hands_[side] = jiffy::makeSprite(kHand);
        hands_[side]->setAnchorPoint({0.5f, 1});
        const eng::Rect box = buttons_[side]->boundingBox();
        // Anchored at its top edge and level with the button's top, the hand is covered by the
        // button, which is drawn at z 20.
        hands_[side]->setPosition(box.center().x, box.size.height);
        addChild(hands_[side]);
    }
    rattan_ = jiffy::makeSprite(kRattanRest);
    rattan_->setAnchorPoint({0.5f, 0.8f});
    rattan_->setPosition(0.5f * W, H);
    addChild(rattan_);
    // The points display shares the z of the background and of the rattan hanging at the top: built
    // after them, so that it is drawn on top.
    setScoreMode(SCORE_MODE_POINTS);
    holdPrompt_ = jiffy::makeSprite(kPrompt);
    holdPrompt_->setAnchorPoint({0.5f, 0.2f});
    // The anchor sits at 0.2 of the height, so y = -0.8 of the height puts the prompt's top edge
    // on the screen's bottom edge, just out of sight.
    holdPrompt_->setPosition(0.5f * W, -0.8f * holdPrompt_->contentSize().height);
    addChild(holdPrompt_, 20);
    startTutorial();
}

// --- the hands

void Stage48::handApear(int side) {
    eng::Sprite* hand = hands_[std::size_t(side)];
    const eng::Rect box = buttons_[std::size_t(side)]->boundingBox();
    // A move still running from a quick press or lift is dropped, so two moves never pull the hand
    // at once. The new one shows 0.8 of the hand above the button.
    hand->stopAllActions();
    hand->runAction(eng::easeBackOut(eng::moveTo(
        0.2f, {box.origin.x + 0.5f * box.size.width, box.size.height + 0.8f * hand->contentSize().height})));
}

void Stage48::handLeave(int side) {
    eng::Sprite* hand = hands_[std::size_t(side)];
    const eng::Rect box = buttons_[std::size_t(side)]->boundingBox();
    hand->stopAllActions();
    hand->runAction(eng::moveTo(0.2f, {box.origin.x + 0.5f * box.size.width, 0}));
}

// --- a play

void Stage48::resetStage() {
    StageLayer::resetStage();
    points_ = 0;
    setPointModeScore(0);
    holdPrompt_->stopAllActions();
    holdPrompt_->setPosition(0.5f * D::W(), -0.8f * holdPrompt_->contentSize().height);
    // A wrong lift in arcade mode leaves the rattan paused; unless it is resumed here, the actions
    // of the next play would not run.
    rattan_->resumeSchedulerAndActions();
    rattan_->stopAllActions();
    jiffy::swapPicture(rattan_, kRattanRest);
    rattan_->removeAllChildren();
    rattan_->setPosition(0.5f * D::W(), D::H());
    for (std::size_t side = 0; side < 2; ++side) {
        jiffy::swapPicture(hands_[side], kHand);
        hands_[side]->stopAllActions();
        hands_[side]->setAnchorPoint({0.5f, 1});
        const eng::Rect box = buttons_[side]->boundingBox();
        hands_[side]->setPosition(box.center().x, box.size.height);
    }
    handHeld_ = {0, 0};
    roundCut_ = false;
    // Cleared at a reset and not between rounds: a play that has begun to end cannot be ended a
    // second time.
    endingRun_ = false;
    startToPlay();
}

// d = 1.5 - 0.5 k up to k = 2, then 1.5 - (1 + 0.1 (k - 2)), at least 0.2 (in doubles).
double Stage48::strikeDelay() const {
    // From round 0 on the delays are 1.5, 1.0, 0.5, 0.4, 0.3 and 0.2 s, then they stay at 0.2.
    const double k = roundCount;
    const double d = k <= 2 ? 1.5 - 0.5 * k : 1.5 - (1 + 0.1 * (k - 2));
    return std::max(0.2, d);
}

float Stage48::feintWait() const {
    // Starts at 0.6 s and gets 0.1 s shorter each round, down to 0.1 s from round 5 on.
    return float(std::max(0.1, 0.6 - 0.1 * roundCount));
}

// Also the way back in after a cut: roundCount is unchanged then, so the round keeps its speed but
// draws a new target and new feints.
void Stage48::goNextRound() {
    const float W = D::W();
    gameStatus = GAME_STATUS_READY;
    holdPrompt_->stopAllActions();
    holdPrompt_->setPosition(0.5f * W, -0.8f * holdPrompt_->contentSize().height);
    holdPrompt_->setVisible(true);
    holdPrompt_->runAction(eng::easeBackOut(eng::moveTo(0.3f, {0.5f * W, 0})));
    targetHand_ = randomInt() % 2;
    strikeArmed_ = true;
    roundCut_ = false;
    rattan_->removeAllChildren();
    if (scoreWord) scoreWord->runAction(eng::moveBy(0.2f, {-scoreWord->contentSize().width, 0}));
    rattan_->stopAllActions();
    rattan_->setAnchorPoint({0.5f, 0.8f});
    jiffy::swapPicture(rattan_, kRattanRest);
    rattan_->setPosition(0.5f * W, D::H());
    for (int side = 0; side < 2; ++side) {
        // Presses made while the last round was ending only set handHeld_, so the hands are
        // brought in line with it here.
        if (handHeld_[std::size_t(side)])
            handApear(side);
        else
            handLeave(side);
    }
    // With both buttons already held, no further press would come to start the round, so it starts
    // here.
    if (handHeld_[0] && handHeld_[1]) {
        gameStatus = GAME_STATUS_PLAYING;
        holdPrompt_->setVisible(false);
        strikeArmed_ = false;
        rattanMove();
    }
}

// --- touches

void Stage48::touchesBegan(const eng::TouchSet& touches) {
    StageLayer::touchesBegan(touches);
    if (isPauseOverlayShown()) return;
    for (eng::Touch* touch : touches)
        for (eng::Sprite* button : buttons_)
            if (Utility::getBoundingBox(button).containsPoint(touch->location()))
                stageClick2(touch->location());
}

// A finger that slides off its button still holds it.
void Stage48::touchesMoved(const eng::TouchSet&) {}

void Stage48::stageClick2(eng::Vec2 location) {  // NOLINT(bugprone-virtual-near-miss): own touch path
    const int side = location.x < D::W() / 2 ? 0 : 1;
    if (!handHeld_[std::size_t(side)]) {
        handHeld_[std::size_t(side)] = 1;
        if (gameStatus == GAME_STATUS_READY) handApear(side);
    }
    if (gameStatus == GAME_STATUS_READY && handHeld_[0] && handHeld_[1]) {
        gameStatus = GAME_STATUS_PLAYING;
        holdPrompt_->setVisible(false);
        strikeArmed_ = false;
        rattanMove();
    }
}

void Stage48::touchesEnded(const eng::TouchSet& touches) {
    if (isPauseOverlayShown()) return;
    for (eng::Touch* touch : touches)
        for (int side = 0; side < 2; ++side) {
            if (!handHeld_[std::size_t(side)]) continue;
            if (!Utility::getBoundingBox(buttons_[std::size_t(side)]).containsPoint(touch->location()))
                continue;
            handHeld_[std::size_t(side)] = 0;
            if (gameStatus == GAME_STATUS_READY || gameStatus == GAME_STATUS_PLAYING) handLeave(side);
        }
    if (gameStatus != GAME_STATUS_PLAYING) return;
    // After the strike signal the lift is judged at once. During the feints it is judged 0.2 s
    // later, which leaves dropHolds() time to withdraw it when the system cancels the touches.
    if (strikeArmed_)
        checkAnswer();
    else
        scheduleOnce(&Stage48::callInstantFail, kLiftWait);
}

// The system took the fingers, not the player: the holds go, and the round waits for both hands
// again with the points kept.
void Stage48::touchesCancelled(const eng::TouchSet&) {
    dropHolds();
    if (roundCut_) goNextRound();
}

// Clears both holds. A round under way (feints or strike) is cut, to start again once both hands
// are back; a round that has ended is left to its end.
void Stage48::dropHolds() {
    handHeld_ = {0, 0};
    const bool roundOn =
        (gameStatus == GAME_STATUS_PLAYING || gameStatus == GAME_STATUS_READY) && !endingRun_;
    if (!roundOn) return;
    roundCut_ = true;
    // Withdraws a lift that is waiting to be judged; it would otherwise end the play although the
    // round is to be repeated.
    unschedule(&Stage48::callInstantFail);
    rattan_->stopAllActions();
    stopTimerModeTimer();
}

void Stage48::pause() {
    dropHolds();
    StageLayer::pause();
}

void Stage48::resume() {
    StageLayer::resume();
    if (roundCut_) goNextRound();
}

// --- the rattan

void Stage48::rattanMove() {
    const float W = D::W(), H = D::H(), w = feintWait();
    std::vector<eng::Action*> feints;
    float previous = 0;
    // The limit is drawn anew on every pass, not once. The first feint is certain; with even draws
    // a second follows with chance 4/5, then 3/5, 2/5 and 1/5, so there are one to five, and two
    // are the most likely.
    for (int i = 0; i < randomInt() % 5 + 1; ++i) {
        feints.push_back(eng::delay(w));
        // Redrawn until the side differs from the last one, so the feints alternate between W/4
        // and 3W/4. The starting 0 matches neither, which leaves the first side free.
        float x = previous;
        while (x == previous) x = W * float(2 * (randomInt() % 2) + 1) / 4;
        feints.push_back(eng::place({x, H}));
        feints.push_back(eng::rotateTo(kWobbleStep, kWobble));
        feints.push_back(eng::rotateTo(kWobbleStep, -kWobble));
        feints.push_back(eng::rotateTo(kWobbleStep, 0));
        previous = x;
    }
    // A last wait before the real target: with two feints in round 0, the strike begins after 2 x
    // (0.6 + 0.15) + 0.6 = 2.1 s.
    feints.push_back(eng::delay(w));
    feints.push_back(eng::place({buttons_[std::size_t(targetHand_)]->boundingBox().center().x, H}));
    feints.push_back(eng::call([this] { rattanHit(); }));
    rattan_->runAction(eng::sequence(feints));
}

void Stage48::rattanHit() {
    startTimeModeTimer();
    strikeArmed_ = true;
    rattan_->stopAllActions();
    rattan_->setAnchorPoint({0.6f, 0.8f});
    jiffy::swapPicture(rattan_, kRattanRaised);
    SoundManager::playEffect(kRaise);
    eng::Sprite* swing = jiffy::makeSprite(kSwing);
    swing->setAnchorPoint({1, 0});
    swing->setPosition(rattan_->boundingBox().size.width - 10, -0.5f * swing->contentSize().height);
    rattan_->addChild(swing, -1);
    const float landY = rattan_->boundingBox().size.height + buttons_[0]->boundingBox().size.height;
    // The hand has strikeDelay() plus 0.1 s of falling to get away, 1.6 s in round 0. A right lift
    // does not stop this sequence; the rattan still lands, on an empty place.
    rattan_->runAction(eng::sequence(eng::delay(float(strikeDelay())),
                                     eng::moveTo(kStrikeMove, {sideX(targetHand_), landY}),
                                     eng::call([this] { rattanCheck(); })));
}

void Stage48::rattanCheck() {
    // Skipped when the target was lifted in time, as checkAnswer() has then left PLAYING.
    if (gameStatus == GAME_STATUS_PLAYING && handHeld_[std::size_t(targetHand_)]) {
        stopTimerModeTimer();
        gameStatus = GAME_STATUS_FAILED;
        strikeArmed_ = false;
        // Deferred, not called: callInstantFail() hangs its flash and burst on the rattan, and the
        // removeAllChildren() below would take them off at once.
        scheduleOnce(&Stage48::callInstantFail, 0);
    }
    SoundManager::playEffect(kHitHand);
    rattan_->removeAllChildren();
    rattan_->setAnchorPoint({0.5f, 0.8f});
    jiffy::swapPicture(rattan_, kRattanRest);
    rattan_->setPosition(sideX(targetHand_),
                         rattan_->boundingBox().size.height + 0.5f * buttons_[0]->boundingBox().size.height);
}

// --- judging

void Stage48::checkAnswer() {
    // Comes first, so lifting both hands is a fail even though the right one is up.
    for (int side = 0; side < 2; ++side)
        if (side != targetHand_ && !handHeld_[std::size_t(side)]) {
            callInstantFail(0);  // the wrong hand was lifted
            return;
        }
    if (handHeld_[std::size_t(targetHand_)]) return;
    stopTimerModeTimer();
    // The bounds are the double delay times single-precision 0.8 and 0.9.
    const double d = strikeDelay(), r = roundScore;
    // In round 0, with d = 1.5, the bounds are 1.2 and 1.35 s: a lift at 1.0 s earns 3 points, one
    // at 1.3 s earns 2 and one at 1.4 s earns 1. A lift while the rattan falls, after d, also
    // earns 1.
    const int points = r <= d * double(0.8f) ? 3 : r <= d * double(0.9f) ? 2 : 1;
    points_ += points;
    setPointModeScore(points_);
    showSpeed(points);
    callChild(kMockingBoy);
    // Raised only after strikeDelay() has been read for the score, since the delay depends on it.
    ++roundCount;
    displayPassRound();
}

void Stage48::showSpeed(int points) {
    // The points must be 1 to 3; 3 picks the first picture and 1 the last.
    eng::Sprite* speed = jiffy::makeSprite(kSpeedPictures[std::size_t(3 - points)]);
    speed->setAnchorPoint({0.5f, 0.2f});
    speed->setPosition(D::Center());
    if (auto* label = eng::LabelBMFont::create(fmt::format("+{}", points), kPointsFont)) {
        label->setAnchorPoint({0.5f, 0.8f});
        label->setPosition(0.5f * speed->contentSize().width, 0);
        speed->addChild(label);
    }
    addChild(speed);
    speed->setScale(0);
    speed->runAction(eng::sequence(eng::easeBackOut(eng::scaleTo(0.25f, 1)), eng::delay(0.5f),
                                   eng::fadeOut(0.25f), eng::removeSelf()));
}

void Stage48::callChild(int picture) {
    const bool mocking = picture == kMockingBoy;
    eng::Sprite* boy = jiffy::makeSprite(mocking ? "stage48_boy01.png" : "stage48_boy02.png");
    boy->setAnchorPoint({0.5f, 0.2f});
    if (randomInt() % 2 == 1) boy->setFlipX(true);
    addChild(boy, 20);
    const eng::Size size = boy->contentSize();
    eng::Vec2 to;
    float stay = 0.5f;
    if (mocking) {
        SoundManager::playEffect(kMocking);
        boy->setPosition(sideX(targetHand_), -size.height);
        to = {sideX(targetHand_), 0};
    } else {
        SoundManager::playEffect(kSlapped);
        boy->setRotation(-60);
        const float base = buttons_[0]->boundingBox().size.height + 0.25f * size.height;
        boy->setPosition(D::W() + size.width, base - size.height);
        to = {D::W(), base};
        // Moving in, staying and fading take 0.2 + 1.0 + 0.2 = 1.4 s, as long as callInstantFail()
        // waits after a slap.
        stay = 1.0f;
    }
    boy->runAction(eng::sequence(eng::easeBackOut(eng::moveTo(0.2f, to)), eng::delay(stay),
                                 eng::fadeOut(0.2f), eng::removeSelf()));
}

// --- the end of a round and of the play

void Stage48::displayPassRound() {
    gameStatus = GAME_STATUS_PASSED;
    scheduleOnce(&Stage48::nextRoundLater, kRoundGap);
}

void Stage48::nextRoundLater(float) {
    startToPlay();
}

void Stage48::callInstantFail(float) {
    // A landing, a wrong lift and a delayed lift can all lead here; the first to set the flag
    // wins.
    if (endingRun_) return;
    // rattanCheck() sets FAILED before it books this call, so this branch is the slap. It does not
    // ask instantFail() and ends the play with its points.
    if (gameStatus == GAME_STATUS_FAILED) {
        endingRun_ = true;
        const eng::Size box = rattan_->boundingBox().size;
        const float H = D::H();
        eng::Sprite* flash = jiffy::makeSprite(kFlash);
        flash->setScale(2);
        flash->setAnchorPoint({0.5f, 0});
        flash->setPosition(0.5f * box.width, -H);
        rattan_->addChild(flash);
        flash->runAction(eng::sequence(eng::easeBackOut(eng::moveTo(0.3f, {0.5f * box.width, 0})),
                                       eng::delay(0.3f), eng::moveTo(0.3f, {0.5f * box.width, H})));
        eng::Sprite* burst = jiffy::makeSprite(kBurst);
        burst->setAnchorPoint({0.5f, 0.3f});
        burst->setPosition(0.5f * box.width, 0);
        rattan_->addChild(burst, -1);
        burst->setScale(0);
        burst->runAction(
            eng::sequence(eng::easeBackOut(eng::scaleTo(0.2f, 1)), eng::delay(0.5f), eng::fadeOut(0.2f)));
        callChild(kSlappedBoy);
        scheduleOnce(&Stage48::passGameLater, kSlapShow);
        return;
    }
    // When this returns true nothing more is done here; otherwise the play ends after 1 s with the
    // points kept.
    if (instantFail("INSTANT_FAIL_STAGE48_LEAVE_WRONG")) return;
    endingRun_ = true;
    gameStatus = GAME_STATUS_FAILED;
    // Freezes a feint or strike under way, so that it cannot land during the verdict.
    rattan_->pauseSchedulerAndActions();
    displayRoundResult(ROUND_RESULT_BAD);
    scheduleOnce(&Stage48::passGameLater, kArcadeEnd);
}

void Stage48::passGameLater(float) {
    displayPassGame();
}

void Stage48::displayPassGame() {
    gameStatus = GAME_STATUS_PASSED;
    totalScore = float(points_);
    scheduleOnce(&Stage48::goPassLater, kPassDelay);
}

void Stage48::goPassLater(float) {
    goPass();
}
