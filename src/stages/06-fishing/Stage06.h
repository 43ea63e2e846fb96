#pragma once

#include <array>

#include "engine/input/Touch.h"
#include "engine/scene/Animate.h"
#include "play/StageKit.h"
#include "play/StageLayer.h"

namespace eng {
class LayerColor;
}

// Stage 6, fishing: three anglers seen from behind, a rod and a bobber each. After a random wait
// one bobber bites; tap that lane, then jerk the phone (its y reading changes by more than 0.2 g)
// to pull the fish out. The round's value is the time from the bite to the jerk; the score is the
// mean of twelve rounds in milliseconds. A tap before the bite ends the play (stage mode) or costs
// a second (arcade mode).
//
// During a round the stage takes every touch itself, one finger at a time, before any other layer
// (the retry and pause buttons too); between rounds the base's touch routing is in charge.
class Stage06 : public StageLayer {
  public:
    Stage06();
    ~Stage06() override;
    static StageLayer* create() { return eng::makeAutoreleased<Stage06>(); }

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
    bool touchBegan(eng::Touch* touch) override;
    void didAccelerate(const eng::Acceleration& reading) override;
    // The base's handler, and the round's own while a round takes the touches.
    void registerWithTouchDispatcher() override;
    using StageLayer::checkAnswer;  // the base's judge stays visible beside the timed one
    // The judge once the jerk is seen; dt unused.
    virtual void checkAnswer(float dt);

    void checkNowPos(float dt);
    void countAvgTotalTime();
    void startTimer();
    void startPull();
    void stopPull();
    void bitingAnimation(eng::Node* rod);
    void waveAnimation(eng::Node* bobber);
    void catchFish();
    void manSmileAnimation(eng::Node* angler);
    void showNowTimeAndLight();
    void executePunish();
    void playReelinSound();

    // The lane of a tap at x: 0 below 0.33 W, 1 below 0.67 W, else 2 (0.67 W is the right lane).
    static int laneAt(float x);

  private:
    void buildAnglers();
    void buildPullPanel();
    void addRoundHandler();
    void removeRoundHandler();
    void showLanes();
    void removeExtras();
    void addExtra(eng::Node* node, int z);
    float catchPause() const;  // seconds, shorter each round
    float smileBeat() const;   // seconds, shorter each round
    eng::Node* rodOf(int lane) const { return rods_[std::size_t(lane)]; }

    int biteLane_ = 0;
    bool bitten_ = false;
    bool hooked_ = false;
    bool referenceTaken_ = false;
    bool roundHandlerOn_ = false;  // the round's one-finger handler is wanted
    eng::LayerColor* pullPanel_ = nullptr;
    eng::Sprite* phone_ = nullptr;
    eng::Ref<eng::Animation> phoneAnimation_;
    eng::Acceleration latest_;
    eng::Acceleration reference_;
    bool tapsLive_ = false;
    double jerk_ = 0;  // g: reference y - latest y
    std::array<eng::Sprite*, 3> rods_{};
    std::array<eng::Sprite*, 3> bobbers_{};
    std::array<eng::Sprite*, 3> anglers_{};
    std::vector<eng::Ref<eng::Node>> extras_;  // the round's ripples, fish, line and smile
    int biteWaitMin_ = 30;                     // hundredths of a second
    int biteWaitMax_ = 100;
    float roundTimeSum_ = 0;  // seconds, early-tap penalties included
    jiffy::StageSounds sounds_;
};
