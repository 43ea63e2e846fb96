#pragma once

#include <array>
#include <vector>

#include "engine/scene/Sprite.h"
#include "play/StageKit.h"
#include "play/StageLayer.h"

// A cone with the dashed outline of the scoops it wants; scoops dropped on it fall into place.
class IceCreamCone : public eng::Sprite {
  public:
    // A new round: `wanted` scoops still wanted, none dropped.
    void initIceCreamCount(int wanted);
    // One scoop falls onto the cone; the stage's judge waits for the next tap.
    void addAnIceCream();
    void iceCreamArrived();
    // Scoops still wanted; negative when the cone is over-full.
    int getAnswerCount() const { return answerCount_; }
    int getIceCreamCount() const { return iceCreamCount_; }

  private:
    int answerCount_ = 0;
    int iceCreamCount_ = 0;
};

// Stage 3, ice-cream cones: three cones show dashed outlines of one to five scoops; a tap on a lane
// drops a scoop onto its cone. Fill every cone exactly, as fast as possible, for eight rounds; the
// score is the time of the whole play. An over-full cone ends the play in stage mode and costs 2 s
// in arcade mode.
class Stage03 : public StageLayer {
  public:
    Stage03();
    ~Stage03() override;
    static StageLayer* create() { return eng::makeAutoreleased<Stage03>(); }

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
    // The deferred judge, 0.2 s after the last scoop.
    virtual void checkAnswer(float dt);

    void doAfterDisplayBad();
    // The verdict of the round just played, shown for `pause` seconds.
    void addRoundResult(float pause);

    // The lane of a tap at x: 0 below 0.33 W, 1 below 0.67 W, else 2.
    static int laneAt(float x);
    // The grade of a round of `seconds` whose largest outline is `largest` scoops, against the
    // thresholds of the whole play (seconds, MIN the slow one).
    static ROUND_RESULT gradeOf(float seconds, int largest, float min, float max);

  private:
    void fillRoundTable();
    void drawOutline(IceCreamCone* cone, int wanted);
    bool anyConeOverFull() const;
    bool anyConeShort() const;
    void nextRoundLater(float dt);
    void goPassLater(float dt);
    void afterBadLater(float dt);

    std::array<eng::Ref<IceCreamCone>, 3> cones_;
    int largestOutline_ = 0;
    std::vector<std::vector<int>> roundTable_;  // the wanted counts of the rounds to come
    jiffy::StageSounds sounds_;
};
