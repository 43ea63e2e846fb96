// The score display at the top left, and the score timer of the timed modes.
#include <fmt/format.h>

#include "core/D.h"
#include "core/Utility.h"
#include "engine/action/Actions.h"
#include "engine/director/Director.h"
#include "play/StageKit.h"
#include "play/StageLayer.h"

namespace {

// Shows the score with bitmap digits that hang on scoreWord, and runs the clock of the timed
// modes. setScoreMode has to come first: it makes the word, and the builder for the mode makes the
// digits and fills wordPlaces, which the later slides and resets read. While the timer is
// scheduled, scoreTimer moves clock_ on, writes roundScore, ends the round at the limit and hands
// the sum with totalScore to updateScoreLb, which spreads its characters over the digits. Points
// skip the clock and come in through setPointModeScore.
constexpr const char* kBigDigits = "magnum_680px.fnt";
constexpr const char* kSmallDigits = "magnum_300px.fnt";
constexpr float kWordSwing = 7;         // degrees
constexpr float kWordSlideTime = 0.1f;  // s
constexpr float kMsDigitScale = 0.9f;
constexpr float kMsPulseScale = 1.3f;

// Measures the bounding box, so the scale is included, unlike contentSize. A node must have its
// final scale before it is measured for a layout.
float w(const eng::Node* node) {
    return node->boundingBox().size.width;
}
float h(const eng::Node* node) {
    return node->boundingBox().size.height;
}

// The starting "0" gives the digit a width and height, which the builders need to place its
// neighbours.
eng::LabelBMFont* makeDigit(const char* font) {
    return eng::LabelBMFont::create("0", font);
}

}  // namespace

void StageLayer::setScoreMode(SCORE_MODE mode) {
    scoreMode = mode;
    scoreWord = Utility::createSprite<eng::Sprite>("stage_word.png");
    // An empty sprite takes over when the picture is missing, because the builders below use
    // scoreWord without a test.
    if (!scoreWord) scoreWord = eng::Sprite::create();
    scoreWord->setAnchorPoint({0, 0});
    scoreWord->setVisible(false);
    addChild(scoreWord);
    wordSwingAngle = kWordSwing;
    switch (mode) {
        case SCORE_MODE_MILLISECONDS:
            buildMillisecondsDisplay();
            break;
        case SCORE_MODE_SECONDS:
        case SCORE_MODE_SECONDS_ALT:
            buildSecondsDisplay();
            break;
        case SCORE_MODE_POINTS:
            buildPointsDisplay();
            break;
        default:
            break;
    }
    // The builders settle x; the height is the same for all modes and replaces the one they set.
    scoreWord->setPosition(scoreWord->x(), 0.88f * D::H());
}

eng::Node* StageLayer::makeUnitLabel(const char* text) {
    // The last argument grows with the screen: 2.5 at a width of 320, 5 at 640.
    return jiffy::createShadowedLabel(text, "Arial-BoldMT", 40, 2.5f * D::W() / 320);
}

void StageLayer::buildMillisecondsDisplay() {
    eng::Node* unit = makeUnitLabel("毫秒");
    for (auto& digit : scoreDigits) {
        digit = makeDigit(kBigDigits);
        // The scale comes before the layout below, which measures the digits through w() and h().
        digit->setScale(kMsDigitScale);
    }
    unit->setScale(0.5f);
    const float wordW = scoreWord->contentSize().width, wordH = scoreWord->contentSize().height;
    // Two resting places: the short one while the digit for whole seconds is hidden, the long one
    // while it shows.
    wordPlaces.shortPlace = -0.2f * wordW;
    wordPlaces.longPlace = -0.05f * wordW;
    scoreWord->setPosition(wordPlaces.shortPlace, 0.75f * D::H());
    auto& d = scoreDigits;
    d[0]->setPosition(w(d[0]) / 2, wordH / 2);
    // Half of both widths between two centres puts the digits edge to edge: widths of 40 and 60
    // give a distance of 50.
    for (std::size_t i = 1; i < d.size(); ++i)
        d[i]->setPosition(d[i - 1]->x() + (w(d[i - 1]) + w(d[i])) * 0.5f, d[i - 1]->y());
    // 0.57 in place of 0.5 leaves a gap before the unit: for widths of 50 and 50 the centres are
    // 57 apart, so 7 stay free.
    unit->setPosition(d[3]->x() + (w(d[3]) + w(unit)) * 0.57f, d[3]->y() + (h(d[3]) - 2 * h(unit)) * 0.5f);
    // Hidden until the value reaches a whole second; updateScoreLb switches it.
    d[0]->setVisible(false);
    for (auto& digit : d) scoreWord->addChild(digit);
    scoreWord->addChild(unit);
}

