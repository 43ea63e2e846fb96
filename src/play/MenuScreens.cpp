/*
 * Keeps one factory per menu screen in a table indexed by the enum's value, and builds a scene
 * from it or, where the entry is null, around a named empty layer.
 */
#include "play/MenuScreens.h"

#include <array>

namespace jiffy {

namespace {

// A static inside the function is built on first use, so a factory can be set however early. The
// size must match the number of MenuScreen values, since they index it unchecked.
std::array<SceneFactory, 4>& factories() {
    static std::array<SceneFactory, 4> table{};
    return table;
}

}  // namespace

void setMenuScreenFactory(MenuScreen screen, SceneFactory factory) {
    factories()[size_t(screen)] = factory;
}

const char* menuScreenName(MenuScreen screen) {
    switch (screen) {
        case MenuScreen::Home:
            return "HomeScene";
        case MenuScreen::Settings:
            return "SettingScene";
        case MenuScreen::Arcade:
            return "ArcadeScene";
        case MenuScreen::ArcadeGameOver:
            return "ArcadeGameOver";
    }
    return "";
}

bool MenuPlaceholder::init() {
    if (!eng::Layer::init()) return false;
    setName(menuScreenName(screen_));
    return true;
}

eng::Scene* makeMenuScene(MenuScreen screen) {
    if (SceneFactory factory = factories()[size_t(screen)]) return factory();
    eng::Scene* scene = eng::Scene::create();
    if (auto* layer = eng::makeAutoreleased<MenuPlaceholder>(screen)) scene->addChild(layer);
    return scene;
}

}  // namespace jiffy
