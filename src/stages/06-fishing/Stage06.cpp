/*
 * Times a reaction in two parts: a tap on the lane where a fish bites, then a jerk of the phone.
 * resetStage fills roundTable with lanes, goNextRound draws one and sets a delayed bite going on
 * its rod, and the bite starts the clock. stageClick hooks the fish, didAccelerate keeps the jerk
 * up to date, and checkNowPos looks at it at intervals until it is big enough, then stops the
 * clock and leads through checkAnswer to catchFish and the next round. The flags bitten_,
 * referenceTaken_ and hooked_ are cleared together as a round starts.
 */
#include "stages/06-fishing/Stage06.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/BoxedNumber.h"
#include "core/D.h"
#include "core/SoundManager.h"
#include "core/Utility.h"
#include "engine/action/Actions.h"
#include "engine/base/Random.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/TextureCache.h"
#include "play/GameScene.h"
#include "play/StageRegistry.h"

namespace {

const jiffy::StageRegistrar registrar(6, &Stage06::create);

// The biting lane of each of the twelve rounds, drawn in random order.
constexpr std::array kRoundLanes = {0, 0, 0, 1, 1, 1, 2, 2, 2, 2, 0, 1};
constexpr float kJerk = 0.2f;             // g along y, strictly more
constexpr float kCheckInterval = 0.05f;   // s between looks at the jerk
constexpr float kEarlyTapPenalty = 1.0f;  // s, arcade mode
constexpr float kBasePause = 1.0f;        // s, shorter by a step each round
constexpr float kPauseStep = 0.1f;
constexpr int kRoundHandlerPriority = -1;  // before the standard handlers, the pause overlay too
constexpr float kButtonMargin = 30;        // points, left and right of retry and pause
constexpr std::uint8_t kPanelAlpha = 204;
constexpr const char* kReelSound = "06_reelin.mp3";
constexpr const char* kCatchSound = "06_catchFish.mp3";

}  // namespace

Stage06::Stage06() : sounds_({kCatchSound, kReelSound}) {
    addStageThresholds(6);
    controlDemoKind = 0;
}

Stage06::~Stage06() {
    // Both registrations have to go with the stage, or the dispatcher could call an object that no
    // longer exists.
    eng::TouchDispatcher::shared().removeHandlers(this);
    eng::TouchDispatcher::shared().removeAccelerometerHandler(this);
}

// --- the scene

void Stage06::initStage() {
    roundTimeSum_ = 0;
    jerk_ = 0;

    eng::Sprite* background = jiffy::makeSprite("06_bg.png");
    background->setAnchorPoint({0, 0});
    background->setPosition(0, 0);
    addChild(background, -1);

    buildAnglers();
    buildPullPanel();

    setIsTimerAutoStart(false);
    setScoreMode(SCORE_MODE_MILLISECONDS);
    startTutorial();
}

// An angler over each lane with its rod and bobber, and the press mark on each colour button.
void Stage06::buildAnglers() {
    const float W = D::W();
    auto* lastButton = static_cast<eng::Node*>(colorButtons->at(colorButtons->size() - 1));
    const float b = lastButton->contentSize().height;
    for (int i = 0; i < 3; ++i) {
        const std::size_t lane = std::size_t(i);
        eng::Sprite* angler = jiffy::makeSprite("06_manback.png");
        const float anglerH = angler->contentSize().height;
        angler->setPosition(W * float(2 * i + 1) / 6, b + 0.49f * anglerH);
        addChild(angler, 3);
        anglers_[lane] = angler;

        eng::Sprite* rod = jiffy::makeSprite("06_fishingrod.png");
        // Anchored at its foot, so that the dip in bitingAnimation shortens the rod towards the
        // angler.
        rod->setAnchorPoint({0.5f, 0});
        rod->setPosition(W * (0.18f + 0.33f * float(i)), b + 0.96f * anglerH);
        addChild(rod, 2);
        rods_[lane] = rod;

        eng::Sprite* bobber = jiffy::makeSprite("06_water01.png");
        const eng::Size rodSize = rod->contentSize();
        bobber->setPosition(rod->position() + eng::Vec2{-0.5f * rodSize.width, 0.45f * rodSize.height});
        addChild(bobber, 1);
        bobbers_[lane] = bobber;
    }
    for (eng::Object* item : *colorButtons) {
        auto* button = static_cast<eng::Node*>(item);
        eng::Sprite* press = jiffy::makeSprite("06_press.png");
        press->setPosition(button->contentSize().width / 2, button->contentSize().height / 2);
        button->addChild(press);
    }
}

