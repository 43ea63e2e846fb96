/*
 * Deals shuffled strips, collects taps in a list and lets a scheduled check turn each finished
 * pair of taps into a swap. A strip's tag is the column it stands in, and its index in strips_ is
 * the column it belongs in; checkAnswer compares the two. stageClick only records taps, while
 * detectClickCount moves the strips and asks for the verdict. displayPassRound adds the round's
 * time to timeSum_ and either schedules the next round or ends the play. initStage has to run
 * before resetStage, since the strips are placed at the height it measures.
 */
#include "stages/44-strips/Stage44.h"

#include <fmt/format.h>

#include "core/BoxedNumber.h"
#include "core/D.h"
#include "core/SoundManager.h"
#include "core/Utility.h"
#include "engine/action/Actions.h"
#include "engine/base/Random.h"
#include "engine/render/TextureCache.h"
#include "play/StageRegistry.h"

namespace {

const jiffy::StageRegistrar registrar(44, &Stage44::create);

// Strip i starts in column p[i]; played in random order, each once an attempt.
constexpr std::array<std::array<int, 3>, 8> kPuzzles = {
    {{0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}}};
constexpr int kPictures = 4;
constexpr float kSwapTime = 0.1f;    // s
constexpr float kSolvedWait = 0.3f;  // s from the solving swap to the verdict
constexpr float kNextRoundWait = 1.0f;
constexpr int kDemoThreeLanes = 2;
constexpr const char* kSwapSound = "44_filp.mp3";

// The cast is unchecked: the array must hold BoxedNumber<int> at this index, and the index must be
// in range.
int boxedInt(const eng::Array* array, std::size_t index) {
    return static_cast<BoxedNumber<int>*>(array->at(index))->getValue();
}

}  // namespace

Stage44::Stage44() : tappedColumns_(eng::Array::create()), sounds_({kSwapSound}) {
    addStageThresholds(44);
    controlDemoKind = kDemoThreeLanes;
}

float Stage44::columnX(int column) {
    // The factors 1, 3 and 5 give the column centres 0.167 W, 0.501 W and 0.835 W.
    return D::W() * 0.167f * float(2 * column + 1);
}

// --- the scene: it stays in its first state under the instruction card

void Stage44::initStage() {
    setScoreMode(SCORE_MODE_MILLISECONDS);
    setIsTimerAutoStart(true);
    setIsTimerCountDown(false);
    auto* lastButton = static_cast<eng::Node*>(colorButtons->at(colorButtons->size() - 1));
    // showPuzzle stands the strips at this height too, between the backgrounds at depth -2 and the
    // frame at depth 0.
    y0_ = lastButton->boundingBox().size.height;
    const float wide = jiffy::isWideTarget() ? 1.1179f : 1.0f;
    for (int column = 0; column < 3; ++column) {
        eng::Sprite* background = jiffy::makeSprite(jiffy::lanePicture(column, false));
        background->setAnchorPoint({0.5f, 0});
        background->setPosition(columnX(column), y0_);
        background->setScale(wide);
        addChild(background, -2);
    }
    eng::Sprite* frame = jiffy::makeSprite("stage44_image05.png");
    frame->setAnchorPoint({0.5f, 0});
    frame->setPosition(D::CX(), y0_);
    frame->setScale(wide);
    addChild(frame, 0);
}

// --- an attempt

void Stage44::resetStage() {
    StageLayer::resetStage();
    roundsTotal_ = 0;
    timeSum_ = 0;
    // The table is filled afresh because showPuzzle takes out each row it deals. Eight rows serve
    // eight rounds: one dealt here and seven by goNextRound.
    roundTable->clear();
    for (const auto& puzzle : kPuzzles) {
        eng::Array* row = eng::Array::create();
        for (int column : puzzle) row->add(BoxedNumber<int>::numberWithValue(column));
        roundTable->add(row);
        ++roundsTotal_;
    }
    showPuzzle();  // the first stands there through the count-in
    startToPlay();
}

// Pictures by the round being started: 1, 3, 4, 1, 2, 3, 4, 1.
void Stage44::showPuzzle() {
    // The remainder needs a table that is not empty.
    const std::size_t index = std::size_t(eng::Random::shared().next()) % roundTable->size();
    const auto* puzzle = static_cast<eng::Array*>(roundTable->at(index));
    for (int column = 0; column < 3; ++column) removeChildByTag(column, true);
    // The first call comes from resetStage, before goNextRound has raised roundCount, and the
    // later ones after it. So round one uses 0 % 4 + 1 = 1 and round two 2 % 4 + 1 = 3, which is
    // why picture 2 first appears in round five.
    eng::Texture* texture = eng::TextureCache::shared().addImage(
        Utility::addSuffix(fmt::format("stage44_image0{}.png", roundCount % kPictures + 1)));
    const eng::Size size = texture ? texture->contentSize() : eng::Size{};
    for (int i = 0; i < 3; ++i) {
        const int column = boxedInt(puzzle, std::size_t(i));
        // Strip i is cut from the i-th third of the picture, whatever column it stands in. Without
        // a texture an empty sprite keeps strips_ filled, so the later loops can use each entry.
        eng::Sprite* strip = texture ? eng::Sprite::createWithTexture(texture, {float(i) * size.width / 3, 0,
                                                                                size.width / 3, size.height})
                                     : eng::Sprite::create();
        strip->setAnchorPoint({0.5f, 0});
        strip->setPosition(columnX(column), y0_);
        if (jiffy::isWideTarget()) strip->setScale(1.1179f);
        // The tag records the column; the next deal also finds the old strips by it.
        addChild(strip, -1, column);
        strips_[std::size_t(i)] = strip;
    }
    // Removed last, because puzzle is a plain pointer to a row that the table holds.
    roundTable->removeAt(index);
}

