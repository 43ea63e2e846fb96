#pragma once

#include <vector>

#include "play/StageKit.h"
#include "play/StageLayer.h"

// Stage 4, cup shooting: a stack of paper cups stands in rows; every tap on the button row fires one
// shot, which breaks the topmost cup left. Shoot exactly as many times as there are cups, fast: the
// round's time runs until the last cup breaks. A shot too many ends the play in stage mode and costs
// 2 seconds in arcade mode. Twelve rounds; the score is the total time in seconds.
class Stage04 : public StageLayer {
  public:
    Stage04();
    static StageLayer* create() { return eng::makeAutoreleased<Stage04>(); }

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
    // The deferred judge, 0.3 s after the last cup broke.
    virtual void checkAnswer(float dt);

    void addRoundResult();
    // Stands `cups` cups in one of the five layouts.
    void randomTypeOfPosition(int cups);
    void breakBottle();
    void breakBottleAct(eng::Vec2 position, float scale);
    void bulletHoleAct();

  private:
    void removeAll(std::vector<eng::Ref<eng::Sprite>>& sprites);
    void failLater(float dt);
    void passRoundLater(float dt);
    void goPassLater(float dt);

    std::vector<eng::Ref<eng::Sprite>> cups_;   // in the order placed: a shot takes the last
    std::vector<eng::Ref<eng::Sprite>> holes_;  // the bullet holes of the round
    float missPenalty_ = 2.0f;                  // seconds
    int cupsThisRound_ = 0;
    bool shootingOpen_ = false;
    jiffy::StageSounds sounds_;
};
