/*
 * Runs the ranking screen: page 0 is the overview and each later page shows one stage, in the
 * order of pageStages. changeToStage removes the old RankLayer and builds a new one, which writes
 * the header band and the scroll limits back into this scene. Touches below the band drag, fling
 * or tap the list, while touches on the band work the back button and arrows. isInputEnabled is
 * switched off by page changes, alerts and departures; resumeTouch, an alert's answer or a
 * Facebook outcome switches it on again. Alert answers and Facebook outcomes both arrive through
 * callbackListener.
 */
#include "social/RankScene.h"

#include <fmt/format.h>

#include <cmath>

#include "core/D.h"
#include "core/DataManager.h"
#include "core/SoundManager.h"
#include "core/Utility.h"
#include "engine/base/NotificationCenter.h"
#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/TargetPlatform.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelBMFont.h"
#include "host/AlertManager.h"
#include "host/AlertResult.h"
#include "play/GameScene.h"
#include "play/MenuScreens.h"
#include "social/FBManager.h"
#include "social/RankFrame.h"
#include "social/RankLayer.h"

namespace {

constexpr const char* kClick = "gen_click.mp3";
// Caps the number of friends named in the invitation alert.
constexpr int kMaxInvited = 50;
constexpr float kResumeDelay = 0.3f;  // s after a page is built before it takes input
// A last move of 10 points becomes 400 points per second.
constexpr float kFlingFactor = 40;    // the last move's points become points per second
// At this rate the speed halves in about 23 frames.
constexpr float kFriction = 0.97f;    // speed kept per frame
// Applied on top of the friction while the list is outside its limits, so about 0.82 of the speed
// is kept per frame there.
constexpr float kOverrunBrake = 0.85f;

std::string localized(const char* key) {
    return Utility::localizeString(key);
}

// Our own table's invitation text carries one "%d": the number of friends.
std::string withCount(const std::string& format, int n) {
    // Replaces only the first "%d" and returns text without one unchanged. The text is not used as
    // a format string, so other percent signs in it do no harm.
    std::string out = format;
    if (const auto at = out.find("%d"); at != std::string::npos) out.replace(at, 2, std::to_string(n));
    return out;
}

eng::Rect grownBox(eng::Node* node) {
    return Utility::getBoundingBox(node, 0.05f * D::W(), 0.05f * D::H());
}

// Buttons that a page does not have are null and simply cannot be hit.
bool hitsGrown(eng::Node* node, eng::Vec2 at) {
    return node && grownBox(node).containsPoint(at);
}

// The pack flag selects the list and is set before the read. It stays changed afterwards, so the
// caller has to restore it.
std::vector<std::string> lockListOf(bool secondPack) {
    DataManager::setBoolForKey(SAVE_KEY_EXTREME_PACK, secondPack);
    return Utility::split(DataManager::getStringForKey(SAVE_KEY_LOCK_LIST)->text(), ",");
}

}  // namespace

// Joins both packs into one run of pages. Stages and lock flags are appended in the same pack
// order because page p reads entry p - 1 of both lists.
RankScene::RankScene() {
    pageStages = Utility::split(STAGE_ORDER_PACK0, ",");
    for (std::string& stage : Utility::split(STAGE_ORDER_PACK1, ",")) pageStages.push_back(std::move(stage));
    // Read before lockListOf overwrites it and put back at the end, so opening this screen does
    // not change the player's chosen pack.
    const bool remembered = DataManager::getBoolForKey(SAVE_KEY_EXTREME_PACK);
    pageLockFlags = lockListOf(false);
    for (std::string& flag : lockListOf(true)) pageLockFlags.push_back(std::move(flag));
    DataManager::setBoolForKey(SAVE_KEY_EXTREME_PACK, remembered);
}

eng::Scene* RankScene::scene() {
    eng::Scene* scene = eng::Scene::create();
    // If the layer cannot be made, the caller still gets a scene, but an empty one.
    if (RankScene* layer = create()) scene->addChild(layer);
    return scene;
}

