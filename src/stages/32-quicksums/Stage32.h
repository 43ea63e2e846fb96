#pragma once

#include <array>
#include <vector>

#include "play/StageKit.h"
#include "play/StageLayer.h"

namespace eng {
class Menu;
class MenuItemLabel;
}  // namespace eng

// Stage 32, quick sums: a sum "a + b = c" or "a - b = c" stands on a board above a boy, with b and
// c spinning behind dashes; b, then c, is revealed. The player presses the right button when the
// sum is true and the left one when it is false. Eight sums, revealed faster each time, 5 s each to
// answer; a wrong answer brings a fist down on the boy. The score is the mean answer time in ms.
class Stage32 : public StageLayer {
  public:
    Stage32();
    ~Stage32() override;
    static StageLayer* create() { return eng::makeAutoreleased<Stage32>(); }

    void timerTimeOut() override;
    void initStage() override;
    void resetStage() override;
    void pause() override;
    void resume() override;
    void stageClick(eng::Vec2 location) override;
    void checkAnswer() override;
    void displayPassRound() override;
    void displayPassGame() override;
    void displayFail() override;
    void goNextRound() override;

    // One sum of a play: the row of five items "a", "+" or "-", b, "=", c on the board.
    struct Sum {
        eng::Ref<eng::Menu> node;
        std::array<eng::MenuItemLabel*, 5> items{};
        int b = 0, c = 0;
        bool correct = false;
    };
    // How many of a play's eight sums are true: 6 - 4u whole, u a fraction in [0, 1).
    static int drawCorrectCount();

  private:
    Sum makeSum(bool correct);
    void drawQuestions();
    void removeSum(Sum& sum);
    void unlockQuestion(float dt);
    void unlockQuestionItem(eng::Node* node);
    void answerQuestion();
    void changeBoyPos(eng::Node* fist);
    void hitBoy();
    void callFail(float dt);
    void callInstantFail(const char* reason);
    void afterPenalty(float dt);
    void nextRoundLater(float dt);
    void goPassLater(float dt);
    void showBoy(const char* frame);
    void holdSumsForPause();

    enum Answer { kWrong = 0, kCorrect = 1 };

    float minThreshold_ = 0;  // ms
    float maxThreshold_ = 0;  // ms
    int chosenAnswer_ = kWrong;
    int expectedAnswer_ = kWrong;
    eng::Sprite* boardSprite_ = nullptr;
    eng::Sprite* boySprite_ = nullptr;
    std::vector<Sum> questions_;  // the eight sums, in playing order
    float timeTotal_ = 0;         // seconds: right answers' times and arcade penalties
    jiffy::StageSounds sounds_;
};
