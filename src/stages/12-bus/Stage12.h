#pragma once

#include <array>
#include <string>
#include <vector>

#include "play/StageKit.h"
#include "play/StageLayer.h"

namespace eng {
class LabelBMFont;
class Texture;
}  // namespace eng

// Stage 12, bus passengers: a bus with five windows drives across the screen, two to five of them
// showing passengers of three kinds. When it has gone, the player taps each colour button once per
// passenger of the kind standing on it. Nine rounds, more passengers and a faster bus each time;
// the score is the mean round in milliseconds, with 1.5 s added for a wrong count and 3 s counted
// for a round left unanswered. In stage mode a wrong or missed round ends the play.
class Stage12 : public StageLayer {
  public:
    Stage12();
    static StageLayer* create() { return eng::makeAutoreleased<Stage12>(); }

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
    virtual void checkAnswer(float dt);

    void resetObjState();
    void showAnswerRight();
    void showAnswerWrong();
    void showAnswerMiss();
    void startSelfTimer();
    void stopSelfTimer();

  private:
    void showBusAcross();
    const char* failReason() const;
    void startLater(float dt);
    void passGameLater(float dt);
    void goPassLater(float dt);

    eng::Sprite* bus_ = nullptr;
    std::array<eng::Ref<eng::Texture>, 4> passengers_{};  // kinds 0, 1, 2, then the empty window
    std::array<eng::Ref<eng::Sprite>, 5> windows_{};      // from the bus's left end
    std::array<eng::Ref<eng::Sprite>, 3> figures_{};      // one above each colour button
    std::array<int, 3> expected_{};                       // passengers of each lane's kind
    std::array<int, 3> counts_{};                         // taps of each lane
    std::array<eng::Ref<eng::LabelBMFont>, 3> countLabels_{};
    std::vector<eng::Ref<eng::Node>> effects_;  // the miss picture
    eng::Size buttonSize_;
    int rounds_ = 9;
    float timeLimit_ = 3.0f;      // s to answer once the bus has passed
    float firstPassTime_ = 1.5f;  // s the bus takes to cross in round 1
    float lastPassTime_ = 0.7f;   // and in round 9
    float wrongPenalty_ = 1.5f;   // s
    float roundTime_ = 0;         // s
    float timeSum_ = 0;           // s: round times and penalties of this attempt
    bool wrong_ = false;
    bool allCounted_ = false;
    bool inputOpen_ = false;
    bool timedOut_ = false;
    bool inTimeOut_ = false;  // the score timer is reporting its limit right now
    jiffy::StageSounds sounds_;
};
