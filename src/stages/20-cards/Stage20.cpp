/*
 * Deals cards in threes onto three columns and times how fast the player taps those that show the
 * same number. resetStage draws all the numbers in advance into rounds_; dealToNext takes three at
 * a time from the front round and repeats itself until a deal holds a match, which starts the
 * answer clock. A tap in stageClick or the limit in timerTimeOut leads to a verdict, and the time
 * goes into answerSum_. displayPassRound then moves on to the next round, and after the last one
 * the mean of answerSum_ becomes the score.
 */
#include "stages/20-cards/Stage20.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/D.h"
#include "core/SoundManager.h"
#include "core/Utility.h"
#include "engine/action/Actions.h"
#include "engine/base/Random.h"
#include "engine/scene/Layer.h"
#include "engine/text/LabelTTF.h"
#include "play/StageRegistry.h"

namespace {

const jiffy::StageRegistrar registrar(20, &Stage20::create);

constexpr float kLandingHeight = 0.45f;  // of H
constexpr float kMissHeight = 0.43f;     // of H
constexpr float kJudgeDelay = 1.0f;      // s from a verdict to the next round or the fail
constexpr float kPassDelay = 1.0f;       // s
constexpr float kFlashFade = 0.15f;      // s
constexpr int kMaxTilt = 16;             // degrees drawn below this, either way
constexpr int kKeptCards = 3;            // a column keeps this many cards into the next round
constexpr float kCornerFontSize = 32;
constexpr const char* kCornerFont = "Arial-BoldMT";
// The order matters: initCardNum prints the numbers in red for the odd places, 1 and 3.
constexpr const char* kSuits[] = {"20_Bheart.png", "20_Rheart.png", "20_Bflower.png", "20_diamond.png"};
constexpr eng::Color3B kRedInk{224, 56, 55};
constexpr eng::Color3B kBlackInk{0, 0, 0};
constexpr const char* kDealSound = "20_deal.mp3";
constexpr const char* kTapSound = "20_clickAns.mp3";
constexpr const char* kWrongReason = "INSTANT_FAIL_STAGE20_TAP_WRONG";
constexpr const char* kMissReason = "INSTANT_FAIL_STAGE20_TIME_OUT";

unsigned nextRandom() {
    return eng::Random::shared().next();
}

// One entry of `pool` at random, each equally likely, taken out of it.
int takeRandom(std::vector<int>& pool) {
    const std::size_t i = nextRandom() % pool.size();
    const int value = pool[i];
    pool.erase(pool.begin() + std::ptrdiff_t(i));
    return value;
}

// The numbers 1 to 10 in random order.
std::vector<int> shuffledTen() {
    eng::Ref<eng::Array> texts = Utility::getRandomArrayBetweenTwoInteger(1, 10);
    std::vector<int> numbers;
    for (eng::Object* item : *texts) numbers.push_back(std::stoi(static_cast<eng::String*>(item)->text()));
    return numbers;
}

// The centres of three equal columns: W/6, W/2 and 5W/6.
float columnX(int column) {
    return D::W() * float(2 * column + 1) / 6;
}

}  // namespace

// --- the card

Stage20Card::~Stage20Card() = default;

void Stage20Card::initCardNum(int n) {
    number = n;
    touchable = false;
    const unsigned k = nextRandom() % 4;
    const eng::Size card = contentSize();
    eng::Sprite* suit = jiffy::makeSprite(kSuits[k]);
    suit->setPosition(card.width / 2, card.height / 2);
    addChild(suit);

    const std::string text = fmt::format("{}", n);
    // The second pass puts the label upside down in the opposite corner, so the number reads the
    // same either way up. dealToNext turns some cards by 180 degrees.
    for (int corner = 0; corner < 2; ++corner) {
        eng::LabelTTF* label = eng::LabelTTF::create(text, kCornerFont, kCornerFontSize);
        label->setColor(k % 2 == 1 ? kRedInk : kBlackInk);
        const eng::Size size = label->boundingBox().size;
        if (corner == 0) {
            label->setPosition(0.7f * size.width, card.height - 0.5f * size.height);
        } else {
            label->setRotation(180);
            label->setPosition(card.width - 0.7f * size.width, 0.5f * size.height);
        }
        addChild(label);
    }
}

// --- the stage

Stage20::Stage20() : sounds_({kTapSound, kDealSound}) {
    addStageThresholds(20);
    controlDemoKind = 2;
}

Stage20::~Stage20() = default;

