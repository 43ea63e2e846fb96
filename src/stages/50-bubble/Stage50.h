#pragma once

#include "play/StageKit.h"
#include "play/StageLayer.h"

class BubbleBoy2;

// Stage 50, bubble blowing: hold the big button and the boy blows a bubble that grows steadily
// toward a ring of thumbtacks; let go once it has reached the target circle (the first tack's) and
// before it bursts 3 % beyond. A round scores the bubble's size as a share of the target, at most
// 100 %; five rounds, the score is their mean. Letting go under half the target, or a burst, ends
// the play in stage mode; in arcade mode the round scores its share, or 0.
class Stage50 : public StageLayer {
  public:
    Stage50();
    static StageLayer* create() { return eng::makeAutoreleased<Stage50>(); }

    void touchesBegan(const eng::TouchSet& touches) override;
    void touchesEnded(const eng::TouchSet& touches) override;
    void initStage() override;
    void resetStage() override;
    void pause() override;
    void checkAnswer() override;
    void displayPassRound() override;
    void displayPassGame() override;
    void displayFail() override;
    void goNextRound() override;

    void displayAnswer();
    void resetThisRound();
    void playBlowSound();
    void playBreakSound();
    // The bubble has grown to its bursting size with the button still held: it bursts.
    void growthEnded();
    void displayFailLater(float delay);

    float targetScale() const { return targetScale_; }
    float growTime() const { return growTime_; }
    float popMargin() const { return popMargin_; }

  private:
    void judge(bool grownOut);
    void showPercentage();
    void failLater(float dt);
    void nextRoundLater(float dt);
    void goPassLater(float dt);
    void placeTacks(float spinStep);

    bool isBlowReady_ = false;
    int blowTouch_ = -1;  // the id of the finger that holds the button; -1 when none
    eng::Sprite* blowButton_ = nullptr;
    BubbleBoy2* bubbleBoy_ = nullptr;
    int roundLimit_ = 5;
    float targetScale_ = 0;
    float growTime_ = 0;  // seconds
    float popMargin_ = 0.03f;
    jiffy::StageSounds sounds_;
};
