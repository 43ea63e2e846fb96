#pragma once

#include <array>
#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "play/StageKit.h"
#include "play/StageLayer.h"

// One dancer behind the curtains: a standing picture and two poses it strikes for a photo, all
// three standing on the same point.
class Dancer : public eng::Node {
  public:
    static Dancer* create();
    bool init() override;
    void setSpriteWithFiles(const std::string& normal, const std::string& firstPose,
                            const std::string& secondPose);
    // A photo: one of the two poses for a moment.
    void changeImg();
    void resumeImg();

  private:
    void resumeLater(float dt);

    eng::Sprite* normal_ = nullptr;
    eng::Sprite* firstPose_ = nullptr;
    eng::Sprite* secondPose_ = nullptr;
};

// Stage 2, curtain photos: the curtains open for a moment on three dancers, girls and robots; a
// tap on a lane photographs its dancer. Every photo of a girl scores, a photo of a robot is a fault
// (the end in stage mode, a point in arcade mode). After 15 girls a last round shows three girls
// for twice as long, at a third of a point a photo.
class Stage02 : public StageLayer {
  public:
    Stage02();
    ~Stage02() override;
    static StageLayer* create() { return eng::makeAutoreleased<Stage02>(); }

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

    void checkAllDrapeOpen(eng::Sprite* curtain);
    void checkAllDrapeClose(eng::Sprite* curtain);

    // The lane of a tap at x: 0 below 0.33 W, 2 above 0.67 W, else 1 (both borders are lane 1).
    static int laneAt(float x);

  private:
    void passRoundLater(float dt);
    void goPassLater(float dt);
    void nextRoundLater(float dt);
    void moveCurtain(eng::Sprite* curtain, float fromX, float toX, bool opening);

    bool leftCurtainDone_ = false;
    bool rightCurtainDone_ = false;
    int girlsThisRound_ = 0;
    float girlStep_ = 1.0f;  // girls a round is worth against the girls left
    float girlsLeft_ = 15;
    eng::Sprite* background_ = nullptr;
    eng::Sprite* leftCurtain_ = nullptr;
    eng::Sprite* rightCurtain_ = nullptr;
    std::array<int, 3> roundTable_{};          // one a lane: 1 a girl, 0 a robot
    std::array<eng::Ref<Dancer>, 3> dancers_;  // one a lane
    jiffy::StageSounds sounds_;
};
