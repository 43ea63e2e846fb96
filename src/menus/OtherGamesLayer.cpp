#include "menus/OtherGamesLayer.h"

#include "core/D.h"
#include "core/Utility.h"
#include "engine/director/Director.h"
#include "menus/HomeScene.h"
#include "play/StageTypes.h"

bool HeaderTestMode = false;

namespace {

constexpr float kHomeMargin = 30;    // points around the home label that still hit it
constexpr float kRowStep = 0.6f;     // the row of factor k stands at H x 0.6 x k / 6
constexpr float kBandHeight = 0.1f;  // of H, above each row
constexpr float kTopOfBands = 0.7f;  // of H; taps at or above it change nothing
constexpr const char* kRowFont = "Aria";
constexpr float kRowSize = 24;

struct Row {
    const char* name;
    bool* flag;
};
// Top to bottom, factors 6 to 3.
constexpr std::array<Row, 4> kRows = {{{"FAST_PASS_MODE", &FastPassMode},
                                       {"L_FAIL_R_PASS", &LeftFailRightPassMode},
                                       {"NO_INSTANT_FAIL", &RunWithOutInstantFail},
                                       {"HEADER TEST MODE", &HeaderTestMode}}};

const char* valueText(bool on) {
    return on ? "[ON]" : "[OFF]";
}

}  // namespace

eng::Scene* OtherGamesLayer::scene() {
    eng::Scene* scene = eng::Scene::create();
    if (OtherGamesLayer* layer = create()) scene->addChild(layer);
    return scene;
}

bool OtherGamesLayer::init() {
    if (!eng::Layer::init()) return false;
    addChild(eng::LayerColor::create({0, 0, 0, 200}), -1);

    eng::Node* heading = Utility::createLabelNode("Display Other Games", "ArialMT", 24, "");
    heading->setPosition(D::CX(), 0.9f * D::H());
    Utility::setLabelNodeColor(heading, {255, 0, 0});
    addChild(heading, 1);

    homeLabel_ = Utility::createLabelNode("go back home", "ArialMT", 32, "");
    homeLabel_->setPosition(D::CX(), 0.95f * D::H());
    Utility::setLabelNodeColor(homeLabel_, eng::kWhite);
    addChild(homeLabel_, 1);

    rowStep_ = kRowStep;
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        const float y = D::H() * rowStep_ * float(6 - i) / 6;
        eng::Node* name = Utility::createLabelNode(kRows[i].name, kRowFont, kRowSize, "");
        name->setAnchorPoint({0, 0});
        name->setPosition(0.01f * D::W(), y);
        addChild(name);
        eng::Node* value = Utility::createLabelNode(valueText(*kRows[i].flag), kRowFont, kRowSize, "");
        value->setAnchorPoint({1, 0});
        value->setPosition(D::W(), y);
        addChild(value);
        values_[i] = value;
    }
    setTouchEnabled(true);
    return true;
}

void OtherGamesLayer::onEnterTransitionDidFinish() {
    eng::Layer::onEnterTransitionDidFinish();
    eng::Director::shared().purgeCachedData();
}

void OtherGamesLayer::setFailReason(const char* /*reason*/) {}

void OtherGamesLayer::touchesBegan(const eng::TouchSet& touches) {
    setTouchEnabled(false);
    for (eng::Touch* touch : touches)
        if (handleTouchAt(touch->location())) break;
    setTouchEnabled(true);
}

bool OtherGamesLayer::handleTouchAt(eng::Vec2 location) {
    // The home label's box reaches down over the heading: a tap there goes home.
    if (Utility::getBoundingBox(homeLabel_, kHomeMargin, kHomeMargin).containsPoint(location)) {
        eng::Director::shared().replaceScene(HomeScene::scene());
        return true;
    }
    const float y = location.y;
    if (y >= kTopOfBands * D::H()) return true;
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        const float bottom = D::H() * rowStep_ * float(6 - i) / 6;
        if (y < bottom || y >= bottom + kBandHeight * D::H()) continue;
        bool& flag = *kRows[i].flag;
        flag = !flag;
        Utility::setLabelNodeString(values_[i], Utility::localizeString(valueText(flag)));
        if (kRows[i].flag == &HeaderTestMode && flag) eng::Director::shared().setStatsShown(true);
        return true;
    }
    return false;
}
