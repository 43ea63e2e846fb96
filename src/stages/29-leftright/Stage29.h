#pragma once

#include <vector>

#include "engine/base/Object.h"
#include "play/StageKit.h"
#include "play/StageLayer.h"

namespace eng {
class LabelBMFont;
}

// Stage 29, left and right counts: after a short wait a sign asks for "R n" or "L n", n taps on
// the right or the left big button, and a needle above the buttons tilts by the asked taps; every
// tap turns it back a step. The asked side exactly n times and never the other, within 5 s. Eight
// rounds, the counts 2, 3, 4 and 6 on each side in random order; the score is the mean time from
// the sign to the last needed tap in milliseconds, penalties included. A wrong count or side and a
// time-out fail the play in stage mode and cost 1.5 MIN more in arcade mode. No pack holds it.
class Stage29 : public StageLayer {
  public:
    Stage29();
    ~Stage29() override;
    static StageLayer* create() { return eng::makeAutoreleased<Stage29>(); }

    void timerTimeOut() override;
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
    // The deferred judge, every 0.05 s once armed; dt in seconds.
    using StageLayer::checkAnswer;
    virtual void checkAnswer(float dt);

    // The eight asked counts (right positive, left negative) and the eight waits in seconds, as the
    // round table keeps them, each in a fresh random order.
    static std::vector<int> shuffledCounts();
    static std::vector<float> shuffledWaits();
    // The needle's angle for a target angle, kept within -90 to 0 degrees, and whether it was inside.
    static float shownAngle(float target, bool& inside);

  private:
    void touchIndex(int side);
    void balanceObjRotationAction();
    void restartWobble();
    void startSelfTimer(float dt);
    void stopSelfTimer();
    void showAnswerRight();
    void showAnswerWrong();
    void removeSigns();
    void passRoundLater(float dt);
    void goFailLater(float dt);
    int askedCount() const;

    eng::Size buttonSize_;
    std::vector<eng::Ref<eng::Node>> signs_;
    eng::Sprite* needle_ = nullptr;
    eng::LabelBMFont* rightCountLabel_ = nullptr;
    eng::LabelBMFont* leftCountLabel_ = nullptr;
    std::vector<int> counts_;
    std::vector<float> waits_;  // s
    int roundsTotal_ = 8;
    int leftTaps_ = 0;
    int rightTaps_ = 0;
    float timeTotal_ = 0;     // s, penalties included
    float wrongPenalty_ = 0;  // s
    float timeLimit_ = 5;     // s
    float degreesPerTap_ = 6.6666665f;
    float baseAngle_ = -45;
    float needleAngle_ = -45;
    bool acceptTaps_ = false;
};
