#pragma once

#include <array>
#include <vector>

#include "play/StageKit.h"
#include "play/StageLayer.h"

namespace eng {
class Menu;
}

// Stage 40, smiles or frowns: three or six faces pop up over the three columns, each smiling or
// frowning; the player taps the left button when the frowns are more, the right one when the
// smiles are. Eight rounds (five of three faces, three of six; in rounds 3 to 6 some faces lie on
// their side), 9 s each; the score is the mean time of a round in milliseconds.
class Stage40 : public StageLayer {
  public:
    Stage40();
    ~Stage40() override;
    static StageLayer* create() { return eng::makeAutoreleased<Stage40>(); }

    void timerTimeOut() override;
    void initStage() override;
    void resetStage() override;
    void pause() override;
    void resume() override;
    void stageClick(eng::Vec2 location) override;
    void checkAnswer() override;
    void displayPassRound() override;
    void displayPassGame() override;
    void goNextRound() override;

    // Faces of a round, by the rounds started before it (0 for the first).
    static int faceCount(int roundsBefore);
    // Smiling faces among n: 1 or 2 of three, 2 or 4 of six; never a tie.
    static int drawSmiles(int faces);

  private:
    enum Side { kFrownsMore = 0, kSmilesMore = 1 };

    void startRound(float dt);
    void callInstantFail(const char* reason);
    void showPenaltyBadge();
    void nextRoundLater(float dt);
    void goPassLater(float dt);
    void removeFaces();

    float minThreshold_ = 0;  // ms
    float maxThreshold_ = 0;  // ms
    int tappedSide_ = kFrownsMore;
    int correctSide_ = kFrownsMore;
    float timeSum_ = 0;  // seconds: right answers' times and arcade penalties
    eng::Menu* faceMenu_ = nullptr;
    jiffy::StageSounds sounds_;
};
