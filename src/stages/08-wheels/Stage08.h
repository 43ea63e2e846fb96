#pragma once

#include <array>
#include <vector>

#include "play/StageKit.h"
#include "play/StageLayer.h"

namespace eng {
class LabelBMFont;
}

// Stage 8, two wheels: at each round a colour wheel on the left edge and a number wheel on the right
// spin and stop. The colour at the left pointer names the lane or lanes that may be tapped; the
// number at the right pointer says how many taps, all in one of those lanes. The score is the sum of
// the nine reaction times, from the wheels' stop to the last tap. A wrong lane, a tap too many or
// taps in two lanes end the play in stage mode and cost 3 s in arcade mode.
class Stage08 : public StageLayer {
  public:
    Stage08();
    ~Stage08() override;
    static StageLayer* create() { return eng::makeAutoreleased<Stage08>(); }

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
    using StageLayer::checkAnswer;  // the base's judge stays visible beside this one
    // Judges the taps so far after a tap in `lane`.
    virtual void checkAnswer(unsigned int lane);

    // The wheels' steps: 1 the left wheel spins, 2 the right one spins, 3 the left one stops, 4 the
    // right one stops and the round's clock starts.
    void rouletteAct(eng::Node* node, int step);

  private:
    void fillWheelLists();
    int drawFrom(std::vector<int>& values);
    void showTapCounts();
    bool isAllowed(int lane) const;
    void failRound();
    void pendingStep(float dt);
    void nextRoundLater(float dt);
    void goPassLater(float dt);
    bool isLastRound() const { return leftValues_.empty(); }

    unsigned int rollingSoundId_ = 0;
    int rounds_ = 9;
    int sector_ = 0;             // 0 to 5: the left wheel's stop, 60 degrees a sector
    std::array<int, 3> taps_{};  // by lane: red, yellow, blue
    float spinTime_ = 0.5f;      // seconds
    float spinStep_ = -0.06f;
    std::vector<int> leftValues_;   // sectors still to come
    std::vector<int> rightValues_;  // required counts - 1 still to come
    eng::Sprite* leftWheel_ = nullptr;
    eng::Sprite* rightWheel_ = nullptr;
    std::array<eng::LabelBMFont*, 3> counters_{};
    jiffy::StageSounds sounds_;
};
