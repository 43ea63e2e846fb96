#pragma once

#include <array>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"
#include "play/StageKit.h"
#include "play/StageLayer.h"

namespace eng {
class LabelBMFont;
}

// One bomb of stage 14: counts its own time down on a digital display; at zero it blinks three
// times, explodes through three frames and tells its stage.
class Stage14Bomb : public eng::Sprite {
  public:
    ~Stage14Bomb() override;
    void onEnter() override;

    void initTimeValue(float seconds);
    void setTimeLBValue(float seconds);
    void startSelfTimer();
    void stopSelfTimer();
    void selfTimer(float dt);
    void restoreBomb();
    // 0 the bomb, 1 to 3 the explosion frames.
    void setBombTexture(int index);
    void bomoDead();
    void playDiDiSound();
    void playBombSound();

    float timeValue() const { return timeValue_; }
    bool isRunning() const { return running_; }
    eng::LabelBMFont* timeLabel() const { return timeLabel_; }

  private:
    std::array<eng::Ref<eng::Texture>, 4> textures_;
    eng::LabelBMFont* timeLabel_ = nullptr;
    float timeValue_ = 0;  // seconds; below 0 in the frame the bomb runs out
    bool running_ = false;
};

// Stage 14, bombs: in each of four rounds three bombs drop into the three lanes and count down
// together; a tap on a lane's button stops its bomb, and the less time is left the better. A bomb
// that reaches zero explodes: the end in stage mode, a 1.0 s penalty in arcade mode. The score is
// the mean time left over the twelve bombs.
class Stage14 : public StageLayer {
  public:
    Stage14();
    static StageLayer* create() { return eng::makeAutoreleased<Stage14>(); }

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

    void punishCallBack(Stage14Bomb* bomb);
    void resetBombPos(Stage14Bomb* bomb);
    void startBomb(Stage14Bomb* bomb);
    void removeTarget(eng::Node* node);
    void stageModeBombDead();
    void stageModeFail(float dt);
    void playSound(float dt);

  private:
    void fillBombTimes();
    void addTarget(eng::Node* node, int z);
    eng::Sprite* addLanePicture(const std::string& picture, int lane);
    void showUnder(eng::Node* picture, eng::Node* label);
    int columnOf(const Stage14Bomb* bomb) const;
    void startNextRound(float dt);

    eng::Size buttonSize_;
    std::array<Stage14Bomb*, 3> bombs_{};
    std::vector<eng::Ref<eng::Node>> targets_;     // the round's flashes, grades, labels, penalties
    std::array<std::vector<float>, 4> bombTimes_;  // per round, the three times in increasing order
    int roundsInPlay_ = 4;
    float baseStart_ = 5.0f, baseEnd_ = 1.0f;  // seconds
    float gapStart_ = 2.0f, gapEnd_ = 0.5f;    // seconds
    float penaltyTime_ = 1.0f;                 // seconds
    float remainSum_ = 0;                      // seconds
    float gradeScale_ = 0.3f;
    int handledCount_ = 0;
    jiffy::StageSounds sounds_;
};
