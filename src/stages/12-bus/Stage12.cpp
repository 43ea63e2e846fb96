/*
 * Runs a counting game as a chain of callbacks. resetStage deals the passengers of all rounds into
 * roundTable, and goNextRound dresses the windows from one entry, notes the right counts in
 * expected_ and sends the bus across. The end of that drive opens input and starts the clock;
 * stageClick compares counts_ with expected_ and arms the judge, which leads through a verdict to
 * displayPassRound and on to the next round or the end. The clock has to be stopped once a round,
 * because stopSelfTimer adds to timeSum_ on each call.
 */
#include "stages/12-bus/Stage12.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/D.h"
#include "core/SoundManager.h"
#include "core/Utility.h"
#include "engine/action/Actions.h"
#include "engine/base/Boxed.h"
#include "engine/base/Random.h"
#include "engine/render/TextureCache.h"
#include "engine/text/LabelBMFont.h"
#include "play/StageRegistry.h"

namespace {

const jiffy::StageRegistrar registrar(12, &Stage12::create);

// Lane k counts kind k: the figure on a button and the passenger at a window share a name.
constexpr const char* kWindowPictures[] = {"12_bus_Bboy.png", "12_bus_Rgirl.png", "12_bus_Yboy.png",
                                           "12_bus_window.png"};
constexpr const char* kFigures[] = {"12_Bboy.png", "12_Rgirl.png", "12_Yboy.png"};
constexpr const char* kPassBy = "12_busPassBy.mp3";
constexpr const char* kPunish = "000-punish.mp3";
constexpr const char* kCountFont = "Magnum_308px.fnt";
constexpr const char* kTapWrong = "INSTANT_FAIL_STAGE12_TAP_WRONG";
constexpr const char* kTimeOut = "INSTANT_FAIL_STAGE12_TIME_OUT";
// Index of the bare window in both kWindowPictures and passengers_; the indices below it are the
// passenger kinds.
constexpr int kEmptyWindow = 3;
constexpr int kWindows = 5;
// Must not exceed kWindows: goNextRound shows and counts no more passengers than there are
// windows, so any surplus would be dropped.
constexpr int kMostPassengers = 5;
constexpr float kBusRow = 0.68f;     // of H
constexpr float kAcrossRow = 0.6f;   // of H: the bus shown over the screen's width
constexpr float kJudgeDelay = 0.2f;  // s after the decisive tap
constexpr float kWrongShow = 1.0f;   // s the bus stays across the screen after a wrong count
constexpr float kRoundPause = 1.0f;  // s between rounds
constexpr float kPassDelay = 1.0f;   // s
constexpr float kCountScale = 0.82f;

// Gives 0 to below - 1. A bound of zero or less gives 0, which also keeps the modulus from
// dividing by zero.
int randomBelow(int below) {
    return below > 0 ? int(eng::Random::shared().next() % unsigned(below)) : 0;
}

}  // namespace

Stage12::Stage12() : sounds_({kPassBy, kPunish}) {
    addStageThresholds(12);
    controlDemoKind = 2;
}

// --- the scene

