/*
 * Runs waves of targets in three columns and scores the mean time of the hits. A tap only raises a
 * count in tapCounts_; scheduled checks compare the counts with targetCounts_, and drawTarget
 * knocks targets down and records their times while checkAnswer decides whether the wave is
 * cleared or lost. goNextRound sets up a wave and restarts its clock in roundScore;
 * displayPassRound or displayFail then asks for another until waves_ is empty. timeSum_ and
 * shotCount_ run through the whole attempt and feed both the average on screen and the final
 * score.
 */
#include "stages/38-gallery/Stage38.h"

#include <algorithm>
#include <charconv>

#include <fmt/format.h>

#include "core/BoxedNumber.h"
#include "core/D.h"
#include "core/DataManager.h"
#include "core/SoundManager.h"
#include "engine/action/Actions.h"
#include "engine/base/Random.h"
#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"
#include "play/StageRegistry.h"

namespace {

const jiffy::StageRegistrar registrar(38, &Stage38::create);

// The thirteen waves, in the order they are stored; the first three are the single targets.
constexpr std::array<std::array<int, 3>, 13> kWaves = {{{1, 0, 0},
                                                        {0, 0, 1},
                                                        {0, 1, 0},
                                                        {1, 0, 1},
                                                        {1, 1, 0},
                                                        {0, 1, 1},
                                                        {1, 1, 0},
                                                        {0, 1, 1},
                                                        {1, 0, 1},
                                                        {0, 1, 0},
                                                        {0, 0, 1},
                                                        {1, 1, 0},
                                                        {0, 1, 1}}};
constexpr int kSingleWaves = 3;
// A hit is timed when this check finds it, not when the finger lands, so a recorded time can
// include most of one tick.
constexpr float kTick = 0.04f;         // s between knock-down checks
constexpr float kFlip = 0.2f;          // s a target takes to flip up or fall
constexpr float kPassDelay = 0.2f;     // s from a cleared wave to its end
constexpr float kShortPause = 0.2f;    // s after the second, fifth and eighth wave
constexpr float kPenaltyPause = 1.0f;  // s
constexpr float kEndDelay = 0.5f;      // s
constexpr float kFailShow = 0.5f;      // s the wrong guns pulse before the referee comes
constexpr float kPopupHold = 0.2f, kPopupFade = 0.3f;
constexpr float kMinStep = 0.001f;  // s a frame: the slowest count of the average
constexpr eng::Color3B kRising{245, 0, 0};
constexpr eng::Color3B kFalling{0, 129, 28};
constexpr const char* kFailReason = "INSTANT_FAIL_STAGE38_TAP_WRONG";
// The game's own Chinese, in every language: "mean, ms", and "ms" after each time.
constexpr const char* kCaption = "平均 毫秒";

// Reads a setting as a number, taking the fallback text when there is none. Leading spaces are
// skipped by hand because from_chars does not do it; \"0500\" gives 500, text after the number is
// ignored, and text that is no number gives 0.
float settingOr(const char* key, const char* fallback) {
    const eng::String* text = DataManager::getSettingForKey(key, false, fallback);
    const std::string& s = text ? text->text() : std::string(fallback);
    float value = 0;
    const char* begin = s.data();
    while (begin != s.data() + s.size() && *begin == ' ') ++begin;
    if (std::from_chars(begin, s.data() + s.size(), value).ec != std::errc()) return 0;
    return value;
}

// Gives 0 to bound - 1; bound must be above 0, as it is the divisor.
int drawBelow(int bound) {
    return int(eng::Random::shared().next() % unsigned(bound));
}

}  // namespace

Stage38::Stage38() : sounds_({"04_gun.mp3", "38_shootDown.mp3"}) {
    // MIN goes in before MAX. Both are milliseconds, and by the fallbacks MIN is the slower time,
    // so a lower score is the better one.
    thresholds->add(BoxedNumber<float>::numberWithValue(settingOr("STAGE_38_MIN", "1000")));
    thresholds->add(BoxedNumber<float>::numberWithValue(settingOr("STAGE_38_MAX", "0500")));
}

// --- the scene

