#pragma once

#include "play/StageKit.h"
#include "play/StageLayer.h"

namespace eng {
class LabelBMFont;
}

// Stage 7, tickling: a pair of bare feet hops between the three lanes; every tap in the feet's lane
// tickles them and scores a hit. A 7-second countdown runs; in its last 1.5 s the feet stay put.
class Stage07 : public StageLayer {
  public:
    Stage07();
    static StageLayer* create() { return eng::makeAutoreleased<Stage07>(); }

    void initStage() override;
    void resetStage() override;
    void stageClick(eng::Vec2 location) override;
    void checkAnswer() override;
    void startTutorial() override;
    void stopTutorial() override;
    void displayPassRound() override;
    void displayPassGame() override;
    void goNextRound() override;
    void touchesBegan(const eng::TouchSet& touches) override;

  private:
    void timerCountDown(float dt);
    void finalTimerCountDown(float dt);
    void displayStickTickle();
    void displayFeetAni();
    void showMiss();
    void showTimeLeft();
    void hopLater(float dt);
    void passRoundLater(float dt);
    void passGameLater(float dt);
    float feetWidth() const;
    float feetHeightOfLastPose() const;

    int feetLane_ = -1;
    float feetHeight_ = 0;  // y of the feet and of the feather
    float timeLeft_ = 0;    // seconds
    eng::Node* feet_ = nullptr;
    eng::Sprite* bigFeather_ = nullptr;
    eng::LabelBMFont* countdown_ = nullptr;
    jiffy::StageSounds sounds_;
};
