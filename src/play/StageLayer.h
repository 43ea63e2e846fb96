#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/base/Boxed.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelBMFont.h"
#include "play/StageTypes.h"

class GameScene;

// The base of every stage: the state of a play, the buttons along the bottom and at the right edge,
// the score display and its timer, the count-in, the round verdicts, the control demonstration, the
// instant fail and, at the end, grading, saving and the way to the result screen.
//
// How a stage uses it, in this order:
// 1. Its constructor (the base's runs first) appends its MIN and MAX to `thresholds`
//    (addStageThresholds), preloads its sounds, sets `controlDemoKind`, maybe `timerLimit`.
// 2. initStage() builds its scene, calls setScoreMode, maybe setIsTimerAutoStart(false) and
//    setBtnNum(2), and ends with startTutorial().
// 3. Overrides of startTutorial, stopTutorial, resetStage, pause, resume and touchesBegan call the
//    base's first.
// 4. resetStage(): base first, then its own per-attempt state, the pacing fields, the round table,
//    and startToPlay() last.
// 5. goNextRound() starts one round and counts `roundCount` (here or when the round ends).
// 6. stageClick(point) judges a tap in the button row; it is called at most once per column and
//    touch event, never in state 7, and never after a tap on retry or pause in the same event.
// 7. displayPassRound(): state 4, the verdict, then startToPlay() after roundPause().
// 8. displayPassGame(): state 6, the final score into `totalScore`, goPass() as a rule 1 s later.
// 9. A wrong move calls instantFail(reason): true ends the play (stage mode); false means arcade
//    mode, where the stage adds its own penalty, shows a bad verdict and goes on.
// 10. Under the pause overlay the stage stands still. pause() holds the layer, its direct children
//    and everything below the base's own shows; a stage whose moving parts hang deeper holds them
//    in its own pause, after the base's, with holdForPause and holdBelowForPause. resume() lets go
//    of exactly what the pause held, so a part the stage had stopped itself before the pause (a
//    frozen rattan, a running machine's patience) stays stopped: a stage's resume lets go of
//    nothing by hand.
class StageLayer : public eng::Layer {
  public:
    StageLayer();
    ~StageLayer() override;
    bool init() override;
    void onEnter() override;
    void touchesBegan(const eng::TouchSet& touches) override;

    // --- the stage's slots, in this order
    virtual void resetTimerModeTimer();
    virtual void timerTimeOut();
    virtual float countTotalScore();
    virtual void initStage();
    virtual void resetStage();
    virtual void pause();
    virtual void resume();
    virtual void delayToCheckAnswer();
    virtual void stageClick(eng::Vec2 location);
    virtual void checkAnswer();
    virtual void startTutorial();
    virtual void stopTutorial();
    virtual void displayPassRound();
    virtual void displayPassGame();
    virtual void displayFail();
    virtual void goNextRound();
    virtual void goPass();
    virtual void goFail();
    // quick: a delay shorter than the verdict's flourish shows it still for that long. delay in s.
    virtual void displayRoundResult(ROUND_RESULT result, bool quick, float delay);
    virtual void displayRoundResult(ROUND_RESULT result);

    // --- the buttons and touches
    // 2 or 3 input columns (more than 2 counts as 3).
    void setBtnNum(int count);

    // --- the score display and its timer
    void setScoreMode(SCORE_MODE mode);
    void setPointModeScore(int points);
    void setIsTimerAutoStart(bool autoStart) { isTimerAutoStart = autoStart; }
    void setIsTimerCountDown(bool countDown) { isTimerCountDown = countDown; }
    void setTimerLimit(float seconds) { timerLimit = seconds; }
    void startTimeModeTimer();
    void stopTimerModeTimer();
    void scoreTimer(float dt);
    void updateScoreLb(float value);