void Stage38::initStage() {
    const float W = D::W(), H = D::H();
    eng::Sprite* background = jiffy::makeSprite("38_bg.jpg");
    background->setPosition(D::Center());
    addChild(background, -3);

    auto* first = static_cast<eng::Node*>(colorButtons->at(0));
    meadow_ = jiffy::makeSprite("38_meadow.png");
    meadow_->setAnchorPoint({0.5f, 1});
    // Placed by its upper edge, so meadow_->y() is the line behind which goNextRound hides the
    // targets.
    meadow_->setPosition(W / 2, first->y() + 1.5f * first->boundingBox().size.height);
    addChild(meadow_, -1);

    for (int c = 0; c < 3; ++c) {
        auto* button = static_cast<eng::Node*>(colorButtons->at(std::size_t(c)));
        eng::Sprite* gunSprite = jiffy::makeSprite("004_gun.png");
        gunSprite->setPosition(button->position());
        // The guns have no fields; gun() finds them again by this tag.
        addChild(gunSprite, button->zOrder(), kGunTag + c);
        eng::LabelBMFont* label = eng::LabelBMFont::create("0", "Magnum_308px.fnt");
        label->setAnchorPoint({0.5f, 0});
        label->setPosition(button->x(), button->y() - button->boundingBox().size.height / 2);
        // Hidden from the start, though drawLabel still keeps its text equal to the tap count.
        label->setVisible(false);
        addChild(label, button->zOrder());
        tapLabels_[std::size_t(c)] = label;
    }

    averageLabel_ = eng::LabelBMFont::create(" ", "BigNoodleTitling_460px.fnt");
    averageLabel_->setAnchorPoint({0.5f, 1});
    averageLabel_->setPosition(W / 2, H - 46);
    addChild(averageLabel_, -2);
    averageCaption_ = eng::LabelTTF::create(kCaption, "Arial-BoldMT", 20);
    const float captionHeight = averageCaption_->contentSize().height;
    averageCaption_->setPosition(
        W / 2, averageLabel_->y() - averageLabel_->contentSize().height - 0.3f * captionHeight);
    addChild(averageCaption_, -2);
    trendArrow_ = jiffy::makeSprite("stage38_triangle.png");
    trendArrow_->setPosition(averageCaption_->x() - averageCaption_->contentSize().width / 2 -
                                 trendArrow_->contentSize().width / 2,
                             averageCaption_->y());
    addChild(trendArrow_, averageLabel_->zOrder());

    startTutorial();
}

// Gives null when no child has the tag, so the callers test the result.
eng::Node* Stage38::gun(int column) {
    return getChildByTag(kGunTag + column);
}

// --- an attempt

void Stage38::resetStage() {
    StageLayer::resetStage();
    roundTable->clear();
    // A fresh copy for each attempt, because pickWave removes the waves it hands out.
    waves_.assign(kWaves.begin(), kWaves.end());
    timeSum_ = 0;
    shotCount_ = 0;
    shownAverage_ = 0;
    averageLabel_->setString(" ");
    averageLabel_->setColor(eng::kWhite);
    trendArrow_->setVisible(false);
    averageCaption_->setVisible(false);
    resetStage38();
    // The old schedules are dropped first, so a repeated attempt starts with one of each and fresh
    // intervals.
    unschedule(&Stage38::drawLabel);
    unschedule(&Stage38::drawTarget);
    unschedule(&Stage38::checkAnswerTick);
    schedule(&Stage38::drawLabel, kTick);
    schedule(&Stage38::drawTarget, kTick);
    schedule(&Stage38::checkAnswerTick, 1.0f / 60);
    startToPlay();
}

// Clears what belongs to one wave and leaves the sums of the attempt alone, which is why
// goNextRound can call it as well as resetStage. The scale is put back in case a wrong gun was
// still pulsing.
void Stage38::resetStage38() {
    for (int c = 0; c < 3; ++c)
        if (eng::Node* g = gun(c)) g->setScale(1);
    tapCounts_ = {};
    targetCounts_ = {};
    downCounts_ = {};
    isWaveCleared_ = false;
    for (eng::LabelBMFont* label : tapLabels_) label->setString("0");
    for (auto& column : columnTargets_) {
        for (const eng::Ref<eng::Sprite>& target : column) target->removeFromParent(true);
        column.clear();
    }
    while (eng::Node* popup = getChildByTag(kInstantFailTag)) popup->removeFromParent(true);
}

// --- a wave

Stage38::Wave Stage38::pickWave() {
    if (waves_.empty()) return {};
    // With roundCount at 1, 2 and 3 the draw is among the first 3, 2 and 1 entries, so the three
    // single targets come first in random order. Later waves are drawn from all that is left.
    const std::size_t index = roundCount <= kSingleWaves
                                  ? std::size_t(drawBelow(kSingleWaves + 1 - roundCount))
                                  : std::size_t(drawBelow(int(waves_.size())));
    const Wave wave = waves_[std::min(index, waves_.size() - 1)];
    // Erasing moves the rest forward, so the singles not yet used stay at the front for the next
    // draw.
    waves_.erase(waves_.begin() + long(std::min(index, waves_.size() - 1)));
    return wave;
}

