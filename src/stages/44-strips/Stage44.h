#pragma once

#include <array>

#include "engine/base/Boxed.h"
#include "play/StageKit.h"
#include "play/StageLayer.h"

// Stage 44, strip puzzle: a picture cut into three upright strips stands over the three buttons in
// a shuffled order. Tap two columns to swap their strips; when every strip stands in its own
// column the round is solved. Eight rounds against the clock; the score is the mean round time in
// milliseconds. There is no way to fail.
class Stage44 : public StageLayer {
  public:
    Stage44();
    static StageLayer* create() { return eng::makeAutoreleased<Stage44>(); }

    void initStage() override;
    void resetStage() override;
    void stageClick(eng::Vec2 location) override;
    void checkAnswer() override;
    void displayPassRound() override;
    void displayPassGame() override;
    void displayFail() override;
    void goNextRound() override;

    void showPuzzle();
    void detectClickCount(float dt);

  private:
    void passRoundLater(float dt);
    void startToPlayLater(float dt);
    void goPassLater(float dt);
    eng::Sprite* stripInColumn(int column) const;
    int homeOf(const eng::Node* strip) const;  // the column the strip belongs in
    static float columnX(int column);

    int roundsTotal_ = 0;
    float timeSum_ = 0;  // seconds
    bool isAcceptingTaps_ = false;
    int tapCount_ = 0;
    int nextPairEnd_ = 2;
    eng::Ref<eng::Array> tappedColumns_;    // BoxedNumber<int>; -1 once a pair's second is used
    std::array<eng::Sprite*, 3> strips_{};  // by the third of the picture each shows
    float y0_ = 0;                          // the top of the button row
    jiffy::StageSounds sounds_;
};
