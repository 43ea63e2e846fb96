/*
 * Runs the three-column reaction game as a chain of delayed callbacks. resetStage clears the last
 * play; goNextRound sets up a round, draws a runner and starts its wait, and cockroachRun then
 * starts the timer and the dash. A run ends as a hit in checkAnswer, in tapWrong or in
 * timeoutFail: the runner's lane is marked done, stageCounter drops, and either the next runner is
 * drawn or the round closes. runnerLane_, isRunning_ and doneLanes_ together decide what a tap
 * means, so they have to stay in step.
 */
#include "stages/27-cockroaches/Stage27.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/D.h"
#include "core/DataManager.h"
#include "core/SoundManager.h"
#include "engine/action/Actions.h"
#include "engine/base/Random.h"
#include "play/StageKit.h"
#include "play/StageRegistry.h"
#include "stages/27-cockroaches/Cockroach.h"

namespace {

const jiffy::StageRegistrar registrar(27, &Stage27::create);

constexpr float kRunSeconds = 0.7f;    // from the foot to 1.2 screens up
constexpr float kRunTop = 1.2f;        // of the height
constexpr float kLegStep = 0.1f;       // s between leg poses
constexpr float kWrongTapCost = 0.7f;  // s
constexpr float kShortestWait = 0.1f;  // s
constexpr int kFirstWaitExtra = 250;   // centiseconds: the first runner of a round may wait longer
constexpr int kDelayMinStep = 15, kDelayMaxStep = 20;  // centiseconds less after each round
constexpr float kVerdictWait = 1.0f, kVerdictGap = 0.1f, kNextStepDelay = 1.0f;  // s
constexpr float kFootBelowButton = 0.1f;                                         // of the button's height
constexpr int kPendingRunTag = 2701;  // the wait before a cockroach runs
constexpr int kWiggleTag = 2702;      // the idle cockroaches' fidgeting
constexpr int kRunTag = 2703;         // a cockroach's dash up its column
constexpr const char* kSlap = "19_slap.mp3";
constexpr const char* kColumnFlashes = "00_Rbg02.jpeg,00_Ybg02.jpeg,00_Bbg02.jpeg";
constexpr const char* kTapWrong = "INSTANT_FAIL_STAGE27_TAP_WRONG";
constexpr const char* kTimeOut = "INSTANT_FAIL_STAGE27_TIME_OUT";

// Masked to 31 bits so that the int is never negative and a remainder of it can serve as an index.
int randomDraw() {
    return int(eng::Random::shared().next() & 0x7fffffff);
}

// Cuts the lane's name out of the comma list. For lane 1 the first comma is at 13, so begin is 14
// and the name ends at the comma at 27. For lane 2 the last find returns npos, and substr trims
// the excess length to the end of the string. The lane has to be 0 to 2.
std::string columnFlash(int lane) {
    const std::string list = kColumnFlashes;
    std::size_t begin = 0;
    for (int i = 0; i < lane; ++i) begin = list.find(',', begin) + 1;
    return list.substr(begin, list.find(',', begin) - begin);
}

// MAX is read from the settings for each comparison, as the verdict of a round goes.
float settingMax() {
    // A missing setting counts as 0, so a round with a positive time then gets no better than
    // OKAY.
    eng::String* text = DataManager::getSettingForKey("STAGE_27_MAX");
    return text ? std::strtof(text->text().c_str(), nullptr) : 0;
}

}  // namespace

Stage27::Stage27() {
    addStageThresholds(27);
    SoundManager::preloadEffect(kSlap);
}

Stage27::~Stage27() {
    SoundManager::unloadEffect(kSlap);
}

// --- the scene

