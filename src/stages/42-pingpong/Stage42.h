#pragma once

#include <limits>
#include <vector>

#include "engine/scene/Sprite.h"
#include "play/StageKit.h"
#include "play/StageLayer.h"

class Stage42;

// A ping-pong ball of stage 42: it falls at its own speed, bounces back up when caught, and leaves
// a streak when it reaches the bottom strip.
class Stage42Ball : public eng::Sprite {
  public:
    Stage42Ball();
    ~Stage42Ball() override;
    void onEnter() override;

    void startDropBallAction();
    void catchBallAction();
    void missBallAction();

    Stage42* ownerStage = nullptr;
    float fallSpeed = 0;  // points a second
    float baseSpeed = 0;  // points a second, before the level's speed factor
    bool isDone = false;  // caught or lost: no longer tested
    // The bottom of the ball's box when the catch was last tested; NaN before its first test.
    float lastTestedBottom = std::numeric_limits<float>::quiet_NaN();
};

// Stage 42, ping-pong: balls drop from above the top edge one after another; the player drags a
// table along the bottom to catch them. A caught ball scores a point; a ball that reaches the bottom
// costs one of three lives. Each level drops more balls, smaller, faster and further apart. The play
// ends when the last life is lost; the score is the number of balls caught.
class Stage42 : public StageLayer {
  public:
    Stage42();
    ~Stage42() override;
    static StageLayer* create() { return eng::makeAutoreleased<Stage42>(); }

    void draw(eng::Renderer& renderer, const eng::AffineTransform& world) override;
    void touchesBegan(const eng::TouchSet& touches) override;
    void touchesMoved(const eng::TouchSet& touches) override;
    void touchesEnded(const eng::TouchSet& touches) override;
    void touchesCancelled(const eng::TouchSet& touches) override;
    void initStage() override;
    void resetStage() override;
    void pause() override;
    void delayToCheckAnswer() override;
    void stageClick(eng::Vec2 location) override;
    void startTutorial() override;
    void stopTutorial() override;
    void displayPassRound() override;
    void displayPassGame() override;
    void displayFail() override;
    void goNextRound() override;
    using StageLayer::checkAnswer;  // the base's judge stays visible beside the timed one
    virtual void checkAnswer(float dt);

    void putBall(float dt);
    void detectTouchBall();
    void levelUp();
    void removeBall(Stage42Ball* ball);
    void missBall();
    void teachAction(eng::Node* hand);

    int livesLeft() const { return lives_; }
    float stripHeight() const { return buttonSize_.height; }

    // The step from one ball to the next, kept inside [left, right] for a ball `width` wide:
    // reversed when it would cross a bound, and shortened to touch the bound if still too far.
    static float boundedStep(float prevX, float step, float width, float left, float right);
    // Whether a ball whose box is `ball` now, and whose bottom stood at `lastBottom` at the last
    // test (NaN for none), passed through `window` on the way: its box swept up to where it was.
    static bool fellThrough(eng::Rect ball, float lastBottom, const eng::Rect& window);

  private:
    Stage42Ball* makeBall();
    void makeReady(Stage42Ball* ball) const;
    void showHint(bool visible);
    void goFailLater(float dt);
    void goPassLater(float dt);
    eng::Rect catchWindow() const;

    std::vector<eng::Ref<eng::Sprite>> hintSprites_;  // the hand, the left arrow, the right arrow
    std::vector<eng::Ref<eng::Sprite>> lifeIcons_;
    int trackedTouch_ = -1;  // the id of the touch that drags the table; -1 none
    float trackedX_ = 0;     // where that touch was last seen
    eng::Vec2 trackStartPoint_;
    std::vector<eng::Ref<Stage42Ball>> fallingBalls_;
    std::vector<eng::Ref<Stage42Ball>> idleBalls_;
    eng::Ref<eng::Sprite> fastSign_;
    int ballsDropped_ = 0;
    int ballsFinished_ = 0;
    int ballsInLevel_ = 5;
    int ballsInLevelStep_ = 5;
    int ballsInLevelStepGrowth_ = 5;
    float ballScale_ = 1, minBallScale_ = 0.25f, ballScaleStep_ = 0;
    float speedFactor_ = 1, maxSpeedFactor_ = 3.3f, speedFactorStep_ = 0;
    float shortStep_ = 40, minShortStep_ = 20, shortStepStep_ = 0;
    float stepRange_ = 50, maxStepRange_ = 170, stepRangeStep_ = 0;
    float dropInterval_ = 0.5f, minDropInterval_ = 0.1f, dropIntervalStep_ = 0;  // s
    bool isTableActive_ = false;
    bool isTracking_ = false;
    eng::Size buttonSize_;
    eng::Rect dropArea_;
    eng::Sprite* tableSprite_ = nullptr;
    int lives_ = 3;
    jiffy::StageSounds sounds_;
};
