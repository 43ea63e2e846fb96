#pragma once

#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

// The screen that congratulates the player on clearing every stage of one difficulty (1 easy,
// 2 normal, 3 hard, 4 insane): a banner slides through, then, for 1, 3 and 4, a page promoting
// another game of ours; a close button at the top right leads back to stage selection.
class GameOverLayer : public eng::Layer {
  public:
    static eng::Scene* scene();
    static GameOverLayer* create() { return eng::makeAutoreleased<GameOverLayer>(); }
    bool init() override;
    void onEnterTransitionDidFinish() override;
    void touchesBegan(const eng::TouchSet& touches) override;

    // Starts the banner; called on the layer of a new scene() before it runs.
    void showClearedBanner(int difficulty);
    // The steps of the promotion page, each started when the node's slide has ended.
    void freeTitle1WordOut(eng::Node* banner);
    void freeTitle2MoveIn(eng::Node* text);
    void freeImgMoveIn(eng::Node* picture);
    // The closing state: touches on, the close button shown, the download button hopping.
    void finishAnimation();

    eng::Sprite* closeButton() const { return closeButton_; }
    eng::Sprite* downloadButton() const { return downloadButton_; }
    int difficulty() const { return int(difficulty_); }

  private:
    bool hasPromotion() const;

    float margin_ = 0;      // half the close button's width, points
    float difficulty_ = 0;  // 1 to 4
    eng::Sprite* closeButton_ = nullptr;
    eng::Sprite* downloadButton_ = nullptr;
};