void Stage20::initStage() {
    setScoreMode(SCORE_MODE_MILLISECONDS);
    setIsTimerAutoStart(false);
    auto* lastButton = static_cast<eng::Node*>(colorButtons->at(colorButtons->size() - 1));
    buttonSize_ = lastButton->contentSize();

    for (eng::Object* item : *colorButtons) {
        auto* button = static_cast<eng::Node*>(item);
        eng::Sprite* same = jiffy::makeSprite("20_same.png");
        same->setPosition(buttonSize_.width / 2, buttonHeight() / 2);
        button->addChild(same);
    }
    eng::Sprite* felt = jiffy::makeSprite("20_felt.jpeg");  // under the buttons' rounded corners
    felt->setAnchorPoint({0, 0});
    felt->setPosition(0, 0);
    felt->setScaleX(D::W() / std::max(1.0f, felt->contentSize().width));
    addChild(felt, -2);
    for (int column = 0; column < 3; ++column)
        addChild(jiffy::makeLaneColumn(jiffy::lanePicture(column, false), {columnX(column), buttonHeight()}),
                 -1);
    startTutorial();
}

void Stage20::startTutorial() {
    StageLayer::startTutorial();
}

void Stage20::stopTutorial() {
    StageLayer::stopTutorial();
}

// --- an attempt

std::deque<std::vector<int>> Stage20::drawDealTable(int rounds, int base, int span) {
    // Deals per round, put in random order by takeRandom below: 8 rounds with base 1 and span 4
    // give 1 2 3 4 1 2 3 4, 20 deals in all. span must not be 0, and base must be at least 1 for
    // each round to get its closing match.
    std::vector<int> dealCounts;
    dealCounts.reserve(std::size_t(std::max(rounds, 0)));
    for (int i = 0; i < rounds; ++i) dealCounts.push_back(i % span + base);
    std::deque<std::vector<int>> table;
    for (int r = 1; r <= rounds; ++r) {
        const int deals = takeRandom(dealCounts);
        std::vector<int> round;
        for (int j = 1; j <= deals; ++j) {
            // Each deal has a fresh pool, so numbers may repeat from deal to deal, while taking
            // them out keeps the three of an ordinary deal different.
            std::vector<int> pool = shuffledTen();
            std::vector<int> deal;
            if (j < deals) {
                for (int c = 0; c < 3; ++c) deal.push_back(takeRandom(pool));
            } else if (r == rounds) {
                const int a = pool[nextRandom() % pool.size()];
                deal = {a, a, a};
            } else {
                // Rounds before the last close with a pair; a leaves the pool first, so b can't
                // equal it and make a triple.
                const int a = takeRandom(pool);
                const int b = pool[nextRandom() % pool.size()];
                deal = {a, a, b};
            }
            while (!deal.empty()) round.push_back(takeRandom(deal));
        }
        table.push_back(std::move(round));
    }
    return table;
}

void Stage20::resetStage() {
    StageLayer::resetStage();
    for (auto& column : columns_) {
        for (const eng::Ref<Stage20Card>& card : column) {
            card->stopAllActions();
            card->removeFromParent(true);
        }
        column.clear();
    }
    clearEffects();
    touchOpen_ = false;
    rounds_.clear();

    roundsInPlay_ = 8;
    dealCountBase_ = 1;
    dealCountSpan_ = 4;
    flightStart_ = 0.35f;
    flightEnd_ = 0.1f;
    pauseStart_ = 1.0f;
    pauseEnd_ = 0.8f;
    answerLimit_ = 2.0f;
    penaltyTime_ = 1.0f;
    answerSum_ = 0;
    lastAnswerTime_ = 0;
    dealIndex_ = 0;
    matchNumber_ = -1;

    rounds_ = drawDealTable(roundsInPlay_, dealCountBase_, dealCountSpan_);
    // Counted while the table is whole, because dealToNext uses it up.
    dealTotal_ = 0;
    for (const std::vector<int>& round : rounds_) dealTotal_ += int(round.size() / 3);
    startToPlay();
}

void Stage20::clearEffects() {
    for (const eng::Ref<eng::Node>& node : effects_) {
        node->stopAllActions();
        node->removeFromParent(true);
    }
    effects_.clear();
}

// --- rounds and deals

void Stage20::goNextRound() {
    clearEffects();
    for (auto& column : columns_) {
        // The oldest cards are at the front, so the latest three of a column stay.
        while (column.size() > std::size_t(kKeptCards)) {
            column.front()->removeFromParent(true);
            column.erase(column.begin());
        }
    }
    resetTimerModeTimer();
    dealToNext();
}

