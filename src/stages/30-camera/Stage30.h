#pragma once

#include <vector>

#include "play/StageKit.h"
#include "play/StageLayer.h"

// Stage 30, the speed camera: ten vehicles drive up the three lanes of a road one after another,
// and every tap on a car's lane takes one photo of it until it reaches the top of the screen. Four
// of the ten are turtles: a photo of a turtle ends the play in stage mode and costs a photo in arcade
// mode. The score is the number of photos.
class Stage30 : public StageLayer {
  public:
    Stage30();
    static StageLayer* create() { return eng::makeAutoreleased<Stage30>(); }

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
    // A deferred judge that nothing arms.
    virtual void checkAnswer(float dt);

    void startRun(float dt);
    void touchIndexOfPath(int lane);
    void showAnswerRight();
    void showAnswerWrong();
    void disableTouch();
    void playCarPassingSound();

    // A play's start delays in seconds, one a vehicle, in random order; kept to six decimals as
    // the round table's texts keep them.
    static std::vector<float> drawStartDelays(int count);

  private:
    void clearVehicleAndFlashes();
    void flash(eng::Color4B colour);
    eng::Sprite* makeVehicle(bool turtle);
    bool isTurtleRound() const;
    void nextVehicleLater(float dt);
    void goFailLater(float dt);

    eng::Size buttonSize_;
    eng::Ref<eng::Array> flashLayers_;
    eng::Ref<eng::Array> vehicles_;
    eng::Node* photoLabel_ = nullptr;
    float lineY_ = 0;
    int vehicleCount_ = 10;
    int turtlePenalty_ = -1;  // photos, arcade mode
    int photoCount_ = 0;
    int passingSoundIndex_ = 0;
    bool canShoot_ = false;
    bool isVehicleRunning_ = false;
    // One play's rounds, drawn at every reset.
    std::vector<int> turtleRounds_;   // ascending; the front one leaves when its round ends
    std::vector<int> lanes_;          // per vehicle
    std::vector<float> runTimes_;     // seconds per vehicle
    std::vector<float> startDelays_;  // seconds per vehicle
    jiffy::StageSounds sounds_;
};
