#pragma once

#include "play/StageKit.h"
#include "play/StageLayer.h"

namespace eng {
class LabelBMFont;
class LayerColor;
}  // namespace eng

// Stage 21, push-ups: the player taps the left (up) and the right (down) big button in turn, left
// first; every tap on the expected side is one push-up half. A 6-second count-down starts with the
// first valid tap; the score is the number of valid taps. No rounds and no instant fail.
class Stage21 : public StageLayer {
  public:
    Stage21();
    static StageLayer* create() { return eng::makeAutoreleased<Stage21>(); }

    void timerTimeOut() override;
    void initStage() override;
    void resetStage() override;
    void stageClick(eng::Vec2 location) override;
    void startTutorial() override;
    void stopTutorial() override;
    void displayPassGame() override;
    void goNextRound() override;

    // The count-down's step: seconds left after `dt` more, and whether it has run out.
    void countDownBySelf(float dt);

  private:
    void buildMan();
    void buildBoard();
    void buildButtons();
    void showExpectedSide();
    void passGameLater(float dt);
    void goPassLater(float dt);

    eng::Sprite* upMan_ = nullptr;
    eng::Sprite* downMan_ = nullptr;
    eng::Sprite* board_ = nullptr;
    eng::LabelBMFont* countLabel_ = nullptr;
    eng::LayerColor* leftShade_ = nullptr;
    eng::LayerColor* rightShade_ = nullptr;
    bool expectRight_ = false;
    bool started_ = false;
    float timeLeft_ = 0;  // seconds
    jiffy::StageSounds sounds_;
};