    // --- count-in, verdicts, demonstration
    void timeCountDown(eng::Node* node, int step);
    void setRoundResultSize(float scale) { roundResultSize = scale; }
    void deleteRoundResult();
    void displayControlDemo();
    // The pictures of the control demonstration of `controlDemoKind`, frame by frame.
    std::vector<std::string> controlDemoPictures() const;
    // Pictures of other stages' sheets that this stage shows during its rounds; the play host has
    // them decoded when it builds the stage, as it does the stage's own sheet.
    virtual std::vector<std::string> borrowedPictures() const { return {}; }
    void playSoundEffect(const std::string& file);
    void playFailEffect(int which);

    // --- instant fail
    bool instantFail(const char* reason);
    void executeFail(const std::string& reason);

    // --- the play
    void startToPlay();
    void executePlay();

    // --- for stages
    // Holds the actions and timers of `node` for the pause under way, unless they are held already,
    // and remembers it for resume to let go. Only from a pause.
    void holdForPause(eng::Node* node);
    // The same for every node below `node`, however deep; `node` itself is left as it is.
    void holdBelowForPause(eng::Node* node);
    // The play host this stage runs in; null before the stage is added to one.
    GameScene* playHost() const;
    // The play host shows its pause overlay: stages that read touches themselves ignore them then.
    bool isPauseOverlayShown() const;
    // Reads "STAGE_nn_MIN" and "STAGE_nn_MAX" of the settings and appends them, MIN first; a missing
    // setting counts as 0. Called from the stage's constructor.
    void addStageThresholds(int stage);
    // thresholds[0] and [1]; 0 when absent.
    float minThreshold() const;
    float maxThreshold() const;
    // The pause after a round: basePause - pauseStep x (roundCount / roundsPerStep, whole steps),
    // at least 0.1 s. A roundsPerStep below 1 means no steps.
    float roundPause() const;
    // The end of a round for stages that count their rounds as each one ends, only while playing:
    // state 4, one more round and, after the last of `rounds`, the pass of the play
    // (displayPassGame). True when another round follows, which the stage then starts its own way.
    bool countRoundAndPassLast(int rounds);
    // The pass of the play for stages that score it from their own sums, only while playing:
    // state 6, `total` as the play's score, nothing left in the round, goPass() after `delay` s.
    void passPlayWith(float total, float delay);
    // The same for stages whose score already stands: state 6, goPass() after `delay` s.
    void passPlayAfter(float delay);
    // Deferred judge: every call restarts the delay; the first arms `judge` every 0.05 s.
    template <class T>
    void armDeferredJudge(void (T::*judge)(float), float delay);
    // Called at the top of the judge with its dt: false while the delay runs. Once it has run out,
    // disarms the judge and answers whether to judge now (only while playing).
    template <class T>
    bool deferredJudgeDue(void (T::*judge)(float), float dt);

    // --- the members stages read and write
    int stageId = 0;
    int buttonCount = 3;
    SCORE_MODE scoreMode = SCORE_MODE_NONE;
    bool isTimerAutoStart = true;
    bool isTimerCountDown = false;
    float timerLimit = 0;  // seconds; 0 is no limit when counting up
    eng::Ref<eng::Node> countDownNode;
    eng::Ref<eng::Node> roundResultNode;
    eng::Ref<eng::Sprite> demoSprite;
    std::array<eng::Ref<eng::LabelBMFont>, 4> scoreDigits;  // mode 2 has three
    eng::Ref<eng::Array> colorButtons;                      // the last one measures the button row
    eng::Ref<eng::Array> roundTable;
    eng::Ref<eng::Sprite> retryButton;  // stage mode only
    eng::Ref<eng::Sprite> pauseButton;
    bool isCheckingAnswer = false;  // a deferred judge is armed; stages clear it per round
    bool stageFlag = false;
    int stageCounter = 0;
    int roundCount = 0;  // 0 makes startToPlay count in
    int roundsPerStep = 1;
    float basePause = 0;  // seconds
    float pauseStep = 0;  // seconds
    float roundScore = 0;
    float totalScore = 0;
    float checkAnswerDelay = 0;  // seconds
    float roundResultSize = 1.0f;
    float wordSwingAngle = 0;  // degrees
    // x of the score word (anchored at its lower-left corner) per mode and phase.
    struct ScoreWordPlaces {
        float shortPlace = 0, longPlace = 0;        // milliseconds: seconds digit hidden, shown
        float secondsRest = 0, secondsRunning = 0;  // seconds: timer stopped, running
        float pointsRest = 0, pointsBump = 0;       // points
    } wordPlaces;
    eng::Ref<eng::Sprite> scoreWord;
    eng::Ref<eng::Array> thresholds;  // BoxedNumber<float>: [0] MIN, [1] MAX
    std::string scoreFormat = "%.f";
    std::string scoreUnit;
    GAME_STATUS gameStatus = GAME_STATUS_START;
    int controlDemoKind = 0;  // 1 two big buttons, 2 three lanes, 3 rapid taps
    bool isTimerRunning = false;

