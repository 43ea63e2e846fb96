#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Layer.h"

class StageLayer;
class InstructionLayer;
class PauseLayer;
class BlockAllTouchLayer;

// The play host: one play of one stage. It shows the stage's title banner for 2 s, then the
// instruction card; the card asks it to build the stage (prepareStage) and to start it (enterStage).
// During play it owns the pause overlay and the touch blocker and passes pause and resume on to
// the stage. In stage mode it is the only layer of its scene; in arcade mode the arcade screen adds
// it as its own child. The play ends when the stage replaces the scene, or through the pause overlay.
class GameScene : public eng::Layer {
  public:
    GameScene();
    ~GameScene() override;
    static eng::Scene* scene();
    static GameScene* create();
    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    // The title banner makes way for the instruction card.
    void enterInstruction();
    // Builds the stage by its number, with its score format, below the card. A number without a
    // stage leaves for the title screen.
    void prepareStage();
    // Removes the card and starts the stage; acts once, and only while card and stage both exist.
    void enterStage();
    // Opens the pause overlay (once) and pauses the stage. stopDirector also stops drawing and
    // blocks every touch until resume.
    void pause(bool stopDirector);
    void resume();
    // "CLICK_AD": 0 pauses and stops drawing, 1 pauses, anything else ends an ad's hold. Ignored
    // until the stage is playing behind a closed card.
    void notificationListener(eng::Object* value);
    // 0, 1, 2: the three drop sounds of the banner's lines; anything else is silent.
    void playEffect(int index);

    int getStageNumber() const { return stageNumber_; }
    // The stage's number as the player knows it: its place in the play order (the second pack
    // counted on from 25); 0 for a stage in neither pack. The instruction card shows this one.
    int getDisplayNumber() const { return displayNumber_; }
    StageLayer* getStage() const { return stage_; }
    PauseLayer* getPauseLayer() const { return pauseLayer_; }
    InstructionLayer* getInstructionLayer() const { return instructionLayer_; }
    BlockAllTouchLayer* getBlockLayer() const { return blockLayer_; }
    bool isPauseOverlayShown() const { return pauseLayer_ != nullptr; }

    // The application's way out of an ad's hold (the director's loop and the music), installed by
    // the application at start-up.
    static void setResumeAllHandler(std::function<void()> handler);
    // The play order's display number of a stage, as the banner and the card show it.
    static int displayNumberOf(int stage, bool arcade, bool secondPack);

  private:
    void buildTitleCard();
    void addTitleLines();
    void dropTitleLines();
    void leaveForTitleScreen();

    eng::LayerColor* titleCard_ = nullptr;      // a child while the banner shows
    std::vector<eng::LayerColor*> titleLines_;  // the banner's strips, in order
    int stageNumber_ = 0;
    int displayNumber_ = 0;
    StageLayer* stage_ = nullptr;                   // a child once prepared
    PauseLayer* pauseLayer_ = nullptr;              // a child while the overlay is open
    InstructionLayer* instructionLayer_ = nullptr;  // a child while the card shows
    BlockAllTouchLayer* blockLayer_ = nullptr;      // a child while touches are blocked
    bool stageEntered_ = false;
};
