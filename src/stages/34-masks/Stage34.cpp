/*
 * Builds a stack of three coloured masks over a woman's face and times how fast the player tears
 * them off, top first, by tapping the lane of the matching colour. resetStage lays out five rounds
 * and stacks the first; goNextRound stacks the later ones and starts the clock. A tap runs through
 * stageClick to checkAnswer, which compares the lane number with the value on top of maskStack_.
 * The third tear, or a wrong tap that doesn't end the play, leads to scheduleNextRound, which
 * starts another round or ends the game. Times are summed in seconds in timeSum_ and turned into a
 * mean in milliseconds at the end.
 */
#include "stages/34-masks/Stage34.h"

#include <fmt/format.h>

#include "core/D.h"
#include "core/SoundManager.h"
#include "engine/action/Actions.h"
#include "engine/base/Random.h"
#include "play/StageKit.h"
#include "play/StageRegistry.h"

namespace {

const jiffy::StageRegistrar registrar(34, &Stage34::create);

constexpr float kWide = 1.1179f;
constexpr float kWomanSunk = 0.21082621f;  // of her height, below the top of the buttons
constexpr float kFaceAt = 0.55f;           // of her height, above her feet
constexpr float kMaskStep = 2;             // points each later mask sits up and right
constexpr float kTornSeconds = 0.2f;
constexpr float kSymbolScale = 0.7f;
constexpr float kPassDelay = 0.5f;  // from the third tear to the verdict
constexpr float kVerdictSeconds = 0.5f;
constexpr float kTimerResetAfter = 0.5f;
constexpr float kNextRoundAfter = 1.0f;
constexpr float kGoPassAfter = 1.5f;
constexpr int kMaskTag = 318;  // the base's reset clears them too
constexpr const char* kFailReason = "INSTANT_FAIL_STAGE34_TAP_WRONG";
constexpr std::array<char, 3> kColourLetters{'r', 'y', 'b'};
// Indexed by value - 1, like kColourLetters, so the two tables must keep the same order: value 2
// gives 'y' and digit 3, on the mask and on the middle button alike.
constexpr std::array<int, 3> kSymbolDigits{1, 3, 2};  // red, yellow, blue buttons

}  // namespace

// --- a mask

void Mask::setMask(int value) {
    // Values outside 1 to 3 are clamped, so 0 becomes a red mask and 7 a blue one. Meant for one
    // call per mask, as each call adds another pair of pictures.
    const std::size_t i = std::size_t(std::clamp(value, 1, 3) - 1);
    whole_ = jiffy::makeSprite(fmt::format("stage34_mask_{}01.png", kColourLetters[i]));
    addChild(whole_);
    torn_ = jiffy::makeSprite(fmt::format("stage34_mask_{}02.png", kColourLetters[i]));
    torn_->setOpacity(0);
    addChild(torn_);
    const eng::Size box = whole_->boundingBox().size;
    // Both pictures carry the symbol, since removeMask hides the whole one together with its
    // children.
    for (eng::Sprite* picture : {whole_, torn_}) {
        eng::Sprite* symbol = jiffy::makeSprite(fmt::format("stage34_btn0{}.png", kSymbolDigits[i]));
        symbol->setScale(kSymbolScale);
        symbol->setPosition(0.8f * box.width, 0.37f * box.height);
        picture->addChild(symbol);
    }
}

// Swaps the whole picture for the torn one, which setAllHide takes away 0.2 s later. The mask
// itself stays a child of the stage until removeTaggedMasks.
void Mask::removeMask() {
    whole_->setVisible(false);
    torn_->setOpacity(255);
    torn_->runAction(eng::sequence(eng::delay(kTornSeconds), eng::call([this] { setAllHide(); })));
}

void Mask::setAllHide() {
    torn_->setVisible(false);
}

// --- the stage

Stage34::Stage34() {
    addStageThresholds(34);
    SoundManager::preloadEffect("03_arrival.mp3");
}

Stage34::~Stage34() {
    SoundManager::unloadEffect("03_arrival.mp3");
}

