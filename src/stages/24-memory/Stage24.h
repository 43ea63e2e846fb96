#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/scene/Sprite.h"
#include "play/StageKit.h"
#include "play/StageLayer.h"

namespace eng {
class LabelBMFont;
}

// Stage 24, memory: three persons stand over the three lanes. Each round they fart one after another
// in a drawn sequence (a lit lane, a cloud, a number and a sound each); then the player taps the
// lanes back in the same order. The first round has four items, every later round one more, shown
// faster. A right answer earns 6, 4 or 1 points by how fast it was tapped; the first wrong tap or
// an answer limit that runs out ends the play. The music is off while the stage is played.
class Stage24 : public StageLayer {
  public:
    Stage24();
    static StageLayer* create() { return eng::makeAutoreleased<Stage24>(); }

    void timerTimeOut() override;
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

    void randPersonL();
    void randPersonC();
    void randPersonR();
    void showQuizAction(int item);
    void showFart(int lane);
    void hideFart(int lane);
    void hideMark();
    void removeTarget(eng::Node* node);
    void resetObj();
    void startSelfTimer();
    void stopSelfTimer();
    void showAnswerRight();
    void showAnswerWrong();
    void showAnswerMiss();

    // The sequence of the round in hand, as lanes.
    const std::vector<int>& sequence() const { return sequence_; }
    int points() const { return points_; }
    float showInterval() const { return showInterval_; }
    float answerLimit() const { return answerLimit_; }

  private:
    // A person's poses, stand first, fart last; glances between.
    struct Person {
        std::vector<std::string> poses;
        eng::Sprite* sprite = nullptr;
        eng::Sprite* cloud = nullptr;
        eng::LabelBMFont* order = nullptr;
        eng::Sprite* lit = nullptr;
    };

    void buildPerson(int lane, float x);
    void drawSequence(int length);
    void startGlances(int lane);
    void glance(int lane, const std::string& pose);
    void showPose(int lane, const std::string& pose);
    void openAnswer();
    void flashLane(int lane);
    void addTarget(eng::Node* node, int z);
    void passRoundLater(float dt);
    void goPassLater(float dt);
    bool isPlayRunning() const;

    std::array<Person, 3> persons_;
    std::vector<int> sequence_;
    std::vector<eng::Ref<eng::Node>> transientNodes_;  // tap flashes and verdict pictures of the round
    eng::Size buttonSize_;
    eng::Sprite* watchSprite_ = nullptr;
    eng::Sprite* yourTurnSprite_ = nullptr;
    int baseLength_ = 4;
    int lengthStep_ = 1;
    int maxRun_ = 3;
    int answerIndex_ = 0;
    int points_ = 0;
    float showInterval_ = 0.45f;     // seconds an item
    float minShowInterval_ = 0.25f;  // seconds
    float answerLimit_ = 31.6f;      // seconds
    float fastFactor_ = 0.2f;        // seconds an item for 6 points
    float goodFactor_ = 0.4f;        // seconds an item for 4 points, and of the limit
    bool isAnswering_ = false;
    bool isAnswerTimerStarted_ = false;
    jiffy::StageSounds sounds_;
};
