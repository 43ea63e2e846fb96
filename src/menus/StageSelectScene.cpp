/*
 * Runs the stage selection screen: a strip of pages that follows the finger, snaps to a page and
 * starts the tapped stage. init builds the pages and leaves touch off. onEnter then slides to the
 * first page with a new unlock, if there is one, and checkPageUnlock plays the unlock shows and
 * the new-record stamp. canSelectStageNow turns touch on, either at once or when a show ends. The
 * strip node also carries the timer for the jumping S letters, so stopping its actions stops that
 * timer as well as a slide.
 */
#include "menus/StageSelectScene.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/D.h"
#include "core/DataManager.h"
#include "core/SoundManager.h"
#include "core/Utility.h"
#include "engine/action/Actions.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "host/AlertManager.h"
#include "menus/HomeScene.h"
#include "menus/MenuKit.h"
#include "menus/ModeSelectLayer.h"
#include "menus/SlidePageLayer.h"
#include "menus/StageItem.h"
#include "menus/StageSelectLayer.h"
#include "play/GameScene.h"

namespace {

constexpr const char* kPreloaded[] = {"PassHighScoreStamp.mp3", "unlock.mp3", "chainDrop.mp3", "newPop.mp3",
                                      "08_jackpotStop.mp3"};
constexpr int kUnloaded = 4;  // the first four; the jackpot stop stays loaded
constexpr int kTouchPriority = std::numeric_limits<int>::min() + 1;
constexpr float kDragStart = 0.01f;        // of W: a finger that moves further drags the strip
constexpr float kForwardTurn = 0.3f;       // of a page: a drag further than this turns the page
constexpr float kBackwardTurn = 0.7f;      // the same, measured from the page before
constexpr float kMoveTimePerWidth = 0.3f;  // s per screen width travelled
constexpr float kShortestMove = 0.02f;     // s
constexpr std::uint8_t kDimDot = 100;
constexpr float kDotsLeft = 0.3895f, kDotStep = 0.07f, kDotsHeight = 0.1f;  // of W and H
constexpr float kStampHold = 2.5f;   // s an unlock show waits for a stamp on its page
constexpr float kFirstJumpWait = 3;  // s after entering without shows

// True when the page has the record stage as an open tile whose unlock show is not still due,
// which is the tile that gets the stamp.
bool holdsStamp(const StageSelectLayer* page, int recordStage) {
    for (const StageItem* item : page->items())
        if (item->unlocked && !item->newlyUnlocked && item->stageId == recordStage) return true;
    return false;
}

}  // namespace

eng::Scene* StageSelectScene::scene() {
    eng::Scene* scene = eng::Scene::create();
    if (StageSelectScene* layer = create()) scene->addChild(layer);
    return scene;
}

StageSelectScene::StageSelectScene() {
    // Runs before init, so the pages read the lock list only after this check.
    DataManager::checkUnlockStage();
    for (const char* effect : kPreloaded) SoundManager::preloadEffect(effect);
}

StageSelectScene::~StageSelectScene() {
    // The last entry is skipped because showStageTitle starts that sound right before the scene is
    // replaced.
    for (int i = 0; i < kUnloaded; ++i) SoundManager::unloadEffect(kPreloaded[i]);
}

// Opens on the page of the stage last chosen. With none it is page 1, and with a stage from
// outside the current pack it is the last page.
int StageSelectScene::entryPage() const {
    const int current = DataManager::getIntegerForKey(SAVE_KEY_CURRENT_STAGE);
    if (current == 0) return 1;
    const std::vector<int>& order =
        jiffy::menus::packOrder(DataManager::getBoolForKey(SAVE_KEY_EXTREME_PACK));
    const auto found = std::find(order.begin(), order.end(), current);
    if (found == order.end()) return kPages;
    const int p = int(found - order.begin());
    int page = p / jiffy::menus::kPageSize + 1;
    const bool lastOfPage = (p + 1) % jiffy::menus::kPageSize == 0;
    // After the last stage of a page the next page is shown if its first stage is open and
    // unplayed: p = 5 is on page 1, but an unplayed open position 6 gives page 2. The last stage
    // of the pack has no successor, so the bound also keeps p + 1 inside the order.
    if (lastOfPage && p < jiffy::menus::kPackSize - 1) {
        const std::vector<int> locks =
            jiffy::menus::readNumbers(DataManager::getStringForKey(SAVE_KEY_LOCK_LIST)->text());
        const bool nextOpen = std::size_t(p) + 1 < locks.size() && locks[std::size_t(p) + 1] > 0;
        if (nextOpen && DataManager::getCompareKeyOfStage(order[std::size_t(p) + 1]) == 0) page = p / 6 + 2;
    }
    return std::min(page, kPages);
}