void Stage34::initStage() {
    const float W = D::W();
    setScoreMode(SCORE_MODE_MILLISECONDS);
    // goNextRound starts the clock itself, so the count-in isn't timed.
    setIsTimerAutoStart(false);
    setIsTimerCountDown(false);
    for (int i = 0; i < 3; ++i) {
        auto* button = static_cast<eng::Node*>(colorButtons->at(std::size_t(i)));
        eng::Sprite* symbol =
            jiffy::makeSprite(fmt::format("stage34_btn{:02d}.png", kSymbolDigits[std::size_t(i)]));
        symbol->setPosition(button->x(), button->y());
        addChild(symbol, button->zOrder());
    }
    setBtnNum(3);
    const float h =
        static_cast<eng::Node*>(colorButtons->at(colorButtons->size() - 1))->boundingBox().size.height;
    const std::array<std::pair<const char*, float>, 3> backgrounds{
        {{"00_Ybg01.jpeg", 0.5f}, {"00_Rbg01.jpeg", 0.167f}, {"00_Bbg01.jpeg", 0.833f}}};
    for (const auto& [picture, x] : backgrounds) {
        eng::Sprite* background = jiffy::makeSprite(picture);
        background->setAnchorPoint({0.5f, 0});
        background->setPosition(x * W, h);
        if (jiffy::isWideTarget()) background->setScale(kWide);
        addChild(background, -1);
    }
    womanSprite_ = jiffy::makeSprite("stage34_woman.png");
    womanSprite_->setAnchorPoint({0.5f, 0});
    // With a picture 400 points high her feet lie about 84 points below the top of the buttons,
    // and facePosition is 220 points above her feet.
    womanSprite_->setPosition(W / 2, h - kWomanSunk * womanSprite_->boundingBox().size.height);
    addChild(womanSprite_, 0);
    baseMask_ = jiffy::makeSprite("stage34_mask_w01.png");
    baseMask_->setPosition(facePosition());
    // Same layer as the woman but added after her, so it covers her face; the coloured masks go
    // above both on layer 1.
    addChild(baseMask_, 0);
    if (scoreWord) reorderChild(scoreWord, 0);  // the woman's picture reaches under the time
    // No tutorial state: the state stays 0 under the instruction card, which is harmless.
}

eng::Vec2 Stage34::facePosition() const {
    return {womanSprite_->x(), womanSprite_->y() + kFaceAt * womanSprite_->boundingBox().size.height};
}

// --- an attempt

void Stage34::resetStage() {
    StageLayer::resetStage();
    baseMask_->setVisible(true);
    removeTaggedMasks();
    pressedButton_ = 0;
    roundLimit_ = 5;
    maskLayers_ = 3;
    timeSum_ = 0;
    isJudging_ = false;
    // One row of the three values per round. Each buildRoundMasks call uses up one row: one here,
    // four from goNextRound.
    roundTable_.assign(std::size_t(roundLimit_), std::vector<int>{1, 2, 3});
    buildRoundMasks();  // round 1's masks show through the count-in
    startToPlay();
}

// Goes by tag rather than by maskStack_, because torn masks have left the stack but are still
// children of the stage.
void Stage34::removeTaggedMasks() {
    while (eng::Node* tagged = getChildByTag(kMaskTag)) tagged->removeFromParent();
    maskStack_.clear();
}

// Three masks in a random order of the three values, each a little up and right of the one below.
void Stage34::buildRoundMasks() {
    if (roundTable_.empty()) return;
    std::vector<int> source = roundTable_.back();
    auto& random = eng::Random::shared();
    const eng::Vec2 face = facePosition();
    for (int k = 1; k <= maskLayers_ && !source.empty(); ++k) {
        const std::size_t drawn = std::size_t(random.next() % source.size());
        const int value = source[drawn];
        Mask* mask = Mask::create();
        mask->setMask(value);
        mask->setTag(kMaskTag);
        // The offsets are 2, 4 and 6 points, so the edges of the lower masks stay in sight. The
        // last one added is drawn on top and is also the back of maskStack_, the one to tear
        // first.
        mask->setPosition(face.x + kMaskStep * float(k), face.y + kMaskStep * float(k));
        addChild(mask, 1, kMaskTag);
        maskStack_.push_back({eng::Ref<Mask>(mask), value});
        // Drawing without putting back gives each colour once per round.
        source.erase(source.begin() + std::ptrdiff_t(drawn));
    }
    roundTable_.pop_back();
}

// --- a round

void Stage34::goNextRound() {
    if (++roundCount == roundLimit_) baseMask_->setVisible(false);  // the last tear shows her face
    pressedButton_ = 0;
    isJudging_ = false;
    // Round 1 keeps the masks resetStage built; building again here would use up a second row.
    if (roundCount > 1) {
        removeTaggedMasks();
        buildRoundMasks();
    }
    startTimeModeTimer();
}