void Stage12::initStage() {
    const float W = D::W(), H = D::H();
    setScoreMode(SCORE_MODE_MILLISECONDS);
    setIsTimerAutoStart(false);
    // At least one colour button has to exist here. Its size stands for all three when figures and
    // labels are placed.
    auto* lastButton = static_cast<eng::Node*>(colorButtons->at(colorButtons->size() - 1));
    buttonSize_ = lastButton->contentSize();

    eng::Sprite* background = jiffy::makeSprite("12_bg.jpeg");
    background->setPosition(0.5f * W, 0.5f * H);
    addChild(background, 0);

    bus_ = jiffy::makeSprite("12_bus.png");
    // The anchor sits on the bus's left end, so a negative x scale flips the bus to the other side
    // of its position. goNextRound and showBusAcross both compute with that.
    bus_->setAnchorPoint({0, 0.5f});
    bus_->setPosition(0.5f * W, kBusRow * H);
    addChild(bus_, 1);

    // The textures are loaded once and held for the stage's life; a round only swaps them on the
    // five window sprites.
    for (int kind = 0; kind < 4; ++kind)
        passengers_[std::size_t(kind)] =
            eng::TextureCache::shared().addImage(Utility::addSuffix(kWindowPictures[kind]));

    const float busW = bus_->contentSize().width, busH = bus_->contentSize().height;
    for (int i = 0; i < kWindows; ++i) {
        eng::Sprite* window = jiffy::makeSprite(kWindowPictures[kEmptyWindow]);
        window->setAnchorPoint({0.5f, 0});
        const float w = window->contentSize().width;
        // Each window is followed by a gap of 0.02 of the bus's width: window 0 has its centre at
        // 0.09 busW + w/2, window 1 at 0.11 busW + 3w/2.
        window->setPosition(0.07f * busW + float(i + 1) * 0.02f * busW + float(2 * i + 1) * w / 2,
                            0.42f * busH);
        bus_->addChild(window, 1);
        windows_[std::size_t(i)] = window;
    }
    for (int lane = 0; lane < 3; ++lane) {
        eng::Sprite* figure = jiffy::makeSprite(kFigures[lane]);
        // The three figures stand at W/6, W/2 and 5W/6, the middles of the tap lanes, with their
        // lower edge one button height up.
        figure->setPosition(W * float(2 * lane + 1) / 6,
                            buttonSize_.height + figure->contentSize().height / 2);
        figure->setVisible(false);
        addChild(figure, 1);
        figures_[std::size_t(lane)] = figure;
    }
    expected_ = {};
    // With fewer than three buttons the remaining labels stay null, which is why later uses test
    // them.
    for (int lane = 0; lane < 3 && lane < int(colorButtons->size()); ++lane) {
        auto* label = eng::LabelBMFont::create("0", kCountFont);
        label->setPosition(buttonSize_.width / 2, buttonSize_.height / 2);
        label->setScale(kCountScale);
        label->setVisible(false);
        static_cast<eng::Node*>(colorButtons->at(std::size_t(lane)))->addChild(label);
        countLabels_[std::size_t(lane)] = label;
    }
    effects_.clear();
    // The background shares the display's z and the bus drives along under it: keep the time in view.
    if (scoreWord) reorderChild(scoreWord, 1);
    startTutorial();
}

// --- an attempt

void Stage12::resetStage() {
    StageLayer::resetStage();
    timedOut_ = false;
    // Also clears wrong_, so that a failure left from the last attempt cannot end this one in
    // goNextRound.
    resetObjState();
    inputOpen_ = false;

    roundTable->clear();
    rounds_ = 9;
    timeLimit_ = 3.0f;
    firstPassTime_ = 1.5f;
    lastPassTime_ = 0.7f;
    wrongPenalty_ = 1.5f;
    timeSum_ = 0;

    // 2, 2, 3, 3, 4, 4, 5, 5, 5 passengers: 33, eleven of each kind in a random spread.
    std::vector<int> passengers;
    int total = 0;
    for (int round = 0; round < rounds_; ++round) {
        passengers.push_back(std::min(2 + round / 2, kMostPassengers));
        total += passengers.back();
    }
    // The pool holds 0, 1, 2, 0, 1, 2 and so on. Drawing without putting back keeps the totals per
    // kind even, while a single round may still hold one kind several times or lack another.
    std::vector<int> pool;
    pool.reserve(std::size_t(total));
    for (int i = 0; i < total; ++i) pool.push_back(i % 3);
    for (int count : passengers) {
        auto* kinds = eng::Array::create();
        for (int j = 0; j < count && !pool.empty(); ++j) {
            const std::size_t pick = std::size_t(randomBelow(int(pool.size())));
            // Kinds are stored as text; goNextRound turns them back into numbers.
            kinds->add(eng::String::create(fmt::format("{}", pool[pick])));
            pool.erase(pool.begin() + std::ptrdiff_t(pick));
        }
        roundTable->add(kinds);
    }
    startToPlay();
}