void StageLayer::buildSecondsDisplay() {
    auto& d = scoreDigits;
    d[0] = makeDigit(kBigDigits);
    d[1] = makeDigit(kBigDigits);
    d[2] = makeDigit(kSmallDigits);
    d[3] = makeDigit(kSmallDigits);
    const float wordW = scoreWord->contentSize().width, wordH = scoreWord->contentSize().height;
    wordPlaces.secondsRest = -0.3f * wordW;
    wordPlaces.secondsRunning = -0.2f * wordW;
    scoreWord->setPosition(wordPlaces.secondsRest, 0.75f * D::H());
    // The row is built from right to left, starting near the word's right edge. The small digits
    // get y = 0 at first, as their height depends on d[1], which is placed later.
    d[3]->setPosition(0.95f * wordW - w(d[3]) / 2, 0);
    d[2]->setPosition(d[3]->x() - (w(d[3]) + w(d[2])) * 0.5f, 0);
    // The wider 0.57 leaves room between whole seconds and fraction, where the decimal point
    // falls.
    d[1]->setPosition(d[2]->x() - (w(d[2]) + w(d[1])) * 0.57f, wordH / 2);
    d[0]->setPosition(d[1]->x() - (w(d[1]) + w(d[0])) * 0.5f, wordH / 2);
    // Lifts the small digits above the middle of the large ones: heights of 100 and 40 give (100 -
    // 52) * 0.5 = 24.
    const float smallY = d[1]->y() + (h(d[1]) - 1.3f * h(d[2])) * 0.5f;
    d[2]->setPosition(d[2]->x(), smallY);
    d[3]->setPosition(d[3]->x(), smallY);
    for (auto& digit : d) scoreWord->addChild(digit);
}

void StageLayer::buildPointsDisplay() {
    eng::Node* unit = makeUnitLabel("分");
    auto& d = scoreDigits;
    // Only three slots are filled, so code that walks over all of scoreDigits must test each one.
    for (int i = 0; i < 3; ++i) d[i] = makeDigit(kBigDigits);
    unit->setScale(0.8f);
    const float wordW = scoreWord->contentSize().width, wordH = scoreWord->contentSize().height;
    wordPlaces.pointsRest = -0.1f * wordW;
    wordPlaces.pointsBump = -0.05f * wordW;
    scoreWord->setPosition(-0.2f * wordW, 0.75f * D::H());
    unit->setPosition(0.97f * wordW - w(unit) / 2, 0);
    d[2]->setPosition(unit->x() - (w(d[2]) + w(unit)) * 0.5f, wordH / 2);
    d[1]->setPosition(d[2]->x() - (w(d[2]) + w(d[1])) * 0.5f, wordH / 2);
    d[0]->setPosition(d[1]->x() - (w(d[1]) + w(d[0])) * 0.5f, wordH / 2);
    // The final height needs d[2], which in turn was placed from the unit's x; hence the unit is
    // positioned twice.
    unit->setPosition(unit->x(), d[2]->y() + (h(d[2]) - 1.43f * h(unit)) * 0.5f);
    for (int i = 0; i < 3; ++i) scoreWord->addChild(d[i]);
    scoreWord->addChild(unit);
}

void StageLayer::slideScoreWord(float from, float to) {
    // Setting the start first makes the slide independent of where an interrupted one had left the
    // word.
    scoreWord->setPosition(from, scoreWord->y());
    scoreWord->runAction(eng::moveTo(kWordSlideTime, {to, scoreWord->y()}));
}