// The dark panel that asks for a pull, with the phone that shows how.
void Stage06::buildPullPanel() {
    const float H = D::H();
    pullPanel_ = eng::LayerColor::create({0, 0, 0, kPanelAlpha});
    auto* lastButton = static_cast<eng::Node*>(colorButtons->at(colorButtons->size() - 1));
    pullPanel_->setContentSize({0.96f * lastButton->contentSize().width, H});
    pullPanel_->setVisible(false);
    addChild(pullPanel_, 19);
    const eng::Size panel = pullPanel_->contentSize();
    eng::Sprite* pull = jiffy::makeSprite("06_pull.png");
    pull->setPosition(0.5f * panel.width, 0.4f * panel.height);
    pullPanel_->addChild(pull);
    phone_ = jiffy::makeSprite("06_phone01.png");
    phone_->setAnchorPoint({0.5f, 0.2f});
    phone_->setPosition(0.5f * panel.width, D::CY());
    pullPanel_->addChild(phone_);

    std::vector<eng::Ref<eng::SpriteFrame>> frames;
    for (const char* picture : {"06_phone01.png", "06_phone02.png"})
        if (eng::Texture* texture = eng::TextureCache::shared().addImage(Utility::addSuffix(picture)))
            frames.emplace_back(eng::SpriteFrame::create(texture));
    // With neither picture loaded, phoneAnimation_ stays null and startPull shows the phone
    // without movement.
    if (!frames.empty()) {
        phoneAnimation_ = eng::Animation::create(std::move(frames), 0.3f);
        phoneAnimation_->setRestoreOriginalFrame(false);
    }
}

// --- an attempt

void Stage06::resetStage() {
    // Ends what an earlier attempt left pending before flags and table are set anew, since a retry
    // can come in the middle of a round.
    cleanup();
    removeRoundHandler();
    StageLayer::resetStage();
    stopPull();
    // The wait limits are in hundredths of a second, both ends included.
    biteWaitMax_ = 100;
    biteWaitMin_ = 30;
    unschedule(&Stage06::checkNowPos);
    roundTimeSum_ = 0;
    tapsLive_ = false;
    hooked_ = false;
    showLanes();
    removeExtras();

    roundsPerStep = 1;
    basePause = kBasePause;
    pauseStep = kPauseStep;
    roundTable->clear();  // a retry in mid-play starts from twelve rows again
    for (int lane : kRoundLanes) roundTable->add(BoxedNumber<int>::numberWithValue(lane));
    startToPlay();
}

// Undoes what a bite and a catch do to the lanes: the rod may have stopped in mid-dip, and rod,
// bobber and angler may be hidden behind the sprites that stood in for them.
void Stage06::showLanes() {
    for (std::size_t lane = 0; lane < 3; ++lane) {
        rods_[lane]->stopAllActions();
        rods_[lane]->setScaleY(1);
        rods_[lane]->setVisible(true);
        bobbers_[lane]->stopAllActions();
        bobbers_[lane]->setVisible(true);
        anglers_[lane]->setVisible(true);
    }
}

// For sprites that last no longer than a round, such as the ripple and the fish: extras_ remembers
// them so that removeExtras can take them off together.
void Stage06::addExtra(eng::Node* node, int z) {
    addChild(node, z);
    extras_.emplace_back(node);
}

void Stage06::removeExtras() {
    for (const auto& node : extras_) node->removeFromParent(true);
    extras_.clear();
}

// --- the round's own touch handler

void Stage06::registerWithTouchDispatcher() {
    // Touches are switched off and on in mid-play, which registers the handlers afresh; the flag
    // brings the round's own one back along with the standard one.
    StageLayer::registerWithTouchDispatcher();
    if (roundHandlerOn_) eng::TouchDispatcher::shared().addTargetedHandler(this, kRoundHandlerPriority, true);
}

void Stage06::addRoundHandler() {
    roundHandlerOn_ = true;
    if (isRunning()) eng::TouchDispatcher::shared().addTargetedHandler(this, kRoundHandlerPriority, true);
}