bool StageSelectScene::init() {
    if (!eng::Layer::init()) return false;
    setKeypadEnabled(true);
    eng::Sprite* background = jiffy::menus::picture("select_bg01.jpg");
    background->setPosition(D::Center());
    addChild(background, -1);
    backButton_ = jiffy::menus::picture("select_button.png");
    backButton_->setPosition(0.12f * D::W(), 0.93f * D::H());
    addChild(backButton_, 3);

    // Needed before the loop, which uses it to place the strip and to choose the bright dot.
    nowPageIdx_ = entryPage();
    pageContainer_ = eng::Node::create();
    addChild(pageContainer_, 1);
    unlockPage_ = -1;
    totalWidth_ = 0;
    const float w = jiffy::menus::pictureSize("select_normal_bg.jpg").width;
    for (int k = 1; k <= kPages; ++k) {
        StageSelectLayer* page = StageSelectLayer::create();
        pageContainer_->addChild(page, 1);
        page->prepareSelectStage(k);
        page->setTitle();
        totalWidth_ += w;
        page->setPosition(float(k - 1) * w, 0);
        if (k == 1) {
            // Strip position that centres page 1; later pages are reached by subtracting whole
            // page widths from its x. It is set inside the loop because it needs the size of a
            // real page.
            basePosition_ = {(D::W() - page->contentSize().width) / 2,
                             (D::H() - page->contentSize().height) / 2};
            pageContainer_->setPosition(basePosition_.x - float(nowPageIdx_ - 1) * w, basePosition_.y);
        }
        // Keeps the lowest page with a new unlock. Pages after it are not asked, but their tiles
        // were already flagged by prepareSelectStage, so their shows play too.
        if (unlockPage_ == -1 && page->findUnlockStage()) unlockPage_ = k;
        pages_.push_back(page);
        eng::Sprite* dot = jiffy::menus::picture("select_round.png");
        dot->setPosition(D::W() * (kDotsLeft + kDotStep * float(k - 1)), kDotsHeight * D::H());
        if (k != nowPageIdx_) dot->setOpacity(kDimDot);
        addChild(dot, 3);
        pageDots_.push_back(dot);
        page->checkLockMethod();
    }
    setTouchMode(eng::TouchMode::OneByOne);
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    // Stays off until canSelectStageNow, so no drag can disturb the opening slide and shows.
    setTouchEnabled(false);
    return true;
}

void StageSelectScene::onEnter() {
    eng::Layer::onEnter();
    if (DataManager::getBoolForKey(SAVE_KEY_SWIPE_HINT)) showSwipeHint();
    // The slide calls checkPageUnlock when it arrives. Without a new unlock it is called directly,
    // as there may still be a record to stamp.
    if (unlockPage_ != -1)
        moveToTargetPage(unlockPage_ - 1, true);
    else
        checkPageUnlock();
}

void StageSelectScene::onEnterTransitionDidFinish() {
    eng::Layer::onEnterTransitionDidFinish();
    eng::Director::shared().purgeCachedData();
}

void StageSelectScene::showSwipeHint() {
    swipeHint_ = SlidePageLayer::create();
    if (!swipeHint_) return;
    // Must come before startHandMotion, which does nothing while there is no hand.
    swipeHint_->createSprite();
    swipeHint_->setPosition(0, 0);
    addChild(swipeHint_, 3);
    swipeHint_->addBg();
    swipeHint_->startHandMotion();
}