// --- a round

void Stage12::resetObjState() {
    // Stopping the bus also drops the callback at the end of its action, so an old drive or
    // wrong-count show cannot start a clock or end a round later.
    bus_->stopAllActions();
    bus_->unscheduleAllTimers();
    // Undoes both the mirroring of a drive and the enlargement made by showBusAcross.
    bus_->setScale(1);
    bus_->setPosition(D::W(), kBusRow * D::H());
    for (const auto& window : windows_) {
        window->stopAllActions();
        window->setTexture(passengers_[kEmptyWindow].get());
        // The rectangle is set together with the texture so that the whole new picture shows,
        // whatever size the last one had.
        window->setTextureRect({{0, 0}, passengers_[kEmptyWindow]->contentSize()});
    }
    for (const auto& figure : figures_) {
        figure->stopAllActions();
        figure->setVisible(false);
    }
    expected_ = {};
    counts_ = {};
    for (const auto& label : countLabels_) {
        if (!label) continue;
        label->setString("0");
        label->setVisible(false);
    }
    // The nodes leave the scene before the list lets go of them; clearing the list alone would
    // leave the picture on screen.
    for (const auto& effect : effects_) {
        effect->stopAllActions();
        effect->unscheduleAllTimers();
        effect->removeFromParent(true);
    }
    effects_.clear();
    wrong_ = false;
    allCounted_ = false;
}

const char* Stage12::failReason() const {
    return timedOut_ ? kTimeOut : kTapWrong;
}

void Stage12::goNextRound() {
    isCheckingAnswer = false;
    // Asked before resetObjState, which clears wrong_. When instantFail declines, the play goes on
    // with the next round.
    if (wrong_ && instantFail(failReason())) return;
    resetObjState();
    resetTimerModeTimer();

    auto* kinds = static_cast<eng::Array*>(roundTable->at(std::size_t(roundCount)));
    const int n = int(kinds->size());
    for (int i = 0; i < n && i < kWindows; ++i) {
        const int kind =
            std::clamp(std::stoi(static_cast<eng::String*>(kinds->at(std::size_t(i)))->text()), 0, 2);
        eng::Texture* texture = passengers_[std::size_t(kind)].get();
        windows_[std::size_t(i)]->setTexture(texture);
        windows_[std::size_t(i)]->setTextureRect({{0, 0}, texture->contentSize()});
        // Counted from the windows actually filled, so the right answer always matches what was
        // shown.
        ++expected_[std::size_t(kind)];
    }
    // Falls evenly with the round: 1.5 s at roundCount 0, 1.1 s at 4 and 0.7 s at 8.
    const float t =
        firstPassTime_ + (lastPassTime_ - firstPassTime_) * float(roundCount) / float(rounds_ - 1);
    SoundManager::playEffect(kPassBy);

    // The width is read while the scale is still 1, after resetObjState. Both directions cover W +
    // busW, so the bus starts and ends just outside the screen.
    const float W = D::W(), y = bus_->y(), busW = bus_->boundingBox().size.width;
    eng::Action* drive = nullptr;
    if (eng::Random::shared().next() % 2 == 0) {
        bus_->setScaleX(-1);  // mirrored, its anchor now on its right: in at the left, out at the right
        bus_->setPosition(0, y);
        drive = eng::moveTo(t, {W + busW, y});
    } else {
        bus_->setScaleX(1);
        bus_->setPosition(W, y);
        drive = eng::moveTo(t, {-busW, y});
    }
    // Input and clock wait for the end of the drive, so the time to answer does not include the
    // bus's passing.
    bus_->runAction(eng::sequence(drive, eng::call([this] { startSelfTimer(); })));
}

