// The buttons of a play and the routing of its touches.
#include <algorithm>

#include "core/D.h"
#include "core/DataManager.h"
#include "core/SoundManager.h"
#include "core/Utility.h"
#include "play/GameScene.h"
#include "play/StageKit.h"
#include "play/StageLayer.h"

namespace {

// Sets up the retry, pause and colour buttons and decides what a touch means. touchesBegan asks in
// a fixed order: the status may drop the touch or end the demonstration, then come the developer
// switches, retry and pause, and last the colour columns, whose touches go on to stageClick.
// passAtOnce leaves this path: it cleans up and calls goPass a second later with a total chosen
// beforehand.
constexpr float kButtonMargin = 30;       // points, left and right of retry and pause
constexpr float kRowHeightFactor = 1.2f;  // the button row reaches 1.2 x the last button's height
constexpr float kWideButtons = 1.1179f;   // colour buttons on the wide targets
constexpr float kWideTwoButtons = 1.1228f;
constexpr float kFastPassDelay = 1.0f;  // s
constexpr float kEdgeShare = 1.0f / 7;  // of the width, at either side, for the left-right pass

// Gives null when there is no sprite for the picture; callers must test for it.
eng::Sprite* addButton(eng::Node* layer, const char* picture, eng::Vec2 position, int z) {
    eng::Sprite* button = Utility::createSprite<eng::Sprite>(picture);
    if (!button) return nullptr;
    button->setPosition(position);
    layer->addChild(button, z);
    return button;
}

}  // namespace

void StageLayer::buildButtons() {
    const float w = D::W(), h = D::H();
    pauseButton = addButton(this, "stage_button01.png", {w, 0.85f * h}, 22);
    // Outside game mode 1 there is no retry button from here, so its users test the pointer first.
    if (DataManager::getIntegerForKey(SAVE_KEY_GAME_MODE) == 1)
        retryButton = addButton(this, "stage_button02.png", {w, 0.95f * h}, 22);

    // This sprite is only measured, never added: half its height becomes the y of all three colour
    // buttons.
    eng::Sprite* red = Utility::createSprite<eng::Sprite>("00_Rbt.png");
    const float rowY = red ? red->contentSize().height / 2 : 0;
    const std::array<std::pair<const char*, float>, 3> buttons = {
        {{"00_Rbt.png", w / 6}, {"00_Ybt.png", w / 2}, {"00_Bbt.png", 5 * w / 6}}};
    for (const auto& [picture, x] : buttons) {
        eng::Sprite* button = addButton(this, picture, {x, rowY}, 20);
        if (!button) continue;
        if (jiffy::isWideTarget()) button->setScaleX(kWideButtons);
        colorButtons->add(button);
    }
}

void StageLayer::setBtnNum(int count) {
    // The count is forced to 2 or 3: 0 gives 2, 7 gives 3. columnOf reads it, so the touch columns
    // change with it.
    buttonCount = count > 2 ? 3 : 2;
    if (!jiffy::isWideTarget()) return;
    for (eng::Object* item : *colorButtons)
        if (auto* button = dynamic_cast<eng::Node*>(item)) button->setScaleX(kWideTwoButtons);
}

void StageLayer::touchesBegan(const eng::TouchSet& touches) {
    switch (gameStatus) {
        case GAME_STATUS_TUTORIAL:
        case GAME_STATUS_COUNT_IN:
            return;
        case GAME_STATUS_DEMO:
            // The touch that ends the demonstration is used up here and never reaches a colour
            // column.
            if (demoSprite) demoSprite->removeFromParent(true);
            demoSprite = nullptr;
            resetStage();
            return;
        default:
            break;
    }
    if (FastPassMode) {
        passAtOnce(maxThreshold());
        return;
    }
    const eng::Node* lastButton = colorButtons->empty()
                                      ? nullptr
                                      : dynamic_cast<eng::Node*>(colorButtons->at(colorButtons->size() - 1));
    // For a button 100 high the row reaches up to 120. With no button it is 0, and touches at or
    // above that height are no clicks.
    const float rowTop = lastButton ? kRowHeightFactor * lastButton->contentSize().height : 0;
    // Two fingers in one column count as one click per event; fingers in different columns each
    // count. columnOf has to stay within 0 to 2 here.
    std::array<bool, 3> columnTaken{};
    for (eng::Touch* touch : touches) {
        const eng::Vec2 location = convertToNodeSpace(touch->location());
        // A finger on retry or pause ends the event: the others belong to the play it left.
        if (handleRetryTouch(touch->location()) || handlePauseTouch(touch->location())) return;
        if (LeftFailRightPassMode) {
            passAtOnce(totalForTouchAt(location.x));
            return;
        }
        // After a fail the colour columns are dead, but retry and pause were already tried above
        // and still work.
        if (location.y >= rowTop || gameStatus == GAME_STATUS_FAILED) continue;
        const int column = columnOf(location.x);
        if (columnTaken[column]) continue;
        columnTaken[column] = true;
        stageClick(location);
    }
}

bool StageLayer::handleRetryTouch(eng::Vec2 location) {
    // This relies on the order of the status values: all up to the count-in refuse a retry.
    if (gameStatus <= GAME_STATUS_COUNT_IN || !retryButton) return false;
    if (!Utility::getBoundingBox(retryButton, kButtonMargin, 0).containsPoint(location)) return false;
    SoundManager::playEffect("gen_click.mp3");
    setTouchEnabled(false);
    resetStage();
    return true;
}

bool StageLayer::handlePauseTouch(eng::Vec2 location) {
    if (!pauseButton) return false;
    if (!Utility::getBoundingBox(pauseButton, kButtonMargin, 0).containsPoint(location)) return false;
    SoundManager::playEffect("gen_click.mp3");
    // Even without a host the touch counts as handled, so it can't fall through to a colour
    // column.
    if (GameScene* host = playHost()) host->pause(false);
    return true;
}

int StageLayer::columnOf(float x) const {
    return jiffy::laneOf(x, buttonCount);
}

// The developer switches' shortcut to the end of a play.
void StageLayer::passAtOnce(float total) {
    SoundManager::playEffect("gen_click.mp3");
    setTouchEnabled(false);
    cleanup();
    // Set after cleanup, so the chosen total stands whatever cleanup does to the score.
    totalScore = total;
    scheduleOnce(
        "goPass", [this](float) { goPass(); }, kFastPassDelay);
}

float StageLayer::totalForTouchAt(float x) const {
    // With thresholds 60 and 100 and a width of 350, x up to 50 gives 60 - 8 = 52, below the
    // minimum; x from 300 gives 100; x = 175 gives 60 + 40 * 125 / 250 = 80.
    const float min = minThreshold(), max = maxThreshold(), w = D::W();
    if (x <= kEdgeShare * w) return min - (max - min) / 5;
    if (x >= (1 - kEdgeShare) * w) return max;
    return min + (max - min) * (x - kEdgeShare * w) / ((1 - 2 * kEdgeShare) * w);
}
