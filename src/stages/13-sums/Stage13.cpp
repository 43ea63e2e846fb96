/*
 * Plays a chain of single-digit sums on a board, each new line keeping one number of the line
 * before. resetStage draws the first sum and parks its pieces below the screen; goNextRound slides
 * them in, or for later questions sends the hand to the number to keep, after which
 * generateNewQuestion builds the rest. showAnswerBtn then works out the blank, labels the buttons
 * and opens input, and checkAnswer either moves on or lets the player try again. The numbers a_,
 * b_ and c_ agree as a sum only once showAnswerBtn has filled the blank. gameStatus gates the taps
 * throughout.
 */
#include "stages/13-sums/Stage13.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/BoxedNumber.h"
#include "core/D.h"
#include "core/SoundManager.h"
#include "core/Utility.h"
#include "engine/action/Actions.h"
#include "engine/base/Random.h"
#include "engine/text/LabelBMFont.h"
#include "play/StageRegistry.h"

namespace {

const jiffy::StageRegistrar registrar(13, &Stage13::create);

constexpr int kQuestions = 15;
constexpr int kSumOnlyUntil = 8;        // questions before this one always ask the sum
constexpr float kFirstSlide = 0.3f;     // s
constexpr float kSlideFactor = 0.8f;    // each question's slide against the last
constexpr float kShortestSlide = 0.1f;  // s
constexpr float kHandStep = 0.2f;       // of H: the hand's dip, and its first speed per ...
constexpr float kHandStepTime = 0.3f;   // ... this many seconds
constexpr float kHandSpeedUp = 1.15f;   // each question from the second on
constexpr float kBoardLine = 0.6f;      // of H
constexpr float kBasePause = 1.0f;      // s after question 1, less a step a question
constexpr float kPauseStep = 0.1f;      // s
constexpr float kFailDip = 0.4f;        // s: the hand's dip after a wrong digit ...
constexpr float kFailHold = 1.0f;       // ... and the wait before the fail
constexpr float kHandUpTime = 0.2f;     // s
constexpr float kPassDelay = 1.0f;      // s
constexpr float kButtonDigitScale = 1.3f;
constexpr float kRoundResultScale = 0.8f;
constexpr int kFirstHandOpacity = 102;
constexpr float kOpacityStep = 63.75f;  // a question, over questions 2 to 5
constexpr int kFullOpacityAfter = 3;    // questions done
constexpr const char* kQuestionFont = "Manhattan_354px.fnt";
constexpr const char* kButtonFont = "Magnum_220px.fnt";
constexpr const char* kChalkSound = "13_chalkboard.mp3";
constexpr const char* kFailReason = "INSTANT_FAIL_STAGE13_TAP_WRONG";

// The values index pieces_, and the first three also name the numbers. chooseBlank relies on kA,
// kB and kC adding up to 3.
enum Piece { kA = 0, kB = 1, kC = 2, kPlus = 3, kEqual = 4, kUnderline = 5 };

unsigned randomBelow(unsigned below) {
    return below ? eng::Random::shared().next() % below : 0;
}

int boxedAt(eng::Array* numbers, std::size_t i) {
    return static_cast<BoxedNumber<int>*>(numbers->at(i))->getValue();
}

float numberX(int index) {
    const float W = D::W();
    switch (index) {
        case kA:
            return W / 6;
        case kB:
            return 0.5f * W;
        case kC:
            return 5 * W / 6;
        case kPlus:
            return W / 3;
        // Meant for the equals sign. The underline would land here too, so resetStage asks for the
        // column of C in its place.
        default:
            return 2 * W / 3;
    }
}

}  // namespace

Stage13::Stage13() : sounds_({kChalkSound}) {
    addStageThresholds(13);
}

Stage13::~Stage13() = default;

// Any index other than kA and kB gives c_, so pass only the three number indices.
int& Stage13::number(int index) {
    return index == kA ? a_ : index == kB ? b_ : c_;
}

eng::LabelBMFont* Stage13::makeNumberLabel(const char* text) {
    return eng::LabelBMFont::create(text, kQuestionFont);
}

// --- the scene