// Clears the saved flag as well, so the hint does not come back on the next visit.
void StageSelectScene::removeSwipeHint() {
    DataManager::setBoolForKey(SAVE_KEY_SWIPE_HINT, false);
    if (swipeHint_) swipeHint_->removeFromParent();
    swipeHint_ = nullptr;
}

bool StageSelectScene::touchBegan(eng::Touch* touch) {
    if (jiffy::menus::hitsBackButton(backButton_, touch->location())) {
        jiffy::menus::playClick();
        eng::Director::shared().replaceScene(HomeScene::scene());
        return true;
    }
    if (!tracking_) {
        tracking_ = true;
        trackedTouch_ = touch;
        touchStart_ = touch->location();
        // Lets the finger catch a strip that is still sliding. It also stops the jump timer, which
        // the snap at the end of the touch starts again.
        pageContainer_->stopAllActions();
    }
    return true;
}

void StageSelectScene::touchMoved(eng::Touch* touch) {
    if (touch != trackedTouch_) return;
    if (!dragging_) {
        // The move that starts a drag does not move the strip.
        if (std::fabs(touch->location().x - touchStart_.x) > kDragStart * D::W()) dragging_ = true;
        return;
    }
    const float dx = touch->location().x - touch->previousLocation().x;
    pageContainer_->setPosition(pageContainer_->x() + dx, pageContainer_->y());
}

void StageSelectScene::touchEnded(eng::Touch* touch) {
    // The direction is forward when the finger ended left of its start. The snap also runs after a
    // plain tap, because touchBegan stopped the strip's actions.
    checkPagePosition(touchStart_.x - touch->location().x > 0, 0);
    // Once a drag has begun, lifting the finger over a tile does not open it.
    if (!dragging_ && touch == trackedTouch_) {
        for (StageSelectLayer* page : pages_)
            if (page->touchBegan(touch)) break;
    }
    endTracking();
}

void StageSelectScene::touchCancelled(eng::Touch* touch) {
    checkPagePosition(touchStart_.x - touch->location().x > 0, 0);
    endTracking();
}

void StageSelectScene::endTracking() {
    trackedTouch_ = nullptr;
    tracking_ = false;
    dragging_ = false;
}

// Picks the page to snap to from the strip's position. In both directions a drag of more than 30%
// of a page turns it. With pages 640 wide, going forward 200 from page 2 gives offset 840, c = 2
// and rest 200, above 192, so page 3. Going back 200 gives offset 440, c = 1 and rest 440, not
// above 448, so page 1.
void StageSelectScene::checkPagePosition(bool forward, int extraPages) {
    const float w = totalWidth_ / kPages;
    const float offset = basePosition_.x - pageContainer_->x();
    const int c = int(offset / w + 1);
    const float rest = offset - float(c - 1) * w;
    int page = c;
    if (forward) {
        if (rest > kForwardTurn * w) {
            page = c + 1;
            if (DataManager::getBoolForKey(SAVE_KEY_SWIPE_HINT)) removeSwipeHint();
        }
        page += extraPages;
    } else {
        if (rest > kBackwardTurn * w) page = c + 1;
        page -= extraPages;
    }
    // A drag beyond either end gives a page number outside the range; the clamp brings the strip
    // back to the first or last page.
    nowPageIdx_ = std::clamp(page, 1, kPages);
    moveToTargetPage(nowPageIdx_ - 1, false);
}

