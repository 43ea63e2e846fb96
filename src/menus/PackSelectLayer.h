#pragma once

#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

// The pack selection over the mode selection: each pack button shows its S grades out of its 24
// stages. A choice stores stage mode and the pack, covers the screen with the loading overlay and
// opens stage selection 0.1 s later.
class PackSelectLayer : public eng::Layer {
  public:
    static constexpr float kSwitchDelay = 0.1f;  // s

    static PackSelectLayer* create() { return eng::makeAutoreleased<PackSelectLayer>(); }
    bool init() override;
    void touchesBegan(const eng::TouchSet& touches) override;
    void keyBackClicked() override;

    eng::Sprite* pack0Button() const { return pack0Button_; }
    eng::Sprite* pack1Button() const { return pack1Button_; }
    eng::Sprite* backButton() const { return backButton_; }

  private:
    bool pressButtonAt(eng::Vec2 location);
    void choosePack(bool secondPack);

    eng::Sprite* pack0Button_ = nullptr;
    eng::Sprite* pack1Button_ = nullptr;
    eng::Sprite* backButton_ = nullptr;
    bool touchReady_ = false;
};
