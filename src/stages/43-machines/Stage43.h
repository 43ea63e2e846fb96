#pragma once

#include <array>

#include "play/StageKit.h"
#include "play/StageLayer.h"
#include "stages/43-machines/S43_People.h"

// Stage 43, three machines: fifteen customers rise under three machines, one at a time a column.
// The player taps a column to lower its machine over the waiting customer and, once it has
// finished, taps again to lift it and let her go. Patience drains while she waits for either tap;
// the score is the mean patience left, in percent. A tap on a running machine, or patience run
// out, fails.
class Stage43 : public StageLayer {
  public:
    Stage43();
    ~Stage43() override;
    static StageLayer* create() { return eng::makeAutoreleased<Stage43>(); }

    void update(float dt) override;
    void initStage() override;
    void resetStage() override;
    void pause() override;
    void resume() override;
    void stageClick(eng::Vec2 location) override;
    void checkAnswer() override;
    void displayPassGame() override;
    void goNextRound() override;

    static constexpr int kCustomers = 15;

  private:
    void callInstantFail(const char* reason, int column);
    void goOnAfterPenalty(float dt);
    void goPassLater(float dt);
    bool allServed() const;

    float minThreshold_ = 0;  // percent
    float maxThreshold_ = 0;  // percent
    float percentSum_ = 0;    // patience of released customers, less arcade penalties
    int customersCalled_ = 0;
    int customersServed_ = 0;
    int tappedColumn_ = 0;
    int penaltyColumn_ = -1;
    std::array<S43_BntStatus*, 3> statusArrows_{};
    std::array<S43_People*, 3> customers_{};
    jiffy::StageSounds sounds_;
};