// The dispatcher removes both kinds at once; the standard one comes back if touches are on.
void Stage06::removeRoundHandler() {
    // Cleared first, or the registration below would bring the round's handler straight back.
    roundHandlerOn_ = false;
    if (!isRunning()) return;
    eng::TouchDispatcher::shared().removeHandlers(this);
    if (isTouchEnabled()) registerWithTouchDispatcher();
}

// Sees a touch before the standard handlers do and, by returning true, keeps it from them; that is
// why it has to serve retry and pause itself. Returning false lets the touch through.
bool Stage06::touchBegan(eng::Touch* touch) {
    if (isPauseOverlayShown()) return false;  // its buttons lie below
    if (LeftFailRightPassMode) {
        StageLayer::touchesBegan({touch});
        return false;
    }
    const eng::Vec2 p = touch->location();
    // Taps up to this height are play, higher ones are for the buttons: with the pause button at y
    // 900 and 40 high, the border is 820. Without that button the whole height is play.
    const float strip = pauseButton ? pauseButton->y() - 2 * pauseButton->contentSize().height : D::H();
    if (p.y <= strip) {
        stageClick(p);
        return true;
    }
    if (gameStatus > GAME_STATUS_COUNT_IN && retryButton &&
        Utility::getBoundingBox(retryButton, kButtonMargin, 0).containsPoint(p)) {
        SoundManager::playEffect("gen_click.mp3");
        setTouchEnabled(false);
        resetStage();
    } else if (pauseButton && Utility::getBoundingBox(pauseButton, kButtonMargin, 0).containsPoint(p)) {
        SoundManager::playEffect("gen_click.mp3");
        if (GameScene* host = playHost()) host->pause(false);
    }
    return true;
}

// --- a round

void Stage06::goNextRound() {
    setAccelerometerEnabled(false);
    setAccelerometerEnabled(true);
    jerk_ = 0;
    reference_ = latest_;
    biteLane_ = 0;
    bitten_ = hooked_ = referenceTaken_ = false;
    tapsLive_ = false;
    ++roundCount;
    resetTimerModeTimer();

    auto& random = eng::Random::shared();
    // The table must still hold a row here, as the index is a remainder by its size.
    const std::size_t row = std::size_t(random.next()) % roundTable->size();
    addRoundHandler();
    const float k = float(roundCount);
    const int spread = biteWaitMax_ - biteWaitMin_ + 1;
    // The random part is 0.30 to 1.00 s, one of 71 values. The fixed part shrinks with the rounds:
    // 0.9 s in round 1, so 1.2 to 1.9 s together, and 0.1 s from round 9 on, so 0.4 to 1.1 s.
    float wait = std::max(0.1f, 1.0f - 0.1f * k) + float(random.next() % spread + biteWaitMin_) * 0.01f;
    wait = std::max(wait, 0.1f);

    const int lane = static_cast<BoxedNumber<int>*>(roundTable->at(row))->getValue();
    tapsLive_ = true;
    biteLane_ = lane;
    eng::Sprite* rod = rods_[std::size_t(lane)];
    eng::Sprite* bobber = bobbers_[std::size_t(lane)];
    // Picture, bitten_ and clock change in one chain, so the time runs from the moment the bite
    // shows. The chain belongs to the rod, where showLanes can stop it on a retry.
    rod->runAction(eng::sequence(eng::delay(wait), eng::call([this, rod] { bitingAnimation(rod); }),
                                 eng::call([this, bobber] { waveAnimation(bobber); }),
                                 eng::call([this] { startTimer(); })));
    // Taken out as the round starts, so an empty table in catchFish means that this round was the
    // last.
    roundTable->removeAt(row);
}

// The rod dips and springs back, reeling noisily, until the fish is out.
void Stage06::bitingAnimation(eng::Node* rod) {
    rod->runAction(eng::repeatForever(eng::sequence(eng::scaleTo(0.1f, 1, 0.7f), eng::scaleTo(0.1f, 1, 0.9f),
                                                    eng::call([this] { playReelinSound(); }))));
}

