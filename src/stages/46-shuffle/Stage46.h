#pragma once

#include <array>

#include "play/StageKit.h"
#include "play/StageLayer.h"
#include "stages/46-shuffle/Stage46Card.h"

// Stage 46, the card shuffle: three cards are shown, turned face down and shuffled by pairs jumping
// over each other; then a prompt shows one card and the player taps the column where it now lies.
// A right answer scores 6, 4 or 1 points by the reaction time, and the next round shuffles more and
// faster; the first wrong answer ends the play with the points won. No time limit, no instant fail:
// arcade mode plays the same.
class Stage46 : public StageLayer {
  public:
    Stage46();
    static StageLayer* create() { return eng::makeAutoreleased<Stage46>(); }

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
    // The deferred judge's poll; nothing arms it.
    virtual void checkAnswer(float dt);

    void levelUp();
    void randRotateAction();
    void playChangeSound();
    void startDetectTouch();
    void selfTime(float dt);
    void checkTouchIndex(int column);
    void showAnswerRight();
    void showAnswerWrong();

  private:
    // A duration that steps from start to end every `every` rounds, in `steps` steps.
    struct Ramp {
        float start = 0, end = 0;
        int every = 1, steps = 1;
        float current = 0;
        void reset() { current = start; }
        void stepAt(int round);
    };
    void parkHand();
    Stage46Card* cardAt(int position) const { return cards_[std::size_t(position)]; }
    void goPassLater(float dt);
    void goFailLater(float dt);

    eng::Size buttonSize_;
    eng::Ref<eng::Sprite> verdictSprite_;
    eng::Node* quizNode_ = nullptr;
    eng::Sprite* hand_ = nullptr;
    std::array<Stage46Card*, 3> cards_{};  // by position: left, middle, right
    std::array<Stage46Card*, 3> byId_{};   // by identity, to put them back at a reset
    std::array<int, 3> pairRuns_{};        // per pair, how often in a row it has just swapped
    int points_ = 0;
    float reactionTime_ = 0;  // s since the prompt
    int swapsLeft_ = 0;
    int targetCardId_ = -1;
    int swapCount_ = 1;
    int swapIncrement_ = 1;
    int swapIncrementEvery_ = 3;
    Ramp swapTime_{0.4f, 0.2f, 1, 10};
    Ramp flipTime_{0.2f, 0.07f, 3, 5};
    Ramp revealTime_{1.0f, 0.7f, 3, 5};
    bool canTap_ = false;
    jiffy::StageSounds sounds_;
};