void Stage34::stageClick(eng::Vec2 location) {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    pressedButton_ = buttonAt(location.x);
    playBtnClickSound();
    checkAnswer();
}

int Stage34::buttonAt(float x) {
    const float W = D::W();
    // Lanes count from 1 to match the mask values: at W = 300 the borders are 99.9 and 200.1, so x
    // = 150 gives 2, yellow.
    return 1 + jiffy::laneBetween(x, 0.333f * W, 0.667f * W, jiffy::OnBorder::Left);
}

void Stage34::playBtnClickSound() {
    SoundManager::playEffect("03_arrival.mp3");
}

void Stage34::checkAnswer() {
    if (isJudging_ || maskStack_.empty()) return;
    isJudging_ = true;
    // A copy, whose reference keeps the mask valid after pop_back.
    const StackedMask top = maskStack_.back();
    if (pressedButton_ == top.value) {
        top.mask->removeMask();
        maskStack_.pop_back();
    } else {
        // When the play ends here isJudging_ stays true, which shuts out further taps until
        // resetStage or goNextRound clears it.
        if (instantFail(kFailReason)) return;
        displayFail();
    }
    // Reached only by a right tap, as a wrong one leaves its mask on the stack. The clock stops at
    // once, so the 0.5 s wait, long enough for the torn picture to go, isn't counted.
    if (maskStack_.empty()) {
        gameStatus = GAME_STATUS_READY;
        stopTimerModeTimer();
        unschedule(&Stage34::passRoundLater);
        scheduleOnce(&Stage34::passRoundLater, kPassDelay);
    }
    isJudging_ = false;
}

void Stage34::passRoundLater(float) {
    displayPassRound();
}

void Stage34::displayPassRound() {
    StageLayer::displayPassRound();
    const float min = minThreshold(), max = maxThreshold();
    displayRoundResult(jiffy::fiveStepGrade(roundScore * 1000, min, max), true, kVerdictSeconds);
    timeSum_ += roundScore;
    scheduleNextRound();
}

// Arcade mode: a wrong press costs the round, counted as MIN + 1 ms.
void Stage34::displayFail() {
    StageLayer::displayFail();
    stopTimerModeTimer();
    // Thresholds are in milliseconds and timeSum_ in seconds: a MIN of 900 adds 0.901.
    timeSum_ += (minThreshold() + 1) / 1000;
    displayRoundResult(ROUND_RESULT_BAD, true, kVerdictSeconds);
    scheduleNextRound();
}

void Stage34::scheduleNextRound() {
    // The last round returns before a timer reset is scheduled; that reset would zero the
    // totalScore displayPassGame has just set.
    if (roundCount == roundLimit_) {
        displayPassGame();
        return;
    }
    unschedule(&Stage34::resetTimerLater);
    unschedule(&Stage34::startToPlayLater);
    // The finished time stays up as long as the verdict, then clears half a second before the next
    // round starts.
    scheduleOnce(&Stage34::resetTimerLater, kTimerResetAfter);
    scheduleOnce(&Stage34::startToPlayLater, kNextRoundAfter);
}

void Stage34::resetTimerLater(float) {
    resetTimerModeTimer();
}

void Stage34::startToPlayLater(float) {
    startToPlay();
}

void Stage34::displayPassGame() {
    StageLayer::displayPassGame();
    // Failed rounds count too, so the divisor is the full five: 4 s in total gives 800 ms.
    totalScore = timeSum_ * 1000 / float(roundLimit_);
    scheduleOnce(&Stage34::goPassLater, kGoPassAfter);
}

void Stage34::goPassLater(float) {
    goPass();
}

// The running display restarts from zero every round.
void Stage34::resetTimerModeTimer() {
    StageLayer::resetTimerModeTimer();
    totalScore = 0;
}

// A torn mask's picture, the mask's child, shows for 0.2 s: the pause holds it there.
void Stage34::pause() {
    StageLayer::pause();
    for (eng::Node* child : children())
        if (child->tag() == kMaskTag) holdBelowForPause(child);
}

void Stage34::resume() {
    StageLayer::resume();
}

// Bottom to top: the last value is the next one to tear.
std::vector<int> Stage34::maskValues() const {
    std::vector<int> values;
    for (const StackedMask& stacked : maskStack_) values.push_back(stacked.value);
    return values;
}
