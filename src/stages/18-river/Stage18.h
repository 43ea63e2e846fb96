#pragma once

#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "play/StageKit.h"
#include "play/StageLayer.h"

// The boy of stage 18: four poses standing on his origin and two splash pictures, one shown at a time
// by opacity.
class Boy : public eng::Node {
  public:
    static Boy* create() { return eng::makeAutoreleased<Boy>(); }
    ~Boy() override = default;
    bool init() override;

    // The hold pose alone.
    void displayHold();
    // A fall into the water: the boy goes under for 0.6 s while the two splashes flash.
    void displayWater();

    eng::Sprite* holdPose = nullptr;
    eng::Sprite* jumpPose = nullptr;
    eng::Sprite* jumpLeftPose = nullptr;
    eng::Sprite* jumpRightPose = nullptr;
    eng::Sprite* splashFirst = nullptr;
    eng::Sprite* splashSecond = nullptr;
};

// A plank of stage 18, dry and sunk under a landing boy.
class Wood : public eng::Node {
  public:
    static Wood* create() { return eng::makeAutoreleased<Wood>(); }
    ~Wood() override = default;
    bool init() override { return true; }

    // The plank picture and its sunk picture (the name with "wood" turned into "wood_down").
    void setWood(const std::string& name);
    // The plank dips for 0.15 s under the boy, who rises with it again.
    void displayWoodDown(eng::Node* boy);
    float getWoodW() const;
    float getWoodH() const;

    eng::Sprite* plankPicture = nullptr;
    eng::Sprite* sunkPicture = nullptr;
};

// Stage 18, the river: thirty planks lie ahead of the boy, each in the left, middle or right column
// and coloured like that column's button. Tap the column of the next plank to hop onto it; a wrong
// tap drops him in the water for 0.8 s while the clock runs on. The score is the time to the
// thirtieth plank.
class Stage18 : public StageLayer {
  public:
    Stage18();
    ~Stage18() override = default;
    static StageLayer* create() { return eng::makeAutoreleased<Stage18>(); }

    void initStage() override;
    void resetStage() override;
    void pause() override;
    void resume() override;
    void stageClick(eng::Vec2 location) override;
    void startTutorial() override;
    void stopTutorial() override;
    void displayPassRound() override;
    void displayPassGame() override;
    void displayFail() override;
    void goNextRound() override;
    using StageLayer::checkAnswer;
    // Judges a tap in `column` (0 left, 1 middle, 2 right) against the next plank.
    virtual void checkAnswer(unsigned int column);

    // The column of a tap at x: 0 below 0.33 W, 2 above 0.67 W, else 1.
    static unsigned int columnAt(float x);

  private:
    void displayBoyJump();
    void decoratePlank(Wood* plank, int index, int column);
    float boyColumnX(int column) const;
    Wood* plankAt(int child) const;
    void passLater(float dt);
    void scrollRiver();

    eng::Node* river = nullptr;
    eng::Node* plankLayer = nullptr;
    Boy* boy = nullptr;
    int boyColumn = 1;
    unsigned int plankCount = 30;
    float columnWidth = 0;
    float plankStep = 0;
    jiffy::StageSounds sounds_;
};