void Stage13::initStage() {
    eng::Sprite* board = jiffy::makeSprite("13_bg.png");
    board->setAnchorPoint({0, 0});
    board->setPosition(0, 0);
    addChild(board);

    // Entries without a button stay null, hence the tests before each use.
    for (std::size_t i = 0; i < colorButtons->size() && i < buttonDigits_.size(); ++i) {
        auto* button = static_cast<eng::Node*>(colorButtons->at(i));
        eng::LabelBMFont* digit = eng::LabelBMFont::create("0", kButtonFont);
        digit->setPosition(button->contentSize().width / 2, button->contentSize().height / 2);
        digit->setVisible(false);
        digit->setScale(kButtonDigitScale);
        button->addChild(digit);
        buttonDigits_[i] = digit;
    }

    hand_ = jiffy::makeSprite("13_hand.png");
    hand_->setOpacity(kFirstHandOpacity);
    // Above the pieces, which are added at the default depth, so lines created later still pass
    // under the hand.
    addChild(hand_, 1);

    setScoreMode(SCORE_MODE_MILLISECONDS);
    setIsTimerAutoStart(false);
    setRoundResultSize(kRoundResultScale);
    startTutorial();
}

// --- an attempt

void Stage13::resetStage() {
    StageLayer::resetStage();
    hand_->stopAllActions();
    basePause = kBasePause;
    pauseStep = kPauseStep;
    // 0.2 H in 0.3 s, about 0.67 H a second; goNextRound raises it from question 2 on.
    handSpeed_ = kHandStep * D::H() / kHandStepTime;
    slideTime_ = kFirstSlide;
    timeSum_ = 0;
    boardLineY_ = kBoardLine * D::H();

    // Entries are null before the first attempt. Removing the node from the scene is a step of its
    // own, as dropping the reference would leave it on the board.
    for (eng::Ref<eng::Node>& node : pieces_) {
        if (node) node->removeFromParent(true);
        node = nullptr;
    }
    // Pieces caught in mid-slide are still in the scene; those that finished have removed
    // themselves.
    for (eng::Ref<eng::Node>& node : leaving_)
        if (node->parent()) node->removeFromParent(true);
    leaving_.clear();
    for (eng::LabelBMFont* digit : buttonDigits_)
        if (digit) digit->setVisible(false);
    hand_->setVisible(false);
    hand_->setOpacity(kFirstHandOpacity);
    hand_->setPosition(0.5f * D::W(), 0.5f * D::H());

    // A is 1 to 8 and B is 1 to 9 - A, so the sum never passes 9. With A = 8 only B = 1 is left.
    a_ = 1 + int(randomBelow(8));
    b_ = 1 + int(randomBelow(unsigned(9 - a_)));
    c_ = a_ + b_;
    carriedIndex_ = kA;
    blankIndex_ = kC;

    auto place = [this](int index, eng::Node* node, float y) {
        node->setPosition(numberX(index == kUnderline ? kC : index), y);
        addChild(node);
        pieces_[std::size_t(index)] = node;
    };
    for (int index : {kA, kB}) {
        eng::LabelBMFont* label = makeNumberLabel(fmt::format("{}", number(index)).c_str());
        place(index, label, -label->contentSize().height / 2);
    }
    // The hidden zero takes the blank's place: it gives the height for the layout, and checkAnswer
    // later writes the tapped digit into it.
    eng::LabelBMFont* blank = makeNumberLabel("0");
    blank->setVisible(false);
    const float blankHalf = blank->contentSize().height / 2;
    place(kC, blank, -blankHalf);
    eng::Sprite* plus = jiffy::makeSprite("13_plus.png");
    place(kPlus, plus, -plus->contentSize().height / 2);
    eng::Sprite* equal = jiffy::makeSprite("13_equal.png");
    place(kEqual, equal, -equal->contentSize().height / 2);
    eng::Sprite* line = jiffy::makeSprite("13_line.png");
    line->setAnchorPoint({0.5f, 1});
    place(kUnderline, line, -line->contentSize().height - blankHalf);

    startToPlay();
}

// --- a question

