#pragma once

#include <vector>

#include "play/StageKit.h"
#include "play/StageLayer.h"

// Stage 31, pimple squeeze: a pimple swells at the bottom centre of a close-up of skin, at a random
// speed; once it is ripe a "now" sign slides in. One finger on each half of the screen owns a hand
// at that edge and drags it sideways; both fingertips on the pimple pop it. Touching it while it
// still grows is an instant fail, and so is no pop within 5 s. Five pops make a play; the score is
// the mean time from sign to pop in milliseconds. In arcade mode a failed round counts 10 s.
class Stage31 : public StageLayer {
  public:
    Stage31();
    ~Stage31() override;
    static StageLayer* create() { return eng::makeAutoreleased<Stage31>(); }

    void touchesBegan(const eng::TouchSet& touches) override;
    void touchesMoved(const eng::TouchSet& touches) override;
    void touchesEnded(const eng::TouchSet& touches) override;
    void touchesCancelled(const eng::TouchSet& touches) override;
    void timerTimeOut() override;
    void initStage() override;
    void resetStage() override;
    void pause() override;
    void resume() override;
    void stageClick(eng::Vec2 location) override;
    void displayPassRound() override;
    void displayPassGame() override;
    void goNextRound() override;
    using StageLayer::checkAnswer;  // the base's judge stays visible beside the timed one
    // Nothing calls it; kept with the stage's other slots.
    virtual void checkAnswer(float dt);

    void changeAcne();
    void startPlay();
    void checkAcne();
    void callInstantFail(eng::Node* unused, const char* reason);
    void resetFinger();
    void setAnceScale();
    void setAnceFrame();

  private:
    void buildHoldAreas();
    enum Tag { kSplashTag = 0, kNowTag = 1, kLeftArrowTag = 2, kRightArrowTag = 3 };
    void removeRoundPictures();
    // A finger that ends, lifted or cancelled: its hand goes back, and so does the hand of a hold
    // area it ends on.
    void liftTouches(const eng::TouchSet& touches);
    void releaseHand(bool left, bool inView);
    void dropTouch(int id);
    void gradeRound();
    void startToPlayLater(float dt);
    void goPassLater(float dt);
    void endFailedRoundLater(float dt);

    float minThreshold_ = 0;  // ms
    float maxThreshold_ = 0;  // ms
    float timeTotal_ = 0;     // s: round times and penalties
    bool isLeftHeld_ = false;
    bool isRightHeld_ = false;
    std::vector<int> touchIds_;  // touches begun this round and not ended
    eng::Vec2 leftLastTouch_;
    eng::Vec2 rightLastTouch_;
    float leftAreaWidth_ = 0;   // w_L: the left hold area's width, the left fingertip's reach
    float rightAreaWidth_ = 0;  // w_R
    eng::Sprite* pimpleSprite_ = nullptr;
    eng::Sprite* pimpleBaseSprite_ = nullptr;
    eng::Sprite* leftHand_ = nullptr;
    eng::Sprite* rightHand_ = nullptr;
    int leftOwner_ = -1;  // the id of the touch that owns the hand, -1 none
    int rightOwner_ = -1;
    eng::Sprite* leftArea_ = nullptr;
    eng::Sprite* rightArea_ = nullptr;
    jiffy::StageSounds sounds_;
};
