/*
 * Shows the arcade game-over panel and carries out the player's choice on the saved run. init
 * builds the panel with touches off, and openTouch lets them in once it has opened. touchesBegan
 * hands each touch to pressButtonAt, which starts arcadeContinue or arcadeFail after a short
 * delay. Continuing restores the run from its saved copies and opens ArcadeScene. Giving up erases
 * those copies and rebuilds this same layer as a summary, whose single button leads to HomeScene.
 */
#include "menus/ArcadeGameOver.h"

#include "core/D.h"
#include "core/DataManager.h"
#include "core/SoundManager.h"
#include "core/Utility.h"
#include "engine/action/Actions.h"
#include "engine/director/Director.h"
#include "menus/ArcadeRunLists.h"
#include "menus/ArcadeScene.h"
#include "menus/HomeScene.h"
#include "menus/MenuKit.h"

namespace {

constexpr const char* kPunish = "000-punish.mp3";
constexpr float kButtonMargin = 30;  // points around a button that still hit it
constexpr float kOpenTime = 0.15f;   // s
constexpr float kAnswerDelay = 0.02f;
constexpr eng::Color3B kSummaryColour{255, 90, 45};
constexpr float kSummaryScale = 0.8f;

// Leaves the label unplaced, since the second summary label is positioned from the bounds of the
// first.
eng::Node* addSummaryLabel(eng::Node* parent, std::string_view key) {
    eng::Node* label = Utility::createLabelNode(key, "Arial-BoldMT", 45, "");
    Utility::setLabelNodeColor(label, kSummaryColour);
    label->setScale(kSummaryScale);
    parent->addChild(label);
    return label;
}

}  // namespace

using namespace jiffy::menus;

eng::Scene* ArcadeGameOver::scene() {
    eng::Scene* scene = eng::Scene::create();
    if (ArcadeGameOver* layer = create()) scene->addChild(layer);
    return scene;
}

ArcadeGameOver::ArcadeGameOver() {
    // Paired with the unload in the destructor, so the effect is loaded for as long as the layer
    // lives.
    SoundManager::preloadEffect(kPunish);
}

ArcadeGameOver::~ArcadeGameOver() {
    SoundManager::unloadEffect(kPunish);
}

bool ArcadeGameOver::init() {
    if (!eng::Layer::init()) return false;
    summaryShown_ = false;
    eng::Sprite* background = picture("arcade_bg.jpg");
    background->setPosition(D::Center());
    addChild(background, -1);
    eng::Sprite* panel = picture("arcade_over.png");
    panel->setPosition(0.5f * D::W(), 0.58f * D::H());
    addChild(panel);
    const eng::Size size = panel->contentSize();

    // The count comes from the copies, the same lists that arcadeContinue restores and arcadeFail
    // sums up.
    const int played = int(readArcadeRun(DataManager::getStringForKey(SAVE_KEY_ARCADE_RESULTS_COPY)->text(),
                                         DataManager::getStringForKey(SAVE_KEY_ARCADE_CLEARED_COPY)->text())
                               .cleared.size());
    message_ = Utility::createLabelNode("ARCADE_CONTINUE_MSG", "Arial-BoldMT", 20, kMessageFont);
    // Anchored at its top edge, so a longer message grows downwards from this height.
    message_->setAnchorPoint({0.5f, 1});
    message_->setPosition(0.5f * size.width, 0.6f * size.height);
    panel->addChild(message_);
    // The label's own text is read back and filled in: first the played count, then kRunEntries on
    // the result.
    Utility::setLabelNodeString(
        message_, withNumber(withNumber(Utility::getLabelNodeString(message_), played), kRunEntries));

    // Both buttons are children of the panel, so they scale up with it and their positions are
    // fractions of its size.
    actionButton_ = picture("arcade_button02.png");
    actionButton_->setPosition(0.725f * size.width, 0.05f * size.height);
    panel->addChild(actionButton_);
    giveUpButton_ = picture("arcade_button01.png");
    giveUpButton_->setPosition(0.275f * size.width, 0.05f * size.height);
    panel->addChild(giveUpButton_);

    // The panel starts at scale 0, so touches wait for the end of the opening action.
    setTouchEnabled(false);
    panel->setScale(0);
    panel->runAction(eng::sequence(eng::scaleTo(kOpenTime, 1), eng::call([this] { openTouch(); })));
    return true;
}

void ArcadeGameOver::onEnterTransitionDidFinish() {
    eng::Layer::onEnterTransitionDidFinish();
    eng::Director::shared().purgeCachedData();
}

void ArcadeGameOver::openTouch() {
    setTouchEnabled(true);
}

void ArcadeGameOver::touchesBegan(const eng::TouchSet& touches) {
    // A hit returns with touches still off, so a second tap cannot start another answer during the
    // delay. Only a miss turns them on again.
    setTouchEnabled(false);
    for (eng::Touch* touch : touches)
        if (pressButtonAt(touch->location())) return;
    setTouchEnabled(true);
}

