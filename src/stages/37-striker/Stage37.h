#pragma once

#include <array>
#include <vector>

#include "engine/base/Object.h"
#include "play/StageKit.h"
#include "play/StageLayer.h"

namespace eng {
class LayerColor;
}

// Stage 37, the high striker: for 8 s the player taps the one colour column that is not covered,
// which jumps to another column at random moments. Each tap in it adds power, and power drains all
// the time, faster the higher it is; a strongman's raised mallet shows it. At 0 the mallet strikes
// and the puck flies up the tower as high as the power allows, ringing the bell at MIN / 10. One
// round, no way to fail; the score is power x 10 in points, and MAX / 10 is the power that raises
// the mallet all the way.
class Stage37 : public StageLayer {
  public:
    Stage37();
    ~Stage37() override;
    static StageLayer* create() { return eng::makeAutoreleased<Stage37>(); }

    void touchesBegan(const eng::TouchSet& touches) override;
    void timerTimeOut() override;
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

    // The column of a tap: 0 below 0.33 W, 2 above 0.67 W, else 1 (both borders are the middle's).
    static int columnOf(float x);
    // The drain's factor at a hand angle (degrees, -150 at no power to 0 at full).
    static float drainFactor(float handAngle);

  private:
    void buildButtonCovers();
    void buildMachine(float buttonHeight);
    void buildStriker(float buttonHeight);
    void touchPathIndex(int column);
    void setHandPos();
    void scheduleSubHandRotation(float dt);
    void coverVisOrNot();
    void resetStatus();
    void playRechargeSound(float dt);
    void playHitSound();
    void playHitBellSound();
    void addShineAction();
    void addRoundResult(float dt);
    void lightEnergyBar(float height, float flight, float swing, bool rings);
    void goPassLater(float dt);
    float padRestY() const;

    float scoreFactor_ = 10;
    int roundLimit_ = 1;
    int rechargeToggle_ = 0;
    int openColumn_ = -1;
    float handMaxAngle_ = 0;     // degrees
    float handMinAngle_ = -150;  // degrees
    float strikeAngle_ = -160;   // degrees
    float roundTime_ = 8;        // s
    float power_ = 0;
    float tapPower_ = 4;
    float powerDecay_ = -15;   // a second
    float anglePerPower_ = 0;  // degrees
    eng::Sprite* handSprite_ = nullptr;
    eng::Sprite* baseSprite_ = nullptr;
    eng::Sprite* towerSprite_ = nullptr;
    eng::Sprite* padSprite_ = nullptr;
    eng::Sprite* puckSprite_ = nullptr;
    eng::Sprite* bellSprite_ = nullptr;
    std::array<eng::LayerColor*, 3> covers_{};
    std::vector<float> switchDelays_;  // s
    std::vector<eng::Ref<eng::Node>> strikeNodes_;
    bool isCharging_ = false;
    jiffy::StageSounds sounds_;
};
