/*
 * Deals a run of word cards and times the tap on the one whose word and ink agree. resetStage()
 * sets the number of cards and the deal speed for each round; goNextRound() then starts
 * changeCard(), and startDetectTouch() either books the next deal or, after the last card, starts
 * the clock. changesLeft_ steers this: while it is above 0 the card shown is a mismatch and a tap
 * is wrong, at 0 it is the match. A tap or timerTimeOut() stops the clock, adds the time to
 * reactionTotal_ and shows a verdict.
 */
#include "stages/47-colourwords/Stage47.h"

#include "core/D.h"
#include "core/SoundManager.h"
#include "core/Utility.h"
#include "engine/action/Actions.h"
#include "engine/base/Random.h"
#include "play/StageRegistry.h"

const std::array<eng::Color3B, 8> Stage47Colors = {{
    {255, 255, 0},    // yellow
    {0, 0, 255},      // blue
    {0, 255, 0},      // green
    {255, 0, 0},      // red
    {255, 0, 255},    // magenta
    {0, 0, 0},        // black
    {255, 127, 0},    // orange
    {166, 166, 166},  // grey
}};
const int stage47BasicZOder = -5;

namespace {

const jiffy::StageRegistrar registrar(47, &Stage47::create);

constexpr const char* kDealSound = "20_deal.mp3";
constexpr const char* kWrongReason = "INSTANT_FAIL_STAGE47_TAP_WRONG";
constexpr const char* kMissReason = "INSTANT_FAIL_STAGE47_TIME_OUT";
constexpr const char* kWordFont = "Arial-BoldMT";
constexpr float kWordSize = 60;
// Index of black in Stage47Colors; it must follow if the colours are reordered, or the wrong ink
// gets the grey shadow.
constexpr int kBlack = 5;
constexpr eng::Color3B kShadow{0, 0, 0};
constexpr eng::Color3B kShadowUnderBlack{166, 166, 166};
constexpr float kCardHeight = 0.55f;  // of H
constexpr float kFirstDeal = 0.35f;   // s for one deal in the first round ...
constexpr float kLastDeal = 0.06f;    // ... and in the last
constexpr float kVerdictHold = 0.3f;  // s
constexpr float kRoundGap = 1.0f;     // s
constexpr float kPassDelay = 1.0f;    // s
constexpr float kFailDelay = 0.5f;    // s
constexpr float kJudgeDelay = 0.2f;   // s
constexpr float kWideButton = 1.1179f;

int randomNext() {
    return eng::Random::shared().next();
}

}  // namespace

// --- the card

bool Stage47Card::init() {
    if (!eng::Node::init()) return false;
    cardBg = jiffy::makeSprite("stage47_card.png");
    cardBg->setColor({0, 0, 0});
    addChild(cardBg, 0);
    wordLabel = Utility::createLabelNode("", kWordFont, kWordSize, "");
    addChild(wordLabel, 1);
    shadowLabel = Utility::createLabelNode("", kWordFont, kWordSize, "");
    const float offset = D::W() / 320;
    shadowLabel->setPosition(offset, -offset);
    addChild(shadowLabel, 0);
    cardBox = cardBg->boundingBox();
    return true;
}

void Stage47Card::setCardWordData(const std::string& text, int colour) {
    Utility::setLabelNodeString(wordLabel, text);
    Utility::setLabelNodeColor(wordLabel, Stage47Colors[std::size_t(colour)]);
    const float width = wordLabel->contentSize().width;
    // A word 200 wide on a card 150 wide is scaled to 0.75, a narrower one stays at 1; the width
    // test keeps an empty text from dividing by zero.
    const float scale = width > 0 && cardBox.size.width / width < 1 ? cardBox.size.width / width : 1;
    wordLabel->setScale(scale);
    Utility::setLabelNodeString(shadowLabel, text);
    shadowLabel->setScale(scale);
    Utility::setLabelNodeColor(shadowLabel, colour == kBlack ? kShadowUnderBlack : kShadow);
}

void Stage47Card::setCardBgData(int colour) {
    cardBg->setColor(colour < 0 ? eng::Color3B{255, 255, 255} : Stage47Colors[std::size_t(colour)]);
}

// --- the stage

Stage47::Stage47() : sounds_({kDealSound}) {
    addStageThresholds(47);
}

Stage47::~Stage47() = default;

