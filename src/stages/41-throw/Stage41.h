#pragma once

#include <string>
#include <vector>

#include "play/StageKit.h"
#include "play/StageLayer.h"

namespace eng {
class ProgressTimer;
}

// Stage 41, tilt and throw: a crosshair stands in the middle of the screen and a face starts each
// round at the bottom edge. Tilting the phone steers the face; the fire button throws a dart into
// the crosshair. A hit scores the distance between the centres in tenths of a point of a
// 480-point screen (lower is better); a miss or a time-out fails at once in stage play and costs a
// penalty in arcade play. Six rounds with countdowns from 5 s down to 1.5 s; the mean counts.
class Stage41 : public StageLayer {
  public:
    Stage41();
    ~Stage41() override;
    static StageLayer* create() { return eng::makeAutoreleased<Stage41>(); }

    void didAccelerate(const eng::Acceleration& reading) override;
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
    using StageLayer::checkAnswer;  // the base's judge stays visible beside the timed one
    virtual void checkAnswer(float dt);

    void playSoundForString(const std::string& effect);
    void changeFaceObjImg(const std::string& hit);
    void acceMethod(float dt);
    void startDetectTouch();
    void startSelfTimer();
    void stopSelfTimer();
    void showAnswerRight();
    void showAnswerWrong();
    void showAnswerMiss();

  private:
    int unitsOf(float distance) const;
    float faceDistance() const;
    void showRoundResult(const char* picture, const std::string& text);
    void showPenalty(const char* picture, const char* reason);
    void clearResultNodes();
    void startPhoneWobble();
    void nextRoundLater(float dt);
    void failLater(float dt);

    eng::Size buttonSize_;
    eng::Sprite* phoneHint_ = nullptr;
    eng::Sprite* tiltArrowRight_ = nullptr;
    eng::Sprite* tiltArrowLeft_ = nullptr;
    std::vector<eng::Node*> resultNodes_;
    std::vector<int> faceOrder_;  // start of each round: mod 3 gives left, middle, right
    eng::Sprite* fireButton_ = nullptr;
    eng::Sprite* face_ = nullptr;
    eng::Sprite* crosshair_ = nullptr;
    eng::Sprite* dart_ = nullptr;
    eng::ProgressTimer* countdownRing_ = nullptr;
    std::vector<float> limits_;  // seconds of each round's countdown
    int roundLimit_ = 6;
    float hitRadius_ = 0;                            // points
    float centreRadius_ = 0;                         // points
    float missPenalty_ = 0;                          // units
    float unitSum_ = 0;                              // units
    float tiltFilterX_ = 0.8f, tiltFilterY_ = 0.8f;  // weight of a new sample
    float tiltGainX_ = 30, tiltGainY_ = 30;          // points a frame and g
    float tiltX_ = 999, tiltY_ = 999;                // g; 999 while no sample is taken
    float accelX_ = 0, accelY_ = 0, accelZ_ = 0;     // g
    bool isFaceMoving_ = false;
    bool isFireOpen_ = false;
    jiffy::StageSounds sounds_;
};