void Stage13::goNextRound() {
    // Taps are ignored until showAnswerBtn sets PLAYING, so nobody can answer while the line is
    // moving.
    gameStatus = GAME_STATUS_READY;
    for (eng::LabelBMFont* digit : buttonDigits_)
        if (digit) digit->setVisible(false);
    const int done = roundCount;
    // Gives 63, 127 and 191 after one, two and three questions, then 255. The cap keeps the
    // product within a byte: five questions done would already give 318.
    hand_->setOpacity(done > kFullOpacityAfter ? 255 : std::uint8_t(std::floor(float(done) * kOpacityStep)));
    const int q = ++roundCount;

    if (q == 1) {
        SoundManager::playEffect(kChalkSound);
        for (int index = kA; index <= kEqual; ++index) {
            eng::Node* node = piece(index);
            node->runAction(eng::moveTo(slideTime_, {node->x(), boardLineY_}));
        }
        eng::Node* line = piece(kUnderline);
        // The underline's anchor is its top edge, so this puts it half its own height below the
        // digit. generateNewQuestion arrives at the same place by its slide.
        const float y =
            boardLineY_ - piece(blankIndex_)->contentSize().height / 2 - line->contentSize().height / 2;
        line->runAction(
            eng::sequence(eng::moveTo(slideTime_, {line->x(), y}), eng::call([this] { showAnswerBtn(); })));
        return;
    }

    handSpeed_ *= kHandSpeedUp;
    SoundManager::playEffect(kChalkSound);
    // Before question 8 only A or B can be kept, which leaves C free to be the blank. The limit
    // has to agree with the one in chooseBlank.
    eng::Ref<eng::Array> candidates = Utility::getRandNums(2, 0, q < kSumOnlyUntil ? 1 : 2);
    const int first = boxedAt(candidates.get(), 0);
    const int second = boxedAt(candidates.get(), 1);
    carriedIndex_ = randomBelow(2) ? second : first;
    // A kept 8 or 9 leaves hardly any choice for the rest. With A = 8 and B = 1, keeping B lets
    // the new A be 1 to 8. The swap is made once, without testing the other number.
    if (number(carriedIndex_) > 7) carriedIndex_ = carriedIndex_ == first ? second : first;

    const eng::Vec2 target = piece(carriedIndex_)->position();
    const eng::Vec2 from = hand_->position();
    const float distance = std::hypot(target.x - from.x, target.y - from.y);
    hand_->setVisible(true);
    // The travel time follows from distance and speed, and the new line is built only when the
    // hand has arrived.
    hand_->runAction(eng::sequence(eng::moveTo(distance / handSpeed_, target),
                                   eng::call([this] { generateNewQuestion(); })));
}

void Stage13::generateNewQuestion() {
    // Has to come first: it changes blankIndex_, which the lines below use to find the piece that
    // makes way for the new blank.
    const int j = chooseBlank();

    // These references keep the old pieces alive while their slots in pieces_ are overwritten. The
    // kept number is not among them: its node stays in its slot and on the board.
    const eng::Ref<eng::Node> oldUnderline = pieces_[kUnderline];
    const eng::Ref<eng::Node> oldBlankPiece = pieces_[std::size_t(blankIndex_)];
    const eng::Ref<eng::Node> oldJ = pieces_[std::size_t(j)];
    const eng::Ref<eng::Node> oldPlus = pieces_[kPlus];
    const eng::Ref<eng::Node> oldEqual = pieces_[kEqual];

    eng::LabelBMFont* blank = makeNumberLabel("0");
    blank->setVisible(false);
    // The blank is invisible, so it is put straight on the board line and does not slide.
    blank->setPosition(oldBlankPiece->position());
    addChild(blank);
    pieces_[std::size_t(blankIndex_)] = blank;
    const float blankHeight = blank->contentSize().height;

    eng::Sprite* line = jiffy::makeSprite("13_line.png");
    line->setAnchorPoint({0.5f, 1});
    line->setPosition(blank->x(), -line->contentSize().height / 2 - blankHeight);
    addChild(line);
    pieces_[kUnderline] = line;

    drawNumber(j);

    // The new pieces start just under the screen's lower edge; adding the rise below brings them
    // exactly to boardLineY_.
    const float newY = -blankHeight / 2;
    eng::LabelBMFont* fresh = makeNumberLabel(fmt::format("{}", number(j)).c_str());
    fresh->setPosition(oldJ->x(), newY);
    addChild(fresh);
    pieces_[std::size_t(j)] = fresh;
    eng::Sprite* plus = jiffy::makeSprite("13_plus.png");
    plus->setPosition(oldPlus->x(), newY);
    addChild(plus);
    pieces_[kPlus] = plus;
    eng::Sprite* equal = jiffy::makeSprite("13_equal.png");
    equal->setPosition(oldEqual->x(), newY);
    addChild(equal);
    pieces_[kEqual] = equal;

    const float rise = boardLineY_ + blankHeight / 2;
    // Old and new pieces move by the same distance in the same time, so the two lines travel as
    // one.
    for (const eng::Ref<eng::Node>& old : {oldUnderline, oldBlankPiece, oldJ, oldPlus, oldEqual})
        leave(old.get(), rise);
    for (eng::Node* node :
         {static_cast<eng::Node*>(fresh), static_cast<eng::Node*>(plus), static_cast<eng::Node*>(equal)})
        node->runAction(eng::moveBy(slideTime_, {0, rise}));
    // The buttons show once the slide is over: timed by the slide itself, so that they never show
    // a frame before the new line stands.
    line->runAction(
        eng::sequence(eng::moveBy(slideTime_, {0, rise}), eng::call([this] { showAnswerBtn(); })));

    // Clears the last question's time before showAnswerBtn starts the clock again.
    resetTimerModeTimer();
}

