#pragma once

#include <array>
#include <vector>

#include "engine/base/Object.h"
#include "play/StageKit.h"
#include "play/StageLayer.h"

namespace eng {
class LabelBMFont;
}

// Stage 13, chalkboard sums: a line "a + b = c" of single digits stands on the board with one number
// blank and underlined; the colour buttons offer three digits and the player taps the missing one.
// Fifteen questions run on without a break: the chalk hand moves to one number, which stays, while
// the rest of the line slides off the top and the next slides in around it. Through question 7 the
// sum is asked, later either addend too. The score is the mean answer time in milliseconds; a wrong
// digit ends the play in stage mode, and in arcade mode the question stays open on the same timer.
class Stage13 : public StageLayer {
  public:
    Stage13();
    ~Stage13() override;
    static StageLayer* create() { return eng::makeAutoreleased<Stage13>(); }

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
    void displayFail() override;
    void goNextRound() override;
    // The hand goes back to the board before the fail; nothing in the stage calls it.
    virtual void displayHandUp();

    void generateNewQuestion();
    void showAnswerBtn();

    // A new addend from 1 to `most` other than `old` where the range allows; the only value of a
    // one-value range; 0 for an empty range.
    static int drawAddend(int most, int old);
    // A new sum from `carried` to 9 other than `old` where the range allows.
    static int drawSum(int carried, int old);
    // The digit that button `button` shows when `correct` holds the answer `value`: the answer and
    // its neighbours in order, a raw 10 shown as 1 and a raw -1 as 9.
    static int buttonDigit(int button, int correct, int value);
    // The lane of a tap at x: 0 below 0.33 W, 2 above 0.67 W, else 1 (both borders are lane 1).
    static int laneAt(float x);

  private:
    int chooseBlank();
    void drawNumber(int j);
    int& number(int index);
    eng::LabelBMFont* makeNumberLabel(const char* text);
    eng::Node* piece(int index) const { return pieces_[std::size_t(index)].get(); }
    void leave(eng::Node* node, float rise);
    void nextQuestionLater(float dt);
    void goPassLater(float dt);
    void gradeAnswer();

    eng::Sprite* hand_ = nullptr;
    int questions_ = 15;
    float timeSum_ = 0;  // ms, each answer rounded down
    int correctButton_ = 0;
    int carriedIndex_ = 0;
    int blankIndex_ = 2;
    int a_ = 0, b_ = 0, c_ = 0;
    float slideTime_ = 0.3f;  // s
    float handSpeed_ = 0;     // points a second
    float boardLineY_ = 0;
    // The current line by index: a, b, c, plus, equals, underline.
    std::array<eng::Ref<eng::Node>, 6> pieces_{};
    // Pieces of old lines still sliding off, removed at a retry.
    std::vector<eng::Ref<eng::Node>> leaving_;
    std::array<eng::LabelBMFont*, 3> buttonDigits_{};
    jiffy::StageSounds sounds_;
};
