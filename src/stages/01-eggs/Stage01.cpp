/*
 * Runs the egg stage as a chain of waves. resetStage draws the whole play in advance, as a table
 * of waves per lane and a list of start offsets, and goNextRound uses them up wave by wave. An egg
 * then ends in one of two ways, a catch in checkAnswerBtnIndex or a landing in dropHead, and both
 * raise settledInWave_. When that reaches eggsInWave_, displayPassRound clears the lanes and
 * starts the next wave, or ends the play once stageFlag marks the last one. Effects are kept in
 * effects_ so that a pause or a retry reaches them.
 */
#include "stages/01-eggs/Stage01.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/D.h"
#include "core/DataManager.h"
#include "core/SoundManager.h"
#include "core/Utility.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/text/LabelBMFont.h"
#include "play/StageRegistry.h"

namespace {

const jiffy::StageRegistrar registrar(1, &Stage01::create);

// Waves: fifteen random eggs in waves of 1, 2, 3, 1, 2, 3 ... after a first single egg, then a
// last wave of three.
constexpr int kRandomEggs = 15;
constexpr int kSmallestWave = 1;
constexpr int kLargestWave = 3;
// Falls, in seconds: the first wave slower, then quicker by a step each wave down to a floor.
constexpr float kFirstFall = 2.5f;
constexpr float kStartFall = 2.2f;
constexpr float kFallStep = 0.25f;
constexpr float kShortestFall = 1.0f;
// Eggs of one wave start at heights spread over this share of the screen.
constexpr float kHighestOffset = 0.25f;
constexpr float kLowestOffset = 0.0f;
// The 18 values and the leading 0 make 19 offsets, just enough for the 1 + 15 + 3 eggs of a play.
// With more eggs than offsets, goNextRound would leave lanes empty.
constexpr int kOffsetSteps = 17;  // k/17 of the spread for k = 0..17: one for each egg after the first
// Gaps between waves, in seconds.
constexpr float kStartGap = 0.9f;
constexpr float kGapFactor = 0.92f;
constexpr float kShortestGap = 0.3f;
constexpr float kFinalPause = 0.15f;
constexpr float kWaveEndDelay = 0.4f;
constexpr float kPassDelay = 1.0f;
// Shorter than kWaveEndDelay, so a fatal miss is judged before displayPassRound can move on to the
// next wave.
constexpr float kInstantFailDelay = 0.35f;
// Points: 10 for a catch on the line, one less for every 10 units of a 480-high screen above it.
constexpr float kMissPenalty = -3;
constexpr float kScreenUnits = 480;
constexpr float kOnTheLine = 0.5f;      // units
constexpr float kBelowTheLine = 11.5f;  // units an uncaught egg falls past the line
constexpr float kPopupScale = 0.3f;

constexpr const char* kLaneLetters[] = {"R", "Y", "B"};
constexpr const char* kFailReason = "INSTANT_FAIL_STAGE01_DROP_TO_FACE";

std::string laneBackground(int lane, int variant) {
    return fmt::format("00_{}bg{:02d}.jpeg", kLaneLetters[lane], variant);
}

// The shuffled whole numbers first..last, as Utility hands them out.
std::vector<int> shuffled(int first, int last) {
    std::vector<int> numbers;
    eng::Array* drawn = Utility::getRandomArrayBetweenTwoInteger(first, last);
    for (eng::Object* item : *drawn) numbers.push_back(std::stoi(static_cast<eng::String*>(item)->text()));
    return numbers;
}

// The limits follow the points: 10 is perfect, 9 to 7 great, 6 to 4 good and 3 to 1 okay.
const char* verdictPicture(float units) {
    if (units > 60) return "00_okay.png";
    if (units > 30) return "00_good.png";
    if (units > 0) return "00_great.png";
    return "00_perfect.png";
}

}  // namespace

Stage01::Stage01() : sounds_({"22_runStep.mp3", "go.mp3", "01_eggHit.mp3", "01_yeah.mp3"}) {
    addStageThresholds(1);
}

// --- the scene

void Stage01::initStage() {
    setScoreMode(SCORE_MODE_POINTS);
    score_ = 0;
    auto* lastButton = static_cast<eng::Node*>(colorButtons->at(colorButtons->size() - 1));
    // buildLane stands the figures on the buttons and needs this height, so it is measured first.
    buttonSize_ = lastButton->contentSize();
    for (eng::Object* item : *colorButtons) {
        auto* button = static_cast<eng::Node*>(item);
        eng::Sprite* icon = jiffy::makeSprite("01_catch.png");
        icon->setPosition(button->contentSize().width / 2, button->contentSize().height / 2);
        button->addChild(icon);
    }
    // Lane 0 has to come first: it sets catchLine_ for the marks of all three lanes, and
    // eggHeight() measures its egg and gives 0 until that exists.
    for (int lane = 0; lane < 3; ++lane) buildLane(lane);
    startTutorial();
}