void StageLayer::startTimeModeTimer() {
    // When counting up, countTotalScore runs before the first step can change roundScore.
    if (!isTimerCountDown) countTotalScore();
    schedule(&StageLayer::scoreTimer);
    isTimerRunning = true;
    if (!scoreWord) return;
    scoreWord->stopAllActions();
    if (scoreMode == SCORE_MODE_SECONDS || scoreMode == SCORE_MODE_SECONDS_ALT)
        slideScoreWord(wordPlaces.secondsRest, wordPlaces.secondsRunning);
}

// Replaces the whole clock, so steps and rest from the previous run vanish together with the old
// start value.
void StageLayer::ScoreClock::restartAt(float value) {
    *this = {value};
}

// A timer is handed the engine's step as a float, a little above 1/60 s: summed as it is, a 3 s
// limit would be passed one step early.
void StageLayer::ScoreClock::add(float dt) {
    // The comparison is exact on purpose of the count: full steps are kept as an integer and
    // gather no rounding error, and only a dt of another length is summed in rest.
    if (dt == eng::Director::kStep)
        ++steps;
    else
        rest += dt;
}

double StageLayer::ScoreClock::seconds(bool countingDown) const {
    // At 60 steps a second, 180 steps make exactly 3.0, so a countdown from 3 reads 0 on that
    // step.
    const double run = double(steps) / eng::Director::kStepsPerSecond + rest;
    return countingDown ? from - run : from + run;
}

// A round value that the stage wrote itself since the last step (a penalty, a new round) is where
// the clock goes on from.
void StageLayer::scoreTimer(float dt) {
    if (roundScore != clockHandedOut_) clock_.restartAt(roundScore);
    clock_.add(dt);
    // Both variables get the same float, so a roundScore nobody touched compares equal on the next
    // step.
    roundScore = clockHandedOut_ = float(clock_.seconds(isTimerCountDown));
    // Counting down, reaching the limit is enough; counting up, it must be passed, and a limit of
    // 0 means none. With a limit of 3, the step that reads exactly 3.0 goes on and the next one is
    // cut back to 3.
    if (isTimerCountDown && roundScore <= timerLimit) {
        roundScore = 0;
        // roundScore already holds its final value when timerTimeOut is called, while the timer is
        // still marked as running.
        timerTimeOut();
        stopTimerModeTimer();
    } else if (!isTimerCountDown && timerLimit > 0 && roundScore > timerLimit) {
        roundScore = timerLimit;
        timerTimeOut();
        stopTimerModeTimer();
    }
    // Comes after the limit check, so the last value on display is the one cut to the limit.
    updateScoreLb(roundScore + totalScore);
}

void StageLayer::stopTimerModeTimer() {
    unschedule(&StageLayer::scoreTimer);
    isTimerRunning = false;
    if (!scoreWord) return;
    scoreWord->stopAllActions();
    if (scoreMode == SCORE_MODE_SECONDS || scoreMode == SCORE_MODE_SECONDS_ALT) {
        slideScoreWord(wordPlaces.secondsRunning, wordPlaces.secondsRest);
    } else if (scoreMode == SCORE_MODE_MILLISECONDS) {
        // The pulse ends at kMsDigitScale, the scale the digits were built with, not at 1.
        for (auto& digit : scoreDigits)
            if (digit)
                digit->runAction(
                    eng::sequence(eng::scaleTo(0.1f, kMsPulseScale), eng::scaleTo(0.1f, kMsDigitScale)));
    }
}

void StageLayer::resetTimerModeTimer() {
    unschedule(&StageLayer::scoreTimer);
    isTimerRunning = false;
    // Unlike a stop, a reset drops the round's value and puts the word back without a slide;
    // totalScore stays.
    roundScore = 0;
    // Only the digits the mode built: points have three, mode 0 none.
    for (auto& digit : scoreDigits)
        if (digit) digit->setString("0");
    if (!scoreWord) return;
    if (scoreMode == SCORE_MODE_MILLISECONDS) {
        scoreWord->setPosition(wordPlaces.shortPlace, scoreWord->y());
        if (scoreDigits[0]) scoreDigits[0]->setVisible(false);
        for (auto& digit : scoreDigits)
            if (digit) digit->setScale(kMsDigitScale);
    } else if (scoreMode == SCORE_MODE_SECONDS || scoreMode == SCORE_MODE_SECONDS_ALT) {
        scoreWord->setPosition(wordPlaces.secondsRest, scoreWord->y());
    }
}