void Stage06::waveAnimation(eng::Node* bobber) {
    bobber->setVisible(false);
    bitten_ = true;
    eng::Sprite* ripple = jiffy::makeSprite("06_water02.png");
    ripple->setPosition(bobber->x(), 0.95f * bobber->y());
    addExtra(ripple, bobber->zOrder());
    ripple->runAction(eng::repeatForever(eng::sequence(eng::scaleTo(0.1f, -1, 1), eng::scaleTo(0.1f, 1, 1))));
}

void Stage06::startTimer() {
    startTimeModeTimer();  // the round's value counts from the bite
}

void Stage06::playReelinSound() {
    SoundManager::playEffect(kReelSound);
}

void Stage06::stageClick(eng::Vec2 location) {
    if (gameStatus != GAME_STATUS_PLAYING || !tapsLive_) return;
    if (!bitten_) {
        if (instantFail("INSTANT_FAIL_STAGE06_NO_FISH")) return;
        roundScore += kEarlyTapPenalty;
        updateScoreLb(roundScore);
        displayRoundResult(ROUND_RESULT_BAD, true, 0.5f);
        return;  // the round goes on
    }
    // The first tap after the bite, in any lane, sets the level the jerk is measured from.
    if (!referenceTaken_) {
        // Set once a round, so later taps neither move the level nor schedule the check again. A
        // tap in a wrong lane sets it too, but checkNowPos goes on waiting for hooked_.
        referenceTaken_ = true;
        reference_ = latest_;
        schedule(&Stage06::checkNowPos, kCheckInterval);
    }
    if (laneAt(location.x) != biteLane_) return;  // a wrong lane costs nothing
    hooked_ = true;
    tapsLive_ = false;
    startPull();
}

int Stage06::laneAt(float x) {
    const float W = D::W();
    return jiffy::laneBetween(x, 0.33f * W, 0.67f * W, jiffy::OnBorder::Right);
}

// The dark strip over the biting lane shows how to pull: the phone jerked towards you.
void Stage06::startPull() {
    auto* button = static_cast<eng::Node*>(colorButtons->at(std::size_t(biteLane_)));
    pullPanel_->setPosition(button->x() - 0.5f * button->contentSize().width, 0);
    if (phoneAnimation_) phone_->runAction(eng::repeatForever(eng::animate(phoneAnimation_)));
    pullPanel_->setVisible(true);
}

void Stage06::stopPull() {
    // Also ends the phone's endless animation; otherwise startPull would add another one on top of
    // it in the next round.
    pullPanel_->cleanup();
    pullPanel_->setVisible(false);
}

void Stage06::didAccelerate(const eng::Acceleration& reading) {
    if (reading.timestamp == 0) return;
    // With a reference of 0.10 and a reading of -0.15 the jerk is 0.25, which is enough; exactly
    // 0.2 is not.
    jerk_ = reference_.y - reading.y;
    latest_ = reading;
}

// Takes a jerk in either direction, but lets it count only once the biting lane has been tapped.
// It unschedules itself before the judge runs, so that one pull gives one catch.
void Stage06::checkNowPos(float) {
    if (!(std::abs(jerk_) > kJerk) || !hooked_) return;
    jerk_ = 0;
    unschedule(&Stage06::checkNowPos);
    // Stops the dipping and with it the reeling noise, which is part of the same repeated
    // sequence.
    rodOf(biteLane_)->stopAllActions();
    stopTimerModeTimer();  // the round's value is the reaction time
    stopPull();
    checkAnswer(0);
}

void Stage06::checkAnswer(float) {
    tapsLive_ = false;
    // Done before the catch is shown, so that switching touches off and on in catchFish restores
    // the standard handler alone.
    removeRoundHandler();
    if (gameStatus == GAME_STATUS_PLAYING && hooked_) catchFish();
}

float Stage06::catchPause() const {
    // 0.9 s in round 1, falling to 0.1 s from round 9 on.
    return std::max(0.1f, 1.0f - 0.1f * float(roundCount));
}

float Stage06::smileBeat() const {
    // The same fall as in catchPause, but it stops at 0.4 s, from round 6 on, so that the smile
    // can still be seen.
    return std::max(0.4f, 1.0f - 0.1f * float(roundCount));
}