void Stage01::buildLane(int lane) {
    const float W = D::W(), H = D::H();
    Lane& l = lanes_[lane];
    l.background = jiffy::makeSprite(laneBackground(lane, 1));
    l.background->setPosition(W * (2 * lane + 1) / 6, 0.5f * H);
    addChild(l.background, -3);

    l.figure = jiffy::makeSprite("01_normal.png");
    l.figure->setAnchorPoint({0.5f, 0});
    const eng::Size figure = l.figure->contentSize();
    l.figure->setPosition(l.background->x() - 0.01f * figure.width,
                          buttonSize_.height - 0.05f * figure.height);
    addChild(l.figure, -1);

    l.hand = jiffy::makeSprite("01_holdhand.png");
    l.hand->setAnchorPoint({0, 0.7f});
    l.hand->setPosition(W * lane / 3, 0.5f * H);
    addChild(l.hand, 2);

    l.egg = jiffy::makeSprite("01_egg.png");
    l.egg->setPosition(W * (2 * lane + 1) / 6, 0.5f * H);
    addChild(l.egg, 1);
    // The catch line: the face of the figure plus half an egg, measured on the first lane.
    if (lane == 0) catchLine_ = buttonSize_.height + 0.6f * figure.height + 0.5f * eggHeight();

    eng::Sprite* line = jiffy::makeSprite("01_line.png");
    line->setPosition(l.egg->x(), catchLine_ - 0.5f * eggHeight());
    addChild(line, -2);
    if (jiffy::isWideTarget()) {
        l.background->setScaleX(1.1179f);
        line->setScaleX(1.1179f);
    }
}

float Stage01::eggHeight() const {
    return lanes_[0].egg ? lanes_[0].egg->contentSize().height : 0;
}

// --- an attempt

void Stage01::resetStage() {
    StageLayer::resetStage();
    const float H = D::H();
    for (Lane& lane : lanes_) {
        // Also drops the pending dropHead call, which would otherwise score a miss in the new
        // attempt.
        lane.egg->stopAllActions();
        lane.egg->setPosition(lane.egg->x(), H + eggHeight());
        lane.egg->setVisible(false);
        lane.hand->setVisible(false);
    }
    restoreLanes();
    // Stopping the actions first keeps a waiting removeTarget from running; the references in
    // effects_ hold the nodes until the list is cleared.
    for (const auto& effect : effects_) {
        effect->stopAllActions();
        effect->unscheduleAllTimers();
        effect->removeFromParent();
    }
    effects_.clear();

    fallTime_ = kStartFall;
    waveGap_ = kStartGap;
    stageFlag = false;
    score_ = 0;
    setPointModeScore(0);
    fillWaves();
    fillOffsets();
    catchingOpen_ = false;
    roundCount = 0;
    startToPlay();
}

// The waves of a play: a single yellow egg, the random waves in random order, then all three.
void Stage01::fillWaves() {
    std::vector<int> sizes;
    // 15 eggs split into waves of 1, 2, 3, 1, 2, 3, 1 and 2, eight in all; min() cuts the last
    // wave if fewer eggs are left than its size.
    for (int left = kRandomEggs, size = kSmallestWave; left > 0;) {
        const int taken = std::min(size, left);
        sizes.push_back(taken);
        left -= taken;
        size = size == kLargestWave ? kSmallestWave : size + 1;
    }
    for (Lane& lane : lanes_) lane.waves.clear();  // a retry starts from an empty table
    for (int wave : shuffled(0, int(sizes.size()) - 1)) {
        const std::vector<int> order = shuffled(0, 2);
        // The first sizes[wave] lanes of the drawn order get an egg: size 2 with order 2, 0, 1
        // fills the right and left lanes. Each lane gets an entry even without an egg, so the
        // three queues keep the same length.
        for (int i = 0; i < 3; ++i) lanes_[order[i]].waves.push_back(i < sizes[wave]);
    }
    for (int i = 0; i < 3; ++i) {
        lanes_[i].waves.push_back(true);
        lanes_[i].waves.push_front(i == 1);
    }
}

void Stage01::fillOffsets() {
    eggOffsets_ = drawEggOffsets(D::H());
}

