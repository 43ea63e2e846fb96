#pragma once

#include <string>

#include "engine/scene/Layer.h"

namespace jiffy {

// The screens above the play that the play's own screens lead to. They live in the menus, which
// include the play and not the other way round, so the menus hand their scene factories in at
// start-up. Until a factory is set, a plain placeholder screen stands in for it.
enum class MenuScreen { Home, Settings, Arcade, ArcadeGameOver };

using SceneFactory = eng::Scene* (*)();

// Null puts the placeholder back.
void setMenuScreenFactory(MenuScreen screen, SceneFactory factory);
// A new scene of the screen, ready to replace the running one.
eng::Scene* makeMenuScene(MenuScreen screen);
// The class name of the screen's first layer ("HomeScene", "ArcadeScene", ...).
const char* menuScreenName(MenuScreen screen);

// The stand-in for a menu screen not built yet: an empty layer named after the screen.
class MenuPlaceholder : public eng::Layer {
  public:
    explicit MenuPlaceholder(MenuScreen screen) : screen_(screen) {}
    bool init() override;
    MenuScreen screen() const { return screen_; }

  private:
    MenuScreen screen_;
};

}  // namespace jiffy