void Stage27::initStage() {
    jiffy::addLanePictures(this, -3);
    // These cockroaches have no pictures yet; they fill the slots until resetStage replaces them
    // through placeCockroach. The caps are added only here, so a retry does not stack them.
    for (int lane = 0; lane < 3; ++lane) {
        cockroaches_[std::size_t(lane)] = Cockroach::create();
        addChild(cockroaches_[std::size_t(lane)], -2);
        const auto* button = static_cast<eng::Node*>(colorButtons->at(std::size_t(lane)));
        eng::Sprite* cap = jiffy::makeSprite("stage27_btn.png");
        cap->setPosition(button->position());
        addChild(cap, 21);
    }
    isRunning_ = false;
    roundsTotal_ = 5;
    setScoreMode(SCORE_MODE_MILLISECONDS);
    setIsTimerAutoStart(false);
    startTutorial();
}

// Puts a fresh cockroach into the lane's slot and takes the old one out of the scene.
// idleCockroaches_ holds bare pointers, so it has to be cleared before the cockroaches in it are
// replaced. The height comes from the first button for all lanes.
Cockroach* Stage27::placeCockroach(int lane, int mode) {
    Cockroach*& slot = cockroaches_[std::size_t(lane)];
    if (slot) slot->removeFromParent(true);
    slot = Cockroach::create();
    slot->initMode(mode);
    slot->addCockroach();
    const auto* first = static_cast<eng::Node*>(colorButtons->at(0));
    slot->setPosition(jiffy::laneCentreX(lane),
                      first->y() - kFootBelowButton * first->boundingBox().size.height);
    addChild(slot, -2);
    return slot;
}

void Stage27::removeAll(std::vector<eng::Ref<eng::Node>>& nodes) {
    for (const auto& node : nodes) node->removeFromParent(true);
    nodes.clear();
}

void Stage27::resetStage() {
    StageLayer::resetStage();
    lanesToRun_.clear();
    delayMax_ = 150;
    delayMin_ = 100;
    doneLanes_.clear();
    // Besides dropping the old pointers, this ends a fidget chain still pending from the last
    // play, since cockroachMoving returns on an empty list.
    idleCockroaches_.clear();
    removeAll(flashes_);
    removeAll(shoes_);
    removeAll(splats_);
    // In mode kNone changeImg does nothing, so these stand still until goNextRound puts idle ones
    // in their place.
    for (int lane = 0; lane < 3; ++lane) placeCockroach(lane, Cockroach::kNone);
    // A retry must not leave a runner behind: a tap then would score a 0 ms hit.
    isRunning_ = false;
    roundTime_ = 0;
    timeTotal_ = 0;
    startToPlay();
}

// --- a round

void Stage27::goNextRound() {
    ++roundCount;
    gameStatus = GAME_STATUS_PLAYING;
    smashedLane_ = 0;
    removeAll(flashes_);
    idleCockroaches_.clear();
    doneLanes_.clear();
    roundTime_ = 0;
    for (int lane = 0; lane < 3; ++lane) idleCockroaches_.push_back(placeCockroach(lane, Cockroach::kIdle));
    lanesToRun_ = {0, 1, 2};
    removeAll(shoes_);
    removeAll(splats_);
    // The runner is chosen before its wait begins, so that a tap during the wait already has a
    // cockroach to spend.
    drawRunner();
    stageCounter = 3;
    totalScore = 0;
    // The last round's chain may still be going if a cockroach was spent before it ran; without
    // this stop two chains would fidget side by side.
    stopActionByTag(kWiggleTag);
    cockroachMoving();
    resetTimerModeTimer();
    startRunAfter(delayMin_, delayMax_ + kFirstWaitExtra);
}

// Draws without putting back: from {0, 1, 2} a pick of 1 sends lane 1 and leaves {0, 2}. The list
// must not be empty, or the remainder divides by zero; after the first draw of a round, callers
// draw again only while stageCounter is above 0.
void Stage27::drawRunner() {
    const std::size_t pick = std::size_t(randomDraw()) % lanesToRun_.size();
    runnerLane_ = lanesToRun_[pick];
    lanesToRun_.erase(lanesToRun_.begin() + std::ptrdiff_t(pick));
}