void Stage12::startSelfTimer() {
    roundTime_ = 0;
    inputOpen_ = true;
    SoundManager::stopAllEffects();
    for (const auto& figure : figures_) figure->setVisible(true);
    for (const auto& label : countLabels_)
        if (label) label->setVisible(true);
    // Counting up makes roundScore the time spent, which stopSelfTimer adds to the sum.
    setIsTimerCountDown(false);
    setTimerLimit(timeLimit_);
    startTimeModeTimer();
}

// Call it once a round: a second call would add the round to timeSum_ again. The penalty for a
// wrong count is added separately and never enters roundTime_.
void Stage12::stopSelfTimer() {
    stopTimerModeTimer();
    roundTime_ += roundScore;
    timeSum_ += roundTime_;
}

// --- taps

void Stage12::stageClick(eng::Vec2 location) {
    if (gameStatus != GAME_STATUS_PLAYING || !inputOpen_) return;
    const double W = D::W();
    const int tapped = jiffy::laneBetween(location.x, W / 3, 2 * W / 3, jiffy::OnBorder::Right);
    SoundManager::playEffect("gen_click.mp3");
    // Recounted at every tap as the number of lanes that match exactly. A kind absent from the bus
    // matches at zero taps, so with 2, 0 and 1 expected the middle lane counts from the start, and
    // one tap on it is wrong at once.
    stageCounter = 0;
    for (int lane = 0; lane < 3; ++lane) {
        const std::size_t i = std::size_t(lane);
        if (lane == tapped) {
            eng::Sprite* figure = figures_[i].get();
            // Fast taps interrupt the last pop; starting again from scale 1 keeps two pops from
            // running over each other.
            figure->stopAllActions();
            figure->setScale(1);
            figure->runAction(eng::sequence(eng::scaleTo(0.1f, 1.5f), eng::scaleTo(0.05f, 1)));
            ++counts_[i];
            if (countLabels_[i]) countLabels_[i]->setString(fmt::format("{}", counts_[i]));
        }
        if (counts_[i] > expected_[i] && !wrong_) {
            wrong_ = true;
            // After a full count, an extra tap within the judge's delay still turns the round
            // wrong. The clock is stopped and the judge armed by then, so neither is done twice.
            if (!allCounted_) {
                stopSelfTimer();
                delayToCheckAnswer();
            }
        }
        if (counts_[i] == expected_[i]) ++stageCounter;
    }
    // Cannot follow a wrong tap: counts only grow, so a lane beyond its number never matches
    // again.
    if (stageCounter == 3 && !allCounted_) {
        allCounted_ = true;
        stopSelfTimer();
        delayToCheckAnswer();
    }
}

void Stage12::delayToCheckAnswer() {
    armDeferredJudge(&Stage12::checkAnswer, kJudgeDelay);
}

void Stage12::checkAnswer(float dt) {
    if (!deferredJudgeDue(&Stage12::checkAnswer, dt)) return;
    // wrong_ is tested first because both flags are set when a surplus tap followed a full count.
    if (wrong_)
        showAnswerWrong();
    else if (allCounted_)
        showAnswerRight();
}

// Enters the full limit as the round's time. roundScore is cleared before stopSelfTimer adds it to
// roundTime_, so the round counts 3 s and not the limit plus the clock's own reading.
void Stage12::timerTimeOut() {
    timedOut_ = true;
    stopTimerModeTimer();
    roundScore = 0;
    roundTime_ = timeLimit_;
    stopSelfTimer();
    inTimeOut_ = true;
    showAnswerMiss();
    inTimeOut_ = false;
}

// --- verdicts

void Stage12::showAnswerRight() {
    inputOpen_ = false;
    // The grade uses the tapping time alone, in milliseconds, with steps at 500, 650 and 800.
    displayRoundResult(jiffy::gradeAtMost(roundTime_ * 1000, 500, 650, 800));
    displayPassRound();
}