std::deque<float> Stage01::drawEggOffsets(float screenHeight) {
    std::deque<float> offsets;
    for (int k : shuffled(0, kOffsetSteps))
        offsets.push_back((kLowestOffset + (kHighestOffset - kLowestOffset) * float(k) / kOffsetSteps) *
                          screenHeight);
    offsets.push_front(kLowestOffset * screenHeight);
    return offsets;
}

// --- a wave

void Stage01::goNextRound() {
    isCheckingAnswer = false;
    settledInWave_ = 0;
    eggsInWave_ = 0;
    // Eggs that start higher wait until the lowest has fallen that far, so they come in one after
    // another.
    float lowest = 1e9f;
    // Looks ahead at the offsets this wave is about to take, one per egg and in the same lane
    // order as the loop below, before any is popped.
    std::size_t next = 0;
    for (const Lane& lane : lanes_)
        if (!lane.waves.empty() && lane.waves.front() && next < eggOffsets_.size())
            lowest = std::min(lowest, eggOffsets_[next++]);

    const float H = D::H();
    const float target = catchLine_ - H / kScreenUnits * kBelowTheLine;
    // The falls last 2.5, 1.95, 1.7, 1.45 and 1.2 seconds, then 1.0 from the sixth wave on,
    // because fallTime_ already shrinks after the first wave.
    const float fallSeconds = roundCount == 0 ? kFirstFall : fallTime_;
    for (int i = 0; i < 3; ++i) {
        Lane& lane = lanes_[i];
        lane.egg->setPosition(lane.egg->x(), H + 0.5f * eggHeight());
        lane.egg->setVisible(true);
        const bool hasEgg = !lane.waves.empty() && lane.waves.front();
        // Popped with or without an egg, to keep the queues in step.
        if (!lane.waves.empty()) lane.waves.pop_front();
        if (!hasEgg || eggOffsets_.empty()) {
            lane.egg->setVisible(false);
            continue;
        }
        ++eggsInWave_;
        const float offset = eggOffsets_.front();
        eggOffsets_.pop_front();
        // Extra height becomes a delay, since the eggs all start just above the screen. If a fall
        // covers 400 points in 1 second, an egg drawn 60 points above the lowest waits 0.15
        // seconds. The lone first egg waits 0, whatever the speed.
        const float speed = (lane.egg->y() - target) / fallTime_;
        dropEgg(lane, i, std::max(0.0f, (offset - lowest) / speed), fallSeconds);
    }
    fallTime_ = std::max(kShortestFall, fallTime_ - kFallStep);
    catchingOpen_ = true;
    ++roundCount;
}

// An egg that nobody catches lands on the face below it.
void Stage01::dropEgg(Lane& lane, int laneIndex, float wait, float fallSeconds) {
    const float target = catchLine_ - D::H() / kScreenUnits * kBelowTheLine;
    // A catch stops this whole sequence, so dropHead runs just for eggs that reach the target. The
    // wait comes before the sound, so each egg is heard as it starts to move.
    lane.egg->runAction(eng::sequence(eng::delay(wait), eng::call([this] { playDropSound(); }),
                                      eng::moveTo(fallSeconds, {lane.egg->x(), target}),
                                      eng::call([this, laneIndex] { dropHead(laneIndex); })));
}

void Stage01::playDropSound() {
    SoundManager::playEffect("go.mp3");
}

// --- taps

void Stage01::stageClick(eng::Vec2 location) {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    SoundManager::playEffect("22_runStep.mp3");
    const float W = D::W();
    checkAnswerBtnIndex(jiffy::laneBetween(location.x, W / 3, 2 * W / 3, jiffy::OnBorder::Right));
}

bool Stage01::anyEggFullyInView() const {
    // The egg's centre is 1.5 egg heights down, so its top edge is a full egg height below the top
    // of the screen. One such egg opens the tap test for all lanes.
    const float highest = D::H() - 1.5f * eggHeight();
    return std::any_of(lanes_.begin(), lanes_.end(), [highest](const Lane& lane) {
        return lane.egg->isVisible() && lane.egg->y() <= highest;
    });
}

