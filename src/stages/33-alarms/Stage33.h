#pragma once

#include <array>

#include "play/StageKit.h"
#include "play/StageLayer.h"

class AlarmClock;

// Stage 33, alarm clocks: a boy snores while three alarm clocks stand on the button row. After 3 to
// 7 s one of them rings; three hits of the mallet on its column smash it. The round's time runs from
// the ring to the third hit. A tap before the ring, a hit on a quiet clock or 9 s of ringing ends the
// play in stage mode and costs 5 s in arcade mode. Five rounds; the score is the mean time in ms.
class Stage33 : public StageLayer {
  public:
    Stage33();
    ~Stage33() override;
    static StageLayer* create() { return eng::makeAutoreleased<Stage33>(); }

    void onExit() override;
    void timerTimeOut() override;
    void initStage() override;
    void resetStage() override;
    void pause() override;
    void resume() override;
    void stageClick(eng::Vec2 location) override;
    void checkAnswer() override;
    void displayPassRound() override;
    void displayPassGame() override;
    void goNextRound() override;

    void stopClockTime(float dt);
    void callMallet(int lane);
    void callSpark(int lane, int round);
    void callInstantFail(const char* reason);

  private:
    float laneX(int lane) const;
    float buttonHeight(int lane) const;
    void runSleep();
    void playSnore();
    void stopSounds();
    void showPenalty();
    void startToPlayLater(float dt);
    void goPassLater(float dt);

    float minThreshold_ = 0;  // ms: the verdicts are fractions of it
    float maxThreshold_ = 0;
    float timeTotal_ = 0;  // s: the finished rounds and the arcade penalties
    int hitCount_ = 0;     // taps taken this round, at most three
    int ringingLane_ = 0;
    int ringRound_ = 0;  // the round whose ring is due
    unsigned snoreId_ = 0;
    eng::Sprite* mallet_ = nullptr;
    eng::Sprite* boy_ = nullptr;
    std::array<AlarmClock*, 3> clocks_{};
    jiffy::StageSounds sounds_;
};
