/*
 * Leads a man through a row of priced rounds: goNextRound slides him in, and the end of the slide
 * starts the clock and opens the keypad. Keys add up in enteredSum_, and once the sum reaches or
 * passes price_, a delayed checkAnswer judges it. A match goes through showAnswerRight to
 * displayPassRound, which slides him out and starts the next round. A larger sum either ends the
 * play or reopens the keypad with the sum at 0. isKeypadOpen_ bars keys during slides and
 * penalties, and roundCount picks both the price and the slide time.
 */
#include "stages/45-register/Stage45.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/D.h"
#include "core/SoundManager.h"
#include "engine/action/Actions.h"
#include "engine/base/Random.h"
#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"
#include "play/StageRegistry.h"

namespace {

const jiffy::StageRegistrar registrar(45, &Stage45::create);

constexpr std::array<int, 11> kPrices = {3, 6, 8, 12, 13, 17, 19, 33, 34, 36, 37};
// The order ties three things together: the column a tap falls in, the value it adds and the label
// on the button.
constexpr std::array<int, 3> kKeys = {5, 2, 1};  // dollars, left to right
constexpr int kUnderwear = 5;
constexpr float kJudgeDelay = 0.2f;    // s: keys within it still count
constexpr float kVerdictHold = 0.25f;  // s
constexpr float kPassDelay = 1.0f;     // s
constexpr float kFailDelay = 0.5f;     // s
constexpr int kPenaltyBlinks = 3;
constexpr float kKeyFontSize = 64;
constexpr float kDollarFontSize = 34;
constexpr const char* kKeyFont = "Arial-BoldMT";
constexpr const char* kPriceFont = "Magnum_377px.fnt";
constexpr const char* kEntryFont = "Digitalk_181px.fnt";
constexpr const char* kRegisterSound = "45_cashRegister.mp3";
constexpr const char* kPressSound = "45_keyPress.mp3";

unsigned randomDraw() {
    return eng::Random::shared().next();
}

}  // namespace

Stage45::Stage45() : sounds_({kRegisterSound, kPressSound}) {
    addStageThresholds(45);
}

Stage45::~Stage45() = default;

int Stage45::columnOf(double x) {
    const double W = D::W();
    return jiffy::laneBetween(x, W * 0.3333333333333333, W * 0.6666666666666666, jiffy::OnBorder::Right);
}

float Stage45::slideTime(int round) const {
    // A straight line from slideStart_ to slideEnd_. With eleven rounds, round 0 gives 0.6 s,
    // round 5 gives 0.6 + 0.5 * (0.08 - 0.6) = 0.34 s and round 10 gives 0.08 s. roundsTotal_ must
    // not be 1, or the division is by zero.
    return slideStart_ + float(round) / float(roundsTotal_ - 1) * (slideEnd_ - slideStart_);
}

// --- the scene

void Stage45::initStage() {
    setScoreMode(SCORE_MODE_SECONDS);
    // The clock must not run during the slide; startSelfTimer starts it once the man has stopped.
    setIsTimerAutoStart(false);
    if (!colorButtons->empty())
        buttonSize_ = static_cast<eng::Node*>(colorButtons->at(colorButtons->size() - 1))->contentSize();
    const float W = D::W();

    eng::Sprite* shop = jiffy::makeSprite("stage45_bg.jpg");
    shop->setPosition(D::Center());
    addChild(shop, -1);

    manSprite_ = jiffy::makeSprite("stage45_man.png");
    const eng::Size man = manSprite_->contentSize();
    manSprite_->setPosition(W / 2, man.height / 2);
    addChild(manSprite_, 0);

    underwearSprite_ = jiffy::makeSprite("stage45_underwear05.png");
    underwearSprite_->setAnchorPoint({0.5f, 0});
    // The underwear is a child of the man, and the tag and price are children of the underwear.
    // Moving the man therefore carries all of them, and the slides need to animate only him.
    underwearSprite_->setPosition(0.455f * man.width, 0.32f * man.height);
    manSprite_->addChild(underwearSprite_);
    const eng::Size underwear = underwearSprite_->contentSize();

    eng::Sprite* tag = jiffy::makeSprite("stage45_label.png");
    tag->setAnchorPoint({0, 0});
    tag->setPosition(0.65f * underwear.width, 0.55f * underwear.height);
    underwearSprite_->addChild(tag);
    const eng::Size tagSize = tag->contentSize();

    priceLabel_ = eng::LabelBMFont::create("0", kPriceFont);
    priceLabel_->setAnchorPoint({0, 0});
    // The label hangs on the underwear, not on the tag, so the tag's own position has to be added
    // in.
    priceLabel_->setPosition(tag->x() + 0.92f * tagSize.width, tag->y() + 0.55f * tagSize.height);
    underwearSprite_->addChild(priceLabel_);

    cashierSprite_ = jiffy::makeSprite("stage45_cashier.png");
    const eng::Size register_ = cashierSprite_->contentSize();
    cashierSprite_->setPosition(W - register_.width / 2, buttonSize_.height + 0.48f * register_.height);
    addChild(cashierSprite_, -1);

    entryLabel_ = eng::LabelBMFont::create("", kEntryFont);
    entryLabel_->setAnchorPoint({0, 0});
    entryLabel_->setScale(1.2f);
    entryLabel_->setColor({0, 255, 0});
    entryLabel_->setPosition(0.35f * register_.width, 0.36f * register_.height);
    cashierSprite_->addChild(entryLabel_);

    startTutorial();
}

