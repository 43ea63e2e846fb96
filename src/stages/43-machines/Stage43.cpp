/*
 * Runs three columns of customers from one per-frame check and one tap handler. update reads each
 * customer's status, calls a new customer into an empty column and copies most states to the
 * column's arrow. stageClick turns a tap into a column, and checkAnswer acts on what that column's
 * arrow shows, so the arrow links the two paths. The called and served counters decide when the
 * play is passed. A failure stops the timers, and in arcade play goOnAfterPenalty sets the check
 * going again.
 */
#include "stages/43-machines/Stage43.h"

#include "core/D.h"
#include "core/Utility.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/TextureCache.h"
#include "engine/text/BitmapFont.h"
#include "play/StageRegistry.h"

// The first three entries must stay the lane backgrounds, left to right, because initStage picks
// them by lane index. The constructor and destructor walk the whole list, so a picture added here
// is both loaded and released.
const std::array<const char*, 17> kStage43Pictures = {
    "00_Rbg01.jpeg",
    "00_Ybg01.jpeg",
    "00_Bbg01.jpeg",
    "stage43_up.png",
    "00_Bbg02.jpeg",
    "stage43_finish.png",
    "stage43_02fog.png",
    "stage43_01machine_becut.png",
    "stage43_01machine_mask.png",
    "stage43_02machine_becut.png",
    "stage43_02machine_mask.png",
    "stage43_03machine_becut.png",
    "stage43_03machine_mask.png",
    "stage43_01woman_normal.png",
    "stage43_03woman_normal.png",
    "stage43_03woman_successful.png",
    "stage43_03woman_fail.png",
};

namespace {

// Constructing this object registers the stage's create function under number 43; nothing else in
// this file refers to it.
const jiffy::StageRegistrar registrar(43, &Stage43::create);

constexpr float kPassDelay = 1.0f;     // seconds
constexpr float kPenaltyDelay = 1.0f;  // seconds from an arcade penalty to the play going on
// Taken from the sum, not from the mean: 10 off the sum lowers the final score by 10 / 15, about
// 0.67.
constexpr float kArcadePenalty = 10;   // percent
constexpr float kWideLanes = 1.1179f;
constexpr int kDemoThreeLanes = 2;

}  // namespace

Stage43::Stage43() : sounds_({"43_turnOn.mp3", "43_finish.mp3"}) {
    addStageThresholds(43);
    minThreshold_ = minThreshold();
    maxThreshold_ = maxThreshold();
    for (const char* picture : kStage43Pictures) {
        // The texture is cached under the suffixed name but its frame under the plain one, so the
        // rest of the stage can ask for a picture without knowing the suffix. The destructor has
        // to use the same two names.
        eng::Texture* texture = eng::TextureCache::shared().addImage(Utility::addSuffix(picture));
        if (eng::SpriteFrame* frame = eng::SpriteFrame::create(texture))
            eng::SpriteFrameCache::shared().addSpriteFrame(frame, picture);
    }
}

Stage43::~Stage43() {
    for (const char* picture : kStage43Pictures) {
        eng::SpriteFrameCache::shared().removeSpriteFrameByName(picture);
        eng::TextureCache::shared().removeTextureForKey(Utility::addSuffix(picture));
    }
    eng::BitmapFont::removeUnusedFonts();
}

// --- the scene

void Stage43::initStage() {
    controlDemoKind = kDemoThreeLanes;
    setScoreMode(SCORE_MODE_NONE);
    setIsTimerAutoStart(true);
    percentSum_ = 0;
    customersServed_ = 0;
    customersCalled_ = 0;

    const float W = D::getWinSize().width, H = D::H();
    for (int lane = 0; lane < 3; ++lane) {
        eng::Sprite* background = eng::Sprite::createWithSpriteFrameName(kStage43Pictures[std::size_t(lane)]);
        // An empty sprite stands in for a frame that did not load, so the calls below still have
        // an object to work on.
        if (!background) background = eng::Sprite::create();
        background->setPosition(D::W() * float(2 * lane + 1) / 6, H / 2);
        if (D::getPlatMode() <= 1) background->setScaleX(kWideLanes);
        addChild(background, -1);
    }
    // The colour buttons stay and are the columns; each carries its arrow and its machine.
    for (std::size_t i = 0; i < 3; ++i) {
        const auto* button = static_cast<eng::Node*>(colorButtons->at(i));
        // The centres of three equal columns: with W = 600 they are 100, 300 and 500.
        const float x = W * float(2 * i + 1) / 6;
        const float height = button->boundingBox().size.height;
        statusArrows_[i] = S43_BntStatus::create();
        statusArrows_[i]->setPosition(x, height / 2);
        addChild(statusArrows_[i], 20);
        customers_[i] = S43_People::create();
        customers_[i]->setPosition(x, height);
        addChild(customers_[i]);
    }
    startTutorial();
}

// --- an attempt

void Stage43::resetStage() {
    StageLayer::resetStage();
    stopTimerModeTimer();
    percentSum_ = 0;
    customersServed_ = 0;
    customersCalled_ = 0;
    // Forgets a penalty from the attempt before, so that goOnAfterPenalty has no column to clear.
    penaltyColumn_ = -1;
    for (S43_BntStatus* arrow : statusArrows_) arrow->setStatus(kS43_None);
    for (S43_People* customer : customers_) customer->refreshModel();
    startToPlay();
}

// The whole play is a single round, so this only opens the taps and starts the per-frame check.
void Stage43::goNextRound() {
    gameStatus = GAME_STATUS_PLAYING;
    scheduleUpdate();
}

// Both counts must reach fifteen: customers still in the columns have been called but not served.
bool Stage43::allServed() const {
    return customersCalled_ >= kCustomers && customersServed_ >= kCustomers;
}

