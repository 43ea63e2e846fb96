#pragma once

#include "engine/input/Touch.h"
#include "play/StageKit.h"
#include "play/StageLayer.h"

namespace eng {
class LabelBMFont;
}

// Stage 36, wire cut: a bomb's three red lamps light one after another, each after a random
// pause, and then its green one, which starts the bomb's clock; a swipe across the screen cuts
// the wires and stops it. A cut once the first red lamp is lit but before the green one is too
// early: the play ends (stage mode) or the round counts 1.5 x MIN (arcade mode). Five bombs; the
// score is the mean clock time in milliseconds.
class Stage36 : public StageLayer {
  public:
    Stage36();
    static StageLayer* create() { return eng::makeAutoreleased<Stage36>(); }

    void touchesBegan(const eng::TouchSet& touches) override;
    void touchesMoved(const eng::TouchSet& touches) override;
    void touchesEnded(const eng::TouchSet& touches) override;
    void touchesCancelled(const eng::TouchSet& touches) override;
    void initStage() override;
    void resetStage() override;
    void pause() override;
    void resume() override;
    void checkAnswer() override;
    void displayPassRound() override;
    void displayPassGame() override;
    void displayFail() override;
    void goNextRound() override;

    void resetS36();
    void displayS36ReadyGo1();
    void displayS36ReadyGo2();
    void displayS36ReadyGo3();
    void displayS36ReadyGo4();
    void displayS36ReadyGo5();
    void s36Timer(float dt);
    void displayNextBomb();
    void playSlashSound();
    void playCountDownSound();
    void playLastCountDownSound();

  private:
    void lightAfterPause(eng::Sprite* lamp, void (Stage36::*sound)(), void (Stage36::*next)());
    void checkEveryFrame(float dt);
    void passRoundLater(float dt);
    void nextBombLater(float dt);
    void passGameLater(float dt);
    void afterRound();
    void showClock();
    void dropSwipe();
    bool isOnHudButton(eng::Vec2 location) const;
    float settingSeconds(const char* key, const char* fallback) const;

    eng::Sprite* backgroundSprite_ = nullptr;
    eng::Sprite* bombSprite_ = nullptr;
    eng::Sprite* redLamp1_ = nullptr;
    eng::Sprite* redLamp2_ = nullptr;
    eng::Sprite* redLamp3_ = nullptr;
    eng::Sprite* greenLamp_ = nullptr;
    eng::Sprite* upperCutSprite_ = nullptr;
    eng::Sprite* lowerCutSprite_ = nullptr;
    eng::Sprite* scissorsSprite_ = nullptr;
    eng::Sprite* handSprite_ = nullptr;
    float upperCutLevel_ = 0.45f;  // of the bomb's height above its bottom edge
    float lowerCutLevel_ = 0.12f;
    int cutPhase_ = 0;  // 0 before the lamps, 1 a cut counts, 3 a cut waits for the judge, 4 judged
    eng::LabelBMFont* clockLabel_ = nullptr;
    float cutHeight_ = 0;
    eng::Vec2 handStart_;
    eng::Vec2 handStroke_;
    bool isGreenOn_ = false;
    bool isSwiping_ = false;
    eng::Ref<eng::Touch> swipeTouch_;
    eng::Vec2 swipeStart_;
    jiffy::StageSounds sounds_;
};
