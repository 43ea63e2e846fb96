#pragma once

#include <array>
#include <string>
#include <vector>

#include "play/StageKit.h"
#include "play/StageLayer.h"

class Stage39Quiz;

// Stage 39, the missing operator: an equation "a ? b = c" slides in; the player taps the button of
// the sign that makes it true: left times or divide (the stage flips which between rounds), middle
// plus, right minus. Ten rounds, four of the left button and three of each other, each with 5 s to
// answer; the score is the mean time of a round in milliseconds.
class Stage39 : public StageLayer {
  public:
    Stage39();
    static StageLayer* create() { return eng::makeAutoreleased<Stage39>(); }

    void timerTimeOut() override;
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
    // The deferred judge of the stage contract; nothing in this stage arms it.
    virtual void checkAnswer(float dt);

    // One round's equation, as the player reads it: "a ? b = c".
    struct Equation {
        int a = 0, b = 0, c = 0;
    };
    enum Kind { kLeftSign = 0, kAdd = 1, kSubtract = 2 };
    // The equation of a round of `kind` while the left button shows times (or else divide).
    static Equation drawEquation(int kind, bool timesShown);

  private:
    void playClickSound();
    void touchIndex(int column);
    void changeLeftOperator();
    void showQuiz();
    void startSelfTimer();
    void stopSelfTimer();
    void showAnswerRight();
    void showAnswerWrong();
    void showAnswerMiss();
    void fillRoundTable();
    bool timesShown() const;
    void placeSign(eng::Sprite* sign, const eng::Node* button);
    void passRoundLater(float dt);
    void goFailLater(float dt);
    void answerRightLater(float dt);
    void answerWrongLater(float dt);

    eng::Sprite* timesSign_ = nullptr;
    eng::Sprite* divideSign_ = nullptr;
    eng::Sprite* plusSign_ = nullptr;
    eng::Sprite* minusSign_ = nullptr;
    Stage39Quiz* quiz_ = nullptr;
    int roundLimit_ = 0;
    float wrongPenalty_ = 0;     // seconds
    float answerTimeLimit_ = 0;  // seconds
    float timeSum_ = 0;          // seconds: round times and arcade penalties
    bool isAnswerOpen_ = false;
    std::array<float, 10> slideTimes_{};  // seconds, per round
    std::vector<int> kinds_;              // per round
    jiffy::StageSounds sounds_;
};