void Stage38::goNextRound() {
    // Must come before pickWave, which expects the first wave to be number 1.
    ++roundCount;
    resetStage38();
    const Wave wave = pickWave();
    // A little below the meadow's upper edge, so that an upright target seems to stand in the
    // grass.
    const float baseY = meadow_->y() - 0.02f * meadow_->contentSize().height;
    bool first = true;
    for (int c = 0; c < 3; ++c) {
        const auto* button = static_cast<eng::Node*>(colorButtons->at(std::size_t(c)));
        for (int n = 0; n < wave[std::size_t(c)]; ++n) {
            eng::Sprite* target = jiffy::makeSprite("38_target.png");
            target->setAnchorPoint({0.5f, 0});
            target->setRotation(-180);  // upside down behind the meadow's edge
            target->setPosition(button->x(), baseY);
            addChild(target, -2);
            columnTargets_[std::size_t(c)].emplace_back(target);
            // The first target flips up at once, the others up to 0.199 s later.
            const float wait = first ? 0 : float(drawBelow(200)) / 1000;
            first = false;
            target->runAction(eng::sequence(eng::delay(wait), eng::rotateTo(kFlip, 0)));
        }
        // The judge works from this count; a column left at 0 is one where a tap loses the wave.
        targetCounts_[std::size_t(c)] = wave[std::size_t(c)];
    }
    s38StartTimer();
}

// One clock serves the whole wave and starts with the first flip, so the time of a later target
// includes its own wait of up to 0.199 s. The interval of 0 means every frame.
void Stage38::s38StartTimer() {
    roundScore = 0;
    schedule(&Stage38::s38Timer, 0);
}

void Stage38::s38Timer(float dt) {
    roundScore += dt;
}

// --- taps

int Stage38::columnOf(float x) const {
    const float w = D::W();
    // Off the screen gives -1, which stageClick ignores. An x of 0 counts as outside, an x of W as
    // inside.
    if (x <= 0 || x > w) return -1;
    return jiffy::laneBetween(x, 0.33f * w, 0.67f * w, jiffy::OnBorder::Left);
}

void Stage38::stageClick(eng::Vec2 location) {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    const int column = columnOf(location.x);
    // Only the count changes here; the fall, the sound and the time follow at the next drawTarget.
    // The height of the tap does not matter.
    if (column >= 0) ++tapCounts_[std::size_t(column)];
}

// These three set the taps to exactly what the column needs, so the next checks treat it as hit. A
// column without targets stays at 0 and can't be judged wrong.
void Stage38::autoPlay1() {
    tapCounts_[0] = targetCounts_[0];
}
void Stage38::autoPlay2() {
    tapCounts_[1] = targetCounts_[1];
}
void Stage38::autoPlay3() {
    tapCounts_[2] = targetCounts_[2];
}

// --- the judge, every step

void Stage38::checkAnswerTick(float) {
    checkAnswer();
}

void Stage38::checkAnswer() {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    bool cleared = true, wrong = false;
    for (std::size_t c = 0; c < 3; ++c) {
        const int taps = tapCounts_[c], targets = targetCounts_[c];
        // A column is done when the counts agree, 0 and 0 included, or when a column with targets
        // got more taps than it needs. For the wave 1, 0, 1 the taps 2, 0, 1 clear it, while 1, 1,
        // 0 lose it.
        if (!(taps == targets || (targets > 0 && taps > targets))) cleared = false;
        if (targets == 0 && taps > 0) wrong = true;
    }
    if (cleared) {
        // The counts still match on the following checks, so the flag lets only the first of them
        // schedule the end. The delay of 0.2 s spans several ticks of drawTarget, which gives the
        // last hit time to be recorded.
        if (!isWaveCleared_) {
            isWaveCleared_ = true;
            scheduleOnce(&Stage38::passRoundLater, kPassDelay);
        }
        return;
    }
    if (!wrong) return;
    // Targets hit before the wrong tap still fall and count.
    drawLabel(0);
    drawTarget(0);
    // Set only after the two draws, since both return unless the status is PLAYING. From here on
    // checkAnswer returns at once too, so a wave is lost only once.
    gameStatus = GAME_STATUS_FAILED;
    // A wrong tap can still come in the 0.2 s after a wave was cleared; its pending pass must then
    // not run.
    unschedule(&Stage38::passRoundLater);
    if (!instantFail(kFailReason)) displayFail();
}