void Stage47::initStage() {
    setScoreMode(SCORE_MODE_MILLISECONDS);
    setIsTimerAutoStart(false);
    for (eng::Object* item : *colorButtons) static_cast<eng::Node*>(item)->setVisible(false);

    eng::Sprite* background = jiffy::makeSprite("13_bg.png");
    background->setPosition(D::Center());
    addChild(background, stage47BasicZOder);
    eng::Sprite* button = jiffy::makeSprite("stage47_btn.png");
    button->setPosition(D::CX(), button->contentSize().height / 2);
    if (jiffy::isWideTarget()) button->setScaleX(kWideButton);
    addChild(button, 20);

    wordList_.clear();
    eng::Ref<eng::Array> words = Utility::splitToArray(Utility::localizeString("STAGE_47_WORD_LIST"), ",");
    for (eng::Object* item : *words) {
        const std::string& word = static_cast<eng::String*>(item)->text();
        if (!word.empty()) wordList_.push_back(word);
    }
    while (wordList_.size() < Stage47Colors.size()) wordList_.emplace_back("?");  // a short list still deals

    for (std::size_t i = 0; i < cards_.size(); ++i) {
        Stage47Card* card = Stage47Card::create();
        card->setCardWordData("", kBlack);
        card->setCardBgData(-1);
        addChild(card, stage47BasicZOder + int(i));
        cards_[i] = card;
    }
    startTutorial();
}

void Stage47::startTutorial() {
    StageLayer::startTutorial();
}

void Stage47::stopTutorial() {
    StageLayer::stopTutorial();
}

// --- an attempt

void Stage47::placeCards() {
    for (std::size_t i = 0; i < cards_.size(); ++i) {
        Stage47Card* card = cards_[i].get();
        // A deal cut off halfway leaves the cards apart, so their moves are stopped before they
        // are stacked again.
        card->stopAllActions();
        card->setPosition(D::CX(), kCardHeight * D::H());
        reorderChild(card, stage47BasicZOder + int(i));
    }
}

void Stage47::resetStage() {
    StageLayer::resetStage();
    reactionTotal_ = 0;
    totalScore = 0;
    roundScore = 0;
    resetTimerModeTimer();
    for (const eng::Ref<Stage47Card>& card : cards_) {
        card->setCardWordData("", kBlack);
        card->setCardBgData(-1);
    }
    placeCards();

    roundTable->clear();
    roundsTotal_ = 3;
    // From ms to s: a threshold of 400 gives a penalty of 0.6 s.
    tapPenalty_ = minThreshold() * 1.5f / 1000;
    answerTimeLimit_ = 5.0f;
    dealTimes_.clear();
    // Even steps from the first deal to the last: 0.35, 0.205 and 0.06 s for three rounds. The
    // division needs at least two rounds.
    for (int j = 0; j < roundsTotal_; ++j)
        dealTimes_.push_back(kFirstDeal + float(j) * (kLastDeal - kFirstDeal) / float(roundsTotal_ - 1));
    eng::Ref<eng::Array> counts = Utility::getRandomArrayBetweenTwoInteger(1, 5);
    std::vector<int> pool;
    for (eng::Object* item : *counts) pool.push_back(std::stoi(static_cast<eng::String*>(item)->text()));
    cardCounts_.clear();
    for (int j = 0; j < roundsTotal_; ++j) {
        // Drawn without putting back, so an entry of the pool serves one round at most; the pool
        // needs at least as many entries as there are rounds.
        const std::size_t k = std::size_t(randomNext()) % pool.size();
        cardCounts_.push_back(pool[k]);
        pool.erase(pool.begin() + std::ptrdiff_t(k));
    }
    canTap_ = false;
    startToPlay();
    if (scoreWord) scoreWord->setVisible(false);
}

// --- rounds and deals

void Stage47::goNextRound() {
    totalScore = roundScore = 0;
    resetTimerModeTimer();
    if (scoreWord) scoreWord->setVisible(false);
    placeCards();
    changesLeft_ = cardCounts_[std::size_t(roundCount)];
    changeCard();
}

void Stage47::changeCard(float) {
    // Closed during the deal, so a tap on a moving card is ignored; startDetectTouch() opens it
    // again on landing.
    canTap_ = false;
    // A count of 3 gives two mismatched cards, with 2 and 1 left, then the match at 0; a count of
    // 1 deals the match at once.
    changesLeft_ -= 1;
    const float t = dealTimes_[std::size_t(roundCount)];
    const int ink = randomNext() % 8;
    std::string word = wordList_[std::size_t(ink)];
    if (changesLeft_ != 0) {
        std::vector<std::string> others;
        for (std::size_t i = 0; i < wordList_.size(); ++i)
            if (int(i) != ink) others.push_back(wordList_[i]);
        word = others[std::size_t(randomNext()) % others.size()];
    }
    Stage47Card* dealt = cards_[0].get();
    dealt->setCardWordData(word, ink);
    dealt->setCardBgData(-1);
    // The card behind has the new word and from now on counts as the front one; the z-orders
    // follow at mid-deal.
    std::swap(cards_[0], cards_[1]);

    // Each card moves half a height, in opposite directions, so at mid-deal their centres are a
    // full height apart and changeCardZOder() can swap them without a visible jump. In round 0
    // each half of the move takes 0.175 s.
    const float travel = dealt->cardBox.size.height / 2;
    dealt->runAction(eng::sequence(eng::moveBy(t / 2, {0, travel}), eng::call([this] { changeCardZOder(); }),
                                   eng::moveBy(t / 2, {0, -travel}),
                                   eng::call([this] { startDetectTouch(); })));
    cards_[0]->runAction(eng::sequence(eng::moveBy(t / 2, {0, -travel}), eng::moveBy(t / 2, {0, travel})));
    SoundManager::playEffect(kDealSound);
}

