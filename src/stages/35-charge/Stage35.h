#pragma once

#include "engine/scene/Sprite.h"
#include "engine/text/LabelTTF.h"
#include "play/StageKit.h"
#include "play/StageLayer.h"

// Stage 35, charge and release: hold both big buttons and an electric device charges while a hand
// feints at its lever; when the hand really pulls it the current flows, and both buttons must be let
// go as fast as possible. Letting go before the pull, or holding on 2 s after it, fails (in arcade
// mode it costs the round). Five rounds; the score is the mean reaction time in ms.
class Stage35 : public StageLayer {
  public:
    Stage35();
    ~Stage35() override;
    static StageLayer* create() { return eng::makeAutoreleased<Stage35>(); }

    void touchesBegan(const eng::TouchSet& touches) override;
    void touchesEnded(const eng::TouchSet& touches) override;
    void touchesCancelled(const eng::TouchSet& touches) override;
    void initStage() override;
    void resetStage() override;
    void pause() override;
    void resume() override;
    void checkAnswer() override;
    void startTutorial() override;
    void stopTutorial() override;
    void displayPassRound() override;
    void displayPassGame() override;
    void goNextRound() override;
    // A press on one of the two buttons.
    virtual void stageClick2(eng::Vec2 location);  // NOLINT(bugprone-virtual-near-miss): own touch path

    void addVoltNum(float dt);
    void handMoving(float dt);
    void isPushTheHandle(float dt);
    void burnToAshes(float dt);
    void checkClickStatus();
    void prepareToPush();
    void startElectricity();
    void electricityAct();
    void stopElectricityAct();
    void addRoundResult();
    void pullOutTooSoon();
    void pullOutTooLate();
    void playHoldSFX();
    void playElectrifySFX();

    int heldCount() const { return heldCount_; }
    int leverDelayMax() const { return leverDelayMax_; }
    bool isCharging() const { return isCharging_; }
    bool isCurrentOn() const { return isCurrentOn_; }
    bool isRoundLocked() const { return isRoundLocked_; }
    int volts() const { return volts_; }

  private:
    void buildPushButtons();
    void release(const eng::TouchSet& touches, bool cancelled);
    bool hitsRetryOrPause(eng::Vec2 location) const;
    void cancelCharge();
    void restHand();
    void showVolts();
    void nextOrEnd();
    void nextRoundLater(float dt);
    void goPassLater(float dt);
    eng::Vec2 handRest() const;
    eng::Vec2 handReach() const;

    int heldCount_ = 0;
    int leftHeld_ = 0, rightHeld_ = 0;
    int roundLimit_ = 0;
    int volts_ = 0;
    int leverDelayMax_ = 0;  // hundredths of a second
    float timeSum_ = 0;      // seconds
    bool isCharging_ = false;
    bool isCurrentOn_ = false;
    bool isLeverDue_ = false;
    bool isRoundLocked_ = false;
    float burnDelay_ = 0;  // ms
    eng::Sprite* electricity1_ = nullptr;
    eng::Sprite* electricity2_ = nullptr;
    eng::Sprite* electricity3_ = nullptr;
    eng::Sprite* electricity4_ = nullptr;
    eng::Sprite* volt1_ = nullptr;
    eng::Sprite* volt2_ = nullptr;
    eng::LabelTTF* voltLabel_ = nullptr;
    eng::Sprite* handleUp_ = nullptr;
    eng::Sprite* handleDown_ = nullptr;
    eng::Sprite* hand_ = nullptr;
    eng::Sprite* leftButton_ = nullptr;
    eng::Sprite* rightButton_ = nullptr;
    eng::Sprite* prompt_ = nullptr;
    eng::Sprite* burnt_ = nullptr;
};