void Stage38::drawLabel(float) {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    for (std::size_t c = 0; c < 3; ++c) {
        const std::string text = fmt::format("{}", tapCounts_[c]);
        // The text is set only when it differs, so an unchanged label is not laid out again at
        // every tick.
        if (tapLabels_[c]->string() != text) tapLabels_[c]->setString(text);
    }
}

void Stage38::drawTarget(float) {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    knockedThisTick_ = 0;
    bool any = false;
    for (int c = 0; c < 3; ++c)
        if (targetDown(tapCounts_[std::size_t(c)], downCounts_[std::size_t(c)], c)) any = true;
    // One shot sound a tick, however many columns were hit in it.
    if (any) playTouchSound();
}

bool Stage38::targetDown(int taps, int down, int column) {
    const std::size_t c = std::size_t(column);
    stageCounter = targetCounts_[c];
    // Goes on only when taps were added since the last knock-down and targets were still standing.
    if (!(taps > 0 && taps > down && targetCounts_[c] > down)) return false;
    // Takes the full tap count, which may exceed the targets; the test above then stays false for
    // the rest of the wave.
    downCounts_[c] = taps;
    const auto& targets = columnTargets_[c];
    // Starts at the first target each time, which relies on kWaves having at most one target a
    // column.
    for (std::size_t i = 0; i < std::size_t(taps) && i < targets.size(); ++i) knockDown(targets[i]);
    return true;
}

void Stage38::knockDown(eng::Sprite* target) {
    // Drops a flip-up that is running or still waiting; otherwise the target would rise again
    // after being hit.
    target->stopAllActions();
    target->runAction(eng::rotateTo(kFlip, -180));
    // A second knock-down in the same tick is taken a little earlier, and so is the clock.
    if (knockedThisTick_++ > 0) roundScore -= float(drawBelow(25)) / 1000;
    // Read after the shift above, so the popup and the average use the same value: 0.640 s less a
    // draw of 12 ms is shown and recorded as 628.
    const float t = roundScore;
    auto* popup = eng::LabelTTF::create(fmt::format("{:.0f} 毫秒", t * 1000), "Arial-BoldMT", 20);
    popup->setColor(eng::kBlack);
    popup->setAnchorPoint({0.5f, 1});
    popup->setPosition(target->position());
    // The tag lets resetStage38 find and remove popups that are still fading when the next wave
    // starts.
    addChild(popup, target->zOrder() + 2, kInstantFailTag);
    popup->runAction(eng::sequence(eng::delay(kPopupHold), eng::fadeOut(kPopupFade), eng::removeSelf()));
    recordTime(t);
}

// --- the running average

void Stage38::recordTime(float seconds) {
    // With no shots yet the divisor is 1 and the previous average is 0, so the number counts up
    // from nothing.
    const float previous = timeSum_ / float(shotCount_ == 0 ? 1 : shotCount_);
    timeSum_ += seconds;
    ++shotCount_;
    targetAverage_ = timeSum_ / float(shotCount_);
    // A tenth of the change a frame: two shots averaging 0.6 s and a third of 0.9 s give 0.7 s,
    // and the label goes from 600 to 700 in about ten frames.
    averageStep_ = (targetAverage_ - previous) * 0.1f;
    // Very small changes move by at least 1 ms a frame in their own direction, so the count does
    // not crawl.
    if (averageStep_ > 0 && averageStep_ <= kMinStep) averageStep_ = kMinStep;
    if (averageStep_ < 0 && averageStep_ >= -kMinStep) averageStep_ = -kMinStep;
    unschedule(&Stage38::updataAverageLb);
    schedule(&Stage38::updataAverageLb, 0);
}

void Stage38::updataAverageLb(float) {
    shownAverage_ += averageStep_;
    // The sign of the step tells which side the target is approached from. Once it is reached or
    // passed, the exact average replaces the summed steps, so rounding errors do not build up from
    // shot to shot.
    if ((averageStep_ > 0 && shownAverage_ >= targetAverage_) ||
        (averageStep_ < 0 && shownAverage_ <= targetAverage_)) {
        unschedule(&Stage38::updataAverageLb);
        shownAverage_ = targetAverage_;
        trendArrow_->setVisible(false);
        averageLabel_->setColor(eng::kWhite);
        averageLabel_->setString(fmt::format("{:.0f}", shownAverage_ * 1000));
        return;
    }
    trendArrow_->setVisible(true);
    averageCaption_->setVisible(true);
    // The average is a time, so a rising one is a worse result and is shown in red; a falling one
    // is green with the arrow turned over.
    if (averageStep_ > 0) {
        for (eng::Node* node : {static_cast<eng::Node*>(averageLabel_), static_cast<eng::Node*>(trendArrow_),
                                static_cast<eng::Node*>(averageCaption_)})
            node->setColor(kRising);
        trendArrow_->setRotation(0);
    } else if (averageStep_ < 0) {
        for (eng::Node* node : {static_cast<eng::Node*>(averageLabel_), static_cast<eng::Node*>(trendArrow_),
                                static_cast<eng::Node*>(averageCaption_)})
            node->setColor(kFalling);
        trendArrow_->setRotation(180);
    }
    averageLabel_->setString(fmt::format("{:.0f}", shownAverage_ * 1000));
}

