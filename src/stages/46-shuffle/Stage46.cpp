/*
 * Runs the card shuffle as a chain of node actions. A round turns the cards down, then
 * randRotateAction() swaps one pair after another by calling itself until no swaps are left, and
 * startDetectTouch() opens the single tap. checkTouchIndex() plays hand, turn and verdict; a right
 * answer leads through displayPassRound() into the next round, a wrong one ends the play with its
 * points. Two arrays hold the same three cards: cards_ follows the shuffle and tells which card
 * lies in a column, while byId_ never changes after initStage() and lets resetStage() deal them
 * back.
 */
#include "stages/46-shuffle/Stage46.h"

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

const jiffy::StageRegistrar registrar(46, &Stage46::create);

constexpr float kCardHeight = 0.55f;    // of H: the cards' row
constexpr float kFirstShow = 1.5f;      // s the cards lie face up before the first round's shuffle
constexpr float kBeforeShuffle = 0.2f;  // s
constexpr float kBetweenSwaps = 0.07f;  // s
constexpr float kOuterSlower = 1.4f, kOuterHigher = 1.2f;
constexpr float kHandRise = 0.15f;      // s
constexpr float kBeforeVerdict = 0.3f;  // s
constexpr float kAfterVerdict = 0.2f;   // s
constexpr float kEndDelay = 1.0f;       // s
constexpr float kFailDelay = 0.5f;      // s
constexpr float kJudgeDelay = 0.2f, kJudgePoll = 0.05f;
constexpr int kMostRunsInARow = 3;
// Reversed on purpose: card identity 0 is asked with icon 03.
constexpr eng::Color3B kPromptRed{240, 67, 58};
constexpr std::array<const char*, 3> kIcons = {"stage46_icon03.png", "stage46_icon02.png",
                                               "stage46_icon01.png"};

struct Speed {
    float upToMs;
    const char* picture;
    int points;
};
// Ascending limits, both inclusive: showAnswerRight() takes the first that fits, so 500 ms earns 6
// points and 501 ms earns 4.
constexpr std::array<Speed, 2> kSpeeds = {{{500, "09_fraction01.png", 6}, {800, "09_fraction02.png", 4}}};
constexpr Speed kSlow{0, "09_fraction03.png", 1};

int drawBelow(int bound) {
    return int(eng::Random::shared().next() % unsigned(bound));
}

}  // namespace

// Moves on only in rounds divisible by `every`. swapTime_ goes from 0.4 to 0.2 in 10 steps, so
// 0.02 s comes off each round; flipTime_ loses 0.026 s in rounds 3, 6, 9 and so on. Once at the
// end value, a further step overshoots and is put back, so the duration stays there.
void Stage46::Ramp::stepAt(int round) {
    if (every <= 0 || round % every != 0) return;
    current += (end - start) / float(steps);
    if ((end < start && current <= end) || (end > start && current >= end)) current = end;
}

Stage46::Stage46() : sounds_({"46_shuffle.mp3", "20_deal.mp3"}) {
    addStageThresholds(46);
}

// --- the scene

void Stage46::initStage() {
    const float W = D::W(), H = D::H();
    auto* lastButton = static_cast<eng::Node*>(colorButtons->at(colorButtons->size() - 1));
    buttonSize_ = lastButton->contentSize();

    eng::Sprite* background = jiffy::makeSprite("13_bg.png");
    background->setPosition(D::Center());
    addChild(background, -2);
    for (eng::Object* item : *colorButtons) {
        auto* button = static_cast<eng::Node*>(item);
        eng::Sprite* query = jiffy::makeSprite("stage46_query.png");
        query->setPosition(button->position());
        button->parent()->addChild(query, button->zOrder());
    }
    for (int i = 0; i < 3; ++i) {
        Stage46Card* card = Stage46Card::create();
        // The centres of three equal columns, W/6, W/2 and 5W/6, matching the thirds into which
        // stageClick() cuts the screen.
        card->setPosition(W * float(2 * i + 1) / 6, kCardHeight * H);
        card->initCard(i);
        addChild(card, 0);
        cards_[std::size_t(i)] = card;
        byId_[std::size_t(i)] = card;
    }
    pairRuns_ = {};

    quizNode_ = eng::Node::create();
    quizNode_->setPosition(D::CX(), buttonSize_.height + 0.1f * H);
    addChild(quizNode_, 1);
    hand_ = jiffy::makeSprite("stage46_hand.png");
    addChild(hand_, 2);
    hand_->setPosition(0, 0);
    parkHand();
    verdictSprite_ = nullptr;
    startTutorial();
}

