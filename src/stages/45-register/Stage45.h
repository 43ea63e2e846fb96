#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "play/StageKit.h"
#include "play/StageLayer.h"

namespace eng {
class LabelBMFont;
class LabelTTF;
}  // namespace eng

// Stage 45, the cash register: a man in underwear with a price tag slides in, and the player rings
// the price up on the register's three keys, worth 5, 2 and 1 dollars. The exact sum passes; a
// bigger one fails the play in stage mode and, in arcade mode, costs half a second of blinking keys
// before the entry starts again from 0. Eleven prices, each timed from the moment the man stands
// still; the score is the total in seconds, and each round's verdict reads an eleventh of MIN and
// MAX.
class Stage45 : public StageLayer {
  public:
    Stage45();
    ~Stage45() override;
    static StageLayer* create() { return eng::makeAutoreleased<Stage45>(); }

    void initStage() override;
    void resetStage() override;
    void delayToCheckAnswer() override;
    void stageClick(eng::Vec2 location) override;
    void startTutorial() override;
    void stopTutorial() override;
    void displayPassRound() override;
    void displayPassGame() override;
    void displayFail() override;
    void goNextRound() override;
    // The deferred judge, every 0.05 s once armed; dt in seconds.
    using StageLayer::checkAnswer;
    virtual void checkAnswer(float dt);

    // The key of a tap: 0 (5 dollars) below W/3, 1 (2 dollars) below 2W/3, else 2 (1 dollar).
    static int columnOf(double x);
    // The man's slide time in seconds, by the rounds finished: 0.6 s down to 0.08 s in the last.
    float slideTime(int round) const;

  private:
    void checkTouchIndex(int column);
    void showAnswerRight();
    void showAnswerWrong();
    void startDetectTouch();
    void startSelfTimer();
    void stopSelfTimer();
    void playRegisterSound();
    void playPressSound();
    void reopenLater(float dt);
    void goFailLater(float dt);
    void buildKeyLabels();
    std::string drawUnderwear();

    eng::Size buttonSize_;
    std::vector<int> keyValues_;
    std::vector<eng::Ref<eng::Node>> keyLabels_;
    std::vector<std::string> underwearBag_;
    std::vector<int> prices_;
    eng::Sprite* manSprite_ = nullptr;
    eng::Sprite* underwearSprite_ = nullptr;
    eng::Sprite* cashierSprite_ = nullptr;
    eng::LabelBMFont* priceLabel_ = nullptr;
    eng::LabelBMFont* entryLabel_ = nullptr;
    int roundsTotal_ = 11;
    int price_ = 0;
    int enteredSum_ = 0;
    float wrongPause_ = 0.5f;  // s
    float slideStart_ = 0.6f;  // s
    float slideEnd_ = 0.08f;   // s
    bool isKeypadOpen_ = false;
    jiffy::StageSounds sounds_;
};