// The bus over the screen's width at 0.6 H, still facing its way, so that the passengers can be
// counted again.
void Stage12::showBusAcross() {
    // The sign of the current x scale tells which way the bus drove.
    const float a = bus_->scaleX() < 0 ? -1.0f : 1.0f;
    const float scale = a * D::W() / bus_->boundingBox().size.width;
    bus_->stopAllActions();
    bus_->setScaleX(scale);
    // Multiplying by the sign again makes the y scale positive, so a mirrored bus is not turned
    // upside down.
    bus_->setScaleY(scale * a);
    // The box is W wide now, so the anchor lands at 0 for a bus facing its normal way and at W for
    // a mirrored one; either way the bus spans the screen.
    bus_->setPosition(D::CX() - a * bus_->boundingBox().size.width / 2, kAcrossRow * D::H());
}

void Stage12::showAnswerWrong() {
    inputOpen_ = false;
    // Comes on top of the time already summed: a wrong count after 1.2 s weighs 2.7 s in the mean.
    timeSum_ += wrongPenalty_;
    displayRoundResult(ROUND_RESULT_BAD);
    showBusAcross();
    bus_->runAction(eng::sequence(eng::delay(kWrongShow), eng::call([this] { displayPassRound(); })));
}

void Stage12::showAnswerMiss() {
    SoundManager::playEffect(kPunish);
    inputOpen_ = false;
    // Marks the miss as a failure for the instantFail questions in goNextRound and
    // displayPassGame.
    wrong_ = true;
    eng::Sprite* missed = jiffy::makeSprite("09_fraction05.png");
    missed->setPosition(0.5f * D::W(), 0.43f * D::H());
    addChild(missed, 2);
    effects_.emplace_back(missed);
    showBusAcross();
    displayPassRound();
}

// --- between rounds and at the end

void Stage12::displayPassRound() {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    // Leaving PLAYING makes taps and a second call of this method return early until the next
    // round.
    gameStatus = GAME_STATUS_READY;
    ++roundCount;
    if (roundCount >= rounds_) {
        // Back to PLAYING because displayPassGame returns early in any other state.
        gameStatus = GAME_STATUS_PLAYING;
        // A failed play keeps its touches for the retry hint of the fail show.
        if (!wrong_) setTouchEnabled(false);
        // While the score timer reports its limit it redraws round value + total as seconds: the
        // mean waits for the play's end then.
        totalScore = inTimeOut_ ? 0 : timeSum_ / float(roundCount) * 1000;
        roundScore = 0;
        scheduleOnce(&Stage12::passGameLater, kPassDelay);
        return;
    }
    totalScore = 0;
    roundScore = 0;
    scheduleOnce(&Stage12::startLater, kRoundPause);
}

void Stage12::startLater(float) {
    startToPlay();
}

void Stage12::passGameLater(float) {
    totalScore = timeSum_ / float(rounds_) * 1000;
    displayPassGame();
}

void Stage12::displayPassGame() {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    StageLayer::displayPassGame();
    // wrong_ still holds the last round's verdict here, since no goNextRound follows that round.
    // This is where a failure in round nine can end the play.
    if (!wrong_ || !instantFail(failReason())) goPass();
}

void Stage12::displayFail() {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    StageLayer::displayFail();
    scheduleOnce(&Stage12::goPassLater, kPassDelay);
}

void Stage12::goPassLater(float) {
    goPass();
}

// --- pause and the rest of the contract

void Stage12::pause() {
    StageLayer::pause();
    // The bus's actions carry the round forward, opening input after the drive and ending a wrong
    // round, so they have to stand still as well.
    holdForPause(bus_);
    for (const auto& window : windows_) holdForPause(window);
    for (const auto& figure : figures_) holdForPause(figure);
    for (const auto& effect : effects_) holdForPause(effect);
}

void Stage12::resume() {
    StageLayer::resume();
}

void Stage12::startTutorial() {
    StageLayer::startTutorial();
}

void Stage12::stopTutorial() {
    StageLayer::stopTutorial();
}
