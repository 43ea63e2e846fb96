#pragma once

#include "engine/scene/Node.h"

// The half-second throttle of sound effects on the one device model that needs it. It owns a
// timer, so it is a node; it never joins the scene graph, and counts as entered from birth so that
// its timer runs wherever the game is.
class PlayEffectChecker : public eng::Node {
  public:
    static PlayEffectChecker* create() { return eng::makeAutoreleased<PlayEffectChecker>(); }
    bool init() override;

    // True while an effect must be held back. When it answers false it has let one through and
    // holds the next for 0.5 s.
    bool isPlaying();
    // The timer's call-back: the window is open again.
    void canPlay(float elapsed);

  private:
    static constexpr float kWindowSeconds = 0.5f;
    // The timer fires repeat + 1 times; each firing opens the window.
    static constexpr unsigned kRepeats = 1;

    bool busy_ = false;
};
