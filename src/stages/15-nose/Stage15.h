#pragma once

#include <vector>

#include "play/StageKit.h"
#include "play/StageLayer.h"

namespace eng {
class LabelBMFont;
}

// Stage 15, the power meter: a pointer rises up the strength bar at the left edge, faster and
// faster; one big button stops it and pulls a hair out of the nose at the top right. Inside the
// target zone a pull is worth 100 points, below it a share of that by how far the pointer rose
// toward the zone, above it nothing. Six pulls; a pointer that reaches the top times out, which
// ends the play in stage mode and scores 0 in arcade mode.
class Stage15 : public StageLayer {
  public:
    Stage15();
    static StageLayer* create() { return eng::makeAutoreleased<Stage15>(); }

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

    void startPowerUp();
    void powerUp();
    void powerSchedule(float dt);
    void powerDown(float dt);
    void setPowerLabel();
    void speedOver(float dt);
    void pullHair();
    void pullHandAction(float dt);
    void pullHair2();

  private:
    float barBottom() const;
    float barHeight() const;
    void placePointer(float fraction);
    void restFace();
    void restHair();
    void buildZones(float zone);
    void startNextPullLater(float dt);

    std::vector<eng::Node*> sceneNodes_;  // reset, paused and resumed together
    std::vector<float> startList_;        // per pull: fractions of the bar, seconds
    std::vector<float> zoneList_;
    std::vector<float> riseList_;
    std::vector<float> delayList_;
    eng::LabelBMFont* powerLabel_ = nullptr;
    eng::Sprite* strengthBar_ = nullptr;
    eng::Ref<eng::Sprite> targetZone_;
    eng::Ref<eng::Sprite> topZone_;
    eng::Sprite* pointer_ = nullptr;
    float pointerFraction_ = 0;  // kept as a number: a text of it could stall the descent
    eng::Sprite* bigButton_ = nullptr;
    eng::Sprite* nose_ = nullptr;
    eng::Sprite* hair_ = nullptr;
    eng::Sprite* hand_ = nullptr;
    eng::Vec2 nosePlace_;
    eng::Vec2 hairPlace_;
    int pullCount_ = 6;
    float overDelay_ = 0.2f;  // seconds
    float maxPoints_ = 100;
    float zoneCenter_ = 0.8f;
    float startFraction_ = 0;
    float points_ = 0;
    float riseSpeed_ = 0;  // bar fractions a second
    float speedStep_ = 0;
    float fallSpeed_ = 0;
    float pullTime_ = 0;  // seconds
    bool timedOut_ = false;
    bool canPull_ = false;
    jiffy::StageSounds sounds_;
};