// --- an attempt

void Stage45::resetStage() {
    StageLayer::resetStage();
    priceLabel_->setString("100");
    entryLabel_->setString("0");
    // Ends a slide left over from the attempt before, whose closing call would otherwise start the
    // clock or a round in the new one.
    manSprite_->stopAllActions();
    manSprite_->setPosition(D::W() + manSprite_->contentSize().width / 2, manSprite_->y());

    keyValues_.clear();
    // The labels are taken out of the scene before the list lets go of them; clearing the list
    // alone would leave them on the buttons under the new ones.
    for (const eng::Ref<eng::Node>& label : keyLabels_) label->removeFromParent(true);
    keyLabels_.clear();
    underwearBag_.clear();

    roundTable->clear();
    keyValues_.assign(kKeys.begin(), kKeys.end());
    buildKeyLabels();

    // Draws without putting back, so each price comes up once an attempt. If the first pick is
    // index 2, the price is 8 and ten prices remain for the next draw.
    std::vector<int> remaining(kPrices.begin(), kPrices.end());
    prices_.clear();
    while (!remaining.empty()) {
        const std::size_t picked = std::size_t(randomDraw() % remaining.size());
        prices_.push_back(remaining[picked]);
        remaining.erase(remaining.begin() + long(picked));
    }
    roundsTotal_ = int(prices_.size());

    wrongPause_ = 0.5f;
    slideStart_ = 0.6f;
    slideEnd_ = 0.08f;
    enteredSum_ = 0;
    isKeypadOpen_ = false;
    // Comes last, since a round needs the shuffled prices, the round total and the slide times set
    // above.
    startToPlay();
}

// "5", "2", "1" on the colour buttons, each with a small "$" at its upper left.
void Stage45::buildKeyLabels() {
    for (std::size_t i = 0; i < keyValues_.size() && i < colorButtons->size(); ++i) {
        auto* button = static_cast<eng::Node*>(colorButtons->at(i));
        eng::LabelTTF* label =
            eng::LabelTTF::create(fmt::format("{}", keyValues_[i]), kKeyFont, kKeyFontSize);
        label->setPosition(button->position());
        label->setColor({255, 255, 255});
        // The label is a sibling of the button, not its child, which is why it takes the button's
        // position and depth. The dollar sign is a child of the label and leaves the scene with
        // it.
        if (button->parent()) button->parent()->addChild(label, button->zOrder());
        keyLabels_.emplace_back(label);
        eng::LabelTTF* dollar = eng::LabelTTF::create("$", kKeyFont, kDollarFontSize);
        const eng::Size size = label->contentSize();
        dollar->setPosition(-0.5f * size.width, 0.75f * size.height);
        dollar->setColor({255, 255, 255});
        label->addChild(dollar);
    }
}

// --- a round

void Stage45::goNextRound() {
    isCheckingAnswer = false;
    // roundCount is the index of the next price, starting at 0; an index past the end gives a
    // price of 0 instead of reading outside the list.
    price_ = roundCount < int(prices_.size()) ? prices_[std::size_t(roundCount)] : 0;
    const float W = D::W();
    const float manWidth = manSprite_->contentSize().width;
    // He is put back beyond the right edge before the price and picture change.
    manSprite_->setPosition(W + manWidth / 2, manSprite_->y());
    priceLabel_->setString(fmt::format("{}", price_));
    // Only the sum is cleared here. The register goes on showing the last entry until
    // startDetectTouch writes 0.
    enteredSum_ = 0;
    jiffy::swapPicture(underwearSprite_, drawUnderwear());
    // The round's clock starts when he stands still.
    manSprite_->runAction(eng::sequence(
        eng::moveTo(slideTime(roundCount), {0.525f * manWidth, manSprite_->y()}), eng::call([this] {
            startSelfTimer();
            startDetectTouch();
        })));
}

// Each of the five shows once in a cycle of five rounds.
std::string Stage45::drawUnderwear() {
    // Refilled only when empty, so eleven rounds use two full cycles and one more draw. The same
    // picture can still come twice in a row, as the last of one cycle and the first of the next.
    if (underwearBag_.empty())
        for (int i = 1; i <= kUnderwear; ++i)
            underwearBag_.push_back(fmt::format("stage45_underwear{:02d}.png", i));
    const std::size_t picked = std::size_t(randomDraw() % underwearBag_.size());
    std::string picture = underwearBag_[picked];
    underwearBag_.erase(underwearBag_.begin() + long(picked));
    return picture;
}