// --- between waves and the end

void Stage38::passRoundLater(float) {
    displayPassRound();
}

void Stage38::displayPassRound() {
    StageLayer::displayPassRound();
    playShootDownSound();
    // A draw of 0 to 199 gives a pause of 1.00 to 2.99 s, so the start of the next wave can't be
    // foreseen.
    float pause = float(drawBelow(200) + 100) / 100;
    if (roundCount == 2 || roundCount == 5 || roundCount == 8) pause = kShortPause;
    if (!waves_.empty())
        scheduleOnce(&Stage38::nextWaveLater, pause);
    else
        scheduleOnce(&Stage38::passGameLater, 0);
}

void Stage38::nextWaveLater(float) {
    startToPlay();
}

void Stage38::passGameLater(float) {
    displayPassGame();
}

void Stage38::displayPassGame() {
    StageLayer::displayPassGame();
    // The mean in milliseconds. The waves hold 21 targets in all, so a run without a lost wave
    // that sums to 12.6 s scores 600. Without any shot the score is 0 instead of a division by
    // zero.
    totalScore = shotCount_ > 0 ? timeSum_ * 1000 / float(shotCount_) : 0;
    scheduleOnce(&Stage38::goPassLater, kEndDelay);
}

void Stage38::goPassLater(float) {
    goPass();
}

void Stage38::playTouchSound() {
    SoundManager::playEffect("04_gun.mp3");
}

void Stage38::playShootDownSound() {
    SoundManager::playEffect("38_shootDown.mp3");
}

// --- a wrong tap

bool Stage38::instantFail(const char* reason) {
    // In these cases the base decides at once and its answer goes back to checkAnswer, which calls
    // displayFail when it is false.
    if (DataManager::getIntegerForKey(SAVE_KEY_GAME_MODE) != 1 || RunWithOutInstantFail)
        return StageLayer::instantFail(reason);
    failKey_ = reason;
    // Pulses the guns of the columns that were tapped without a target. Growing and shrinking take
    // 0.25 s each, which fills the 0.5 s before displayFailFinish.
    for (std::size_t c = 0; c < 3; ++c)
        if (targetCounts_[c] == 0 && tapCounts_[c] > 0)
            if (eng::Node* g = gun(int(c)))
                g->runAction(eng::sequence(eng::scaleTo(0.25f, 1.5f), eng::scaleTo(0.25f, 1)));
    scheduleOnce(&Stage38::displayFailFinish, kFailShow);
    // True tells checkAnswer that the failure is dealt with, so displayFail does not count it as
    // well.
    return true;
}

void Stage38::displayFailFinish(float) {
    // Calls the base version directly; the override would start the pulse and the wait over again.
    StageLayer::instantFail(failKey_);
}

// Arcade mode: the lost wave counts the clock, but never less than MIN.
void Stage38::displayFail() {
    const float least = minThreshold() / 1000;
    float t = roundScore;
    // With a MIN of 1000, a wave lost at 0.4 s counts as 1.001 s, while one lost at 1.6 s keeps
    // its time. A quick wrong tap can't improve the average this way.
    if (t < least) t = least + 0.001f;
    roundScore = t;
    // Counts as one more shot, beside the targets hit earlier in the same wave. It must come
    // before roundScore is cleared.
    recordTime(t);
    roundScore = 0;
    totalScore = 0;
    // The next wave, or the end when none is left, waits for the same 1 s as the verdict. A lost
    // wave is not played again, as pickWave has already removed it.
    displayRoundResult(ROUND_RESULT_BAD, true, kPenaltyPause);
    if (!waves_.empty())
        scheduleOnce(&Stage38::nextWaveLater, kPenaltyPause);
    else
        scheduleOnce(&Stage38::passGameLater, kPenaltyPause);
}
