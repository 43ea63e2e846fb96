#pragma once

#include <array>

#include "play/StageKit.h"
#include "play/StageLayer.h"

// Stage 48, the rattan slap: both thumbs hold a big button and two hands rest over them. A rattan
// hanging at the top feints from side to side, then rises over one hand and strikes after a delay
// that shrinks every round: lift exactly that hand in time. A dodge scores 3, 2 or 1 points by how
// early it came; a slap ends the play. Lifting during the feints, or the other hand, fails at
// once in stage play and ends the play with a bad verdict in arcade play.
class Stage48 : public StageLayer {
  public:
    Stage48();
    ~Stage48() override;
    static StageLayer* create() { return eng::makeAutoreleased<Stage48>(); }

    void touchesBegan(const eng::TouchSet& touches) override;
    void touchesMoved(const eng::TouchSet& touches) override;
    void touchesEnded(const eng::TouchSet& touches) override;
    void touchesCancelled(const eng::TouchSet& touches) override;
    void initStage() override;
    std::vector<std::string> borrowedPictures() const override;
    void resetStage() override;
    void pause() override;
    void resume() override;
    using StageLayer::checkAnswer;
    void checkAnswer() override;
    void displayPassRound() override;
    void displayPassGame() override;
    void goNextRound() override;

    void stageClick2(eng::Vec2 location);  // NOLINT(bugprone-virtual-near-miss): own touch path
    void rattanMove();
    void rattanHit();
    void rattanCheck();
    void callInstantFail(float dt);
    void callChild(int picture);
    void handApear(int side);
    void handLeave(int side);

  private:
    double strikeDelay() const;  // seconds from the raise to the strike
    float feintWait() const;     // seconds between feints
    float sideX(int side) const;
    void restRattan(float x, float y);
    void dropHolds();
    void showSpeed(int points);
    void nextRoundLater(float dt);
    void passGameLater(float dt);
    void goPassLater(float dt);

    int points_ = 0;
    eng::Sprite* holdPrompt_ = nullptr;
    eng::Sprite* rattan_ = nullptr;
    std::array<eng::Sprite*, 2> buttons_{};
    std::array<eng::Sprite*, 2> hands_{};
    std::array<int, 2> handHeld_{0, 0};
    int targetHand_ = 0;
    bool strikeArmed_ = true;  // the rattan has been raised: a lift now is an answer
    bool roundCut_ = false;    // a pause or a cancel took the hands off: the round waits again
    bool endingRun_ = false;   // the end of the play is under way; it runs once
    jiffy::StageSounds sounds_;
};
