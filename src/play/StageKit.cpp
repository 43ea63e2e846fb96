/*
 * Supplies what stages share: building pictures, labels and buttons, turning an x into a lane,
 * grading a round's value and allowing for clock error in totals. The functions that build sprites
 * go through makeSprite and use its result without a null check. Lane numbers run 0 to 2 from left
 * to right and link touch columns, lane centres and picture names. useBigButtons changes the stage
 * it is given, both its button list and its column count.
 */
#include "play/StageKit.h"

#include <cmath>

#include <fmt/format.h>

#include "core/D.h"
#include "core/SoundManager.h"
#include "core/Utility.h"
#include "engine/render/TextureCache.h"
#include "play/StageLayer.h"

namespace jiffy {

namespace {
constexpr std::array kLaneLetters = {'R', 'Y', 'B'};
}  // namespace

eng::Sprite* makeSprite(std::string_view picture) {
    if (eng::Sprite* sprite = Utility::createSprite<eng::Sprite>(picture)) return sprite;
    return eng::Sprite::create();
}

void swapPicture(eng::Sprite* sprite, std::string_view picture) {
    if (!sprite) return;
    eng::Texture* texture = eng::TextureCache::shared().addImage(Utility::addSuffix(picture));
    if (!texture) return;
    sprite->setTexture(texture);
    sprite->setTextureRect({{0, 0}, texture->contentSize()});
}

eng::Node* createShadowedLabel(std::string_view key, const std::string& font, float size, float offset) {
    eng::Node* label = Utility::createLabelNode(key, font, size, "");
    Utility::setLabelNodeColor(label, eng::kWhite);
    eng::Node* shadow = Utility::createLabelNode(key, font, size, "");
    Utility::setLabelNodeColor(shadow, eng::kBlack);
    // The shadow is placed in the label's own coordinates: a 100 by 40 box with offset 2 puts it
    // at (52, 18), right of and below the middle.
    const eng::Size box = label->contentSize();
    shadow->setPosition(box.width / 2 + offset, box.height / 2 - offset);
    label->addChild(shadow, -1);
    return label;
}

bool isWideTarget() {
    const std::string_view name = D::getTargetResource().nameView();
    return name == "R_iPad2" || name == "R_iPad3";
}

// The rules differ only for an x exactly on a border. With borders 100 and 200, x = 100 gives
// lanes 1, 1, 0 and x = 200 gives lanes 1, 2, 1 for Middle, Right and Left. Left is worked out
// after the switch, so every path returns.
int laneBetween(double x, double low, double high, OnBorder border) {
    switch (border) {
        case OnBorder::Middle:
            return x < low ? 0 : x > high ? 2 : 1;
        case OnBorder::Right:
            return x < low ? 0 : x < high ? 1 : 2;
        case OnBorder::Left:
            break;
    }
    return x <= low ? 0 : x <= high ? 1 : 2;
}

int laneOf(float x, int columns) {
    const float w = D::W();
    if (columns == 2) return x > 0.5f * w ? 2 : 0;
    return laneBetween(x, 0.33f * w, 0.67f * w, OnBorder::Left);
}

float laneCentreX(int lane) {
    return D::W() * float(2 * lane + 1) / 6;
}

std::string lanePicture(int lane, bool lit) {
    // The clamp keeps the index inside the letters: lane -1 reads R and lane 5 reads B.
    return fmt::format("00_{}bg0{}.jpeg", kLaneLetters[std::size_t(std::clamp(lane, 0, 2))], lit ? 2 : 1);
}

eng::Sprite* makeLaneColumn(std::string_view picture, eng::Vec2 bottomCentre, float wideScale) {
    eng::Sprite* column = makeSprite(picture);
    column->setAnchorPoint({0.5f, 0});
    column->setPosition(bottomCentre);
    if (isWideTarget()) column->setScaleX(wideScale);
    return column;
}

std::array<eng::Sprite*, 3> addLanePictures(StageLayer* stage, int z) {
    std::array<eng::Sprite*, 3> lanes{};
    for (int lane = 0; lane < 3; ++lane) {
        eng::Sprite* picture = makeSprite(lanePicture(lane, false));
        picture->setPosition(laneCentreX(lane), 0.5f * D::H());
        if (isWideTarget()) picture->setScaleX(kWideLaneScale);
        stage->addChild(picture, z);
        lanes[std::size_t(lane)] = picture;
    }
    return lanes;
}

std::array<eng::Sprite*, 2> useBigButtons(StageLayer* stage, bool keepColorButtons) {
    if (!keepColorButtons) {
        for (eng::Object* item : *stage->colorButtons)
            if (auto* button = dynamic_cast<eng::Node*>(item)) button->removeFromParent(true);
        stage->colorButtons->clear();
    }
    eng::Sprite* left = makeSprite("00_bigRbt.png");
    // The anchors sit at the inner lower corners, so the one position set in the loop makes the
    // two buttons meet there.
    left->setAnchorPoint({1, 0});
    eng::Sprite* right = makeSprite("00_bigBbt.png");
    right->setAnchorPoint({0, 0});
    for (eng::Sprite* button : {left, right}) {
        button->setPosition(D::CX(), 0);
        stage->addChild(button, 20);
        stage->colorButtons->add(button);
    }
    stage->setBtnNum(2);
    return {left, right};
}

// For min 10 and max 4 the midpoint is 7, so 4 is perfect, 7 great, 10 good and 10.1 okay. The
// strictest bound is tested first, as a value that reaches it reaches the others too. Equal bounds
// leave only perfect or okay.
ROUND_RESULT midpointGrade(float value, float min, float max) {
    const float middle = (min + max) / 2;
    const bool lowerBetter = max < min;
    auto reaches = [&](float bound) { return lowerBetter ? value <= bound : value >= bound; };
    if (reaches(max)) return ROUND_RESULT_PERFECT;
    if (reaches(middle)) return ROUND_RESULT_GREAT;
    if (reaches(min)) return ROUND_RESULT_GOOD;
    return ROUND_RESULT_OKAY;
}

ROUND_RESULT fiveStepGrade(float value, float min, float max) {
    // Min 10 and max 5 make a step of 1 and bounds of 5, 7 and 9, so 9.5 is okay although it lies
    // below min. Max must lie below min for the bounds to rise.
    const float step = (min - max) / 5;
    return gradeBelow(value, max, max + 2 * step, max + 4 * step);
}

ROUND_RESULT gradeBelow(float value, float perfect, float great, float good) {
    // The first match wins, so the bounds must rise. A value on a bound falls to the next grade:
    // with bounds 1, 2, 3 a 2 is good here but great in gradeAtMost.
    if (value < perfect) return ROUND_RESULT_PERFECT;
    if (value < great) return ROUND_RESULT_GREAT;
    if (value < good) return ROUND_RESULT_GOOD;
    return ROUND_RESULT_OKAY;
}

ROUND_RESULT gradeAtMost(float value, float perfect, float great, float good) {
    if (value <= perfect) return ROUND_RESULT_PERFECT;
    if (value <= great) return ROUND_RESULT_GREAT;
    if (value <= good) return ROUND_RESULT_GOOD;
    return ROUND_RESULT_OKAY;
}

namespace {
constexpr double kClockNoise = 1e-3;          // ms
constexpr double kDisplayRounding = 0.00005;  // s: half the fourth decimal that the display writes
}  // namespace

float floorClockMilliseconds(double milliseconds) {
    // 1249.9996 becomes 1250, while 1249.99 stays at 1249.
    return float(std::floor(milliseconds + kClockNoise));
}

double scoreClockAllowance(SCORE_MODE mode) {
    switch (mode) {
        case SCORE_MODE_SECONDS:
        case SCORE_MODE_SECONDS_ALT:
            return kDisplayRounding;
        case SCORE_MODE_MILLISECONDS:
            return kClockNoise;
        case SCORE_MODE_NONE:
        case SCORE_MODE_POINTS:
            break;
    }
    return 0;
}

StageSounds::StageSounds(std::initializer_list<const char*> effects)
    : effects_(effects.begin(), effects.end()) {
    // effects_ holds its own copies of the names, so the destructor can unload the same list
    // whatever became of the caller's strings.
    for (const std::string& effect : effects_) SoundManager::preloadEffect(effect);
}

StageSounds::~StageSounds() {
    for (const std::string& effect : effects_) SoundManager::unloadEffect(effect);
}

}  // namespace jiffy