// A wait of whole centiseconds between the bounds, never under 0.1 s, then the runner goes.
void Stage27::startRunAfter(int delayMin, int delayMax) {
    // Both bounds are included: 100 and 150 give 51 possible waits, 1.00 to 1.50 s.
    const int centiseconds = randomDraw() % (delayMax - delayMin + 1) + delayMin;
    const float wait = std::max(kShortestWait, float(centiseconds) * 0.01f);
    eng::Action* start = eng::sequence(eng::delay(wait), eng::call([this] { cockroachRun(); }));
    // The wait runs on the layer beside the fidget chain, so it needs its own tag for checkAnswer
    // to cancel it alone.
    start->setTag(kPendingRunTag);
    runAction(start);
}

void Stage27::nextCockroachRun() {
    drawRunner();
    startRunAfter(delayMin_, delayMax_);
}

Cockroach* Stage27::runner() const {
    return cockroaches_[std::size_t(runnerLane_)];
}

void Stage27::cockroachRun() {
    isRunning_ = true;
    startTimeModeTimer();
    Cockroach* roach = runner();
    // Off the idle list, so that the fidget no longer picks the runner and changes its pose or
    // tilts it.
    std::erase(idleCockroaches_, roach);
    schedule(&Stage27::cockroachRunAct, kLegStep);
    roach->changeMode();
    // The escape is the last step of the dash itself, so stopping the runner's actions on a tap
    // cancels timeoutFail as well.
    eng::Action* dash = eng::sequence(eng::moveTo(kRunSeconds, {roach->x(), kRunTop * D::H()}),
                                      eng::call([this] { timeoutFail(); }));
    dash->setTag(kRunTag);
    roach->runAction(dash);
}

void Stage27::cockroachRunAct(float) {
    runner()->changeImg();
}

// --- taps

void Stage27::stageClick(eng::Vec2 location) {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    tappedLane_ = laneAt(location.x);
    checkAnswer();
}

int Stage27::laneAt(float x) {
    const float W = D::W();
    return jiffy::laneBetween(x, 0.33f * W, 0.67f * W, jiffy::OnBorder::Middle);
}

bool Stage27::isLaneDone(int lane) const {
    return std::find(doneLanes_.begin(), doneLanes_.end(), lane) != doneLanes_.end();
}

// Sorts a tap into three cases: a hit on the running cockroach, a tap on a lane already done,
// which scores nothing, and the rest, which are wrong. After the third run all lanes are done, so
// taps before the next round cannot cost anything.
void Stage27::checkAnswer() {
    unschedule(&Stage27::cockroachRunAct);  // even an ignored tap stills the runner's legs
    if (tappedLane_ == runnerLane_ && isRunning_) {
        runner()->stopAllActions();
        stopTimerModeTimer();
        doneLanes_.push_back(runnerLane_);
        roundTime_ += roundScore;
        --stageCounter;
        isRunning_ = false;
        // Has to come before nextCockroachRun, which overwrites the runnerLane_ that the smash
        // reads.
        smashCockroach();
        if (stageCounter > 0) {
            nextCockroachRun();
            return;
        }
        endRound();
        // Only a round whose last cockroach was smashed gets a timed verdict; after a last miss
        // the bad verdict stands.
        runAction(eng::sequence(eng::delay(kVerdictWait), eng::call([this] { addRoundResult(); }),
                                eng::delay(kVerdictGap), eng::call([this] {
                                    if (roundCount < roundsTotal_)
                                        displayPassRound();
                                    else
                                        displayPassGame();
                                })));
        return;
    }
    if (isLaneDone(tappedLane_)) return;
    // Too early or the wrong column: the cockroach due to run is spent, running or not.
    runner()->stopAllActions();
    stopActionByTag(kPendingRunTag);
    doneLanes_.push_back(runnerLane_);
    stopTimerModeTimer();
    tapWrong();
}