// --- the per-frame check

void Stage43::update(float) {
    for (std::size_t i = 0; i < 3; ++i) {
        S43_People* customer = customers_[i];
        S43_BntStatus* arrow = statusArrows_[i];
        switch (customer->getStatus()) {
            case kS43_None:
                // The fifteenth customer is called while the count is still 14; after her, empty
                // columns stay empty. Each empty column takes one customer per frame, so if all
                // three are empty at the start, the first frame raises the count from 0 to 3.
                if (customersCalled_ <= kCustomers - 1) {
                    customersCalled_ += 1;
                    customer->setStatus(nullptr, kS43_Arriving);
                    arrow->setStatus(kS43_Arriving);
                } else {
                    arrow->setStatus(kS43_None);
                }
                break;
            case kS43_Arriving:
                break;
            case kS43_Leaving:
            case kS43_Waiting:
            case kS43_Finished:
                arrow->setStatus(customer->getStatus());
                break;
            case kS43_Running:
                arrow->setStatus(allServed() ? kS43_None : kS43_Running);
                break;
            case kS43_Failed:
                // Stops this check as well, so the same failure is not reported again in the next
                // frame. It has to come before callInstantFail, which may schedule
                // goOnAfterPenalty; the other order would cancel that too. The return leaves the
                // remaining columns and the pass check alone.
                unscheduleAllTimers();
                callInstantFail("INSTANT_FAIL_STAGE43_FAIL", int(i));
                return;
            case kS43_TimedOut:
                unscheduleAllTimers();
                callInstantFail("INSTANT_FAIL_STAGE43_TIMEOUT", int(i));
                return;
        }
    }
    if (allServed()) {
        // Without this the pass would be announced again in each frame until goPassLater runs.
        unscheduleUpdate();
        displayPassGame();
    }
}

// --- taps

void Stage43::stageClick(eng::Vec2 location) {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    // Taps are shut out while this one is handled. checkAnswer opens them again on each path but
    // the early tap, where callInstantFail has set the status.
    gameStatus = GAME_STATUS_READY;
    const double x = location.x, W = D::W();
    tappedColumn_ =
        jiffy::laneBetween(x, W * 0.3333333333333333, W * 0.6666666666666666, jiffy::OnBorder::Right);
    checkAnswer();
}

// Decides by the arrow, not by the customer. A tap on a waiting column sets the arrow to running
// at once, without waiting for update, so a quick second tap there already counts as a tap on a
// running machine.
void Stage43::checkAnswer() {
    S43_People* customer = customers_[std::size_t(tappedColumn_)];
    S43_BntStatus* arrow = statusArrows_[std::size_t(tappedColumn_)];
    switch (arrow->getStatus()) {
        case kS43_Running:
            if (allServed()) break;
            unscheduleAllTimers();
            callInstantFail("INSTANT_FAIL_STAGE43_EARLY", tappedColumn_);
            return;
        case kS43_Waiting:
            customer->setStatus(nullptr, kS43_Running);
            arrow->setStatus(allServed() ? kS43_None : kS43_Running);
            break;
        case kS43_Finished:
            // Counted before allServed is asked below, so the release of the fifteenth customer
            // already clears the arrow.
            customersServed_ += 1;
            percentSum_ += customer->getPercentage();
            customer->setStatus(nullptr, kS43_Leaving);
            arrow->setStatus(allServed() ? kS43_None : kS43_Waiting);
            break;
        default:
            break;
    }
    gameStatus = GAME_STATUS_PLAYING;
}

// --- failing

void Stage43::callInstantFail(const char* reason, int column) {
    gameStatus = GAME_STATUS_FAILED;
    // A true result ends the handling here; the lines below are the arcade penalty, after which
    // the play goes on.
    if (instantFail(reason)) return;
    gameStatus = GAME_STATUS_FAILED;
    displayRoundResult(ROUND_RESULT_BAD);
    percentSum_ -= kArcadePenalty;
    penaltyColumn_ = column;
    scheduleOnce(&Stage43::goOnAfterPenalty, kPenaltyDelay);
}

// Arcade play: the customer who failed leaves with nothing but the penalty (she counts as served,
// so the play still ends with the fifteenth), her column starts empty, and the check goes on.
void Stage43::goOnAfterPenalty(float) {
    StageLayer::displayPassRound();
    if (penaltyColumn_ >= 0) {
        S43_People* customer = customers_[std::size_t(penaltyColumn_)];
        // The count is read before refreshModel and written back plus one, so the result is one
        // more than before whatever happens in between.
        const int served = customersServed_;
        customer->refreshModel();
        statusArrows_[std::size_t(penaltyColumn_)]->setStatus(kS43_None);
        customersServed_ = served + 1;
        penaltyColumn_ = -1;
    }
    gameStatus = GAME_STATUS_PLAYING;
    scheduleUpdate();
}

// --- the end

void Stage43::displayPassGame() {
    stopTimerModeTimer();
    gameStatus = GAME_STATUS_PASSED;
    // The divisor is fixed, so a customer lost to a penalty weighs as 0. Fourteen released at 80
    // and one penalty give (1120 - 10) / 15 = 74.
    totalScore = percentSum_ / kCustomers;
    scheduleOnce(&Stage43::goPassLater, kPassDelay);
}

void Stage43::goPassLater(float) {
    goPass();
}

// --- pause: each column's pictures and steam lie deeper than the base reaches

void Stage43::pause() {
    StageLayer::pause();
    for (S43_People* customer : customers_) {
        holdForPause(customer);
        holdBelowForPause(customer);
    }
}

void Stage43::resume() {
    StageLayer::resume();
}