// Which number of the new line is blank: never the number carried down from the last line, and in
// the first questions the sum. Answers the third number, the one drawn anew.
int Stage13::chooseBlank() {
    // roundCount already stands at the current question, as goNextRound raised it. From question 8
    // on, a kept A or B leaves the blank to chance between the other two.
    const int k = carriedIndex_;
    const bool sumOnly = roundCount < kSumOnlyUntil;
    if (k == kA)
        blankIndex_ = (randomBelow(2) == 1 || sumOnly) ? kC : kB;
    else if (k == kB)
        blankIndex_ = (randomBelow(2) == 1 || sumOnly) ? kC : kA;
    else
        blankIndex_ = int(randomBelow(2));
    // The three indices add up to 3, so with A kept (0) and C blank (2) the answer is B (1).
    return 3 - k - blankIndex_;
}

// Draws number j of the new line anew, so that the sum stays a single digit.
void Stage13::drawNumber(int j) {
    // An addend is limited by the sum if that is kept, else by what the other addend leaves up to
    // 9. With B = 3 kept, A is drawn from 1 to 6; with C = 5 kept, from 1 to 5.
    const int k = carriedIndex_;
    if (j == kA)
        a_ = drawAddend(k == kC ? c_ : 9 - b_, a_);
    else if (j == kB)
        b_ = drawAddend(k == kC ? c_ : 9 - a_, b_);
    else
        c_ = drawSum(k == kA ? a_ : b_, c_);
}

// An old piece slides off the top and goes.
void Stage13::leave(eng::Node* node, float rise) {
    // Clears out pieces whose slide has ended, so the list does not grow over an attempt.
    leaving_.erase(std::remove_if(leaving_.begin(), leaving_.end(),
                                  [](const eng::Ref<eng::Node>& n) { return !n->parent(); }),
                   leaving_.end());
    leaving_.emplace_back(node);
    node->runAction(eng::sequence(eng::moveBy(slideTime_, {0, rise}), eng::removeSelf()));
}

// Two numbers are drawn so that the second can stand in if the first repeats the old one. A limit
// of 1 or less leaves no such choice and is answered directly.
int Stage13::drawAddend(int most, int old) {
    if (most < 1) return 0;
    if (most == 1) return 1;
    eng::Ref<eng::Array> drawn = Utility::getRandNums(2, 1, most);
    const int first = boxedAt(drawn.get(), 0);
    return first == old ? boxedAt(drawn.get(), 1) : first;
}

int Stage13::drawSum(int carried, int old) {
    // Keeping 8 or 9 fixes the sum at 9, so the blank becomes 1 or 0. Below that the sum may equal
    // the kept number, which also makes the blank 0.
    if (carried >= 8) return 9;
    eng::Ref<eng::Array> drawn = Utility::getRandNums(2, carried, 9);
    const int first = boxedAt(drawn.get(), 0);
    return first == old ? boxedAt(drawn.get(), 1) : first;
}

// Gives the buttons neighbouring digits with the right one at button correct, wrapped into 0 to 9
// without a repeat. Value 9 at button 0 gives 9, 1, 2; value 0 at button 2 gives 8, 9, 0.
int Stage13::buttonDigit(int button, int correct, int value) {
    int n = button - correct + value;
    if (n > 9) n -= 9;
    if (n < 0) n += 10;
    return n;
}

void Stage13::showAnswerBtn() {
    int value = 0;
    // Until now the blank's variable still held its digit from the last line. The subtractions
    // cannot go below zero, because a sum is never drawn smaller than the kept addend, nor an
    // addend larger than a kept sum.
    if (blankIndex_ == kA)
        value = a_ = c_ - b_;
    else if (blankIndex_ == kB)
        value = b_ = c_ - a_;
    else
        value = c_ = a_ + b_;
    correctButton_ = int(randomBelow(3));
    for (int i = 0; i < 3; ++i) {
        eng::LabelBMFont* digit = buttonDigits_[std::size_t(i)];
        if (!digit) continue;
        digit->setString(fmt::format("{}", buttonDigit(i, correctButton_, value)));
        digit->setVisible(true);
    }
    // Taps and clock open together, once the digits are on the buttons.
    gameStatus = GAME_STATUS_PLAYING;
    startTimeModeTimer();
}