// Takes an index from 0, while nowPageIdx_ counts from 1. The time grows with the distance: one
// screen width takes 0.3 s, and a strip already in place still gets 0.02 s.
void StageSelectScene::moveToTargetPage(int index, bool thenShows) {
    const eng::Vec2 target{basePosition_.x - float(index) * totalWidth_ / kPages, basePosition_.y};
    const float duration =
        std::max(kShortestMove, kMoveTimePerWidth * std::fabs(pageContainer_->x() - target.x) / D::W());
    // Drops an earlier slide and its pending jump timer; otherwise two slides would pull at the
    // strip and two jump loops would run.
    pageContainer_->stopAllActions();
    eng::IntervalAction* move = eng::easeIn(eng::moveTo(duration, target), 0.5f);
    if (thenShows)
        pageContainer_->runAction(eng::sequence(move, eng::call([this] { checkPageUnlock(); })));
    else
        pageContainer_->runAction(eng::sequence(move, eng::delay(1), eng::call([this] { randomJumpS(); })));
    for (std::size_t i = 0; i < pageDots_.size(); ++i)
        pageDots_[i]->setOpacity(int(i) == index ? 255 : kDimDot);
}

void StageSelectScene::checkPageUnlock() {
    // Read once up front, because stampNewRecord sets the saved value to 0 during the loop.
    const int recordStage = DataManager::getIntegerForKey(SAVE_KEY_NEW_RECORD_STAGE);
    int shows = 0;
    bool started = false;
    // Goes from the last tile of the last page to the first, so the tile furthest along gets order
    // "0" and with it the sounds.
    for (int k = kPages - 1; k >= 0; --k) {
        StageSelectLayer* page = pages_[std::size_t(k)];
        const bool pageHasStamp = recordStage != 0 && holdsStamp(page, recordStage);
        const auto& items = page->items();
        for (int i = int(items.size()) - 1; i >= 0; --i) {
            StageItem* item = items[std::size_t(i)];
            if (item->newlyUnlocked) {
                DataManager::finishUnlockStage(item->stageId);
                // Cleared before the show starts, so another pass would not play it again.
                item->newlyUnlocked = false;
                const std::string order = std::to_string(shows);
                // A stamp on the same page plays first; the first item of a page never waits.
                if (pageHasStamp && i > 0)
                    item->runAction(eng::sequence(eng::delay(kStampHold), eng::call([item, order] {
                                                      item->startDisplayUnlock(order);
                                                  })));
                else
                    item->startDisplayUnlock(order);
                ++shows;
                started = true;
            } else if (item->unlocked && recordStage != 0 && item->stageId == recordStage) {
                // The stamp hands touch back itself only if nothing started before it. Otherwise
                // an unlock show is already due to do so at its end.
                stampNewRecord(item, !started);
                started = true;
            }
        }
    }
    if (started) return;
    // Nothing to show, so touch comes on at once and the jump loop starts after 3 s. When shows
    // did start, the loop waits for the next page move.
    canSelectStageNow();
    pageContainer_->runAction(
        eng::sequence(eng::delay(kFirstJumpWait), eng::call([this] { randomJumpS(); })));
}

void StageSelectScene::stampNewRecord(StageItem* item, bool firstShow) {
    // Reset at the start, so the same record is stamped only once.
    DataManager::setIntegerForKey(SAVE_KEY_NEW_RECORD_STAGE, 0);
    if (eng::Node* letter = item->gradeLabel()) {
        letter->setScale(2);
        letter->setVisible(true);
        letter->runAction(eng::scaleTo(0.2f, 1));
    }
    // The tile shrinks to 0.9 in 0.1 s, sounds the stamp, and grows back in another 0.1 s while
    // the letter drops from double size over the same 0.2 s. The S loop that initItem held back
    // starts in between.
    std::vector<eng::Action*> steps{eng::easeIn(eng::scaleTo(0.1f, 0.9f), 0.5f),
                                    eng::call([this] { playSoundForString("PassHighScoreStamp.mp3"); }),
                                    eng::call([item] { item->sRankAnimation(); }), eng::scaleTo(0.1f, 1)};
    // As the first show it waits 2 s more, then has the tile call canSelectStageNow, about 2.2 s
    // after the start.
    if (firstShow) {
        steps.push_back(eng::delay(2));
        steps.push_back(eng::call([item] { item->finishUpdateRankLB(); }));
    }
    item->runAction(eng::sequence(steps));
}