void Stage01::checkAnswerBtnIndex(int laneIndex) {
    if (!anyEggFullyInView() || !catchingOpen_) return;
    Lane& lane = lanes_[laneIndex];
    // A caught egg stays visible until the wave ends, so the visible hand is what stops a second
    // tap from scoring it again. A landed egg is hidden.
    if (!lane.egg->isVisible() || lane.hand->isVisible()) {
        eng::logLine(eng::LogLevel::Debug, "HostBridge", "touch empty");  // an empty tap costs nothing
        return;
    }
    // Freezes the height that the hand and the points are taken from, and cancels the landing.
    lane.egg->stopAllActions();
    lane.hand->setPosition(lane.hand->x(), lane.egg->y());
    lane.hand->setVisible(true);
    jiffy::swapPicture(lane.background, laneBackground(laneIndex, 2));
    jiffy::swapPicture(lane.figure, "01_success.png");

    // Height above the line in units of a 480-high screen; the line itself and below count as 0.
    float units = (lane.egg->y() - catchLine_) * kScreenUnits / D::H();
    if (units <= kOnTheLine) units = 0;
    // 25 units above the line round up to 3 steps and give 7 points; anything more than 80 units
    // above it gives the minimum of 1.
    const int points = std::max(1, 10 - int(std::ceil(units / 10)));
    score_ += float(points);
    setPointModeScore(int(score_));
    showCatch(lane, units, points);
    settleEgg("01_yeah.mp3");
}

// A flash over the lane, and a bar from the line up to the egg with the points and the verdict.
void Stage01::showCatch(const Lane& lane, float units, int points) {
    const float H = D::H();
    const eng::Size laneSize = lane.background->contentSize();
    const float left = lane.background->x() - laneSize.width / 2;

    eng::LayerColor* flash = eng::LayerColor::create({255, 255, 255, 127});
    flash->setContentSize({laneSize.width, H});
    flash->setPosition(left, 0);
    addChild(flash, 2);
    addEffect(flash);
    flash->runAction(
        eng::sequence(eng::fadeOut(0.15f), eng::callWithNode([this](eng::Node* n) { removeTarget(n); })));

    eng::LayerColor* bar = eng::LayerColor::create({255, 255, 255, 150});
    // Undoes the conversion to units. With the bar's foot half an egg under catchLine_, its top
    // meets the lower edge of the caught egg; on the line the height is 0 and the label stands on
    // the mark.
    const float barHeight = units * H / kScreenUnits;
    bar->setContentSize({laneSize.width, barHeight});
    bar->setPosition(left, catchLine_ - 0.5f * eggHeight());
    auto* label = eng::LabelBMFont::create(std::to_string(points), "Magnum_220px.fnt");
    const float labelHeight = label->contentSize().height;
    label->setPosition(laneSize.width / 2, barHeight + labelHeight / 2);
    bar->addChild(label);
    eng::Sprite* verdict = jiffy::makeSprite(verdictPicture(units));
    verdict->setScale(kPopupScale);
    verdict->setPosition(laneSize.width / 2,
                         label->y() + labelHeight / 2 + 0.6f * verdict->contentSize().height * kPopupScale);
    bar->addChild(verdict);
    addChild(bar, 2);
    addEffect(bar);
    bar->setScale(kPopupScale);
    bar->runAction(eng::sequence(eng::scaleTo(0.1f, 1), eng::delay(0.75f),
                                 eng::callWithNode([this](eng::Node* n) { removeTarget(n); })));
}

void Stage01::settleEgg(const char* sound) {
    // Just the egg that completes the wave gets past this line, so the sound and the timer come
    // once per wave.
    if (++settledInWave_ < eggsInWave_) return;
    catchingOpen_ = false;
    SoundManager::playEffect(sound);
    scheduleOnce(&Stage01::passRoundLater, kWaveEndDelay);
}

void Stage01::passRoundLater(float) {
    displayPassRound();
}

// --- an egg on a face

void Stage01::dropHead(int laneIndex) {
    Lane& lane = lanes_[laneIndex];
    lane.egg->setVisible(false);
    jiffy::swapPicture(lane.figure, "01_fail.png");
    showMiss(lane);
    // The score stops at 0: a miss at 2 points leaves 0.
    score_ = std::max(0.0f, score_ + kMissPenalty);
    setPointModeScore(int(score_));
    if (++settledInWave_ >= eggsInWave_) {
        SoundManager::playEffect("01_eggHit.mp3");
        catchingOpen_ = false;
        scheduleOnce(&Stage01::passRoundLater, kWaveEndDelay);
    }
    // The last drop of a quick pair decides when the play ends.
    unschedule(&Stage01::delayInstantFail);
    scheduleOnce(&Stage01::delayInstantFail, kInstantFailDelay);
}

