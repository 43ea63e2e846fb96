#pragma once

#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

// The mode selection over the title screen: stage mode (with the S grades of both packs) opens the
// pack selection, arcade mode (with the best run) the arcade run or its due game-over screen.
class ModeSelectLayer : public eng::Layer {
  public:
    static ModeSelectLayer* create() { return eng::makeAutoreleased<ModeSelectLayer>(); }
    bool init() override;
    void touchesBegan(const eng::TouchSet& touches) override;
    void keyBackClicked() override;

    eng::Sprite* stageButton() const { return stageButton_; }
    eng::Sprite* arcadeButton() const { return arcadeButton_; }
    eng::Sprite* backButton() const { return backButton_; }

  private:
    bool pressButtonAt(eng::Vec2 location);

    eng::Sprite* stageButton_ = nullptr;
    eng::Sprite* arcadeButton_ = nullptr;
    eng::Sprite* backButton_ = nullptr;
    bool touchReady_ = false;
};
