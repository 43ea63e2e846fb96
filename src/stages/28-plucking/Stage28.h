#pragma once

#include "engine/base/Boxed.h"
#include "play/StageKit.h"
#include "play/StageLayer.h"

// Stage 28, hair plucking: a hairy leg hangs over the three columns and one button shuttles along
// the bottom row, faster and faster. Every press on the button plucks two of the leg's 42 hairs;
// after 21 presses the leg is bare and the play ends. The score is the time to the last press, in
// seconds. A press counts at any height, wherever x lies within the button; the next press waits
// until a finger lifts near the button.
class Stage28 : public StageLayer {
  public:
    Stage28();
    ~Stage28() override;
    static StageLayer* create() { return eng::makeAutoreleased<Stage28>(); }

    void touchesBegan(const eng::TouchSet& touches) override;
    void touchesEnded(const eng::TouchSet& touches) override;
    // A cancelled finger lifts like an ended one.
    void touchesCancelled(const eng::TouchSet& touches) override;
    void initStage() override;
    void resetStage() override;
    void pause() override;
    void resume() override;
    void checkAnswer() override;
    void startTutorial() override;
    void stopTutorial() override;
    void displayPassRound() override;
    void displayPassGame() override;
    void goNextRound() override;
    virtual void stageClick2(eng::Vec2 location);  // NOLINT(bugprone-virtual-near-miss): own touch path

    void reduceSpeed(float dt);
    void putHairSchedule(float dt);
    void playSoundSchedule(float dt);
    void changeImgSchedule(float dt);
    void btnRandomRun();
    void putHair();
    void playPullHairSFX();
    void playSlashSFX();
    void playPaSFX();

  private:
    void placeHairs();
    void clearEffects();
    void showFrame(const char* frame);
    float trackLeft() const;   // x of the moving button's centre at the left end
    float trackRight() const;  // and at the right end

    eng::Sprite* leg_ = nullptr;
    eng::Sprite* moveButton_ = nullptr;
    eng::Sprite* legShadow_ = nullptr;
    eng::Sprite* buttonTrack_ = nullptr;
    float legY_ = 0;
    float shadowY_ = 0;
    float speedFactor_ = 1.0f;  // seconds for the whole track
    int pluckSide_ = 1;         // 1 left, 2 right
    int moveDirection_ = 1;     // 1 the next leg goes right, 2 left
    int pendingPlucks_ = 0;
    int pendingSounds_ = 0;
    int pressCount_ = 0;  // 1 from an accepted press until a finger lifts near the button
    eng::Ref<eng::Array> hairs_;
    eng::Ref<eng::Array> passEffects_;
    eng::Ref<eng::Array> slashEffects_;
    bool acceptPress_ = true;
    jiffy::StageSounds sounds_;
};
