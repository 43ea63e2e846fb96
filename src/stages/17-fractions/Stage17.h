#pragma once

#include <array>
#include <vector>

#include "engine/base/Object.h"
#include "play/StageKit.h"
#include "play/StageLayer.h"

namespace eng {
class LabelBMFont;
}

// Stage 17, fractions: a chalkboard split down the middle shows a fraction on each half, and the
// player taps the big button under the bigger one. Twelve questions; each is timed from the moment
// it has slid into place until the tap, and the score is the mean time in whole milliseconds. Kinds
// and sides come from balanced pools: four questions of each kind, six with the bigger fraction on
// each side. A wrong tap fails the play in stage mode; in arcade mode it costs 1.5 s (8 s from the
// fourth on) and counts as answered.
class Stage17 : public StageLayer {
  public:
    // One fraction as the board shows it, never reduced.
    struct Fraction {
        int numerator = 0;
        int denominator = 1;
        double value() const { return double(numerator) / double(denominator); }
    };
    // The two fractions of a question, left and right.
    struct Pair {
        Fraction left, right;
        int biggerSide() const { return right.value() > left.value() ? 1 : 0; }
    };

    Stage17();
    ~Stage17() override;
    static StageLayer* create() { return eng::makeAutoreleased<Stage17>(); }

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
    virtual void displayNewQuestion();

    // The pair of a kind (0 same numerator, 1 and 2 denominators two apart), from fresh draws, with
    // the bigger fraction on `side` (0 left, 1 right).
    static Pair drawPair(int kind, int side);
    // Seconds a wrong tap costs in arcade mode, by the wrong taps so far, this one included.
    static float wrongTapPenalty(int wrongTaps);
    // Slide time of the next question and show time of a verdict, by the round counter.
    static float paceAt(int roundCounter);

  private:
    // One half's line and its two numbers.
    struct Half {
        eng::Sprite* line = nullptr;
        eng::LabelBMFont* numerator = nullptr;
        eng::LabelBMFont* denominator = nullptr;
        Fraction fraction;
    };

    void refillPools();
    int takeFromPool(std::vector<int>& pool);
    Half buildHalf(float x, float y, const Fraction& fraction, bool hidden);
    void slideIn(Half& current, const Fraction& fraction, float x, float direction, bool removeOld);
    void playEffectChangeQuestion();
    void nextPlayLater(float dt);
    void goPassLater(float dt);

    int questionCount_ = 12;
    std::vector<int> kindPool_;
    std::vector<int> sidePool_;
    std::vector<eng::Ref<eng::Node>> boardNodes_;
    Half left_, right_;
    float leftCentreX_ = 0, rightCentreX_ = 0, lineY_ = 0;
    double questionTimeSum_ = 0;  // s, penalties included
    float pace_ = 2.0f;           // s
    int wrongTapCount_ = 0;
    float wrongPenalty_ = 1.5f;  // s
    int chosenSide_ = 0;
    jiffy::StageSounds sounds_;
};
