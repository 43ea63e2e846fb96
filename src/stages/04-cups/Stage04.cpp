#include "stages/04-cups/Stage04.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/BoxedNumber.h"
#include "core/D.h"
#include "core/SoundManager.h"
#include "engine/action/Actions.h"
#include "engine/base/Random.h"
#include "play/StageRegistry.h"

namespace {

const jiffy::StageRegistrar registrar(4, &Stage04::create);

// The cups of the twelve rounds, played in random order.
constexpr std::array kRoundCups = {11, 8, 5, 5, 2, 10, 7, 4, 4, 11, 6, 9};
constexpr float kBasePause = 1.2f;  // s after the first round, shorter by a step each round
constexpr float kPauseStep = 0.2f;
constexpr float kJudgeDelay = 0.3f;  // s after the last cup: a shot within it is one too many
constexpr float kFailDelay = 1.0f;
constexpr float kPassDelay = 1.0f;
constexpr float kFirstRow = 0.36f;  // of the height, the bottom row's centre
constexpr float kRowPitch = 0.99f;  // of a cup's height
constexpr float kShardFade = 0.2f;  // s
constexpr int kShardTag = 404;      // the flying pieces of a broken cup
constexpr int kDemoThreeLanes = 2;

// One way to stand the cups: where the bottom row starts (in cup widths from the centre) for 1, 2,
// 3, 4 and 5 or more cups, which way a row runs, after which cups a new row begins, where the two
// upper rows start, and their z.
struct Layout {
    std::array<float, 5> firstStart;
    int direction;  // +1 rightwards, -1 leftwards
    std::array<int, 2> breaks;
    std::array<float, 2> laterStarts;
    std::array<int, 3> z;
};

constexpr std::array<Layout, 5> kLayouts = {{
    {{0, -0.5f, -1, -1.5f, -2}, +1, {5, 9}, {-1.5f, -1}, {10, 9, 8}},        // a pyramid of 5, 4, the rest
    {{0, -0.5f, -1, -1.5f, -2}, +1, {5, 9}, {-2, -2}, {10, 9, 8}},           // 5, 4, the rest, to the left
    {{0, 0.5f, 1, 1.5f, 2}, -1, {5, 9}, {2, 2}, {10, 9, 8}},                 // the same to the right
    {{0, -0.5f, -1, -1.5f, -1.5f}, +1, {4, 8}, {-1.5f, -1.5f}, {10, 9, 8}},  // rows of 4
    {{0, -0.5f, -1, -1, -1}, +1, {3, 7}, {-1.5f, -2}, {10, 10, 10}},         // 3, 4, the rest, widening
}};

}  // namespace

Stage04::Stage04() : sounds_({"04_gun.mp3"}) {
    addStageThresholds(4);
    controlDemoKind = kDemoThreeLanes;
}

// --- the scene

void Stage04::initStage() {
    eng::Sprite* background = jiffy::makeSprite("04_background.jpeg");
    background->setPosition(D::Center());
    addChild(background, -1);
    for (eng::Object* item : *colorButtons) {
        auto* button = static_cast<eng::Node*>(item);
        eng::Sprite* gun = jiffy::makeSprite("004_gun.png");
        gun->setPosition(button->contentSize().width / 2, button->contentSize().height / 2);
        button->addChild(gun);
    }
    setScoreMode(SCORE_MODE_SECONDS);
    startTutorial();
}

// --- an attempt

void Stage04::resetStage() {
    StageLayer::resetStage();
    removeAll(cups_);
    removeAll(holes_);
    while (eng::Node* shard = getChildByTag(kShardTag)) removeChild(shard, true);
    shootingOpen_ = false;

    roundTable->clear();
    basePause = kBasePause;
    roundsPerStep = 1;
    pauseStep = kPauseStep;
    missPenalty_ = 2.0f;
    for (int cups : kRoundCups) roundTable->add(BoxedNumber<int>::numberWithValue(cups));
    startToPlay();
}

void Stage04::removeAll(std::vector<eng::Ref<eng::Sprite>>& sprites) {
    while (!sprites.empty()) {
        sprites.back()->removeFromParent(true);
        sprites.pop_back();
    }
}

// --- a round

void Stage04::goNextRound() {
    isCheckingAnswer = false;
    ++roundCount;
    shootingOpen_ = true;
    const std::size_t index = std::size_t(eng::Random::shared().next()) % roundTable->size();
    const int cups = static_cast<BoxedNumber<int>*>(roundTable->at(index))->getValue();
    stageCounter = cups;  // cups still standing; below 0 after shots too many
    cupsThisRound_ = cups;
    removeAll(holes_);
    randomTypeOfPosition(cups);
    roundTable->removeAt(index);
}

void Stage04::randomTypeOfPosition(int cups) {
    const Layout& layout = kLayouts[std::size_t(eng::Random::shared().next() % 5)];
    eng::Sprite* probe = jiffy::makeSprite("04_cup01.png");
    const float w = probe->contentSize().width, h = probe->contentSize().height;
    const float cx = D::CX();
    const float firstStart = layout.firstStart[std::size_t(std::clamp(cups, 1, 5) - 1)];

    int row = 0;
    float y = std::trunc(kFirstRow * D::H());
    float rowStart = std::trunc(cx + firstStart * w);
    float along = 0;  // the widths so far in the row
    for (int i = 0; i < cups; ++i) {
        if (row < 2 && i == layout.breaks[std::size_t(row)]) {
            rowStart = std::trunc(cx + layout.laterStarts[std::size_t(row)] * w);
            y = std::trunc(y + kRowPitch * h);
            along = 0;
            ++row;
        }
        eng::Sprite* cup = jiffy::makeSprite("04_cup01.png");
        cup->setPosition(std::trunc(rowStart + float(layout.direction) * along), y);
        addChild(cup, layout.z[std::size_t(row)]);
        cups_.emplace_back(cup);
        along = std::trunc(along + w);
    }
}