void Stage47::changeCardZOder() {
    for (std::size_t i = 0; i < cards_.size(); ++i) reorderChild(cards_[i].get(), stage47BasicZOder + int(i));
}

void Stage47::startDetectTouch() {
    // The next deal follows after 1.0 to 1.9 s, in steps of 0.1 s. The tap is opened in both
    // cases, as tapping a mismatch must count as wrong.
    if (changesLeft_ < 1)
        startSelfTimer();
    else
        scheduleOnce(&Stage47::changeCard, 1.0f + float(randomNext() % 10) / 10);
    canTap_ = true;
}

void Stage47::startSelfTimer() {
    setIsTimerCountDown(false);
    setTimerLimit(answerTimeLimit_);
    totalScore = roundScore = 0;
    startTimeModeTimer();
}

void Stage47::stopSelfTimer() {
    // Reached once a round, by the tap or the time-out. A miss adds its 5 s here; a tap on a
    // mismatch adds 0, because the clock has not run since goNextRound() cleared roundScore.
    stopTimerModeTimer();
    if (scoreWord) scoreWord->setVisible(true);
    reactionTotal_ += roundScore;
}

// No tap after the time-out counts again: the round has its 5 s.
void Stage47::timerTimeOut() {
    canTap_ = false;
    stopSelfTimer();
    showAnswerMiss();
}

// --- taps

void Stage47::stageClick(eng::Vec2) {
    if (gameStatus != GAME_STATUS_PLAYING || !canTap_) return;
    canTap_ = false;
    stopSelfTimer();
    if (changesLeft_ != 0)
        showAnswerWrong();
    else
        showAnswerRight();
}

void Stage47::showAnswerRight() {
    const float ms = roundScore * 1000;
    displayRoundResult(jiffy::midpointGrade(ms, minThreshold(), maxThreshold()), true, kVerdictHold);
    scheduleOnce(&Stage47::passRoundLater, kVerdictHold);
}

void Stage47::showAnswerWrong() {
    displayRoundResult(ROUND_RESULT_BAD, true, kVerdictHold);
    reactionTotal_ += tapPenalty_;
    updateScoreLb(roundScore + tapPenalty_);
    for (const eng::Ref<Stage47Card>& card : cards_) card->stopAllActions();
    // The next deal is already booked when a mismatch is tapped; left in place, it would run
    // during the verdict.
    unschedule(&Stage47::changeCard);
    if (instantFail(kWrongReason)) return;
    scheduleOnce(&Stage47::passRoundLater, kVerdictHold);
}

void Stage47::showAnswerMiss() {
    displayRoundResult(ROUND_RESULT_BAD, true, kVerdictHold);
    // No penalty is added here, since the time-out has already put the whole limit into
    // reactionTotal_.
    if (instantFail(kMissReason)) return;
    scheduleOnce(&Stage47::passRoundLater, kVerdictHold);
}

void Stage47::passRoundLater(float) {
    displayPassRound();
}

// --- rounds and the end

void Stage47::displayPassRound() {
    if (countRoundAndPassLast(roundsTotal_)) scheduleOnce(&Stage47::startToPlayLater, kRoundGap);
}

void Stage47::startToPlayLater(float) {
    startToPlay();
}

void Stage47::displayPassGame() {
    // The mean in ms: 0.5, 0.7 and 0.6 s add up to 1.8 s and score 600.
    passPlayWith(reactionTotal_ * 1000 / float(roundsTotal_), kPassDelay);
}

void Stage47::displayFail() {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    StageLayer::displayFail();
    scheduleOnce(&Stage47::goFailLater, kFailDelay);
}

void Stage47::goFailLater(float) {
    goFail();
}

void Stage47::delayToCheckAnswer() {
    armDeferredJudge(&Stage47::checkAnswer, kJudgeDelay);
}

void Stage47::checkAnswer(float dt) {
    // A positive stageCounter does nothing more and a negative one fails; 0 passes the round, or
    // the whole game when no card counts have been drawn.
    if (!deferredJudgeDue(&Stage47::checkAnswer, dt) || stageCounter >= 1) return;
    if (stageCounter != 0)
        displayFail();
    else if (!cardCounts_.empty())
        displayPassRound();
    else
        displayPassGame();
}
