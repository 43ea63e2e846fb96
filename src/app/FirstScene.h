#pragma once

#include "engine/scene/Layer.h"

namespace jiffy {

// The plain screen the game opens on until the title screen exists: the game's name on its
// background; a tap anywhere answers with a click and a hop.
class FirstScene : public eng::Layer {
  public:
    static eng::Scene* scene();
    static FirstScene* create() { return eng::makeAutoreleased<FirstScene>(); }
    bool init() override;
    void touchesBegan(const eng::TouchSet& touches) override;
};

}  // namespace jiffy
