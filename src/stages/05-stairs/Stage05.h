#pragma once

#include "engine/scene/Layer.h"
#include "play/StageKit.h"
#include "play/StageLayer.h"

class Stage05;

// The staircase of stage 5: twenty stairs, the commode on the top one and the man who climbs them.
// The sprite itself is invisible; its children are placed in its own node space (origin at its
// lower-left corner).
class StairSet : public eng::Sprite {
  public:
    StairSet();

    void initStairSet();
    // A staircase of `stairs` stairs, the top one the double-width landing with the commode on it.
    void showStairTo(int stairs);
    // One press: a step up, or, from the top, one step too far.
    void goUpstair(bool leftFoot);
    // Finishes the step under way at once, and scrolls the scene so that the man stays in view.
    void moveToCorrectPosition();
    void displayStandBy();
    void displayFinished();
    void doneAnimate();
    void removeAllStairs();

    eng::Sprite* man() const { return man_; }

  private:
    Stage05* stage() const;

    bool climbingEnabled_ = false;
    bool stepSettled_ = true;
    bool foot_ = false;              // the last step was the left foot's
    float w_ = 0, h0_ = 0, hs_ = 0;  // points: stair width, height of the ground, stair height
    int currentStep_ = 0;
    int targetStep_ = 0;
    eng::Vec2 manStart_;
    eng::Vec2 staircaseStart_;
    eng::Ref<eng::Array> stairs_;
    eng::Sprite* man_ = nullptr;
    eng::Sprite* commode_ = nullptr;
};

// Stage 5, stairs: press the two big buttons in turn, one press a stair, to climb exactly the
// stairs shown to the commode at the top. One press too many walks him off the landing into the
// water: the play ends in stage mode, and the round costs 2 seconds in arcade mode. Eight rounds;
// the score is the mean round time in milliseconds.
class Stage05 : public StageLayer {
  public:
    Stage05();
    static StageLayer* create() { return eng::makeAutoreleased<Stage05>(); }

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
    // The deferred judge, 0.5 s after the last step.
    virtual void checkAnswer(float dt);

    void countAvgTotalTime();
    void addRoundResult();
    void dropInToWater();

    // What the staircase moves along with itself.
    eng::Sprite* floor() const { return floor_; }
    eng::Sprite* background() const { return background_; }
    eng::Vec2 floorStart() const { return floorStart_; }
    eng::Vec2 backgroundStart() const { return backgroundStart_; }

  private:
    void drawRound();
    void removeSplash();

    bool firstTapPending_ = true;
    bool leftExpected_ = true;
    StairSet* staircase_ = nullptr;
    int stairsOfRound_ = 0;
    float roundTimeSum_ = 0;  // seconds, penalties included
    eng::Sprite* leftButton_ = nullptr;
    eng::Sprite* rightButton_ = nullptr;
    eng::LayerColor* leftDim_ = nullptr;
    eng::LayerColor* rightDim_ = nullptr;
    eng::Vec2 backgroundStart_;
    eng::Vec2 floorStart_;
    eng::Sprite* floor_ = nullptr;
    eng::Sprite* background_ = nullptr;
    eng::Ref<eng::Sprite> splash_;
    jiffy::StageSounds sounds_;
};