// Expects the lane marked done and the timer stopped. When instantFail returns true nothing more
// is charged; otherwise a flat 0.7 s is added and the time the runner had already been out is
// dropped. A hit of 0.35 s followed by a wrong tap makes 1.05 s.
void Stage27::tapWrong() {
    --stageCounter;
    isRunning_ = false;
    if (instantFail(kTapWrong)) return;
    displayRoundResult(ROUND_RESULT_BAD);
    roundTime_ += kWrongTapCost;
    // The display shows the round so far; the next run is counted on top of it.
    totalScore = roundTime_;
    roundScore = 0;
    updateScoreLb(roundTime_);
    if (stageCounter > 0) {
        nextCockroachRun();
        return;
    }
    endRound();
    endRoundAfter(kNextStepDelay);
}

// Comes at the end of the dash, and the timer started with it, so roundScore is about 0.7 s: an
// escape costs about as much as a wrong tap.
void Stage27::timeoutFail() {
    unschedule(&Stage27::cockroachRunAct);
    stopTimerModeTimer();
    doneLanes_.push_back(runnerLane_);
    --stageCounter;
    roundTime_ += roundScore;
    isRunning_ = false;
    if (instantFail(kTimeOut)) return;
    displayRoundResult(ROUND_RESULT_BAD);
    if (stageCounter > 0) {
        nextCockroachRun();
        return;
    }
    endRound();
    endRoundAfter(kNextStepDelay);
}

// The bounds by round are 100-150, 85-130, 70-110, 55-90 and 40-70 centiseconds. The lower one
// stays below the upper one, as the remainder in startRunAfter needs; resetStage restores both.
void Stage27::endRound() {
    delayMax_ -= kDelayMaxStep;
    delayMin_ -= kDelayMinStep;
}

void Stage27::endRoundAfter(float seconds) {
    if (roundCount < roundsTotal_)
        scheduleOnce(&Stage27::passRoundLater, seconds);
    else
        scheduleOnce(&Stage27::passGameLater, seconds);
}

void Stage27::passRoundLater(float) {
    displayPassRound();
}

void Stage27::passGameLater(float) {
    displayPassGame();
}

// Inclusive bounds: MAX perfect, 1.2 MAX great, 1.4 MAX good.
void Stage27::addRoundResult() {
    // With a MAX of 1000, reactions of 0.35, 0.40 and 0.40 s make 1150 ms, over 1000 but within
    // 1200, so the verdict is great.
    const float ms = roundTime_ * 1000;
    ROUND_RESULT result = ROUND_RESULT_OKAY;
    if (ms <= settingMax())
        result = ROUND_RESULT_PERFECT;
    else if (ms <= 1.2f * settingMax())
        result = ROUND_RESULT_GREAT;
    else if (ms <= 1.4f * settingMax())
        result = ROUND_RESULT_GOOD;
    displayRoundResult(result);
}

// --- between rounds and the end

void Stage27::displayPassRound() {
    // READY makes stageClick drop taps until goNextRound. The round joins the total now, because
    // goNextRound sets roundTime_ back to 0.
    gameStatus = GAME_STATUS_READY;
    timeTotal_ += roundTime_;
    scheduleOnce(&Stage27::nextRoundLater, kNextStepDelay);
}

void Stage27::nextRoundLater(float) {
    goNextRound();
}

void Stage27::displayPassGame() {
    StageLayer::displayPassGame();
    // The last round is added here, since displayPassRound is not called for it. Rounds summing to
    // 6.0 s give 6.0 / 5 * 1000 = 1200 ms.
    timeTotal_ += roundTime_;
    totalScore = timeTotal_ / float(roundsTotal_) * 1000;
    scheduleOnce(&Stage27::goPassLater, kNextStepDelay);
}

void Stage27::goPassLater(float) {
    goPass();
}

