/*
 * Passes the builders of the menu scenes on as plain function pointers, so no scene is built here,
 * and wraps the one for stage selection, which takes a flag.
 */
#include "menus/MenuSeams.h"

#include "core/Utility.h"
#include "menus/ArcadeGameOver.h"
#include "menus/ArcadeScene.h"
#include "menus/HomeScene.h"
#include "menus/SettingScene.h"
#include "menus/StageSelectScene.h"
#include "play/MenuScreens.h"

namespace jiffy::menus {

namespace {

eng::Scene* stageSelectWithFlag(bool flag) {
    eng::Scene* scene = StageSelectScene::scene();
    // Without a StageSelectScene as its first child, the scene is returned with the flag left
    // unset.
    if (!scene->children().empty())
        if (auto* layer = dynamic_cast<StageSelectScene*>(scene->children().front()))
            layer->setEntryFlag(flag);
    return scene;
}

}  // namespace

void installMenuScreens() {
    setMenuScreenFactory(MenuScreen::Home, &HomeScene::scene);
    setMenuScreenFactory(MenuScreen::Settings, &SettingScene::scene);
    setMenuScreenFactory(MenuScreen::Arcade, &ArcadeScene::scene);
    setMenuScreenFactory(MenuScreen::ArcadeGameOver, &ArcadeGameOver::scene);
    Utility::setStageSelectSceneMaker(&stageSelectWithFlag);
}

}  // namespace jiffy::menus
