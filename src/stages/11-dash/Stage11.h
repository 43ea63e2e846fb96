#pragma once

#include <array>
#include <string>
#include <vector>

#include "play/StageKit.h"
#include "play/StageLayer.h"

// Stage 11, family dash: two big hands hide the dad, the boy and the grandma, leaving a slit
// between them. In each round one, two or all three of them dash through the slit again and again
// until the player has tapped the button of everyone who ran: red for the dad, yellow for the boy,
// blue for the grandma. The slit narrows and the dashes quicken; rounds 1 to 6 have one runner,
// 7 to 10 two neighbours, and an eleventh all three. The score is the mean round in milliseconds.
// Tapping someone who did not run costs 1.5 s and ends the play in stage mode; a round left
// unanswered ends after 3 s.
class Stage11 : public StageLayer {
  public:
    Stage11();
    static StageLayer* create() { return eng::makeAutoreleased<Stage11>(); }

    void initStage() override;
    void resetStage() override;
    void pause() override;
    void resume() override;
    void stageClick(eng::Vec2 location) override;
    void startTutorial() override;
    void stopTutorial() override;
    void delayToCheckAnswer() override;
    void displayPassRound() override;
    void displayPassGame() override;
    void displayFail() override;
    void goNextRound() override;
    void timerTimeOut() override;
    using StageLayer::checkAnswer;  // the base's judge stays visible beside the timed one
    // The deferred judge of the stage contract; nothing in this stage arms it.
    virtual void checkAnswer(float dt);

    void resetObjs();
    void startRunRound();
    void memberMoveAction();
    void resetObjLeftPos(eng::Node* runner);
    void resetObjRightPos(eng::Node* runner);
    void checkAnswerBtnIndex(int lane);
    void delayToCheckNextRound(const std::string& wrong);
    void startSelfTimer();
    void stopSelfTimer();
    void removeTarget(eng::Node* node);

  private:
    bool isRunner(int member) const;
    bool isAnswered(int lane) const;
    void revealRunners();
    void endRound(bool wrong, float leftX, float rightX);
    void startRunLater(float dt);
    void goPassLater(float dt);

    eng::Size buttonSize_;
    std::array<eng::Sprite*, 3> icons_{};
    std::array<eng::Sprite*, 3> pressed_{};
    eng::Sprite* leftHand_ = nullptr;
    eng::Sprite* rightHand_ = nullptr;
    std::vector<eng::Ref<eng::Sprite>> ticks_;  // on the buttons answered this round
    std::vector<int> answered_;                 // lanes tapped right this round
    std::vector<eng::Sprite*> runners_;         // the members running this round
    std::array<eng::Sprite*, 3> members_{};     // dad, boy, grandma
    std::vector<int> table_;                    // who runs in each of the ten table rounds
    std::vector<float> scales_;                 // the runners' scale in each table round
    int tableRounds_ = 10;
    int singleRounds_ = 6;
    float runTimeStart_ = 0.6f, runTimeEnd_ = 0.2f;  // s a dash takes
    float scaleStart_ = 0.75f, scaleEnd_ = 1.25f;
    float halfGapStart_ = 0, halfGapEnd_ = 0;  // points
    float penalty_ = 1.5f;                     // s
    float lastRoundTime_ = 0;                  // s
    float timeSum_ = 0;                        // s: round times and penalties of this attempt
    float runTime_ = 0, halfGap_ = 0, scale_ = 1;
    bool answerOpen_ = false;
    jiffy::StageSounds sounds_;
};
