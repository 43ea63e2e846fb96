/*
 * Shows the title picture and turns a tap into an action by comparing its place with areas given
 * as fractions of that picture. init stores the picture's size, areaAt scales the areas for the
 * current device with it, and touchesBegan acts on the area found. Play, help and about open an
 * overlay as a child of this layer, which stays without input until closeOverlay restores it,
 * while settings replaces the whole scene.
 */
#include "menus/HomeScene.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "core/D.h"
#include "core/DataManager.h"
#include "core/SoundManager.h"
#include "core/Utility.h"
#include "engine/director/Director.h"
#include "host/ProjUtil.h"
#include "menus/ChineseSDKNeedLayer.h"
#include "menus/MenuKit.h"
#include "menus/ModeSelectLayer.h"
#include "menus/SettingScene.h"

namespace {

// The hidden more-games picture of the newest title layer: only its box counts.
eng::Sprite* moreGamesButton = nullptr;
// A new title layer can be created while the old one still exists. The destructor compares owners
// so that the old layer does not clear the new one's picture.
const HomeScene* moreGamesOwner = nullptr;  // the layer whose picture holds it

constexpr eng::Vec2 kMoreGamesPlace{0.135f, 0.433f};  // fractions of the title picture

// One area as fractions of the title picture: x and width of its width, y and height of its height.
struct Fraction {
    // On a picture of 640 by 960, the play area {0.27, 0, 0.36, 0.2} covers x from 172.8 to 403.2
    // and y from 0 to 192.
    float x, y, width, height;
};
struct AreaColumn {
    Fraction play, settings, help, about;
};

// Compares without regard to case. The sizes are checked first because std::equal is given no end
// for b, and the casts are needed because tolower is undefined for negative char values.
bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

AreaColumn columnFor(std::string_view target) {
    if (sameName(target, "R_iPhone3") || sameName(target, "R_iPhone4"))
        return {{0.27f, 0, 0.36f, 0.2f},
                {0.03f, 0.05f, 0.24f, 0.12f},
                {0, 0.523f, 0.16f, 0.09f},
                {0, 0.417f, 0.16f, 0.09f}};
    if (sameName(target, "R_iPhone5"))
        return {{0.27f, 0.085f, 0.36f, 0.2f},
                {0.03f, 0.126f, 0.24f, 0.12f},
                {0, 0.6f, 0.16f, 0.09f},
                {0, 0.494f, 0.16f, 0.09f}};
    if (sameName(target, "R_iPad2") || sameName(target, "R_iPad3"))
        return {{0.325f, 0, 0.36f, 0.22f},
                {0.07f, 0.05f, 0.25f, 0.12f},
                {0, 0.523f, 0.22f, 0.09f},
                {0, 0.417f, 0.22f, 0.09f}};
    // Names that match none of the above get this column, so areaAt always has areas to test.
    return {{0.27f, 0.05f, 0.36f, 0.2f},
            {0.03f, 0.08f, 0.24f, 0.15f},
            {0, 0.57f, 0.2f, 0.1f},
            {0, 0.46f, 0.2f, 0.1f}};
}

}  // namespace

eng::Scene* HomeScene::scene() {
    eng::Scene* scene = eng::Scene::create();
    if (HomeScene* layer = create()) {
        layer->setTag(kTag);
        scene->addChild(layer);
    }
    return scene;
}

HomeScene::~HomeScene() {
    if (moreGamesOwner != this) return;
    moreGamesButton = nullptr;
    moreGamesOwner = nullptr;
}

bool HomeScene::init() {
    if (!eng::Layer::init()) return false;
    eng::Sprite* background = jiffy::menus::picture("home_bg-zh.jpg");
    background->setPosition(0.5f * D::W(), 0.5f * D::H());
    addChild(background, -1);
    bgWidth_ = background->contentSize().width;
    bgHeight_ = background->contentSize().height;

    moreGamesButton = jiffy::menus::picture("home_btn01-zh.png");
    moreGamesButton->setPosition(kMoreGamesPlace.x * bgWidth_, kMoreGamesPlace.y * bgHeight_);
    moreGamesButton->setVisible(false);
    moreGamesOwner = this;
    background->addChild(moreGamesButton);

    touchReady_ = true;
    setTouchEnabled(true);
    setKeypadEnabled(true);
    if (!DataManager::getBoolForKey(SAVE_KEY_LAUNCHED)) DataManager::setBoolForKey(SAVE_KEY_LAUNCHED, true);
    SoundManager::setVolumeMusic(SOUND_VOLUME(DataManager::getIntegerForKey(SAVE_KEY_MUSIC_LEVEL)));
    return true;
}

void HomeScene::onEnterTransitionDidFinish() {
    eng::Layer::onEnterTransitionDidFinish();
    eng::Director::shared().purgeCachedData();
}

HomeScene::Area HomeScene::areaAt(eng::Vec2 location) const {
    const AreaColumn column = columnFor(D::getTargetResource().nameView());
    const auto rect = [this](const Fraction& f) {
        return eng::Rect(f.x * bgWidth_, f.y * bgHeight_, f.width * bgWidth_, f.height * bgHeight_);
    };
    if (rect(column.play).containsPoint(location)) return Area::Play;
    if (rect(column.settings).containsPoint(location)) return Area::Settings;
    if (rect(column.help).containsPoint(location)) return Area::Help;
    if (rect(column.about).containsPoint(location)) return Area::About;
    if (moreGamesButton && Utility::getBoundingBox(moreGamesButton).containsPoint(location))
        return Area::MoreGames;
    return Area::None;
}

void HomeScene::openOverlay(eng::Layer* overlay) {
    setTouchEnabled(false);
    setKeypadEnabled(false);
    // touchesBegan has just cleared this flag, and closeOverlay turns only touches and keys back
    // on. Left false, it would make the title ignore taps after the overlay closes.
    touchReady_ = true;
    if (overlay) addChild(overlay, 10);
}

// touchReady_ is down while an event is handled. The settings branch leaves it down, since the
// scene is being replaced; more games and a miss go on to the next touch and raise it again at the
// end.
void HomeScene::touchesBegan(const eng::TouchSet& touches) {
    if (!touchReady_) return;
    touchReady_ = false;
    for (eng::Touch* touch : touches) {
        switch (areaAt(touch->location())) {
            case Area::Play:
                jiffy::menus::playClick();
                openOverlay(ModeSelectLayer::create());
                return;
            case Area::Settings:
                jiffy::menus::playClick();
                eng::Director::shared().replaceScene(SettingScene::scene());
                return;
            case Area::Help:
            case Area::About: {
                jiffy::menus::playClick();
                ChineseSDKNeedLayer* page = ChineseSDKNeedLayer::create();
                // Help and about share this branch, so the area is looked up again to choose the
                // picture.
                if (page) page->setShowHelpPic(areaAt(touch->location()) == Area::Help);
                openOverlay(page);
                return;
            }
            case Area::MoreGames:
                jiffy::menus::playClick();
                ProjUtil::viewMoreGames();
                break;
            case Area::None:
                break;
        }
    }
    touchReady_ = true;
}

void HomeScene::keyBackClicked() {
    jiffy::menus::playClick();
    ProjUtil::exit();
}