bool ArcadeGameOver::pressButtonAt(eng::Vec2 location) {
    // A null button is never hit, which covers the pointers that arcadeFail resets.
    const auto hits = [location](eng::Sprite* button) {
        return button &&
               Utility::getBoundingBox(button, kButtonMargin, kButtonMargin).containsPoint(location);
    };
    // actionButton_ serves both views: here it is the way home, before the summary it means
    // continue.
    if (summaryShown_) {
        if (!hits(actionButton_)) return false;
        playClick();
        eng::Director::shared().replaceScene(HomeScene::scene());
        return true;
    }
    // Tested before the give-up button, so continuing would win if the two margins overlapped.
    if (hits(actionButton_)) {
        playClick();
        runAction(eng::sequence(eng::delay(kAnswerDelay), eng::call([this] { arcadeContinue(); })));
        return true;
    }
    if (hits(giveUpButton_)) {
        playClick();
        // arcadeFail removes the buttons, so it runs from an action and not inside the touch
        // handler that is still using them.
        runAction(eng::sequence(eng::delay(kAnswerDelay), eng::call([this] { arcadeFail(); })));
        return true;
    }
    return false;
}

// The game-over mark is cleared last, so that a run cut short here still finds this screen due.
void ArcadeGameOver::arcadeContinue() {
    stopAllActions();
    unscheduleAllTimers();
    DataManager::setIntegerForKey(SAVE_KEY_ARCADE_LIVES, 3);
    // The copies are only read here, so they stay available for a later game over.
    DataManager::setStringForKey(SAVE_KEY_ARCADE_RESULTS,
                                 DataManager::getStringForKey(SAVE_KEY_ARCADE_RESULTS_COPY)->text());
    DataManager::setStringForKey(SAVE_KEY_ARCADE_CLEARED,
                                 DataManager::getStringForKey(SAVE_KEY_ARCADE_CLEARED_COPY)->text());
    DataManager::setBoolForKey(SAVE_KEY_ARCADE_OVER, false);
    eng::Director::shared().replaceScene(ArcadeScene::scene());
    setVisible(false);
}

void ArcadeGameOver::arcadeFail() {
    // Unlike in arcadeContinue, the mark goes first: once the player gives up, this screen is no
    // longer due, even if the rest is cut short.
    DataManager::setBoolForKey(SAVE_KEY_ARCADE_OVER, false);
    SoundManager::playEffect(kPunish);
    stopAllActions();
    unscheduleAllTimers();
    removeAllChildren(true);
    // The children are gone, so the pointers to them must not outlast them.
    actionButton_ = giveUpButton_ = nullptr;
    message_ = nullptr;

    eng::Sprite* background = picture("arcade_bg.jpg");
    background->setPosition(D::Center());
    addChild(background, -1);
    eng::Sprite* top = picture("arcade_top.png");
    top->setPosition(0.5f * D::W(), D::H() - 0.75f * top->contentSize().height);
    addChild(top);

    // Must be read before the copies are emptied below.
    const ArcadeRunLists run =
        readArcadeRun(DataManager::getStringForKey(SAVE_KEY_ARCADE_RESULTS_COPY)->text(),
                      DataManager::getStringForKey(SAVE_KEY_ARCADE_CLEARED_COPY)->text());
    const int played = int(run.cleared.size());
    std::string letter = "f";
    // Each grade counts one less than its value, but at least 0, and the average is rounded down.
    // With three stages played and grades 4, 3 and 1, the sum is 3 + 2 + 0 = 5 and averageLetter
    // gets 5 / 3 = 1. With none played the letter stays "f" and nothing is divided by zero.
    if (played >= 1) {
        int stars = 0;
        for (int grade : run.results) stars += std::max(grade - 1, 0);
        letter = averageLetter(stars / played);
    }
    DataManager::setStringForKey(SAVE_KEY_ARCADE_CLEARED_COPY, "");
    DataManager::setStringForKey(SAVE_KEY_ARCADE_RESULTS_COPY, "");

    eng::Node* reached = addSummaryLabel(this, "你到达");
    reached->setPosition(D::CX(), 0.77f * D::H());
    eng::Node* stages = addSummaryLabel(this, "关卡");
    // The first label must already be in place, because the second hangs from its bottom edge.
    const float reachedBottom = Utility::getBoundingBox(reached).origin.y;
    stages->setPosition(D::CX(), reachedBottom - 0.4f * stages->boundingBox().size.height);
    eng::Node* average = addSummaryLabel(this, "平均:%s");
    // The label's text serves as the pattern, and the letter goes in as a capital.
    Utility::setLabelNodeString(average,
                                withWord(Utility::getLabelNodeString(average), Utility::toUpper(letter)));
    average->setPosition(D::CX(), 0.22f * D::H());
    addDigitPictures(this, played, 0.5f * D::W(), 0.45f * D::H());

    actionButton_ = picture("arcade_button03.png");
    actionButton_->setPosition(0.5f * D::W(), 0.1f * D::H());
    addChild(actionButton_);
    // Set before touches return, so that the new button leads home instead of continuing the run
    // that was given up.
    summaryShown_ = true;
    setTouchEnabled(true);
}