void StageSelectScene::canSelectStageNow() {
    // Tiles opened by a show have lost their tag, so each page looks again for the locked tile
    // that should carry it.
    for (StageSelectLayer* page : pages_) page->checkLockMethod();
    if (DataManager::getBoolForKey(SAVE_KEY_EXTREME_PACK) &&
        !DataManager::getBoolForKey(SAVE_KEY_EXTREME_ALERT_DONE)) {
        // Saved before the message appears, so the later calls that other shows make do not bring
        // it up again.
        DataManager::setBoolForKey(SAVE_KEY_EXTREME_ALERT_DONE, true);
        setTouchEnabled(false);
        // The message is shown as the table has it: nothing is formatted into it.
        AlertManager::showAlert(Utility::localizeString("ALERT_FIRST_ENTER_EXTREME_PACK_TITLE"),
                                Utility::localizeString("ALERT_FIRST_ENTER_EXTREME_PACK_MSG"), "121",
                                {Utility::localizeString("ALERT_BUTTON_OK")});
    }
    setTouchEnabled(true);
}

// Picks a random tile of the current page and makes its letter hop twice if it is an S. Any other
// tile is passed over, and the loop goes on either way.
void StageSelectScene::randomJumpS() {
    jumpIndex_ = eng::Random::shared().below(jiffy::menus::kPageSize);
    const StageSelectLayer* page = pages_[std::size_t(std::clamp(nowPageIdx_, 1, kPages) - 1)];
    if (std::size_t(jumpIndex_) < page->items().size()) {
        StageItem* item = page->items()[std::size_t(jumpIndex_)];
        if (item->stars > 5 && item->gradeLabel()) {
            eng::Node* letter = item->gradeLabel();
            const eng::Vec2 home = letter->position();
            const eng::Vec2 up{0, 0.2f * letter->contentSize().height};
            // Returning with moveTo to the remembered spot leaves no drift. The hops end after 1.4
            // s, less than the 2 s minimum wait below, so within one run of the loop the letter is
            // at rest when its position is read.
            letter->runAction(eng::sequence(eng::delay(1), eng::moveBy(0.1f, up), eng::moveTo(0.1f, home),
                                            eng::moveBy(0.1f, up), eng::moveTo(0.1f, home)));
        }
    }
    // Between 2 and 3 s in steps of 0.1 s. The timer runs on the strip, so a touch or a page move
    // ends this run of the loop.
    const float wait = 2 + float(eng::Random::shared().below(11)) * 0.1f;
    pageContainer_->runAction(eng::sequence(eng::delay(wait), eng::call([this] { randomJumpS(); })));
}

void StageSelectScene::showStageTitle(StageItem* item) {
    SoundManager::playEffect("08_jackpotStop.mp3");
    setTouchEnabled(false);
    // entryPage reads this value on the next visit to choose the page.
    DataManager::setIntegerForKey(SAVE_KEY_CURRENT_STAGE, item->stageId);
    playStage();
}

void StageSelectScene::playStage() {
    eng::Director::shared().replaceScene(GameScene::scene());
}

void StageSelectScene::playSoundForString(const std::string& file) {
    SoundManager::playEffect(file);
}

// The back key leads to the title screen with the mode selection open; the title layer's touches
// stay off under it while its back key stays on.
void StageSelectScene::keyBackClicked() {
    // Both inputs go off first, so a second press or tap cannot start another change of scene.
    setTouchEnabled(false);
    setKeypadEnabled(false);
    jiffy::menus::playClick();
    eng::Scene* home = HomeScene::scene();
    // Guards back(), which must not be called on an empty list. A new home scene without a layer
    // is simply shown without the mode selection.
    if (!home->children().empty()) {
        if (auto* title = dynamic_cast<eng::Layer*>(home->children().back())) {
            title->setTouchEnabled(false);
            if (ModeSelectLayer* modes = ModeSelectLayer::create()) title->addChild(modes, 10);
        }
    }
    eng::Director::shared().replaceScene(home);
}
