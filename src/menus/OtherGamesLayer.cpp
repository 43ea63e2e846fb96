#include "menus/OtherGamesLayer.h"

#include "core/D.h"
#include "core/Utility.h"
#include "engine/director/Director.h"
#include "menus/HomeScene.h"
#include "menus/MenuKit.h"
#include "play/StageKit.h"
#include "play/StageTypes.h"

bool HeaderTestMode = false;

using namespace jiffy::menus;

namespace {

constexpr float kHomeMargin = 30;    // points around the home label that still hit it
constexpr float kRowStep = 0.6f;     // the row of factor k stands at H x 0.6 x k / 6
constexpr float kBandHeight = 0.1f;  // of H, above each row
constexpr float kTopOfBands = 0.7f;  // of H; taps at or above it change nothing
constexpr const char* kRowFont = "Aria";
constexpr float kRowSize = 24;
// The look: a workshop ground, a board behind the rows with the heading in its header band, a
// button for each row's tap band with the switch at its right end, and a home button.
constexpr const char* kGround = "developer_bg.jpg";
constexpr const char* kPanel = "developer_panel.png";
constexpr const char* kRowButton = "developer_row.png";
constexpr const char* kHomeButton = "developer_home.png";
constexpr float kPanelBottom = 0.278f;  // of H: a little under the lowest band
constexpr float kHeaderBand = 48;       // points: the panel's header band, under its top edge
constexpr float kNameInset = 40;        // points from the row button's left edge to its name
constexpr float kSwitchInset = 6;       // points from the row button's right edge to the switch
constexpr float kWordWidth = 30;        // points of the switch's free end that its word may use
constexpr float kWordMiddle = 12;       // points from the switch's centre to the free end's middle
constexpr eng::Color3B kInk{43, 26, 23};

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

const char* switchPicture(bool on) {
    return on ? "developer_on.png" : "developer_off.png";
}

// A label no wider than `width`: shrunk when its text runs longer, in any language.
void fitWidth(eng::Node* label, float width) {
    const float w = label->contentSize().width;
    label->setScale(w > width ? width / w : 1);
}

}  // namespace

eng::Scene* OtherGamesLayer::scene() {
    eng::Scene* scene = eng::Scene::create();
    if (OtherGamesLayer* layer = create()) scene->addChild(layer);
    return scene;
}

bool OtherGamesLayer::init() {
    if (!eng::Layer::init()) return false;
    eng::Sprite* ground = picture(kGround);
    ground->setPosition(D::Center());
    addChild(ground, -2);
    eng::Sprite* panel = picture(kPanel);
    panel->setAnchorPoint({0.5f, 0});
    panel->setPosition(D::CX(), kPanelBottom * D::H());
    addChild(panel, -1);
    const float panelTop = panel->y() + panel->contentSize().height;

    // The heading in the header band, white with a shadow as the kit's display words are.
    eng::Node* heading = jiffy::createShadowedLabel("Display Other Games", "ArialMT", 24, 1.5f);
    fitWidth(heading, panel->contentSize().width - 80);
    heading->setPosition(D::CX(), panelTop - kHeaderBand / 2);
    addChild(heading, 1);

    eng::Sprite* home = picture(kHomeButton);
    home->setPosition(D::CX(), 0.95f * D::H());
    addChild(home, 0);
    homeLabel_ = Utility::createLabelNode("go back home", "ArialMT", 32, "");
    Utility::setLabelNodeColor(homeLabel_, kInk);
    // On the button's right two thirds, clear of the house.
    const float homeWidth = home->contentSize().width;
    fitWidth(homeLabel_, 0.62f * homeWidth);
    homeLabel_->setPosition(D::CX() + 0.14f * homeWidth, 0.95f * D::H() + 1);
    addChild(homeLabel_, 1);

    rowStep_ = kRowStep;
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        // The button fills the row's tap band, so what looks pressable is what flips the switch.
        const float bandMiddle = D::H() * (rowStep_ * float(6 - i) / 6 + kBandHeight / 2);
        eng::Sprite* button = picture(kRowButton);
        button->setPosition(D::CX(), bandMiddle);
        addChild(button);
        const eng::Size size = button->contentSize();
        eng::Sprite* flip = picture(switchPicture(*kRows[i].flag));
        flip->setPosition(size.width - kSwitchInset - flip->contentSize().width / 2, size.height / 2 + 1.5f);
        button->addChild(flip);
        switches_[i] = flip;

        eng::Node* name = Utility::createLabelNode(kRows[i].name, kRowFont, kRowSize, "");
        name->setAnchorPoint({0, 0.5f});
        fitWidth(name, size.width - kNameInset - kSwitchInset - flip->contentSize().width - 8);
        name->setPosition(kNameInset, size.height / 2 + 1.5f);
        button->addChild(name);
        eng::Node* value = Utility::createLabelNode(valueText(*kRows[i].flag), kRowFont, kRowSize, "");
        button->addChild(value);
        values_[i] = value;
        placeValue(i);
    }
    setTouchEnabled(true);
    return true;
}

// The word stands on the switch's free end: the left when on (the knob is right), else the right.
void OtherGamesLayer::placeValue(std::size_t row) {
    eng::Sprite* flip = switches_[row];
    eng::Node* value = values_[row];
    const bool on = *kRows[row].flag;
    jiffy::swapPicture(flip, switchPicture(on));
    fitWidth(value, kWordWidth);
    value->setPosition(flip->x() + (on ? -kWordMiddle : kWordMiddle), flip->y());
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
        placeValue(i);
        if (kRows[i].flag == &HeaderTestMode && flag) eng::Director::shared().setStatsShown(true);
        return true;
    }
    return false;
}
