#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/input/Touch.h"
#include "engine/scene/Sprite.h"
#include "play/StageKit.h"
#include "play/StageLayer.h"

// Stage 25, toilet doors: sixteen kids, eight boys and eight girls in random order, queue at the
// top and walk one at a time down to a boys' door and a girls' door; a swipe left or right sends
// each into its own. Before some walks the doors swap places, faster and faster. The score is the
// summed time from each walk's start to its right swipe; a wrong door ends the play in stage mode
// and costs time in arcade mode.
class Stage25 : public StageLayer {
  public:
    Stage25();
    static StageLayer* create() { return eng::makeAutoreleased<Stage25>(); }

    void touchesBegan(const eng::TouchSet& touches) override;
    void touchesMoved(const eng::TouchSet& touches) override;
    void touchesEnded(const eng::TouchSet& touches) override;
    void touchesCancelled(const eng::TouchSet& touches) override;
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

    void changeToilet(int flips);
    void showQuiz();
    void startDetectTouch();
    void startSelfTimer();
    void checkTouchStatus();
    void showAnswerRight(bool rightSwipe);
    void showAnswerWrong(bool rightSwipe);
    void stopSelfTimer();
    void delayShowFail();
    void delayToCheckInstantFail();

    // Verdicts kept while a person still walks.
    enum Pending : int {
        kWalking = -1,  // no swipe yet
        kAtOnce = 0,    // at the door line: a swipe acts at once
        kRightCorrect = 1,
        kLeftCorrect = 2,
        kRightWrong = 3,
        kLeftWrong = 4,
    };

    const std::vector<char>& genders() const { return genders_; }
    const std::vector<float>& walkTimes() const { return walkTimes_; }
    const std::vector<int>& flipCounts() const { return flipCounts_; }
    bool isBoysDoorRight() const { return isBoysDoorRight_; }

  private:
    void buildHint();
    void shutDoors();
    void placeDoors(bool boysRight, float seconds);
    void startHandLoop();
    void fillTables();
    void makePersons();
    void forgetTouch();
    eng::Sprite* frontPerson() const;
    eng::Sprite* doorOnSide(bool right) const;
    bool isCorrect(bool rightSwipe) const;
    bool endsAtOnce() const;
    void judgeSwipe(bool rightSwipe);
    void nextPersonLater(float dt);

    eng::Size buttonSize_;
    eng::Ref<eng::Touch> trackedTouch_;
    eng::Vec2 touchStart_;
    std::array<eng::Sprite*, 3> hintNodes_{};  // the hand, the left arrow, the right arrow
    eng::Vec2 rightDoorPos_, leftDoorPos_;
    eng::Sprite* boysDoor_ = nullptr;
    eng::Sprite* girlsDoor_ = nullptr;
    std::vector<eng::Ref<eng::Sprite>> personQueue_;  // the front one walks next
    std::vector<char> genders_;                       // 'M' or 'F', in queue order
    std::vector<int> swapPositions_;                  // persons through before which the doors swap
    std::vector<int> flipCounts_;                     // flips of each swap, consumed in turn
    std::vector<float> walkTimes_;                    // seconds, per person
    std::vector<float> flipSpeeds_;                   // twentieths of a second a flip, consumed a swap each
    int personCount_ = 16;
    float wrongMoveUnit_ = 0.8f;  // seconds
    bool isBoysDoorRight_ = false;
    bool isDetecting_ = false;
    bool isTouchTracked_ = false;
    int pendingVerdict_ = kWalking;
    jiffy::StageSounds sounds_;
};