void Stage06::catchFish() {
    setTouchEnabled(false);
    setTouchEnabled(true);
    removeExtras();
    SoundManager::playEffect(kCatchSound);
    eng::Sprite* rod = rods_[std::size_t(biteLane_)];
    rod->setVisible(false);

    // The three pictures take turns: round 1 shows 02, round 2 shows 03, round 3 shows 01.
    eng::Sprite* fish = jiffy::makeSprite(fmt::format("06_success{:02d}.png", roundCount % 3 + 1));
    fish->setAnchorPoint({0.5f, 0.4f});
    fish->setScale(0.01f);
    fish->setPosition(D::Center());
    addExtra(fish, 4);
    fish->runAction(eng::scaleTo(0.15f, 1));

    eng::Sprite* line = jiffy::makeSprite("06_fishline.png");
    const eng::Size rodSize = rod->contentSize();
    line->setPosition(rod->position() + eng::Vec2{-0.55f * rodSize.width, 0.45f * rodSize.height});
    addExtra(line, 2);

    eng::Sprite* angler = anglers_[std::size_t(biteLane_)];
    const float s = smileBeat(), p = catchPause();
    // In round 1 both s and p are 0.9: the smile comes at 0.2 s, the grade at 0.92 s and the end
    // of the round at 1.84 s. The sequence runs on the angler, whom manSmileAnimation hides but
    // does not remove, so it goes on to its end.
    angler->runAction(eng::sequence(
        eng::delay(0.2f), eng::call([this, angler] { manSmileAnimation(angler); }), eng::delay(0.8f * s),
        eng::call([this] { showNowTimeAndLight(); }), eng::delay(p + 0.02f), eng::call([this] {
            if (!roundTable->empty())
                displayPassRound();
            else
                displayPassGame();
        })));
}

// The angler turns round beaming and bobs up and down with joy.
void Stage06::manSmileAnimation(eng::Node* angler) {
    angler->setVisible(false);
    eng::Sprite* smile = jiffy::makeSprite("06_smileman.png");
    const eng::Vec2 down = angler->position(), up = {angler->x(), 1.1f * angler->y()};
    smile->setPosition(up);
    addExtra(smile, angler->zOrder());
    const float s = smileBeat();
    smile->runAction(eng::sequence(eng::delay(0.5f * s), eng::moveTo(0.12f * s, down),
                                   eng::moveTo(0.12f * s, up), eng::moveTo(0.12f * s, down),
                                   eng::moveTo(0.12f * s, up)));
}

// s = (MIN - MAX) / 5 on the reaction time in ms.
void Stage06::showNowTimeAndLight() {
    // Has to be read before displayPassRound or displayPassGame, where countAvgTotalTime clears
    // roundScore.
    const float ms = roundScore * 1000;
    displayRoundResult(jiffy::fiveStepGrade(ms, minThreshold(), maxThreshold()), true, catchPause());
}

void Stage06::countAvgTotalTime() {
    roundTimeSum_ += roundScore + totalScore;  // the total carries the early taps' seconds
    roundScore = 0;
    totalScore = 0;
}

void Stage06::executePunish() {}

// --- the ends of a round and of the play

void Stage06::displayPassRound() {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    StageLayer::displayPassRound();
    showLanes();
    removeExtras();
    countAvgTotalTime();
    runAction(eng::sequence(eng::delay(roundPause()), eng::call([this] { startToPlay(); })));
}

void Stage06::displayPassGame() {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    StageLayer::displayPassGame();
    countAvgTotalTime();
    // Follows countAvgTotalTime, which sets totalScore to 0. A sum of 9.6 s over 12 rounds gives
    // 800 ms.
    totalScore = roundTimeSum_ / float(roundCount) * 1000;
    runAction(eng::sequence(eng::delay(1.0f), eng::call([this] { goPass(); })));
}

void Stage06::displayFail() {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    StageLayer::displayFail();
    // Comes before runAction, or it would stop the wait for goFail as well.
    stopAllActions();
    runAction(eng::sequence(eng::delay(0.5f), eng::call([this] { goFail(); })));
}

// --- pause and the rest of the contract

// The phone is the panel's child: it is held too.
void Stage06::pause() {
    StageLayer::pause();
    holdForPause(phone_);
}

void Stage06::resume() {
    StageLayer::resume();
}

// Nothing to defer here: checkNowPos calls the judge directly once the jerk has come.
void Stage06::delayToCheckAnswer() {}

void Stage06::startTutorial() {
    StageLayer::startTutorial();
}

void Stage06::stopTutorial() {
    StageLayer::stopTutorial();
}
