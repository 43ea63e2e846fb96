#pragma once

#include <array>
#include <vector>

#include "play/StageKit.h"
#include "play/StageLayer.h"

class Dice;

// Stage 10, dice columns: three columns of dice over the red, yellow and blue lanes hop and roll;
// when they stop, the lane whose dice add up to the most is the one to tap. One die a column in
// rounds 1 to 4, two in 5 to 8, three in 9 to 12, and every roll shorter than the last. The score
// is the mean reaction in milliseconds; a wrong lane ends the play in stage mode and costs a
// growing penalty in arcade mode, where the round goes on.
class Stage10 : public StageLayer {
  public:
    Stage10();
    static StageLayer* create() { return eng::makeAutoreleased<Stage10>(); }

    void initStage() override;
    void resetStage() override;
    void pause() override;
    void resume() override;
    void stageClick(eng::Vec2 location) override;
    void checkAnswer() override;
    void startTutorial() override;
    void stopTutorial() override;
    void displayPassRound() override;
    void displayPassGame() override;
    void goNextRound() override;

    void startAnswer(float dt);
    void displayPathSelect(int lane);
    void resetPath(float dt);

    // The lane of a tap at x: 0 below 0.33 W, 2 above 0.67 W, else 1 (both borders are lane 1).
    static int laneAt(float x);

  private:
    struct Column {
        eng::Node* node = nullptr;  // the stack; its dice are its children
        std::vector<Dice*> dice;    // bottom first
        int total = 0;
    };

    std::vector<int> splitTotal(int total, int dice);
    float diceHeight() const;
    void nextRoundLater(float dt);
    void passGameLater(float dt);
    void goPassLater(float dt);

    float diceRowY_ = 0;
    float penaltyUnit_ = 0.5f;  // s
    int misses_ = 0;            // wrong taps of this attempt (arcade mode)
    int tappedLane_ = 0;
    int diceShown_ = 0;  // dice a column in this round
    int diceBuilt_ = 4;  // dice made a column
    int rounds_ = 12;
    float timeSum_ = 0;   // s: reactions and penalties of this attempt
    float rollTime_ = 0;  // s
    std::array<Column, 3> columns_;
    std::array<eng::Sprite*, 3> backgrounds_{};
    jiffy::StageSounds sounds_;
};