// --- answers

void Stage13::stageClick(eng::Vec2 location) {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    stageCounter = laneAt(location.x);
    checkAnswer();
}

int Stage13::laneAt(float x) {
    const float W = D::W();
    return jiffy::laneBetween(x, 0.33f * W, 0.67f * W, jiffy::OnBorder::Middle);
}

void Stage13::checkAnswer() {
    // Shuts out further taps while the hand moves; a wrong answer opens them again through
    // displayFail.
    gameStatus = GAME_STATUS_READY;
    // The cast holds because the blank is always A, B or C, and those slots contain labels only.
    auto* blank = static_cast<eng::LabelBMFont*>(piece(blankIndex_));
    if (eng::LabelBMFont* tapped = buttonDigits_[std::size_t(stageCounter)])
        blank->setString(tapped->string());
    blank->setVisible(true);
    // The dip quickens with the hand: 0.3 s in question 1, about 0.26 s in question 2.
    const float moveTime = kHandStep * D::H() / handSpeed_;

    if (stageCounter == correctButton_) {
        // Stopped before the dip, so the hand's movement does not count as answering time.
        stopTimerModeTimer();
        hand_->runAction(eng::sequence(eng::moveBy(moveTime, {0, -kHandStep * D::H()}), eng::call([this] {
                                           if (roundCount < questions_)
                                               displayPassRound();
                                           else
                                               displayPassGame();
                                       })));
        return;
    }
    // The answer timer runs on: in arcade mode the question stays open and this time counts.
    displayRoundResult(ROUND_RESULT_BAD);
    hand_->stopAllActions();
    hand_->setPosition(hand_->x(), boardLineY_);
    // Dip and wait take 1.4 s together, and with the clock running that is the least a wrong tap
    // costs when the question stays open.
    hand_->runAction(eng::sequence(eng::moveTo(kFailDip, {hand_->x(), boardLineY_ - kHandStep * D::H()}),
                                   eng::delay(kFailHold), eng::call([this] { displayFail(); })));
}

void Stage13::displayFail() {
    if (instantFail(kFailReason)) return;
    // The same question opens again with the same buttons. The blank is hidden until the next tap
    // rewrites it.
    gameStatus = GAME_STATUS_PLAYING;
    piece(blankIndex_)->setVisible(false);
}

void Stage13::displayHandUp() {
    if (instantFail(kFailReason)) return;
    hand_->runAction(eng::sequence(eng::moveTo(kHandUpTime, {hand_->x(), boardLineY_}),
                                   eng::call([this] { displayFail(); })));
}

// --- between questions and at the end

void Stage13::gradeAnswer() {
    const float ms = roundScore * 1000;
    displayRoundResult(jiffy::gradeBelow(ms, 700, 900, 1100));
    // The sum is kept in whole milliseconds, while roundScore is in seconds.
    timeSum_ += std::floor(ms);
}

void Stage13::displayPassRound() {
    gradeAnswer();
    // roundCount is the question just answered: 0.9 s after the first, 0.5 s after the fifth and
    // nothing from the tenth on.
    const float pause = std::max(0.0f, basePause - pauseStep * float(roundCount));
    // Shortens the next slide: 0.24 s for question 2, 0.192 s for question 3, and the 0.1 s floor
    // from question 6 on.
    slideTime_ = std::max(kShortestSlide, slideTime_ * kSlideFactor);
    scheduleOnce(&Stage13::nextQuestionLater, pause);
}

void Stage13::nextQuestionLater(float) {
    startToPlay();
}

void Stage13::displayPassGame() {
    // Any state but PLAYING makes stageClick ignore taps while the end is pending.
    gameStatus = GAME_STATUS_PASSED;
    // The last question has to enter timeSum_ before the mean is taken, since displayPassRound
    // does not run for it.
    gradeAnswer();
    totalScore = std::floor(timeSum_ / float(kQuestions));
    scheduleOnce(&Stage13::goPassLater, kPassDelay);
}

void Stage13::goPassLater(float) {
    goPass();
}

// --- pause and the rest of the contract

void Stage13::pause() {
    StageLayer::pause();
}

void Stage13::resume() {
    StageLayer::resume();
}

void Stage13::startTutorial() {
    StageLayer::startTutorial();
}

void Stage13::stopTutorial() {
    StageLayer::stopTutorial();
}
