#pragma once

#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

// The swipe hint of stage selection: a light shade, a hint picture and a hand that swipes from
// right to left and back. It takes no touches; the screen under it keeps working.
class SlidePageLayer : public eng::Layer {
  public:
    static constexpr int kCycles = 100;

    static SlidePageLayer* create() { return eng::makeAutoreleased<SlidePageLayer>(); }
    bool init() override;

    void createSprite();
    void addBg();
    // The hand's motion: 100 swipes of 1.4 s, then it rests at its start.
    void startHandMotion();

    eng::LayerColor* shade() const { return shade_; }
    eng::Sprite* hintPicture() const { return hintPicture_; }
    eng::Sprite* hand() const { return hand_; }

  private:
    eng::LayerColor* shade_ = nullptr;
    eng::Sprite* hintPicture_ = nullptr;
    eng::Sprite* hand_ = nullptr;
};
