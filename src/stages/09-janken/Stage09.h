#pragma once

#include <array>
#include <string>
#include <vector>

#include "play/StageKit.h"
#include "play/StageLayer.h"

// Stage 9, the rock-paper-scissors referee: a red hand from the left edge and a blue hand from the
// right pump three times and show their shapes. The player calls the throw with a colour button:
// red wins (left), a draw (middle), blue wins (right). A right call earns 6, 4 or 1 points by its
// speed, a wrong one costs 3; twenty throws, never below 0 points. No call within 10 s of the reveal
// ends the play in stage mode; in arcade mode that throw scores nothing.
class Stage09 : public StageLayer {
  public:
    Stage09();
    ~Stage09() override;
    static StageLayer* create() { return eng::makeAutoreleased<Stage09>(); }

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
    void timerTimeOut() override;
    using StageLayer::checkAnswer;  // the base's judge stays visible beside the timed one
    // The deferred judge of the stage contract; nothing in this stage arms it.
    virtual void checkAnswer(float dt);

    void answerResultForState(bool correct, bool timedOut, int outcome, int lane);
    // Shows shape `shape` (0 rock, 1 scissors, 2 paper) on a hand, with the throw's sound.
    void setHandImage(eng::Node* hand, int shape);
    void startSelfTimer();
    void stopSelfTimer();
    void removeTarget(eng::Node* node);

  private:
    enum Outcome { kRedWins = 0, kBlueWins = 1, kDraw = 2 };

    void fillThrows();
    void placeHandsAtRest();
    void pumpHand(eng::Sprite* hand, float lift, float shakeTime, int shape, bool startsClock);
    void showGiveUp(float v);
    int pointsOfCall(bool correct, const char*& picture) const;
    void lightCalledLane(int lane, float v);
    void actOutThrow(int outcome, float v);
    void showPoints(const char* picture, int change, float v);
    void addVerdictPicture(eng::Node* node, eng::Node* parent, int z, float lifetime);
    void clearVerdictPictures();
    float showTime() const;
    float handWidth() const;
    void passRoundLater(float dt);
    void passGameLater(float dt);
    void goPassLater(float dt);

    eng::Sprite* blueHand_ = nullptr;
    eng::Sprite* redHand_ = nullptr;
    std::vector<eng::Ref<eng::Node>> verdictPictures_;  // paused and cleared with the throws
    std::array<std::string, 3> shapePictures_;
    float answerLimit_ = 10;  // seconds
    float quickLimit_ = 0.6f;
    float fastLimit_ = 0.4f;
    eng::Size buttonSize_;
    int mainThrows_ = 15;
    int extraThrows_ = 5;
    float limitAtStart_ = 10, limitAtEnd_ = 10;  // seconds to answer, over the main throws
    float shakeAtStart_ = 1.2f, shakeAtEnd_ = 0.1f;
    float showBase_ = 0.5f, showFactor_ = 0.93f;
    int points_ = 0;
    bool answerOpen_ = false;
    std::vector<int> throws_;  // the outcome of each throw, in order
    jiffy::StageSounds sounds_;
};
