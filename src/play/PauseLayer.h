#pragma once

#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

// The overlay over a paused stage: home (the title screen), settings, and resume (back to the play).
// The play host opens it and closes it; its parent is always the play host.
class PauseLayer : public eng::Layer {
  public:
    static PauseLayer* create() { return eng::makeAutoreleased<PauseLayer>(); }
    bool init() override;
    void onEnterTransitionDidFinish() override;
    void touchesBegan(const eng::TouchSet& touches) override;

    // When set before the overlay enters, it stops the director's drawing just after entering.
    // The application reads it when the game goes to the background and comes back.
    bool stopFlag() const { return stopFlag_; }
    void setStopFlag(bool stop) { stopFlag_ = stop; }

    eng::Sprite* homeButton() const { return homeButton_; }
    eng::Sprite* settingsButton() const { return settingsButton_; }
    eng::Sprite* resumeButton() const { return resumeButton_; }

  private:
    // True when the touch hit a button and the button acted.
    bool pressButtonAt(eng::Vec2 location);

    eng::Sprite* homeButton_ = nullptr;
    eng::Sprite* settingsButton_ = nullptr;
    eng::Sprite* resumeButton_ = nullptr;
    bool stopFlag_ = false;
};

// An invisible layer that swallows every touch while it exists, the pause overlay's buttons too.
class BlockAllTouchLayer : public eng::Layer {
  public:
    static BlockAllTouchLayer* create() { return eng::makeAutoreleased<BlockAllTouchLayer>(); }
    bool init() override;
    bool touchBegan(eng::Touch* touch) override;
};
