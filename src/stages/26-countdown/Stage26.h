#pragma once

#include "play/StageLayer.h"

namespace eng {
class LabelBMFont;
}

// Stage 26, countdown stop: a countdown of seconds and ticks (99 a second) runs in the middle of the
// chalkboard; one tap on the bar at the bottom stops it, as close to zero as the player dares. Five
// rounds; from the second on the numbers vanish after 2 s and the player counts on blind. A countdown
// that runs out ends the play in stage mode and counts as about 612 ms in arcade mode. The score is the
// mean time left at the stops, in milliseconds.
class Stage26 : public StageLayer {
  public:
    Stage26();
    ~Stage26() override;
    static StageLayer* create() { return eng::makeAutoreleased<Stage26>(); }

    void initStage() override;
    void resetStage() override;
    void stageClick(eng::Vec2 location) override;
    void displayPassRound() override;
    void displayPassGame() override;
    void goNextRound() override;

    void refresh();
    void updateSec(float dt);
    void callInstantFail(float dt);
    void resultCal();
    // Would wander the bar along its row; nothing starts it.
    void updateBtn(float interval);

  private:
    void passRoundLater(float dt);
    void passGameLater(float dt);
    void nextRoundLater(float dt);
    void goPassLater(float dt);
    void finishRound();

    float minThreshold_ = 0;  // ms; the verdicts are fractions of it
    float maxThreshold_ = 0;  // ms; kept, the verdicts do not read it
    float tickTotal_ = 0;     // whole ticks left at the stops, plus a flat charge per arcade run-out
    int startTicks_ = 0;
    int lastSecond_ = 0;
    double ticksLeft_ = 0;  // below 0 is a run-out
    eng::LabelBMFont* secondsLabel_ = nullptr;
    eng::LabelBMFont* ticksLabel_ = nullptr;
    eng::Sprite* stopButton_ = nullptr;
};