void Stage20::dealToNext() {
    touchOpen_ = false;
    const float W = D::W();
    const float H = D::H();
    // Goes from 0 at the first deal to 1 at the last; the test avoids dividing by zero. With 20
    // deals, dealIndex_ 10 gives 10 / 19 = 0.53, so the flight takes 0.22 s instead of 0.35 and
    // the wait 0.89 s instead of 1.0.
    const float progress = dealTotal_ > 1 ? float(dealIndex_) / float(dealTotal_ - 1) : 0;
    const float flight = flightStart_ + (flightEnd_ - flightStart_) * progress;
    const float wait = pauseStart_ + (pauseEnd_ - pauseStart_) * progress;
    std::vector<int>& round = rounds_.front();

    bool matched = false;
    std::vector<int> dealt;
    for (int i = 0; i < 3; ++i) {
        auto& column = columns_[std::size_t(i)];
        // The new card takes this one's place as the top card, the only one stageClick looks at.
        if (!column.empty()) column.back()->touchable = false;
        Stage20Card* card = Utility::createSprite<Stage20Card>("20_card.png");
        if (!card) continue;
        // The cards start off screen at x -0.5 W, 0.5 W, 1.5 W and y 0.4 H, 1.4 H, 0.4 H, so they
        // fly in from the left, the top and the right.
        card->setPosition(-0.5f * W + float(i) * W, 0.4f * H + float(i % 2) * H);
        addChild(card, 1);
        column.emplace_back(card);
        int value = 0;
        if (!round.empty()) {
            value = round.front();
            round.erase(round.begin());
        }
        card->initCardNum(value);
        if (!matched) {
            for (int earlier : dealt)
                if (earlier == value) {
                    matchNumber_ = value;
                    matched = true;
                }
            dealt.push_back(value);
        }
        float angle = float(nextRandom() % unsigned(kMaxTilt)) * (nextRandom() % 2 == 0 ? -1.0f : 1.0f);
        if (nextRandom() % 2 == 1) angle += 180;
        SoundManager::playEffect(kDealSound);
        card->runAction(eng::sequence(
            eng::spawn(eng::moveTo(flight, {columnX(i), kLandingHeight * H}), eng::rotateTo(flight, angle)),
            eng::call([card] { card->unlockTouch(); })));
    }

    if (matched) {
        // Matching cards still to be tapped: three in the last round, which closes with a triple,
        // otherwise two. Touch and clock both wait for the end of the flight.
        stageCounter = stageFlag ? 3 : 2;
        runAction(eng::sequence(eng::delay(flight), eng::call([this] { startDetectTouch(); }),
                                eng::call([this] { startSelfTimer(); })));
    } else {
        // No card is dealt with -1, so a tap on this deal is wrong whichever card it hits. Left
        // alone, the next deal follows after the wait.
        stageCounter = -1;
        matchNumber_ = -1;
        runAction(eng::sequence(eng::delay(flight), eng::call([this] { startDetectTouch(); }),
                                eng::delay(wait), eng::call([this] { dealToNext(); })));
    }
    ++dealIndex_;
}

void Stage20::startSelfTimer() {
    lastAnswerTime_ = 0;
    setIsTimerCountDown(false);
    setTimerLimit(answerLimit_);
    startTimeModeTimer();
}

// Adds to the sum at each call, so it must run once per round.
void Stage20::stopSelfTimer() {
    stopTimerModeTimer();
    lastAnswerTime_ = roundScore;
    answerSum_ += lastAnswerTime_;
}

// --- taps

void Stage20::stageClick(eng::Vec2 location) {
    if (gameStatus != GAME_STATUS_PLAYING || !touchOpen_) return;
    const float W = D::W();
    const int column = jiffy::laneBetween(location.x, W / 3, 2 * W / 3, jiffy::OnBorder::Right);
    auto& cards = columns_[std::size_t(column)];
    if (cards.empty() || !cards.back()->touchable) return;
    Stage20Card* card = cards.back().get();
    // Locked after one tap, so that the same card can't count as two matches.
    card->touchable = false;
    SoundManager::playEffect(kTapSound);
    if (card->number == matchNumber_) {
        if (--stageCounter == 0) {
            // The order matters: stopEverything after showAnswerRight would cancel the
            // passRoundLater scheduled there, and the clock must stop before roundScore is graded.
            stopEverything();
            stopSelfTimer();
            showAnswerRight();
        }
    } else {
        stopEverything();  // a pending next deal goes too
        stopSelfTimer();
        showAnswerWrong();
    }
    flashColumn(column);
}