RankScene* RankScene::create() {
    auto* layer = new RankScene();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool RankScene::init() {
    if (!eng::Layer::init()) return false;
    // Has to come before changeToStage, which uses the title and both arrows without checking
    // them.
    layOutHeader();
    setTouchEnabled(true);
    listLayer = nullptr;
    dragTouch_ = nullptr;
    scrollSpeed = 0;
    // Opens the overview. Input starts only when the resumeTouch scheduled there has run.
    changeToStage(0);
    return true;
}

// Depths on this screen: background 0, list 1, band 2, controls 3. The band repeats the top of the
// background, so rows scrolled up under it disappear as if behind the picture.
void RankScene::layOutHeader() {
    const float W = D::W(), H = D::H();
    if (eng::Sprite* background = Utility::createSprite<eng::Sprite>("FBrank_bg.jpg")) {
        background->setPosition(D::Center());
        addChild(background, 0);
        const eng::Size picture = background->contentSize();
        // The same cut as a stage page's band; the first page built replaces it.
        const float bandHeight = std::max(0.0f, picture.height * 0.5f - 0.2f * H);
        headerBand = eng::Sprite::createWithTexture(background->texture(), {0, 0, picture.width, bandHeight});
        headerBand->setPosition(D::CX(), D::CY() + 0.2f * H + bandHeight * 0.5f);
        addChild(headerBand, 2);
    }
    backButton = Utility::createSprite<eng::Sprite>("ranking_button01.png");
    const eng::Size back = backButton->contentSize();
    backButton->setPosition(back.width * 0.75f, H - back.height * 0.75f);
    addChild(backButton, 3);
    titleLabel = eng::LabelBMFont::create(" Overview ", "Magnum_220px.fnt");
    titleLabel->setPosition(D::CX() + 0.1f * W, backButton->position().y);
    addChild(titleLabel, 3);
    nextArrow = Utility::createSprite<eng::Sprite>("ranking_button02.png");
    // Both arrows share one picture, mirrored here to point the other way.
    nextArrow->setScaleX(-1);
    nextArrow->setPosition(W - 0.02f * W - nextArrow->contentSize().width * 0.5f, titleLabel->position().y);
    addChild(nextArrow, 3);
    prevArrow = Utility::createSprite<eng::Sprite>("ranking_button02.png");
    // Leaves 0.03 W between the back button's right edge and this arrow's left edge.
    prevArrow->setPosition(
        backButton->position().x + 0.03f * W + back.width * 0.5f + prevArrow->contentSize().width * 0.5f,
        titleLabel->position().y);
    addChild(prevArrow, 3);
}

void RankScene::registerWithTouchDispatcher() {
    eng::TouchDispatcher::shared().addTargetedHandler(this, 0, true);
}

void RankScene::onEnterTransitionDidFinish() {
    eng::Layer::onEnterTransitionDidFinish();
    eng::Director::shared().purgeCachedData();
    // The flag is cleared only for a logged-in player; otherwise it stays as it was.
    if (FBManager::getIsAppOpen() && FBManager::isLogin()) FBManager::setIsAppOpen(false);
}

// --- pages

void RankScene::changeToStage(int page) {
    // Pages run from 0 to the number of stages, so this count is also the last page. Hiding the
    // arrows at both ends is what keeps currentPage in range, since hidden arrows cannot be
    // pressed.
    const int last = int(pageStages.size());
    nextArrow->setVisible(page != last);
    prevArrow->setVisible(page != 0);
    // Removed before the new page is built. The layer's destructor also ends its wait for a photo.
    if (listLayer) listLayer->removeFromParent(true);
    if (stageThumbnail) stageThumbnail->removeFromParent(true);
    listLayer = nullptr;
    stageThumbnail = nullptr;
    const float y = titleLabel->position().y;
    auto* title = static_cast<eng::LabelBMFont*>(titleLabel);
    // A page outside the range shows the overview as well.
    if (page > 0 && page <= last) {
        const int stage = std::atoi(pageStages[std::size_t(page - 1)].c_str());
        const bool locked =
            std::size_t(page - 1) < pageLockFlags.size() && pageLockFlags[std::size_t(page - 1)] == "0";
        if ((stageThumbnail = Utility::createSprite<eng::Sprite>("select_stage01.png"))) {
            stageThumbnail->setPosition(D::CX() + 0.01f * D::W(), y);
            stageThumbnail->setScale(0.5f);
            addChild(stageThumbnail, 3);
            // Centred in the frame's own unscaled coordinates; the frame's scale of 0.5 applies to
            // this child too. Depth -1 puts the picture behind the frame.
            if (eng::Sprite* picture = Utility::createSprite<eng::Sprite>(RankFrame::stagePicture(stage))) {
                const eng::Size frame = stageThumbnail->contentSize();
                picture->setPosition(frame.width / 2, frame.height / 2);
                stageThumbnail->addChild(picture, -1);
            }
        }
        title->setString(fmt::format(" {:02d} ", page));
        title->setPosition(D::CX() + 0.22f * D::W(), y);
        title->setScale(0.9f);
        listLayer = RankLayer::create();
        // Must precede the init call: the layer finds this scene through its parent and would
        // otherwise build nothing.
        addChild(listLayer, 1);
        listLayer->initRankLayerForStage(stage, locked);
    } else {
        title->setString(" Overview ");
        title->setPosition(D::CX() + 0.1f * D::W(), y);
        title->setScale(0.85f);
        listLayer = RankLayer::create();
        addChild(listLayer, 1);
        listLayer->initRankLayerForOverview();
    }
    // Ends the input pause that the tap handlers begin before they change the page.
    scheduleOnce(&RankScene::resumeTouch, kResumeDelay);
}

// Forgetting the held touch matters: touchBegan refuses new touches while one is held, and
// touchEnded does not release it while input is off.
void RankScene::resumeTouch(float) {
    isInputEnabled = true;
    dragTouch_ = nullptr;
    scrollSpeed = 0;
}

// --- touches

bool RankScene::touchBegan(eng::Touch* touch) {
    // One finger at a time; a second touch is refused until the first is released.
    if (!isInputEnabled || dragTouch_) return false;
    const eng::Vec2 at = touch->location();
    // The band decides by position alone, so a tile or row scrolled under it cannot be tapped
    // there.
    if (!headerBand || !Utility::getBoundingBox(headerBand).containsPoint(at)) {
        hasMoved_ = false;
        // Touching the list halts a fling that is still running.
        unschedule(&RankScene::touchSpeedDecelerate);
        scrollSpeed = 0;
        dragTouch_ = touch;
        lastTouchPoint_ = at;
        return true;
    }
    // Header buttons act on touch down, so the touch is not kept for a later move or release.
    pressHeaderButton(at);
    return false;
}

bool RankScene::pressHeaderButton(eng::Vec2 at) {
    if (hitsGrown(backButton, at)) {
        SoundManager::playEffect(kClick);
        leaveTo(jiffy::makeMenuScene(jiffy::MenuScreen::Home));
        return true;
    }
    // Where the enlarged boxes of both arrows overlap, the next arrow wins.
    eng::Sprite* arrow = nextArrow->isVisible() && hitsGrown(nextArrow, at)   ? nextArrow
                         : prevArrow->isVisible() && hitsGrown(prevArrow, at) ? prevArrow
                                                                              : nullptr;
    if (!arrow) return false;
    SoundManager::playEffect(kClick);
    // Stays off until resumeTouch runs, which prevents a second page change in between.
    isInputEnabled = false;
    currentPage += arrow == nextArrow ? 1 : -1;
    changeToStage(currentPage);
    return true;
}

void RankScene::touchMoved(eng::Touch* touch) {
    if (touch != dragTouch_ || !isInputEnabled) return;
    const eng::Vec2 at = touch->location();
    const float dx = at.x - lastTouchPoint_.x, dy = at.y - lastTouchPoint_.y;
    // The threshold is 1/320 of the width, 2 points on a screen 640 wide. It is measured from the
    // previous event, not from the start of the touch, so smaller steps neither scroll nor turn
    // the tap into a drag.
    if (std::hypot(dx, dy) > 0.003125f * D::W()) {
        hasMoved_ = true;
        // Stage pages stay fixed while logged out. The touch still counts as moved, so its release
        // is not taken for a tap.
        if ((FBManager::isLogin() || currentPage == 0) && listLayer) {
            listLayer->setPosition(listLayer->position().x, listLayer->position().y + dy);
            // Holds the points of the last move until startInertia turns them into a speed.
            scrollSpeed = dy;
        }
    }
    lastTouchPoint_ = at;
}

void RankScene::touchEnded(eng::Touch* touch) {
    if (touch != dragTouch_ || !isInputEnabled) return;
    if (hasMoved_) {
        if (FBManager::isLogin() || currentPage == 0) startInertia();
    } else {
        tapAt(touch->location());
    }
    dragTouch_ = nullptr;
}

void RankScene::touchCancelled(eng::Touch* touch) {
    if (!isInputEnabled || !isTouchEnabled() || !dragTouch_ || touch != dragTouch_) return;
    // A cancelled touch does not tap, but the inertia step is still needed to bring a list dragged
    // past its limits back.
    startInertia();
    dragTouch_ = nullptr;
}

// Scales the speed in place, so it may run only once per drag. With speed 0 it is still useful, as
// the first step then puts the list back within its limits.
void RankScene::startInertia() {
    scrollSpeed *= kFlingFactor;
    schedule(&RankScene::touchSpeedDecelerate);
}

// Used for buttons that open an alert or start a stage. After an alert, input stays off until its
// answer or the outcome that follows.
void RankScene::clicked() {
    SoundManager::playEffect(kClick);
    isInputEnabled = false;
    unschedule(&RankScene::touchSpeedDecelerate);
    scrollSpeed = 0;
}

void RankScene::tapAt(eng::Vec2 at) {
    if (!listLayer) return;
    // The same tag names the notification and the alert, so it is observed before the alert is
    // shown.
    const auto observe = [this](const char* tag) {
        eng::NotificationCenter::shared().addObserver(this, tag,
                                                      [this](eng::Object* o) { callbackListener(o); });
    };
    if (hitsGrown(listLayer->loginButton, at)) {
        clicked();
        observe("131");
        AlertManager::showAlert(localized("ALERT_FB_RANK_LOGIN_TITLE"), localized("ALERT_FB_RANK_LOGIN_MSG"),
                                "131", {localized("ALERT_BUTTON_NO"), localized("ALERT_BUTTON_YES")});
        return;
    }
    if (hitsGrown(listLayer->inviteButton, at)) {
        clicked();
        // With 120 stored friends the alert speaks of 50, with 12 of 12.
        const int friends = std::min<int>(
            kMaxInvited,
            int(Utility::split(DataManager::getStringForKey(SAVE_KEY_FB_FRIEND_IDS)->text(), ",").size()));
        observe("153");
        AlertManager::showAlert(localized("ALERT_FB_MAX_INVITE_TITLE"),
                                withCount(localized("ALERT_FB_MAX_INVITE_MSG"), friends), "153",
                                {localized("ALERT_BUTTON_NO"), localized("ALERT_BUTTON_YES")});
        return;
    }
    if (hitsGrown(listLayer->playButton, at)) {
        clicked();
        // Pages 1 to 24 belong to the first pack, 25 and up to the second.
        playStage(listLayer->playButton->tag(), currentPage > 24);
        return;
    }
    if (currentPage != 0) return;
    for (const auto& tile : listLayer->overviewTiles) {
        // Tested before the tile it belongs to, so a tap on it starts the stage instead of opening
        // the stage's page.
        eng::Sprite* play = tile->tilePlayButton();
        if (play && Utility::getBoundingBox(play).containsPoint(at)) {
            SoundManager::playEffect(kClick);
            playStage(play->tag(), tile->tag() > 24);
            return;
        }
        if (Utility::getBoundingBox(tile.get()).containsPoint(at)) {
            SoundManager::playEffect(kClick);
            isInputEnabled = false;
            currentPage = tile->tag();
            changeToStage(currentPage);
            return;
        }
    }
}

// GameScene::scene takes no arguments: pack, mode and stage are handed over through the save, so
// they must be written before it is called.
void RankScene::playStage(int stage, bool secondPack) {
    DataManager::setBoolForKey(SAVE_KEY_EXTREME_PACK, secondPack);
    DataManager::setIntegerForKey(SAVE_KEY_GAME_MODE, 1);
    DataManager::setIntegerForKey(SAVE_KEY_CURRENT_STAGE, stage);
    leaveTo(GameScene::scene());
}

// Switches touches off before the change, so a further tap cannot start a second departure.
void RankScene::leaveTo(eng::Scene* next) {
    isInputEnabled = false;
    setTouchEnabled(false);
    eng::Director::shared().replaceScene(next);
}

// --- inertia

void RankScene::touchSpeedDecelerate(float dt) {
    if (!listLayer) return;
    const float H = D::H();
    const float minY = scrollMinPoint.y, maxY = scrollMaxPoint.y;
    // The speed is per second, so the distance follows the frame's length.
    float step = scrollSpeed * dt;
    // Shortens only the distance; the stored speed decays as on other platforms, but the stop test
    // below sees the shorter step.
    if (eng::targetPlatform() == eng::TargetPlatform::Android) step *= 0.65f;
    const float x = listLayer->position().x, y = listLayer->position().y + step;
    listLayer->setPosition(x, y);
    const auto stop = [this, x](float at) {
        unschedule(&RankScene::touchSpeedDecelerate);
        scrollSpeed = 0;
        listLayer->setPosition(x, at);
    };
    // Below 2 percent of the height per frame the fling ends and the list snaps to the nearer
    // limit if it lies outside. With H = 1000 at 60 frames per second that is 1200 points per
    // second, so a release whose last move was under 30 points stops at once (about 46 on
    // Android).
    if (std::fabs(step) < 0.02f * H) {
        unschedule(&RankScene::touchSpeedDecelerate);
        scrollSpeed = 0;
        if (y < minY)
            listLayer->setPosition(x, minY);
        else if (y > maxY)
            listLayer->setPosition(x, maxY);
        return;
    }
    scrollSpeed *= kFriction;
    // More than a whole screen past a limit the list is put back at once. Nearer than that it is
    // only braked harder, until the slow case above snaps it back.
    if (y < minY - H)
        stop(minY);
    else if (y > maxY + H)
        stop(maxY);
    else if (y < minY || y > maxY)
        scrollSpeed *= kOverrunBrake;
}

// --- answers

void RankScene::callbackListener(eng::Object* object) {
    // The payload's type tells the senders apart: alerts deliver an AlertResult, Facebook flows a
    // text. Other objects are ignored.
    if (auto* answer = dynamic_cast<AlertResult*>(object)) {
        SoundManager::playEffect(kClick);
        answerAlert(answer->tag, answer->buttonIndex);
    } else if (auto* text = dynamic_cast<eng::String*>(object)) {
        facebookOutcome(text->text());
    }
}

void RankScene::answerAlert(const std::string& tag, int button) {
    auto& center = eng::NotificationCenter::shared();
    const auto observe = [this, &center](const char* name) {
        center.addObserver(this, name, [this](eng::Object* o) { callbackListener(o); });
    };
    if (tag == "131") {
        // Each answer ends its own observation; the next tap on the button registers it again.
        center.removeObserver(this, "131");
        // Indices follow the order of the labels given to showAlert: 0 is NO, 1 is YES. After YES
        // input stays off until the login's outcome arrives.
        if (button == 1) {
            observe("811");
            FBManager::login();
        } else if (button == 0) {
            isInputEnabled = true;
        }
    } else if (tag == "153") {
        center.removeObserver(this, "153");
        // Needed for both answers, since both send an invitation and input returns only with its
        // outcome.
        observe("812");
        const eng::String* remote = DataManager::getSettingForKey("FB_INVITE_FRIENDS_MSG");
        // Language 0 takes its message from the settings, empty if there is none; other languages
        // use the localized table.
        const std::string message = Utility::getCurrenLanguage() == 0
                                        ? (remote ? remote->text() : std::string())
                                        : localized("FB_INVITE_FRIENDS_MSG");
        if (button == 1)
            FBManager::inviteMaxNumFriends(message);
        else
            FBManager::inviteFriends(message);  // NO invites too, all stored friends
    }
}

void RankScene::facebookOutcome(const std::string& text) {
    auto& center = eng::NotificationCenter::shared();
    if (text == "FB_LOGIN_FLOW_SUCCESS") {
        center.removeObserver(this, "811");
        // A missing setting counts as 0.
        const eng::String* count = DataManager::getSettingForKey("UPLOAD_SCORE_AT_RESULT_COUNT");
        DataManager::setIntegerForKey(SAVE_KEY_UPLOAD_COUNT, count ? std::atoi(count->text().c_str()) : 0);
        const std::string user = DataManager::getStringForKey(SAVE_KEY_FB_USER_ID)->text();
        const std::string ranked = DataManager::getStringForKey(SAVE_KEY_RANK_USER_ID)->text();
        // The stored friend records belong to one account. For a first or different user they are
        // emptied and fetched again; for the same user they are kept and the player's own record
        // is uploaded.
        if (ranked.empty() || ranked != user) {
            DataManager::setStringForKey(SAVE_KEY_RANK_USER_ID, user);
            DataManager::setStringForKey(SAVE_KEY_FRIEND_RECORDS, "");
            DataManager::downloadFriendsRecord();
        } else {
            DataManager::uploadUserRecord();
        }
        FBManager::publishScore();
        // Leaves for the home menu, so the page shown here is not rebuilt for the new login.
        leaveTo(jiffy::makeMenuScene(jiffy::MenuScreen::Home));
    } else if (text == "FB_LOGIN_FLOW_CANCEL") {
        center.removeObserver(this, "811");
        FBManager::logout();
        AlertManager::showAlert(localized("ALERT_FB_CONNECT_CANCEL_TITLE"),
                                localized("ALERT_FB_CONNECT_CANCEL_MSG"), "121",
                                {localized("ALERT_BUTTON_OK")});
        // This alert's answer is not observed here, so input comes back right away.
        isInputEnabled = true;
    } else if (text == "FB_LOGIN_FLOW_FAIL") {
        center.removeObserver(this, "811");
        AlertManager::showAlert(localized("ALERT_FB_CONNECT_FAIL_TITLE"),
                                localized("ALERT_FB_CONNECT_FAIL_MSG"), "133",
                                {localized("ALERT_BUTTON_OK")});
        isInputEnabled = true;
    } else if (text == "FB_INVITE_SUCCESS" || text == "FB_INVITE_CANCEL" || text == "FB_INVITE_FAIL") {
        center.removeObserver(this, "812");
        isInputEnabled = true;
    }
}
