#pragma once

#include <array>
#include <deque>
#include <vector>

#include "play/StageKit.h"
#include "play/StageLayer.h"

// Stage 1, eggs: eggs fall in waves down three lanes; tapping a lane catches its egg with a hand.
// The lower the catch, the more points (10 down to 1); an egg that falls past the catch line lands
// on the face below it, which ends the play in stage mode and costs 3 points in arcade mode.
class Stage01 : public StageLayer {
  public:
    Stage01();
    static StageLayer* create() { return eng::makeAutoreleased<Stage01>(); }

    void initStage() override;
    void resetStage() override;
    void pause() override;
    void resume() override;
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

    // Where each egg of a play starts above the lowest of its wave, in the order they drop: the
    // first egg at 0, then k/17 of a quarter of the screen for k = 0..17 in random order.
    static std::deque<float> drawEggOffsets(float screenHeight);

  private:
    // One lane's pictures, red, yellow and blue from the left.
    struct Lane {
        eng::Sprite* background = nullptr;
        eng::Sprite* figure = nullptr;
        eng::Sprite* hand = nullptr;
        eng::Sprite* egg = nullptr;
        std::deque<bool> waves;  // one entry per wave still to come: an egg or none
    };

    void buildLane(int lane);
    void fillWaves();
    void fillOffsets();
    void dropEgg(Lane& lane, int laneIndex, float wait, float fallSeconds);
    void playDropSound();
    void dropHead(int lane);
    void delayInstantFail(float dt);
    void removeTarget(eng::Node* node);
    void checkAnswerBtnIndex(int lane);
    void showCatch(const Lane& lane, float units, int points);
    void showMiss(const Lane& lane);
    void settleEgg(const char* sound);
    void restoreLanes();
    void addEffect(eng::Node* node);
    bool anyEggFullyInView() const;
    float eggHeight() const;
    void startNextWave(float dt);
    void passGame(float dt);
    void passRoundLater(float dt);
    void goPassLater(float dt);

    std::array<Lane, 3> lanes_;
    std::deque<float> eggOffsets_;              // points above the lowest egg, one per egg
    std::vector<eng::Ref<eng::Node>> effects_;  // verdicts, flashes, bars, labels: paused and reset
    eng::Size buttonSize_;
    float catchLine_ = 0;  // y of an egg's centre resting on the catch line
    float fallTime_ = 0;   // seconds
    float waveGap_ = 0;    // seconds
    float score_ = 0;
    bool catchingOpen_ = false;
    int settledInWave_ = 0;
    int eggsInWave_ = 0;
    jiffy::StageSounds sounds_;
};
