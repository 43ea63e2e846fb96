#pragma once

#include <array>
#include <deque>
#include <vector>

#include "engine/scene/Sprite.h"
#include "play/StageKit.h"
#include "play/StageLayer.h"

// A playing card of stage 20: its number in two corners, one of four suits in the middle.
class Stage20Card : public eng::Sprite {
  public:
    ~Stage20Card() override;

    // Dresses the card as n: a random suit, red or black corner numbers, the lower one upside down.
    void initCardNum(int n);
    // Called when the card has landed: from now on a tap may judge it.
    void unlockTouch() { touchable = true; }

    int number = 0;
    bool touchable = false;
};

// Stage 20, snap: cards fly onto the three columns, one each a deal. The last deal of a round shows
// two equal numbers (three in the eighth and final round); the player taps every column whose top
// card shows the pair within 2 s of the cards landing. The score is the mean answer time over the
// eight rounds in milliseconds. A wrong card or a missed pair ends the play in stage mode; in arcade
// mode a wrong card costs its time plus 1 s and a miss 2 s.
class Stage20 : public StageLayer {
  public:
    Stage20();
    ~Stage20() override;
    static StageLayer* create() { return eng::makeAutoreleased<Stage20>(); }

    void timerTimeOut() override;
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

    void dealToNext();
    void startDetectTouch() { touchOpen_ = true; }
    void startSelfTimer();
    void stopSelfTimer();

    // The deals of one play, three numbers a deal in dealing order: round i of `rounds` gets
    // i % span + base deals, the rounds in random order. Only a round's last deal repeats a number:
    // twice, and three times in the final round.
    static std::deque<std::vector<int>> drawDealTable(int rounds, int base, int span);

  private:
    void showAnswerRight();
    void showAnswerWrong();
    void showAnswerMiss();
    void flashColumn(int column);
    void stopCards();
    void clearEffects();
    void stopEverything();
    void checkFailLater(float dt);
    void passRoundLater(float dt);
    float buttonHeight() const { return buttonSize_.height; }

    eng::Size buttonSize_;
    std::array<std::vector<eng::Ref<Stage20Card>>, 3> columns_;  // bottom to top
    std::vector<eng::Ref<eng::Node>> effects_;                   // the round's flashes and miss mark
    std::deque<std::vector<int>> rounds_;                        // the rest of the play's deals
    int roundsInPlay_ = 8;
    int dealCountBase_ = 1;
    int dealCountSpan_ = 4;
    float flightStart_ = 0.35f;  // s, a card's flight at the first deal ...
    float flightEnd_ = 0.1f;     // ... and at the last
    float pauseStart_ = 1.0f;    // s after a deal with no pair, at the first deal ...
    float pauseEnd_ = 0.8f;      // ... and at the last
    float answerSum_ = 0;        // s: answer times and penalties
    float lastAnswerTime_ = 0;   // s
    float answerLimit_ = 2.0f;   // s
    float penaltyTime_ = 1.0f;   // s for a wrong card
    int dealTotal_ = 0;
    int dealIndex_ = 0;
    int matchNumber_ = -1;
    bool touchOpen_ = false;
    jiffy::StageSounds sounds_;
};
