#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/FBRecord.h"
#include "engine/base/Boxed.h"
#include "engine/render/Texture.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "play/ResultRankFrame.h"
#include "play/ResultRules.h"
#include "play/StageTypes.h"

class ResultScoreStandardNode;

// The screen after every play that reaches its end: the score counts up while the grade lights
// climb F to S, a new best gets a show of its own, and one of four endings follows by mode and
// stars: stage pass (retry, next), stage fail (menu, retry), back to the arcade run, or arcade
// fail (home, continue). A tap during the count skips to its end.
class ResultScene : public eng::Layer {
  public:
    // Where the screen is; a tap only acts in the waiting steps.
    enum Step_Return {
        kStep_Waiting = 0,
        kStep_Panel = 1,
        kStep_SlideIn = 2,
        kStep_Count = 3,
        kStep_Ending = 4,
        kStep_StagePass = 5,
        kStep_StagePassButtons = 8,
        kStep_StagePassWaits = 9,
        kStep_StageFail = 10,
        kStep_StageFailWaits = 11,
        kStep_Fall = 12,
        kStep_Cage = 13,
        kStep_FailChosen = 14,
        kStep_ArcadePass = 15,
        kStep_ArcadeFail = 17,
        kStep_ArcadeFailWaits = 18,
    };

    // The pictures and font pages the screen shows in its first steps. The play host has them
    // decoded during the play, and the screen holds them from its entry so that its purge spares
    // them: decoding them as the panel comes in took some 100 ms.
    static const std::vector<std::string>& firstPictures();

    static eng::Scene* scene();
    static ResultScene* create() { return eng::makeAutoreleased<ResultScene>(); }
    ~ResultScene() override;
    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    bool touchBegan(eng::Touch* touch) override;
    void touchMoved(eng::Touch* touch) override;
    void touchEnded(eng::Touch* touch) override;
    void touchCancelled(eng::Touch* touch) override;

    // The play's outcome, handed over once before the scene runs. thresholds: [0] MIN, [1] MAX.
    void resetPassWithScoreAndStar(int friendPlace, float previousBest, float score, float gradingFactor,
                                   const std::string& scoreFormat, const std::string& scoreUnit, int stars,
                                   GAME_STATUS playState, const std::vector<float>& thresholds,
                                   FBRecord* beatenFriend);

    void preloadMethod();
    void publishFBScore();
    void playSoundForString(const std::string& file);
    void goStageSelectScene();
    void checkShowGameOverOrNot();

    // The count-up.
    void runStep01();
    void runStep02();
    void runStep03();
    void showStars(float dt);
    void skipToRunStep04();
    void showHighScore();
    void hightScoreShake();
    void changeLight(eng::Node* light);
    void changePosToRight(eng::Node* ticker);
    void runStep04();

    // The endings.
    void runStagePassStep01();
    void runStagePassStep04();
    void runStagePassStep05();
    void runArcadePassStep01();
    void runFailStep01();
    void runFailStep02();
    void runFailStep03();
    void runStageFailStep01();
    void runStageFailStep02();
    void runArcadeFailStep01();
    void runArcadeFailStep02();

    // The friend ranking show of the stage pass screen. Nothing in the game builds its rows or its
    // friend buttons, so it stays idle; its pieces are kept whole for when a list arrives.
    void runStagePassStep02();
    void runStagePassStep03();
    void startLoadFBImage();
    void downloadImageCallBack(eng::String* picture);
    void showFBAction01();
    void showFBAction02();
    void checkFBAction();
    void showFBAction03();
    void resortFBRank();
    void touchSpeedDecelerate(float dt);
    void callbackListener(eng::Object* answer);

