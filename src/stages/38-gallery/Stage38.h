#pragma once

#include <array>
#include <vector>

#include "play/StageKit.h"
#include "play/StageLayer.h"

namespace eng {
class LabelBMFont;
class LabelTTF;
}  // namespace eng

// Stage 38, the shooting gallery: cardboard targets flip up over the meadow, one or two a wave, each
// in the column of one of the three guns; tap the column of every target as fast as you can. Thirteen
// waves, 21 targets; the score is the mean time from the start of a wave to each knock-down, in
// milliseconds, shown as a running average at the top. A tap in a column without a target ends the
// play in stage mode; in arcade mode the wave is lost and costs at least MIN.
class Stage38 : public StageLayer {
  public:
    Stage38();
    static StageLayer* create() { return eng::makeAutoreleased<Stage38>(); }

    void initStage() override;
    void resetStage() override;
    void stageClick(eng::Vec2 location) override;
    void checkAnswer() override;
    void displayPassRound() override;
    void displayPassGame() override;
    void displayFail() override;
    void goNextRound() override;

    void playTouchSound();
    void playShootDownSound();
    void resetStage38();
    void s38StartTimer();
    void s38Timer(float dt);
    void drawLabel(float dt);
    void drawTarget(float dt);
    bool targetDown(int taps, int down, int column);
    void updataAverageLb(float dt);
    // Stage mode: the wrong guns pulse first and the base's fail follows 0.5 s later. Not the base's
    // virtual: only this stage's own code calls it.
    bool instantFail(const char* reason);
    void displayFailFinish(float dt);
    // Would clear a column at once; nothing calls them.
    void autoPlay1();
    void autoPlay2();
    void autoPlay3();

  private:
    using Wave = std::array<int, 3>;  // targets in the left, middle and right column
    void checkAnswerTick(float dt);
    void passRoundLater(float dt);
    void nextWaveLater(float dt);
    void passGameLater(float dt);
    void goPassLater(float dt);
    int columnOf(float x) const;
    Wave pickWave();
    void recordTime(float seconds);
    void knockDown(eng::Sprite* target);
    eng::Node* gun(int column);

    static constexpr int kGunTag = 3180;
    const char* failKey_ = nullptr;
    std::array<int, 3> tapCounts_{};
    std::array<int, 3> targetCounts_{};
    std::array<int, 3> downCounts_{};
    std::array<eng::LabelBMFont*, 3> tapLabels_{};
    eng::LabelBMFont* averageLabel_ = nullptr;
    eng::LabelTTF* averageCaption_ = nullptr;
    std::array<std::vector<eng::Ref<eng::Sprite>>, 3> columnTargets_;
    eng::Sprite* meadow_ = nullptr;
    eng::Sprite* trendArrow_ = nullptr;
    std::vector<Wave> waves_;  // the waves still to come
    bool isWaveCleared_ = false;
    int knockedThisTick_ = 0;
    float timeSum_ = 0;        // s
    float averageStep_ = 0;    // s a frame
    float shownAverage_ = 0;   // s
    float targetAverage_ = 0;  // s
    int shotCount_ = 0;
    jiffy::StageSounds sounds_;
};
