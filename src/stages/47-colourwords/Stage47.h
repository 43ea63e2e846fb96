#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "play/StageKit.h"
#include "play/StageLayer.h"

// The eight inks of stage 47's words, by colour index: yellow, blue, green, red, magenta, black,
// orange, grey. "STAGE_47_WORD_LIST" names them in this order.
extern const std::array<eng::Color3B, 8> Stage47Colors;
// The z-order of the background and of the card behind; the card in front is one above.
extern const int stage47BasicZOder;

// A card of stage 47: a white card with a colour's name on it in some ink, over a shadow.
class Stage47Card : public eng::Node {
  public:
    static Stage47Card* create() { return eng::makeAutoreleased<Stage47Card>(); }
    bool init() override;

    // The word in ink `colour`, scaled down to the card's width if wider; its shadow is grey under
    // black ink, else black.
    void setCardWordData(const std::string& text, int colour);
    // The card white for a negative index, else in that ink.
    void setCardBgData(int colour);

    eng::Sprite* cardBg = nullptr;
    eng::Node* wordLabel = nullptr;
    eng::Node* shadowLabel = nullptr;
    eng::Rect cardBox;
};

// Stage 47, colour words: a card names a colour in some other ink, and is replaced again and again
// by a card dealt from behind; the last card of a round names its own ink. The player taps the wide
// button as soon as word and ink agree. Three rounds; the score is the mean reaction in ms. A tap
// while they disagree, or no tap within 5 s, ends the play in stage mode; in arcade mode a wrong tap
// costs 1.5 x MIN ms and a miss 5 s.
class Stage47 : public StageLayer {
  public:
    Stage47();
    ~Stage47() override;
    static StageLayer* create() { return eng::makeAutoreleased<Stage47>(); }

    void timerTimeOut() override;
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
    using StageLayer::checkAnswer;  // the base's judge stays visible beside the timed one
    // Nothing calls it during play, nor delayToCheckAnswer and displayFail.
    virtual void checkAnswer(float dt);

    void changeCard(float dt = 0);
    void changeCardZOder();
    void startDetectTouch();
    void startSelfTimer();
    void stopSelfTimer();
    void showAnswerRight();
    void showAnswerWrong();
    void showAnswerMiss();

  private:
    void placeCards();
    void passRoundLater(float dt);
    void startToPlayLater(float dt);
    void goFailLater(float dt);

    std::vector<std::string> wordList_;
    std::array<eng::Ref<Stage47Card>, 2> cards_{};  // [1] is in front
    int roundsTotal_ = 3;
    float tapPenalty_ = 0;       // s, a wrong tap in arcade mode
    float answerTimeLimit_ = 5;  // s after the matching card
    int changesLeft_ = 0;        // cards still to deal this round, the matching one included
    float reactionTotal_ = 0;    // s
    bool canTap_ = false;
    std::vector<int> cardCounts_;   // per round
    std::vector<float> dealTimes_;  // per round, s
    jiffy::StageSounds sounds_;
};