// --- a round

void Stage44::goNextRound() {
    tapCount_ = 0;
    nextPairEnd_ = 2;
    tappedColumns_->clear();
    unschedule(&Stage44::detectClickCount);
    schedule(&Stage44::detectClickCount);
    isAcceptingTaps_ = true;
    roundCount += 1;
    // The first puzzle was already dealt by resetStage; dealing again here would use up a second
    // row.
    if (roundCount > 1) showPuzzle();
}

// 0 up to 0.33 W, 1 up to 0.67 W, 2 up to W, all inclusive; a column tapped twice in a row counts
// once.
void Stage44::stageClick(eng::Vec2 location) {
    if (gameStatus != GAME_STATUS_PLAYING || !isAcceptingTaps_) return;
    const double x = location.x, w = D::W();
    if (x < 0 || x > w) return;
    const int column = jiffy::laneBetween(x, w * 0.33, w * 0.67, jiffy::OnBorder::Left);
    const int last = tappedColumns_->empty() ? -1 : boxedInt(tappedColumns_, tappedColumns_->size() - 1);
    // This also ensures that the two columns of a pair differ: taps 0, 0, 2 are stored as 0, 2.
    if (column == last) return;
    tappedColumns_->add(BoxedNumber<int>::numberWithValue(column));
    tapCount_ += 1;
}

// Every second tap swaps the strips of the pair's two columns.
void Stage44::detectClickCount(float) {
    // Handles one pair per call; if more taps have come in, the next pair waits for the next call.
    if (tapCount_ < nextPairEnd_) return;
    const int n = nextPairEnd_;
    nextPairEnd_ = n + 2;
    SoundManager::playEffect(kSwapSound);
    for (eng::Sprite* strip : strips_) {
        // Strips still moving from the swap before jump to their columns, so the new move starts
        // from a settled place.
        strip->stopAllActions();
        strip->setPosition(columnX(strip->tag()), strip->y());
    }
    const int a = boxedInt(tappedColumns_, std::size_t(n - 2)),
              b = boxedInt(tappedColumns_, std::size_t(n - 1));
    // Both strips are looked up before either tag changes. Otherwise, for a moment, two strips
    // would carry the same tag and the second search could find the wrong one.
    eng::Sprite* fromB = stripInColumn(b);
    eng::Sprite* fromA = stripInColumn(a);
    fromB->setTag(a);
    fromA->setTag(b);
    // The column tapped last may be tapped again.
    tappedColumns_->removeAt(std::size_t(n - 1));
    // The entry is replaced rather than dropped, so the taps behind it keep their indexes and
    // nextPairEnd_ stays right.
    tappedColumns_->insert(std::size_t(n - 1), BoxedNumber<int>::numberWithValue(-1));
    for (eng::Sprite* strip : {fromA, fromB})
        strip->runAction(eng::moveTo(kSwapTime, {columnX(strip->tag()), strip->y()}));
    // The verdict reads tags, not positions, so it need not wait for the strips to arrive.
    checkAnswer();
}

// The tags are 0, 1 and 2 in some order, and a swap keeps them so; the last return is for a column
// outside that range.
eng::Sprite* Stage44::stripInColumn(int column) const {
    for (eng::Sprite* strip : strips_)
        if (strip->tag() == column) return strip;
    return strips_[0];
}

int Stage44::homeOf(const eng::Node* strip) const {
    for (std::size_t i = 0; i < strips_.size(); ++i)
        if (strips_[i] == strip) return int(i);
    return -1;
}

// Solved stops the clock; a swap that undoes it within the wait starts it again.
void Stage44::checkAnswer() {
    bool solved = true;
    for (int column = 0; column < 3; ++column) solved = solved && homeOf(stripInColumn(column)) == column;
    if (solved) {
        // The wait starts anew with each solving swap. Taps still work during it, as
        // detectClickCount runs until displayPassRound stops it.
        unschedule(&Stage44::passRoundLater);
        scheduleOnce(&Stage44::passRoundLater, kSolvedWait);
        stopTimerModeTimer();
    } else if (!isTimerRunning) {
        unschedule(&Stage44::passRoundLater);
        startTimeModeTimer();
    }
}

void Stage44::passRoundLater(float) {
    displayPassRound();
}

void Stage44::displayPassRound() {
    StageLayer::displayPassRound();
    unschedule(&Stage44::detectClickCount);
    countTotalScore();
    // The round's time is in seconds and the thresholds in milliseconds: 2.5 s is graded as 2500.
    displayRoundResult(jiffy::fiveStepGrade(totalScore * 1000, minThreshold(), maxThreshold()), true, 1.0f);
    timeSum_ += totalScore;
    // Cleared once it is in timeSum_, so that a round's time is not carried into the next.
    totalScore = 0;
    if (roundCount == roundsTotal_) {
        displayPassGame();
        return;
    }
    unschedule(&Stage44::startToPlayLater);
    scheduleOnce(&Stage44::startToPlayLater, kNextRoundWait);
}

void Stage44::startToPlayLater(float) {
    startToPlay();
}

void Stage44::displayPassGame() {
    StageLayer::displayPassGame();
    // Turns the seconds into a mean in milliseconds: 20 s over eight rounds gives 20 * 1000 / 8 =
    // 2500.
    totalScore = timeSum_ * 1000 / float(roundsTotal_);
    scheduleOnce(&Stage44::goPassLater, 0.5f);
}

void Stage44::goPassLater(float) {
    goPass();
}

// There is no way to fail.
void Stage44::displayFail() {}
