#pragma once

#include <array>
#include <vector>

#include "play/StageLayer.h"

class Cockroach;

// Stage 27, cockroaches: one cockroach stands at the foot of each of the three columns. After a wait
// one of them runs up its column and is gone in 0.7 s; a tap on its column smashes it with a shoe.
// Then the next runs, until all three have. Five rounds, the waits shortening. A tap on a column whose
// cockroach is not running, or a cockroach that gets away, ends the play in stage mode and costs time
// and a bad verdict in arcade mode. The score is the mean of the rounds' summed reaction times, in ms.
class Stage27 : public StageLayer {
  public:
    Stage27();
    ~Stage27() override;
    static StageLayer* create() { return eng::makeAutoreleased<Stage27>(); }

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

    void addRoundResult();
    void cockroachRun();
    void timeoutFail();
    void tapWrong();
    void cockroachRunAct(float dt);
    void nextCockroachRun();
    void cockroachMoving();
    void smashCockroach();
    void addSmach();
    void playSmashSFX();

    // The column of a tap at x: 0 below 0.33 W, 2 above 0.67 W, else 1 (both borders are column 1).
    static int laneAt(float x);

  private:
    Cockroach* placeCockroach(int lane, int mode);
    Cockroach* runner() const;
    void drawRunner();
    void startRunAfter(int delayMin, int delayMax);
    void endRound();
    void endRoundAfter(float seconds);
    void passRoundLater(float dt);
    void passGameLater(float dt);
    void nextRoundLater(float dt);
    void goPassLater(float dt);
    bool isLaneDone(int lane) const;
    static void removeAll(std::vector<eng::Ref<eng::Node>>& nodes);

    int tappedLane_ = 0;
    int runnerLane_ = 0;
    int smashedLane_ = 0;
    float timeTotal_ = 0;  // s, the finished rounds
    float roundTime_ = 0;  // s, this round's reactions and penalties
    int roundsTotal_ = 5;
    bool isRunning_ = false;
    std::array<Cockroach*, 3> cockroaches_{};
    std::vector<eng::Ref<eng::Node>> shoes_;
    std::vector<eng::Ref<eng::Node>> flashes_;
    std::vector<eng::Ref<eng::Node>> splats_;
    std::vector<int> doneLanes_;
    std::vector<Cockroach*> idleCockroaches_;
    std::vector<int> lanesToRun_;  // the columns that have not run yet this round
    int delayMin_ = 100;           // centiseconds
    int delayMax_ = 150;           // centiseconds
};
