#pragma once

#include <cstdint>
#include <vector>

#include "engine/input/Touch.h"
#include "play/StageKit.h"
#include "play/StageLayer.h"

// Stage 16, the bone balance: a dog balances a bone on its head while the head turns left and right
// at random; tilting the phone sideways turns the head back under the bone. One try a play, no
// taps: the seconds from the bone's landing until it falls are the score. The head moves more
// often, further and faster as the try goes on.
class Stage16 : public StageLayer {
  public:
    Stage16();
    ~Stage16() override;
    static StageLayer* create() { return eng::makeAutoreleased<Stage16>(); }

    void initStage() override;
    void resetStage() override;
    void pause() override;
    void resume() override;
    void stageClick(eng::Vec2 location) override;
    void startTutorial() override;
    void stopTutorial() override;
    void displayPassRound() override;
    void displayPassGame() override;
    void goNextRound() override;
    void didAccelerate(const eng::Acceleration& reading) override;

    void startDetectAcce();
    void startUpDiffucult(float dt);
    void myDidAccelerate(float dt);
    void randMove();
    void upDifficult(float dt);
    void randomPlayDogBarkSound();
    void resetState();

  private:
    void buildTiltHints();
    void buildDog();
    void buildBalance();
    struct Range {
        float low = 0, high = 0;
    };
    void physicsStep(double x);
    void placePupils();
    void hideHint();
    float drawPause() const;
    void firstMove(float dt);
    void goPassLater(float dt);

    eng::Sprite* background_ = nullptr;
    eng::Sprite* arrowRight_ = nullptr;  // at the right edge, pointing left
    eng::Sprite* arrowLeft_ = nullptr;
    eng::Sprite* phone_ = nullptr;
    eng::Sprite* dog_ = nullptr;
    eng::Sprite* eyeLeft_ = nullptr;
    eng::Sprite* eyeRight_ = nullptr;
    eng::Sprite* pupilLeft_ = nullptr;
    eng::Sprite* pupilRight_ = nullptr;
    eng::Sprite* bone_ = nullptr;
    eng::Sprite* bar_ = nullptr;
    eng::Sprite* marker_ = nullptr;
    eng::Sprite* danger_ = nullptr;
    std::vector<eng::Node*> pausableNodes_;

    float filteredTilt_ = 0;        // g
    double minSampleInterval_ = 0;  // in the samples' clock: nanoseconds on Android
    double lastSampleTime_ = 0;     // in the samples' clock
    eng::Acceleration lastSample_;
    float boneAngle_ = 0;   // degrees, positive to the left
    float fallAngle_ = 75;  // degrees
    float maxStep_ = 20;    // degrees a step
    float gravityGain_ = 8;
    float maxTurn_ = 15;              // degrees
    float maxPause_ = 1.5f;           // seconds
    float turnTimePerDegree_ = 0.1f;  // seconds a degree
    float headTarget_ = 0;            // degrees
    float headRotation_ = 0;          // degrees, as the last step read it
    float tiltGain_ = 80;             // degrees a g
    Range tiltGainRange_;
    float pauseFraction_ = 0.2f;
    Range pauseFractionRange_;
    float turnFraction_ = 0.2f;
    Range turnFractionRange_;
    float turnChance_ = 45;  // percent
    Range turnChanceRange_;
    float rampInterval_ = 0.5f;  // seconds
    bool rampPhaseOne_ = true;
    float rampDelay_ = 3.0f;    // seconds
    float rampLength_ = 15.0f;  // seconds

    // Per difficulty step of phase one, and the values it ends at.
    struct Ramp {
        float maxStep = 0, gravityGain = 0, maxTurn = 0, maxPause = 0, turnTimePerDegree = 0;
        Range tiltGain, pauseFraction, turnFraction, turnChance;
    };
    Ramp final_{};
    Ramp increment_{};

    bool detecting_ = false;
    bool tiltActive_ = false;
    int triesLeft_ = 1;
    float bestTime_ = 0;  // seconds
    jiffy::StageSounds sounds_;
};