    static constexpr int kInstantFailTag = 318;  // every picture of the referee show

  private:
    void goPassWhenDue(float dt);
    void buildButtons();
    bool handleRetryTouch(eng::Vec2 location);
    bool handlePauseTouch(eng::Vec2 location);
    void passAtOnce(float total);
    float totalForTouchAt(float x) const;
    int columnOf(float x) const;
    void buildSecondsDisplay();
    void buildMillisecondsDisplay();
    void buildPointsDisplay();
    eng::Node* makeUnitLabel(const char* text);
    void slideScoreWord(float from, float to);
    void showDigits(const std::string& digits);
    void hideScoreDisplay();
    void holdShows();
    void letGoOfPause();
    void runVerdict(ROUND_RESULT result, eng::Node* mark, bool still, float delay);
    void runPerfect(eng::Node* node, eng::Node* word, eng::Node* mark, float hold);
    void showRetryHint();
    void runInstantFailShow(const std::string& reason, bool withHint);
    void removeRetryHint();
    int countStars() const;
    bool isNewRecord(bool& first, float& previousBest);
    void flagUploadIfBeaten(int direction);
    void settleArcade(int stars);
    void saveStageRecord(int stars);
    void openResultScreen(int stars, float previousBest, int friendPlace, eng::Object* beatenFriend);

    eng::Ref<eng::Node> retryHint_;
    eng::Ref<eng::Node> retryHintShade_;

    // The score timer's round value, kept exactly: a float sum of 1/60 s steps falls below the time
    // played after about 870 steps (14.55 s would read 14.54).
    struct ScoreClock {
        double from = 0;  // s, the round value it goes on from
        long steps = 0;   // whole engine steps run since
        double rest = 0;  // s, time handed over that was not a whole step
        void restartAt(float value);
        void add(float dt);
        double seconds(bool countingDown) const;
    };
    ScoreClock clock_;
    float clockHandedOut_ = 0;  // what the timer last wrote into roundScore

    // What the pause under way holds: the layer itself (which keeps no reference to itself) and
    // the nodes it holds, kept so that none is freed before resume lets it go.
    bool layerHeldForPause_ = false;
    std::vector<eng::Ref<eng::Node>> heldForPause_;
};

template <class T>
void StageLayer::armDeferredJudge(void (T::*judge)(float), float delay) {
    checkAnswerDelay = delay;
    if (isCheckingAnswer) return;
    isCheckingAnswer = true;
    schedule(judge, 0.05f);
}

template <class T>
bool StageLayer::deferredJudgeDue(void (T::*judge)(float), float dt) {
    if (checkAnswerDelay > 0) {
        checkAnswerDelay -= dt;
        return false;
    }
    isCheckingAnswer = false;
    unschedule(judge);
    return gameStatus == GAME_STATUS_PLAYING;
}