// What a reset leaves of the display: hidden, zero, at rest.
void StageLayer::hideScoreDisplay() {
    unschedule(&StageLayer::scoreTimer);
    isTimerRunning = false;
    for (auto& digit : scoreDigits)
        if (digit) digit->setString("0");
    if (!scoreWord) return;
    // A slide still under way would go on moving the word away from the rest position set below.
    scoreWord->stopAllActions();
    scoreWord->setVisible(false);
    float rest = wordPlaces.pointsRest;
    if (scoreMode == SCORE_MODE_MILLISECONDS) {
        rest = wordPlaces.shortPlace;
        if (scoreDigits[0]) scoreDigits[0]->setVisible(false);
        for (auto& digit : scoreDigits)
            if (digit) digit->setScale(kMsDigitScale);
    } else if (scoreMode == SCORE_MODE_SECONDS || scoreMode == SCORE_MODE_SECONDS_ALT) {
        rest = wordPlaces.secondsRest;
    }
    scoreWord->setPosition(rest, scoreWord->y());
}

void StageLayer::updateScoreLb(float value) {
    // Padded to eight characters with four decimals: 12.3456 becomes "012.3456" and 5 becomes
    // "005.0000", so at least three characters stand before the point.
    const std::string text = fmt::format("{:08.4f}", value);
    const std::size_t point = text.find('.');
    // Infinity and NaN are printed without a point; the digits then keep what they showed.
    if (point == std::string::npos || point < 3) return;
    auto show = [this, &text](std::size_t digit, std::size_t at) {
        if (scoreDigits[digit] && at < text.size()) scoreDigits[digit]->setString(std::string(1, text[at]));
    };
    switch (scoreMode) {
        case SCORE_MODE_POINTS:
            // The three characters before the point: 85 shows as 085, and the fraction is dropped.
            for (std::size_t i = 0; i < 3; ++i) show(i, point - 3 + i);
            break;
        case SCORE_MODE_SECONDS:
        case SCORE_MODE_SECONDS_ALT:
            // 12.3456 shows as 12 in the large digits and 34 in the small ones.
            show(0, point - 2), show(1, point - 1), show(2, point + 1), show(3, point + 2);
            break;
        case SCORE_MODE_MILLISECONDS: {
            // 0.2504 shows as 250 with the first digit hidden; 1.25 shows as 1250.
            show(0, point - 1), show(1, point + 1), show(2, point + 2), show(3, point + 3);
            if (!scoreDigits[0] || !scoreWord) break;
            const bool wholeSeconds = text[point - 1] > '0' && text[point - 1] <= '9';
            // The word is moved only when the first digit appears or disappears, not on every
            // step.
            if (wholeSeconds && !scoreDigits[0]->isVisible()) {
                scoreDigits[0]->setVisible(true);
                scoreWord->setPosition(wordPlaces.longPlace, scoreWord->y());
            } else if (!wholeSeconds && scoreDigits[0]->isVisible()) {
                scoreDigits[0]->setVisible(false);
                scoreWord->setPosition(wordPlaces.shortPlace, scoreWord->y());
            }
            break;
        }
        default:
            break;
    }
}

void StageLayer::setPointModeScore(int points) {
    updateScoreLb(float(points));
    if (!scoreWord) return;
    // Stopping and going back to rest first keeps quick successive scores from starting the bump
    // at a half-way place.
    scoreWord->stopAllActions();
    scoreWord->setPosition(wordPlaces.pointsRest, scoreWord->y());
    scoreWord->runAction(eng::sequence(eng::moveTo(kWordSlideTime, {wordPlaces.pointsBump, scoreWord->y()}),
                                       eng::moveTo(kWordSlideTime, {wordPlaces.pointsRest, scoreWord->y()})));
}
