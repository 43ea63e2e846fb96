#pragma once

#include <vector>

#include "play/StageKit.h"
#include "play/StageLayer.h"

// Stage 49, push or give: sixteen people walk in from the right, eleven men and five women in a
// new order every attempt. The left button pushes a man away, the right one gives a woman a rose.
// A wrong answer fails the play (in arcade play the same person waits for another answer). The
// score is the time from the first person's start to the last right answer, in seconds.
class Stage49 : public StageLayer {
  public:
    Stage49();
    static StageLayer* create() { return eng::makeAutoreleased<Stage49>(); }

    void initStage() override;
    void resetStage() override;
    void delayToCheckAnswer() override;
    void stageClick(eng::Vec2 location) override;
    void startTutorial() override;
    void stopTutorial() override;
    void displayPassRound() override;
    void displayPassGame() override;
    void displayFail() override;
    void goNextRound() override;
    using StageLayer::checkAnswer;  // the base's judge stays visible beside the timed one
    // The deferred judge of the stage contract; nothing in this stage arms it.
    virtual void checkAnswer(float dt);

    static constexpr int kPeople = 16;
    // Person i's walk to the centre and right-answer animation, in seconds (6 decimals, as kept).
    static float walkTime(int i);
    static float actTime(int i);

  private:
    enum Kind { kMan = 0, kWoman = 1 };
    static constexpr int kWalking = -1;   // playerChoice: no answer while the person walks
    static constexpr int kArrived = 999;  // playerChoice: arrived with no answer

    void buildRoundTable();
    void resetStatus();
    void startDetectTouch() { isTouchOpen_ = true; }
    void checkTouch();
    void startSelfTimer() { startTimeModeTimer(); }
    void stopSelfTimer() { stopTimerModeTimer(); }
    void showAnswerRight();
    void showAnswerWrong();
    void pushWoman(float seconds);
    void restorePeople();
    void showResultWrongSound();
    void playGiveSound();
    void playPushSound();
    void playPunchSound();
    void playFallSound();
    eng::Sprite* addEffect(const char* picture, eng::Vec2 position, int z);
    eng::Sprite* walker() const;
    int kindNow() const;
    void nextPersonLater(float dt);

    float buttonHeight_ = 0;  // points: the colour buttons' height, the layout's unit
    std::vector<eng::Ref<eng::Sprite>> effectSprites_;
    eng::Sprite* womanSprite_ = nullptr;
    eng::Sprite* manSprite_ = nullptr;
    eng::Sprite* pushHand_ = nullptr;
    eng::Sprite* giveHand_ = nullptr;
    int peopleCount_ = kPeople;
    float failExtraDelay_ = 1.0f;  // seconds added to every wrong-answer animation
    int playerChoice_ = kWalking;
    bool isTouchOpen_ = false;
    std::vector<int> kinds_;
    std::vector<float> walkTimes_;  // seconds
    std::vector<float> actTimes_;   // seconds
    jiffy::StageSounds sounds_;
};
