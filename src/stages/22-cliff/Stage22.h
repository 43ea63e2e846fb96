#pragma once

#include <vector>

#include "play/StageKit.h"
#include "play/StageLayer.h"

namespace eng {
class LabelTTF;
class LayerColor;
}  // namespace eng

// Stage 22, the cliff jump: three jumps into the sea. The left big button makes the boy run (a tap
// adds speed, which bleeds away by itself), the right one brakes once a jump from the braking point
// can clear the cliff; he then swings his launch angle while the button is held and jumps when it is
// let go. The distance beyond the cliff's edge scores 0 to 100 points a jump; the total is the sum.
// Running or sliding off the edge makes him fall, which still lands and scores.
class Stage22 : public StageLayer {
  public:
    Stage22();
    static StageLayer* create() { return eng::makeAutoreleased<Stage22>(); }

    void initStage() override;
    void resetStage() override;
    void pause() override;
    void resume() override;
    void delayToCheckAnswer() override;
    void stageClick(eng::Vec2 location) override;
    void startTutorial() override;
    void stopTutorial() override;
    void displayPassRound() override;
    void displayPassGame() override;
    void displayFail() override;
    void goNextRound() override;
    using StageLayer::checkAnswer;  // the base's judge stays visible beside the timed one
    virtual void checkAnswer(float dt);
    void touchesEnded(const eng::TouchSet& touches) override;

    void resetValues();
    void seaWave(float dt);
    void toRun(float dt);
    bool checkIfJumpOk() const;
    void toBreak();
    void toFall();
    void toPrepare();
    void toAngle(float dt);
    void toJump(float dt);
    void toFly(float dt);
    void toLand();
    void toCountScore();

  private:
    struct Bar {
        eng::LayerColor* fill = nullptr;
        eng::LabelTTF* value = nullptr;
    };
    Bar addBar(float y, const char* caption, const char* value);
    void addButtonDecor(eng::Sprite* button, const char* icon, eng::LayerColor*& overlay);
    void dismissRunInstruction();
    void showJumpInstruction();
    void hideJumpInstruction();
    void removeSmoke();
    void stopStageSteps();
    void removeRoundPictures();
    void startToPlayLater(float dt);
    void goPassLater(float dt);
    void followRunner(float dx);
    float cliffEdge() const;
    float cliffTop() const;
    float landingPoints() const;
    void plantFlag(float points);
    void slideRoundLabelAway(bool lastJump);
    std::vector<eng::Node*> deepNodes() const;

    eng::Sprite* leftButton_ = nullptr;
    eng::Sprite* rightButton_ = nullptr;
    eng::LayerColor* leftOverlay_ = nullptr;
    eng::LayerColor* rightOverlay_ = nullptr;
    eng::Node* world_ = nullptr;
    eng::Sprite* cliff_ = nullptr;
    eng::Sprite* backSea_ = nullptr;
    eng::Sprite* frontSea_ = nullptr;
    eng::LabelTTF* roundLabel_ = nullptr;
    eng::LabelTTF* pointsLabel_ = nullptr;
    Bar speedBar_;
    Bar angleBar_;
    // Made anew each round; held so that removing them forgets them too.
    eng::Ref<eng::Sprite> runner_;
    eng::Ref<eng::Sprite> smoke_;
    eng::Ref<eng::Sprite> flag_;
    eng::Ref<eng::Sprite> runInstruction_;
    eng::Ref<eng::Sprite> jumpInstruction_;
    std::vector<float> jumpPoints_;

    int seaWaveCount_ = 0;
    int runFrame_ = 0;  // 1 to 5 while running
    int angleDirection_ = 1;
    float speed_ = 0;      // points a run step's delay is worked from; a tap adds 1
    float angle_ = 20;     // degrees, 20 to 45
    float velocityX_ = 0;  // points a flight step
    float velocityY_ = 0;
    float gravity_ = 1;    // points a flight step, per step
    float lastStepX_ = 0;  // the flight's last step, to find where it crossed the sea line
    float lastStepY_ = 0;
    bool splashed_ = false;
    bool runPhase_ = true;
    bool holding_ = false;
    bool jumpPossible_ = false;
    bool jumpInstructionDismissed_ = false;
    bool runInstructionDismissed_ = false;
    jiffy::StageSounds sounds_;
};
