#pragma once

#include <array>

#include "play/StageKit.h"
#include "play/StageLayer.h"

// Stage 23, the dozing boy: a boy snores at his desk while a random force, growing stronger over
// time, tips his head. Taps on the left or right big button push it back upright. One round: the
// seconds until the head tips past 60 degrees are the score; then his snot bubble bursts.
class Stage23 : public StageLayer {
  public:
    Stage23();
    ~Stage23() override;
    static StageLayer* create() { return eng::makeAutoreleased<Stage23>(); }

    void initStage() override;
    void resetStage() override;
    void pause() override;
    void resume() override;
    void stageClick(eng::Vec2 location) override;
    void startTutorial() override;
    void stopTutorial() override;
    void displayPassGame() override;
    void goNextRound() override;

    void scheduleGameState(float dt);
    void randChangeForce();
    void scheduleGameForce(float dt);
    void upDifficult(float dt);

  private:
    struct Range {
        float low = 0, high = 0;
    };
    float drawFrom(Range range) const;
    void firstForceChange(float dt);
    void waitThenChangeForce();
    void placeBubbles(float xScale, float leftY, float rightY);
    void burstBubble();
    void startSnore();
    void stopSnore();
    void passGameLater(float dt);
    std::array<eng::Node*, 5> headParts() const;

    eng::Sprite* head_ = nullptr;
    eng::Node* nostrilLeft_ = nullptr;
    eng::Node* nostrilRight_ = nullptr;
    eng::Sprite* bubbleLeft_ = nullptr;
    eng::Sprite* bubbleRight_ = nullptr;
    eng::Size buttonSize_;

    unsigned snoreId_ = 0;      // 0 while no snore plays
    bool snorePaused_ = false;  // the pause stopped a snore, which the resume starts again
    float bubbleSize_ = 1.15f;
    float failAngle_ = 60;  // degrees
    float forceLimit_ = 12;
    float sway_ = 0;      // the smoothed turning push
    float gain_ = 0.05f;  // degrees of turn a unit of sway a frame
    float force_ = 0, targetForce_ = 0;
    float forceRate_ = 0;  // force a second
    float push_ = 0;       // the taps' push since the last frame
    float smoothing_ = 0.1f;
    float stepInterval_ = 0.25f;  // seconds
    Range size_, pause_, chance_, gainRange_;
    // Per difficulty step, one for each end of the four ranges.
    struct Increments {
        Range size, pause, chance, gain;
    } increments_;
    int stepCount_ = 12;
    int stepsDone_ = 0;
    jiffy::StageSounds sounds_;
};