// Behind the button row, in its column.
void Stage46::parkHand() {
    hand_->setPosition(hand_->x(), buttonSize_.height - hand_->contentSize().height / 2);
}

// --- an attempt

void Stage46::resetStage() {
    StageLayer::resetStage();
    if (verdictSprite_) verdictSprite_->removeFromParent(true);
    verdictSprite_ = nullptr;
    quizNode_->setVisible(false);
    // Drops a verdict still waiting in the hand's sequence, which would otherwise judge the old
    // answer in the new attempt.
    hand_->stopAllActions();
    parkHand();
    const float W = D::W(), H = D::H();
    for (Stage46Card* card : byId_) {
        // Ends jumps and waiting shuffle steps before the cards are put back by identity; a jump
        // left running would move them off again.
        card->stopAllActions();
        card->stopTurn();  // a turn under way would leave the card face up for the whole attempt
        card->turnCardFast(false);
        card->setPosition(W * float(2 * card->cardId() + 1) / 6, kCardHeight * H);
        cards_[std::size_t(card->cardId())] = card;
    }
    pairRuns_ = {};
    roundTable->clear();
    swapCount_ = 1;
    swapIncrement_ = 1;
    swapIncrementEvery_ = 3;
    for (Ramp* ramp : {&swapTime_, &flipTime_, &revealTime_}) ramp->reset();
    swapsLeft_ = 0;
    targetCardId_ = -1;
    points_ = 0;
    reactionTime_ = 0;
    canTap_ = false;
    startToPlay();
}

// --- a round

void Stage46::goNextRound() {
    const int k = roundCount;
    isCheckingAnswer = false;
    if (k > 0) {
        levelUp();
        // levelUp() has already raised the increment, so round 3 adds the larger one at once: from
        // round 0 on the swaps number 1, 2, 3, 5, 7, 9, 12.
        swapCount_ += swapIncrement_;
    }
    swapsLeft_ = swapCount_;
    pairRuns_ = {};
    quizNode_->setVisible(false);
    quizNode_->removeAllChildren(true);
    parkHand();
    // Given to the cards before their steps are built, because the wait after the turn below reads
    // card->flipTime().
    for (Stage46Card* card : cards_) card->setFlipTime(flipTime_.current);

    for (std::size_t i = 0; i < cards_.size(); ++i) {
        Stage46Card* card = cards_[i];
        std::vector<eng::Action*> steps;
        if (k == 0) {  // face down after the reset: shown, then turned down
            // The wait counts from the start of the turn: with the first round's 0.2 s turn, the
            // faces are fully open for 1.3 s of the 1.5 s.
            steps = {eng::call([card] { card->turnCardAction(); }), eng::delay(kFirstShow),
                     eng::call([card] { card->turnCardAction(); })};
        } else {  // still face up from the last answer
            steps = {eng::delay(revealTime_.current), eng::call([card] { card->turnCardAction(); })};
        }
        // One card alone carries on to the shuffle, after its turn has ended; if each did, three
        // swap chains would run at once.
        if (i == 0) {
            steps.push_back(eng::delay(card->flipTime()));
            steps.push_back(eng::delay(kBeforeShuffle));
            steps.push_back(eng::call([this] { randRotateAction(); }));
        }
        card->runAction(eng::sequence(steps));
    }
}

void Stage46::levelUp() {
    const int k = roundCount;
    if (swapIncrementEvery_ > 0 && k % swapIncrementEvery_ == 0) ++swapIncrement_;
    for (Ramp* ramp : {&swapTime_, &flipTime_, &revealTime_}) ramp->stepAt(k);
}

