#pragma once

#include <vector>

#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "play/ArcadeRun.h"

class GameScene;
class SelectStageItem;

// The arcade run: 48 stages of both packs in eight rounds of six, three lives. The screen shows the
// current round, announces the number of the next stage, spins a roulette over the open tiles and
// plays the picked stage inside itself. It is built anew from the saved run for every play.
class ArcadeScene : public eng::Layer, public ArcadeRun {
  public:
    enum State { kRoulette = 0, kPlaying = 1, kFinished = 2 };
    static constexpr int kRoundSize = 6;
    // Ring slot k of a round shows list position roundStart + kSlotPosition[k].
    static constexpr int kSlotPosition[kRoundSize] = {2, 1, 0, 3, 4, 5};

    static eng::Scene* scene();
    static ArcadeScene* create() { return eng::makeAutoreleased<ArcadeScene>(); }
    ArcadeScene();
    ~ArcadeScene() override;
    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void touchesBegan(const eng::TouchSet& touches) override;

    void saveArcade(int stage, int grade) override;
    void resetArcade() override;

    void prepareSelectStage();
    void startShowLevel();
    void finishShowLevel(eng::Node* banner);
    void selectStage();
    void showStageTitle();
    void playStage();
    void finishArcade();
    void playSoundIn();
    void playSoundOut();
    void alertListener(eng::Object* answer);

    int state() const { return state_; }
    int doneCount() const { return doneCount_; }
    int roundStart() const { return roundStart_; }
    int current() const { return current_; }
    int rouletteSteps() const { return rouletteSteps_; }
    const std::vector<int>& results() const { return results_; }
    const std::vector<int>& cleared() const { return cleared_; }
    const std::vector<SelectStageItem*>& tiles() const { return tiles_; }
    GameScene* playHost() const { return playHost_; }

  private:
    void showRound(int round);
    bool buildTiles();
    void rouletteStep(float dt);
    void pick();
    void storeRun();

    std::vector<int> stageList_;
    std::vector<int> results_;
    std::vector<int> cleared_;
    int doneCount_ = 0;
    std::vector<SelectStageItem*> tiles_;  // by ring slot; children of the layer
    eng::Sprite* difficultyBackground_ = nullptr;
    GameScene* playHost_ = nullptr;
    int state_ = kRoulette;
    int roundStart_ = 0;
    int roundSize_ = kRoundSize;
    int current_ = -1;
    int previous_ = -1;
    int rouletteSteps_ = 0;
};