// --- the idle cockroaches fidget, one at a time

void Stage27::cockroachMoving() {
    // Moves one idle cockroach and then calls itself again through a delayed action on the layer.
    // The chain ends by itself once the idle list is empty.
    if (idleCockroaches_.empty()) return;
    Cockroach* roach = idleCockroaches_[std::size_t(randomDraw()) % idleCockroaches_.size()];
    roach->changeImg();
    float pause = 0.1f;
    if (randomDraw() & 1) {
        roach->runAction(eng::sequence(eng::rotateTo(0.1f, 3), eng::rotateTo(0.1f, -3)));
        // The tilt takes 0.2 s, so the longer pause lets it finish before the next pick.
        pause = 0.3f;
    }
    eng::Action* next = eng::sequence(eng::delay(pause), eng::call([this] { cockroachMoving(); }));
    next->setTag(kWiggleTag);
    runAction(next);
}

// --- the shoe

void Stage27::smashCockroach() {
    // Kept apart from runnerLane_, because addSmach runs 0.05 s later, when the next runner has
    // already been drawn.
    smashedLane_ = runnerLane_;
    Cockroach* roach = cockroaches_[std::size_t(smashedLane_)];
    const eng::Vec2 at = roach->position();

    eng::Sprite* shoe = jiffy::makeSprite("stage27_shoes01.png");
    const eng::Size shoeSize = shoe->contentSize();
    shoe->setAnchorPoint({0.5f, 0});
    shoe->setRotation(-30);
    shoe->setPosition(at.x - 0.1f * shoeSize.width, at.y - 0.5f * shoeSize.height);
    addChild(shoe, -1);
    shoes_.emplace_back(shoe);
    shoe->runAction(eng::sequence(eng::rotateTo(0.05f, 15), eng::call([this] { addSmach(); })));

    eng::Sprite* flash = jiffy::makeSprite(columnFlash(smashedLane_));
    // Hung by its top edge, so the flash fills the column from the shoe's pivot downwards, with
    // the line along its upper border.
    flash->setAnchorPoint({0.5f, 1});
    flash->setScaleY(1.2f);
    flash->setPosition(at.x, shoe->y());
    eng::Sprite* line = jiffy::makeSprite("01_line.png");
    line->setScaleX(0.96f);
    line->setPosition(at.x, shoe->y());
    if (jiffy::isWideTarget()) {
        flash->setScaleX(1.1179f);
        line->setScaleX(1.08f);
    }
    addChild(flash, -3);
    addChild(line, -3);
    flashes_.emplace_back(flash);
    flashes_.emplace_back(line);

    roach->changeMode();
    eng::Sprite* splash = jiffy::makeSprite("stage27_pa01.png");
    splash->setPosition(at);
    addChild(splash, -2);
    splats_.emplace_back(splash);
    playSmashSFX();
    // Hidden but not removed: the sprite stays in splats_ until the next round or a retry clears
    // it.
    splash->runAction(eng::sequence(eng::delay(0.3f), eng::hide()));
}

void Stage27::playSmashSFX() {
    SoundManager::playEffect(kSlap);
}

void Stage27::addSmach() {
    const eng::Vec2 at = cockroaches_[std::size_t(smashedLane_)]->position();
    eng::Sprite* splash = jiffy::makeSprite("stage27_pa0102.png");
    splash->setAnchorPoint({0.5f, 0});
    splash->setPosition(at);
    addChild(splash, -2);
    splats_.emplace_back(splash);
    splash->runAction(eng::sequence(eng::delay(0.2f), eng::hide()));
}

// --- the rest of the contract

void Stage27::pause() {
    StageLayer::pause();
}

void Stage27::resume() {
    StageLayer::resume();
}

void Stage27::startTutorial() {
    StageLayer::startTutorial();
}

void Stage27::stopTutorial() {
    StageLayer::stopTutorial();
}