// --- shots

void Stage04::stageClick(eng::Vec2) {
    if (gameStatus != GAME_STATUS_PLAYING || !shootingOpen_) return;
    if (stageCounter > 0) breakBottle();
    --stageCounter;
    if (stageCounter == 0) {
        stopTimerModeTimer();  // the round's time is the shot that broke the last cup
        delayToCheckAnswer();
    } else if (stageCounter < 0) {
        bulletHoleAct();
    }
}

void Stage04::breakBottle() {
    if (cups_.empty()) return;
    eng::Ref<eng::Sprite> cup = cups_.back();
    cups_.pop_back();
    const eng::Vec2 position = cup->position();
    const float scale = cup->scale();
    cup->removeFromParent(true);
    breakBottleAct(position, scale);
}

// The top of the cup flies up as it fades; the bottom half and the flash stay for that moment.
void Stage04::breakBottleAct(eng::Vec2 position, float scale) {
    SoundManager::playEffect("04_gun.mp3");
    eng::Sprite* top = jiffy::makeSprite("04_cup03.png");
    const eng::Size topSize = top->contentSize();
    top->setPosition(position.x, position.y + 0.98f * topSize.height);
    top->setScale(scale);
    addChild(top, 0, kShardTag);
    eng::Sprite* bottom = jiffy::makeSprite("04_cup02.png");
    const eng::Size bottomSize = bottom->contentSize();
    bottom->setPosition(topSize.width / 2, -0.75f * bottomSize.height);
    bottom->setScale(scale);
    top->addChild(bottom);
    eng::Sprite* flash = jiffy::makeSprite("04_light.png");
    flash->setPosition(bottomSize.width / 2, bottomSize.height);
    flash->setScale(scale);
    bottom->addChild(flash);
    top->runAction(eng::sequence(eng::fadeTo(kShardFade, 0), eng::removeSelf()));
}

// A shot too many: a hole in the wall somewhere, blinking. It makes no sound.
void Stage04::bulletHoleAct() {
    auto& random = eng::Random::shared();
    const int r1 = random.next();
    const int r2 = random.next();
    eng::Sprite* flash = jiffy::makeSprite("04_light.png");
    flash->setPosition(D::W() * float(r1 % 7 + 2) * 0.1f, D::H() * float(r2 % 6 + 3) * 0.1f);
    addChild(flash);
    holes_.emplace_back(flash);
    eng::Sprite* hole = jiffy::makeSprite("004_holes.png");
    hole->setPosition(flash->contentSize().width / 2, flash->contentSize().height / 2);
    flash->addChild(hole);
    flash->runAction(eng::blink(1.0f, 5));
}

// --- the judge

void Stage04::delayToCheckAnswer() {
    armDeferredJudge(&Stage04::checkAnswer, kJudgeDelay);
}

void Stage04::checkAnswer(float dt) {
    if (!deferredJudgeDue(&Stage04::checkAnswer, dt) || stageCounter > 0) return;
    shootingOpen_ = false;
    if (stageCounter == 0) {
        addRoundResult();
        if (!roundTable->empty())
            displayPassRound();
        else
            displayPassGame();
    } else {
        scheduleOnce(&Stage04::failLater, kFailDelay);
    }
}

void Stage04::failLater(float) {
    displayFail();
}

// Perfect below 500 ms, 200 ms more for every three cups after the first and 300 ms more above
// three cups; great and good 100 and 200 ms later.
void Stage04::addRoundResult() {
    const float ms = roundScore * 1000;
    const int cups = cupsThisRound_;
    const int fullThrees = (cups - 1) / 3;
    const float base = float(200 * fullThrees + (cups > 3 ? 300 : 0));
    displayRoundResult(jiffy::gradeBelow(ms, base + 500, base + 600, base + 700), true, roundPause());
}

void Stage04::displayPassRound() {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    StageLayer::displayPassRound();
    countTotalScore();
    scheduleOnce(&Stage04::passRoundLater, roundPause());
}

void Stage04::passRoundLater(float) {
    startToPlay();
}

void Stage04::displayPassGame() {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    StageLayer::displayPassGame();
    gameStatus = GAME_STATUS_PASSED;
    countTotalScore();
    scheduleOnce(&Stage04::goPassLater, kPassDelay);
}

void Stage04::goPassLater(float) {
    goPass();
}

// Every cup is down by now, and one shot more went into the wall.
void Stage04::displayFail() {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    if (instantFail("INSTANT_FAIL_STAGE04_TAP_TOO_MUCH")) return;
    roundScore += missPenalty_;
    displayRoundResult(ROUND_RESULT_BAD, true, roundPause());
    if (!roundTable->empty())
        displayPassRound();
    else
        displayPassGame();
}

// --- the rest of the contract

void Stage04::pause() {
    StageLayer::pause();
}

void Stage04::resume() {
    StageLayer::resume();
}

void Stage04::startTutorial() {
    StageLayer::startTutorial();
}

void Stage04::stopTutorial() {
    StageLayer::stopTutorial();
}