    int step() const { return step_; }
    bool touchFlag() const { return touchFlag_; }
    bool isNewBest() const { return newBest_; }
    float shownValue() const { return shownValue_; }
    int lightIndex() const { return lightIndex_; }
    eng::Node* scoreLabel() const { return scoreLabel_; }
    eng::Node* unitLabel() const { return unitLabel_; }
    eng::Sprite* gradeLetter() const { return gradeLetter_; }
    ResultScoreStandardNode* gradeScale() const { return gradeScale_; }
    eng::Sprite* firstButton() const { return firstButton_; }
    eng::Sprite* secondButton() const { return secondButton_; }
    eng::Sprite* stageFailRetryButton() const { return stageFailRetryButton_; }
    eng::Sprite* newBestBackdrop() const { return newBestBackdrop_; }
    eng::Sprite* newBestLight() const { return newBestLight_; }
    eng::Node* failLine(int i) const { return failLines_[size_t(i)]; }
    const jiffy::result::Outcome& outcome() const { return outcome_; }

  private:
    bool isStageMode() const;
    bool soundAllowed() const;
    void gatedEffect(const char* file);
    void setBackground(const char* picture);
    void buildScorePanel();
    void measurePanelReach(float scoreWidth);
    eng::Vec2 driftTarget() const;
    void slideAlongTilt(eng::Node* node, float dx);
    void showGrade(int grade);
    void finishCount();
    void showHighScoreTimer(float dt);
    void runStep04Timer(float dt);
    void addTicker(int count, std::uint8_t opacity, float scale, float advance);
    eng::Sprite* addCornerButton(const char* picture);
    eng::Node* addFailLine(eng::Sprite* board, const char* key, const std::string& value, float height);
    void addHearts();
    void enterWaitingStep(int step);
    bool pressButtonAt(eng::Vec2 at);
    void leaveBy(eng::Scene* next);
    bool pressFriendButtonAt(eng::Vec2 at);
    void stopScrolling();

    // Nodes, all children of the layer (or of the background).
    eng::Sprite* background_ = nullptr;
    eng::Sprite* newBestBackdrop_ = nullptr;
    eng::Sprite* newBestLight_ = nullptr;
    eng::Sprite* firstButton_ = nullptr;
    eng::Sprite* secondButton_ = nullptr;
    eng::Sprite* stageFailRetryButton_ = nullptr;
    eng::Node* scoreNode_ = nullptr;
    eng::Node* scoreLabel_ = nullptr;
    eng::Node* unitLabel_ = nullptr;
    ResultScoreStandardNode* gradeScale_ = nullptr;
    eng::Sprite* gradeLetter_ = nullptr;
    std::array<eng::Node*, 2> failLines_{};
    float panelLeft_ = 0, panelRight_ = 0;  // the score row's reach beside its node, in points

    std::vector<eng::Ref<eng::Texture>> firstPictures_;

    // The outcome.
    int step_ = kStep_Waiting;
    int friendPlace_ = 0;
    std::string scoreFormat_, scoreUnit_;
    GAME_STATUS playState_ = GAME_STATUS_START;
    jiffy::result::Outcome outcome_;
    eng::Ref<FBRecord> beatenFriend_;

    // The friend ranking show (idle: see runStagePassStep03).
    eng::Sprite* listTop_ = nullptr;
    eng::Sprite* friendLoginButton_ = nullptr;
    eng::Sprite* friendInviteButton_ = nullptr;
    eng::Touch* trackedTouch_ = nullptr;
    eng::Vec2 lastTouchPoint_;
    int ownPlace_ = 0;
    std::vector<eng::Ref<ResultRankFrame>> rows_, rowsCopy_, workingRows_;
    eng::Node* listContainer_ = nullptr;
    eng::Vec2 listHighest_, listLowest_;  // only their y limits the scrolling
    float rowHeight_ = 0;
    float scrollSpeed_ = 0;  // points a frame step
    bool showDone_ = false;

    // The count-up.
    int lightIndex_ = -1;
    int lightFrame_ = 2;  // the flashing light's picture, 2 to 4
    float shownValue_ = 0;
    float lightTime_ = 0;   // s since the last light came on
    float countSpeed_ = 0;  // per s
    bool newBest_ = false;
    bool touchFlag_ = false;
};