// Opens the keypad with a fresh entry, both when the man has stopped and after a penalty. Clearing
// isCheckingAnswer lets the next sum that is too big start a new delay.
void Stage45::startDetectTouch() {
    isKeypadOpen_ = true;
    isCheckingAnswer = false;
    enteredSum_ = 0;
    entryLabel_->setString("0");
}

void Stage45::startSelfTimer() {
    startTimeModeTimer();
}

// Stops the clock and closes the keypad together, so no key can change the sum after a right
// answer.
void Stage45::stopSelfTimer() {
    stopTimerModeTimer();
    isKeypadOpen_ = false;
}

// --- keys

void Stage45::stageClick(eng::Vec2 location) {
    if (gameStatus != GAME_STATUS_PLAYING || !isKeypadOpen_) return;
    const int column = columnOf(double(location.x));
    playPressSound();
    checkTouchIndex(column);
}

void Stage45::checkTouchIndex(int column) {
    // Keys only add, so a sum past the price cannot be brought back. For a price of 8, the keys 5,
    // 2, 1 give 5, 7, 8 and start the delay at 8; one more key within the delay makes it at least
    // 9, and the entry is judged wrong.
    enteredSum_ += keyValues_[std::size_t(column)];
    entryLabel_->setString(fmt::format("{}", enteredSum_));
    // An exact sum restarts the delay; a sum past the price starts it only if it is not running.
    if (enteredSum_ == price_ || (enteredSum_ > price_ && !isCheckingAnswer)) delayToCheckAnswer();
}

void Stage45::delayToCheckAnswer() {
    // The cast picks the overload that takes a float, since the class also brings in the base's
    // checkAnswer. checkAnswer below must name the same overload.
    armDeferredJudge(static_cast<void (Stage45::*)(float)>(&Stage45::checkAnswer), kJudgeDelay);
}

void Stage45::checkAnswer(float dt) {
    if (!deferredJudgeDue(static_cast<void (Stage45::*)(float)>(&Stage45::checkAnswer), dt)) return;
    // Compares the sum as it stands now, not as it was when the delay started.
    if (enteredSum_ == price_) {
        playRegisterSound();
        showAnswerRight();
    } else {
        showAnswerWrong();
    }
}

// The verdict reads an eleventh of the thresholds, whatever the price.
void Stage45::showAnswerRight() {
    stopSelfTimer();
    // The thresholds are for the total of all rounds, so one round gets an equal share: a
    // threshold of 33 s is read as 3 s.
    const float share = float(roundsTotal_);
    displayRoundResult(jiffy::midpointGrade(roundScore, minThreshold() / share, maxThreshold() / share), true,
                       kVerdictHold);
    displayPassRound();
}

// Arcade mode: the keys blink red for half a second, the clock runs on, and the entry starts again.
void Stage45::showAnswerWrong() {
    displayRoundResult(ROUND_RESULT_BAD, false, wrongPause_);
    // Closed before instantFail is asked, so keys are shut out whether the play ends or goes on.
    isKeypadOpen_ = false;
    if (instantFail("INSTANT_FAIL_STAGE45_ENTER_TOO_BIG")) return;
    // show comes after blink so that the label ends visible, and the last tint restores the white
    // set in buildKeyLabels. Both tints take no time, so the effect lasts as long as the blinking,
    // the same wrongPause_ that delays reopenLater.
    for (const eng::Ref<eng::Node>& label : keyLabels_)
        label->runAction(eng::sequence(eng::tintTo(0, 255, 100, 100), eng::blink(wrongPause_, kPenaltyBlinks),
                                       eng::show(), eng::tintTo(0, 255, 255, 255)));
    scheduleOnce(&Stage45::reopenLater, wrongPause_);
}

void Stage45::reopenLater(float) {
    startDetectTouch();
}

void Stage45::playRegisterSound() {
    SoundManager::playEffect(kRegisterSound);
}

void Stage45::playPressSound() {
    SoundManager::playEffect(kPressSound);
}

// --- between rounds and at the end

void Stage45::displayPassRound() {
    // A false result means there is no next round to prepare, so the man stays where he is.
    if (!countRoundAndPassLast(roundsTotal_)) return;
    // Well beyond the left edge: with W = 600 and a man 300 wide, the target is -600 + 150 = -450.
    // The next round starts only when he has arrived there.
    const float off = -D::W() + manSprite_->contentSize().width / 2;
    manSprite_->runAction(eng::sequence(eng::moveTo(slideTime(roundCount), {off, manSprite_->y()}),
                                        eng::call([this] { startToPlay(); })));
}

void Stage45::displayPassGame() {
    // The score handed on is the sum of totalScore and roundScore, in seconds.
    passPlayWith(totalScore + roundScore, kPassDelay);
}

// Nothing calls it.
void Stage45::displayFail() {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    StageLayer::displayFail();
    scheduleOnce(&Stage45::goFailLater, kFailDelay);
}

void Stage45::goFailLater(float) {
    goFail();
}

void Stage45::startTutorial() {
    StageLayer::startTutorial();
}

void Stage45::stopTutorial() {
    StageLayer::stopTutorial();
}
