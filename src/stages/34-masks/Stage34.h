#pragma once

#include <array>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "play/StageLayer.h"

// One mask of stage 34: an intact and a torn picture of one colour, each with its symbol.
class Mask : public eng::Node {
  public:
    static Mask* create() { return eng::makeAutoreleased<Mask>(); }

    // Value 1 red, 2 yellow, 3 blue: the colour and the symbol of the matching button.
    void setMask(int value);
    // Torn off: the torn picture shows for 0.2 s, then nothing.
    void removeMask();
    void setAllHide();

    eng::Sprite* wholeSprite() const { return whole_; }

  private:
    eng::Sprite* whole_ = nullptr;
    eng::Sprite* torn_ = nullptr;
};

// Stage 34, stacked masks: a woman wears three masks, one on another, each red, yellow or blue with
// the symbol of its button. The button of the top mask tears it off; a round ends when all three are
// off, its time running from the masks' appearance to the third tear. Five rounds; the score is the
// mean round time in ms. A wrong press ends the play in stage mode and costs the round (MIN + 1 ms)
// in arcade mode.
class Stage34 : public StageLayer {
  public:
    Stage34();
    ~Stage34() override;
    static StageLayer* create() { return eng::makeAutoreleased<Stage34>(); }

    void resetTimerModeTimer() override;
    void initStage() override;
    void resetStage() override;
    void pause() override;
    void resume() override;
    void stageClick(eng::Vec2 location) override;
    void checkAnswer() override;
    void displayPassRound() override;
    void displayPassGame() override;
    void displayFail() override;
    void goNextRound() override;

    void playBtnClickSound();
    // The button of a press at x: 1 up to 0.333 W, 2 up to 0.667 W, else 3, both borders included.
    static int buttonAt(float x);

    // The values of the masks still on, bottom first.
    std::vector<int> maskValues() const;
    float timeSum() const { return timeSum_; }

  private:
    struct StackedMask {
        eng::Ref<Mask> mask;
        int value = 0;
    };

    void buildRoundMasks();
    void removeTaggedMasks();
    void scheduleNextRound();
    void passRoundLater(float dt);
    void resetTimerLater(float dt);
    void startToPlayLater(float dt);
    void goPassLater(float dt);
    eng::Vec2 facePosition() const;

    int maskLayers_ = 0;
    int pressedButton_ = 0;  // 1 left (red), 2 middle (yellow), 3 right (blue)
    int roundLimit_ = 0;
    float timeSum_ = 0;  // seconds
    eng::Sprite* womanSprite_ = nullptr;
    eng::Sprite* baseMask_ = nullptr;
    std::vector<StackedMask> maskStack_;        // bottom first
    std::vector<std::vector<int>> roundTable_;  // the values still to draw, a round each
    bool isJudging_ = false;
};