// One swap of a pair; the pair's second card calls the next when it lands.
void Stage46::randRotateAction() {
    // The swap chain ends here: with one swap to do, the first call makes it and the second finds
    // 0 left and asks the question.
    if (swapsLeft_ < 1) {
        startDetectTouch();
        return;
    }
    --swapsLeft_;
    // At most one entry of pairRuns_ is above 0, so at least two pairs stay eligible and the draw
    // never faces an empty list. After pair 0 has swapped three times in a row, only pairs 1 and 2
    // are left.
    std::vector<int> eligible;
    for (int pair = 0; pair < 3; ++pair)
        if (pairRuns_[std::size_t(pair)] < kMostRunsInARow) eligible.push_back(pair);
    const int p = eligible[std::size_t(drawBelow(int(eligible.size())))];
    if (pairRuns_[std::size_t(p)] >= 1) {
        ++pairRuns_[std::size_t(p)];
    } else {
        // Another pair breaks the run, so the old count is wiped: {2, 0, 0} followed by pair 1
        // gives {0, 1, 0}.
        pairRuns_ = {};
        pairRuns_[std::size_t(p)] = 1;
    }

    // Pair p joins positions p and p + 1, wrapping round: 0 is left and middle, 1 middle and
    // right, 2 right and left.
    const int q = (p + 1) % 3;
    Stage46Card* first = cardAt(p);
    Stage46Card* second = cardAt(q);
    reorderChild(first, 0);
    reorderChild(second, 0);  // drawn over the first
    const eng::Vec2 from = first->position(), to = second->position();
    float d = swapTime_.current;
    float h = first->height();
    if (p == 2) {  // the outer cards jump further
        d *= kOuterSlower;
        h *= kOuterHigher;
    }
    // Opposite signs send one card over and the other under, at random.
    const float sign = eng::Random::shared().next() % 2 == 1 ? -1.0f : 1.0f;
    // The places change hands in cards_ at once, while the cards are still to jump; no tap reads
    // them until the swaps are done.
    cards_[std::size_t(p)] = second;
    cards_[std::size_t(q)] = first;
    first->runAction(eng::jumpTo(d, to, sign * h, 1));
    second->runAction(eng::sequence(eng::jumpTo(d, from, -sign * h, 1), eng::delay(kBetweenSwaps),
                                    eng::call([this] { randRotateAction(); })));
    playChangeSound();
}

void Stage46::playChangeSound() {
    SoundManager::playEffect("46_shuffle.mp3");
}

// --- the question

void Stage46::startDetectTouch() {
    canTap_ = true;
    reactionTime_ = 0;
    schedule(&Stage46::selfTime, 0);
    targetCardId_ = drawBelow(3);

    const float W = D::W();
    eng::Sprite* icon = jiffy::makeSprite(kIcons[std::size_t(targetCardId_)]);
    icon->setAnchorPoint({0, 0.5f});
    icon->setPosition(0.05f * W, 0);
    quizNode_->addChild(icon, 1);
    // The teacher asks: the word and the icon in her speech bubble, the word red over its shadow.
    eng::Sprite* bubble = jiffy::makeSprite("stage46_bubble.png");
    bubble->setPosition(-0.08f * W, 0);
    quizNode_->addChild(bubble, 0);
    eng::Node* prompt = jiffy::createShadowedLabel("STAGE_46_QUIZ_WORD", "Arial-BoldMT", 40, 2.5f * W / 320);
    Utility::setLabelNodeColor(prompt, kPromptRed);
    prompt->setAnchorPoint({1, 0.5f});
    prompt->setPosition(-0.05f * W, 0);
    quizNode_->addChild(prompt, 1);
    quizNode_->setVisible(true);
}

void Stage46::selfTime(float dt) {
    reactionTime_ += dt;
}

void Stage46::stageClick(eng::Vec2 location) {
    if (gameStatus != GAME_STATUS_PLAYING || !canTap_) return;
    canTap_ = false;
    const float W = D::W();
    const int column = jiffy::laneBetween(location.x, W / 3, 2 * W / 3, jiffy::OnBorder::Right);
    SoundManager::playEffect("gen_click.mp3");
    checkTouchIndex(column);
}