void Stage20::stopEverything() {
    unscheduleAllTimers();
    stopAllActions();
}

void Stage20::flashColumn(int column) {
    eng::Sprite* lit =
        jiffy::makeLaneColumn(jiffy::lanePicture(column, true), {columnX(column), buttonHeight()});
    addChild(lit, -1);
    // The lit lane and the white sheet, which fades out in 0.15 s, stay listed until clearEffects
    // removes them.
    effects_.emplace_back(lit);

    const eng::Rect box = lit->boundingBox();
    eng::LayerColor* white = eng::LayerColor::create({255, 255, 255, 127});
    white->setContentSize({box.size.width, D::H()});
    white->setPosition(box.origin.x, 0);
    addChild(white, 2);
    effects_.emplace_back(white);
    white->runAction(eng::fadeOut(kFlashFade));
}

void Stage20::stopCards() {
    for (auto& column : columns_)
        for (const eng::Ref<Stage20Card>& card : column) card->stopAllActions();
}

void Stage20::showAnswerRight() {
    touchOpen_ = false;
    stopCards();
    // The clock counts seconds but the grade is made in milliseconds: 0.45 s is graded as 450.
    const float ms = roundScore * 1000;
    displayRoundResult(jiffy::fiveStepGrade(ms, minThreshold(), maxThreshold()));
    scheduleOnce(&Stage20::passRoundLater, kJudgeDelay);
}

void Stage20::showAnswerWrong() {
    touchOpen_ = false;
    // Comes on top of the time stopSelfTimer has already added: a wrong tap 0.6 s into the clock
    // costs 1.6 s.
    answerSum_ += penaltyTime_;
    displayRoundResult(ROUND_RESULT_BAD);
    stopCards();
    scheduleOnce(&Stage20::checkFailLater, kJudgeDelay);
}

void Stage20::checkFailLater(float) {
    if (instantFail(kWrongReason)) return;
    displayPassRound();
}

void Stage20::timerTimeOut() {
    stopTimerModeTimer();
    // Setting the time to the limit makes stopSelfTimer add exactly 2.0 s, even if the clock ran
    // slightly past it.
    roundScore = answerLimit_;
    lastAnswerTime_ = 0;
    stopSelfTimer();
    stopEverything();
    showAnswerMiss();
}

void Stage20::showAnswerMiss() {
    touchOpen_ = false;
    stopCards();
    eng::Sprite* miss = jiffy::makeSprite("09_fraction05.png");
    miss->setPosition(0.5f * D::W(), kMissHeight * D::H());
    addChild(miss, 2);
    effects_.emplace_back(miss);
    // Asked at once, while a wrong tap waits a second first. No penalty is added to the 2.0 s
    // already counted.
    if (instantFail(kMissReason)) return;
    scheduleOnce(&Stage20::passRoundLater, kJudgeDelay);
}

void Stage20::passRoundLater(float) {
    displayPassRound();
}

// --- round and play end

void Stage20::displayPassRound() {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    StageLayer::displayPassRound();
    if (!rounds_.empty()) {
        // dealToNext erases numbers as it deals them, so what is left are deals not yet shown: 6
        // numbers are 2 deals. Adding them keeps dealIndex_ in step with the table, so a wrong tap
        // doesn't slow the later rounds. It must come before pop_front.
        dealIndex_ += int(rounds_.front().size() / 3);  // deals a wrong card cut short
        rounds_.pop_front();
    }
    if (stageFlag) {
        gameStatus = GAME_STATUS_PLAYING;
        displayPassGame();
        return;
    }
    // With 8 rounds the flag goes up when the count reaches 7, so the round that follows asks for
    // three cards and its pass ends the play.
    if (++roundCount == roundsInPlay_ - 1) stageFlag = true;
    startToPlay();
}

void Stage20::displayPassGame() {
    // The mean over the rounds in milliseconds: 5.6 s over 8 rounds give 700. One time-out thus
    // weighs 2.0 / 8 = 250 ms.
    passPlayWith(answerSum_ / float(roundsInPlay_) * 1000, kPassDelay);
}

// --- pause

void Stage20::pause() {
    StageLayer::pause();
    // Flights and fades are actions of the cards and effects, not of the stage, so each node is
    // held separately.
    for (auto& column : columns_)
        for (const eng::Ref<Stage20Card>& card : column) holdForPause(card);
    for (const eng::Ref<eng::Node>& node : effects_) holdForPause(node);
}

void Stage20::resume() {
    StageLayer::resume();
}
