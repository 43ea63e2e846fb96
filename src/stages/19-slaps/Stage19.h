#pragma once

#include "play/StageKit.h"
#include "play/StageLayer.h"

namespace eng {
class LabelBMFont;
}

// Stage 19, slaps: a man's face above the two big buttons. Slap him with the left button exactly 37
// times, then press the right one ("done"). The count on screen fades from the eighth slap, so the
// player counts on alone. The time from the first slap to "done" is the score, in seconds. Too few
// slaps at "done", or a 38th, ends the play in stage mode; in arcade mode it scores a penalty time
// just above MIN, which earns no star.
class Stage19 : public StageLayer {
  public:
    Stage19();
    static StageLayer* create() { return eng::makeAutoreleased<Stage19>(); }

    void initStage() override;
    void resetStage() override;
    void pause() override;
    void resume() override;
    void stageClick(eng::Vec2 location) override;
    void startTutorial() override;
    void stopTutorial() override;
    void displayPassGame() override;
    void displayFail() override;
    void goNextRound() override;
    using StageLayer::checkAnswer;  // the base's judge stays visible beside the timed one
    // Judges "done" or a slap too many; dt is not used.
    virtual void checkAnswer(float dt);
    // The done button wobbles for ever: the 37 slaps are in, the player may stop.
    virtual void displayShakeDoneButton();

    void afterAhhh();
    void slapFaceAct();
    void showCorrect();
    void showWrong();
    void afterShowWrong();
    void passRoundOrGame();

  private:
    void shakeDoneButtonLater(float dt);
    void goPassLater(float dt);
    void showFace(int face);  // 0 neutral, 1 knocked left, 2 knocked right
    void showTrueCount();

    static constexpr int kSlapTarget = 37;
    int slapTarget_ = kSlapTarget;
    int remaining_ = 0;    // slaps still wanted; below 0 after one too many
    int drawnTarget_ = 0;  // the round table's entry for this round
    int faceState_ = 0;    // 0 no slap yet, 1 the next slap knocks him left, 2 right
    bool inputOpen_ = false;
    bool fadePending_ = false;
    eng::Ref<eng::Array> overlays_;
    eng::Sprite* slapButton_ = nullptr;
    eng::Sprite* doneButton_ = nullptr;
    eng::Sprite* man_ = nullptr;
    eng::Sprite* manLeft_ = nullptr;
    eng::Sprite* manRight_ = nullptr;
    eng::Sprite* hand_ = nullptr;
    eng::LabelBMFont* countLabel_ = nullptr;
    eng::Node* wordLabel_ = nullptr;
    jiffy::StageSounds sounds_;
};