// The hand points at the chosen card and every card turns face up; the verdict follows.
void Stage46::checkTouchIndex(int column) {
    // The clock stops at the tap, so the hand and the turn cost the player no time.
    unschedule(&Stage46::selfTime);
    Stage46Card* card = cardAt(column);
    const float handHalf = hand_->contentSize().height / 2;
    hand_->setPosition(card->x(), buttonSize_.height - handHalf);
    const bool right = card->cardId() == targetCardId_;
    // The waits line up with the cards' own sequences below: both begin with the 0.15 s rise, then
    // the turn takes flipTime(), and the verdict comes 0.3 s after the faces are open.
    hand_->runAction(
        eng::sequence(eng::moveTo(kHandRise, {hand_->x(), card->y() - 0.2f * card->height() - handHalf}),
                      eng::delay(card->flipTime()), eng::delay(kBeforeVerdict), eng::call([this, right] {
                          if (right)
                              showAnswerRight();
                          else
                              showAnswerWrong();
                      })));
    for (Stage46Card* each : cards_)
        each->runAction(eng::sequence(eng::delay(kHandRise), eng::call([each] { each->turnCardAction(); })));
}

void Stage46::showAnswerRight() {
    SoundManager::playEffect("09_right.mp3");
    if (verdictSprite_) verdictSprite_->removeFromParent(true);
    const float ms = reactionTime_ * 1000;
    Speed speed = kSlow;
    for (const Speed& fast : kSpeeds)
        if (ms <= fast.upToMs) {
            speed = fast;
            break;
        }
    points_ += speed.points;

    verdictSprite_ = jiffy::makeSprite(speed.picture);
    const eng::Size box = verdictSprite_->contentSize();
    eng::LabelBMFont* label = eng::LabelBMFont::create(fmt::format("+{}", speed.points), "Magnum_485px.fnt");
    label->setAnchorPoint({0, 0.5f});
    label->setPosition(box.width, box.height / 2);
    verdictSprite_->addChild(label);
    // Shifted left by half the label, so that picture and label are centred together: 100 and 40
    // wide, they reach from 70 left of the middle to 70 right of it.
    verdictSprite_->setPosition(D::CX() - label->contentSize().width / 2, 0.5f * D::H());
    addChild(verdictSprite_, 3);
    verdictSprite_->runAction(eng::sequence(eng::delay(flipTime_.current + kAfterVerdict),
                                            eng::call([this] { displayPassRound(); })));
}

void Stage46::showAnswerWrong() {
    displayRoundResult(ROUND_RESULT_BAD);
    displayPassGame();
}

// --- between rounds and the end

void Stage46::displayPassRound() {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    StageLayer::displayPassRound();
    ++roundCount;
    if (verdictSprite_) verdictSprite_->setVisible(false);
    startToPlay();
}

void Stage46::displayPassGame() {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    StageLayer::displayPassGame();
    totalScore = float(points_);
    roundScore = 0;
    scheduleOnce(&Stage46::goPassLater, kEndDelay);
}

void Stage46::goPassLater(float) {
    goPass();
}

// --- pause: the cards' turns run on their sides, below the cards, so they are held here

void Stage46::pause() {
    StageLayer::pause();
    for (Stage46Card* card : byId_) holdBelowForPause(card);
}

void Stage46::resume() {
    StageLayer::resume();
}

// --- kept for the contract: nothing arms the judge or fails through it

void Stage46::delayToCheckAnswer() {
    // Calling this again while a check waits only winds the countdown back to 0.2 s; the flag
    // keeps the poll from being scheduled twice.
    checkAnswerDelay = kJudgeDelay;
    if (isCheckingAnswer) return;
    isCheckingAnswer = true;
    schedule(&Stage46::checkAnswer, kJudgePoll);
}

void Stage46::checkAnswer(float dt) {
    checkAnswerDelay -= dt;
    if (checkAnswerDelay > 0) return;
    isCheckingAnswer = false;
    unschedule(&Stage46::checkAnswer);
}

void Stage46::displayFail() {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    StageLayer::displayFail();
    scheduleOnce(&Stage46::goFailLater, kFailDelay);
}

void Stage46::goFailLater(float) {
    goFail();
}

void Stage46::startTutorial() {
    StageLayer::startTutorial();
}

void Stage46::stopTutorial() {
    StageLayer::stopTutorial();
}