// The bad verdict over the lane, with the penalty below it where it counts (arcade mode).
void Stage01::showMiss(const Lane& lane) {
    const float H = D::H();
    eng::Sprite* bad = jiffy::makeSprite("00_bad.png");
    bad->setScale(kPopupScale);
    bad->setPosition(lane.background->x(), 0.6f * H);
    addChild(bad, 2);
    auto* penalty = eng::LabelBMFont::create(fmt::format("{}", int(kMissPenalty)), "Magnum_220px.fnt");
    penalty->setColor({255, 0, 0});
    const float badBottom = bad->y() - 0.5f * bad->contentSize().height * kPopupScale;
    penalty->setPosition(bad->x(), badBottom - penalty->contentSize().height / 2);
    addChild(penalty, 2);
    addEffect(bad);
    addEffect(penalty);
    // When this holds, the verdict sits lower and the penalty is hidden; it is still created, so
    // both nodes leave by the same removeTarget path.
    if (DataManager::getIntegerForKey(SAVE_KEY_GAME_MODE) == 1 && !RunWithOutInstantFail) {
        bad->setPosition(bad->x(), 0.47f * H);
        penalty->setVisible(false);
    }
    for (eng::Node* node : {static_cast<eng::Node*>(bad), static_cast<eng::Node*>(penalty)})
        node->runAction(
            eng::sequence(eng::delay(0.5f), eng::callWithNode([this](eng::Node* n) { removeTarget(n); })));
}

void Stage01::delayInstantFail(float) {
    instantFail(kFailReason);
}

// --- between waves and at the end

void Stage01::restoreLanes() {
    for (int i = 0; i < 3; ++i) {
        jiffy::swapPicture(lanes_[i].background, laneBackground(i, 1));
        jiffy::swapPicture(lanes_[i].figure, "01_normal.png");
    }
}

void Stage01::displayPassRound() {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    // Taps and a second call return early until the status is PLAYING again.
    gameStatus = GAME_STATUS_READY;
    restoreLanes();
    for (Lane& lane : lanes_) {
        lane.hand->setPosition(lane.hand->x(), 1.5f * D::H());
        lane.hand->setVisible(false);
        lane.egg->stopAllActions();
        lane.egg->setVisible(false);
    }
    if (stageFlag) {  // the last wave has just settled
        setTouchEnabled(false);
        // displayPassGame returns unless the status is PLAYING, so it goes back to that for the
        // one-second wait; with touches off, no tap can score meanwhile.
        gameStatus = GAME_STATUS_PLAYING;
        totalScore = std::trunc(score_);
        scheduleOnce(&Stage01::passGame, kPassDelay);
    } else if (lanes_[0].waves.size() == 1) {  // only the last wave is left
        // Read on the next call, when the wave started here has settled. Lane 0 speaks for all
        // because the queues are equally long.
        stageFlag = true;
        scheduleOnce(&Stage01::startNextWave, kFinalPause);
    } else {
        stageFlag = false;
        // The gap shrinks by 8 percent a wave, from 0.9 to 0.828 and so on to about 0.50 seconds
        // before the ninth wave.
        scheduleOnce(&Stage01::startNextWave, std::max(waveGap_, kShortestGap));
        waveGap_ *= kGapFactor;
    }
}

void Stage01::startNextWave(float) {
    startToPlay();
}

void Stage01::passGame(float) {
    displayPassGame();
}

void Stage01::displayPassGame() {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    cleanup();
    gameStatus = GAME_STATUS_PASSED;
    for (Lane& lane : lanes_) lane.egg->stopAllActions();
    goPass();
}

// --- pause and the rest of the contract

void Stage01::pause() {
    StageLayer::pause();
    // The eggs and effects run actions of their own, so each is held beside the base class's
    // pause; the hands run none.
    for (Lane& lane : lanes_) holdForPause(lane.egg);
    for (const auto& effect : effects_) holdForPause(effect);
}

void Stage01::resume() {
    StageLayer::resume();
}

void Stage01::addEffect(eng::Node* node) {
    effects_.emplace_back(node);
}

void Stage01::removeTarget(eng::Node* node) {
    // Runs as the last step of an effect's sequence; dropping the entry keeps effects_ to nodes
    // that are still on screen.
    std::erase_if(effects_, [node](const eng::Ref<eng::Node>& effect) { return effect.get() == node; });
    node->removeFromParent();
}

void Stage01::startTutorial() {
    StageLayer::startTutorial();
}

void Stage01::stopTutorial() {
    StageLayer::stopTutorial();
}

void Stage01::delayToCheckAnswer() {
    armDeferredJudge(&Stage01::checkAnswer, 0.2f);
}

void Stage01::checkAnswer(float dt) {
    if (!deferredJudgeDue(&Stage01::checkAnswer, dt)) return;
    if (stageCounter < 0)
        displayFail();
    else if (stageCounter == 0 && !lanes_[0].waves.empty())
        displayPassRound();
    else if (stageCounter == 0)
        displayPassGame();
}

void Stage01::displayFail() {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    StageLayer::displayFail();
    scheduleOnce(&Stage01::goPassLater, kPassDelay);
}

void Stage01::goPassLater(float) {
    goPass();
}
