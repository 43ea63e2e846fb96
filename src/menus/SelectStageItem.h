#pragma once

#include "engine/scene/Sprite.h"

// One roulette tile of an arcade round: the stage's thumbnail in a frame with its number badge,
// open (still to play in this run) or finished (dimmed, lettered with its grade, S animated), and
// the highlight that the roulette moves.
class SelectStageItem : public eng::Sprite {
  public:
    // grade 0 and available for an open tile; the play's grade (stars + 1) and not for a finished one.
    void initItem(int grade, bool available);
    void beSelected();
    void deSelected();
    void sRankAnimation();
    void hasFinished();

    int stageId = 0;
    bool available = false;

    eng::Sprite* highlight() const { return highlight_; }
    eng::Node* gradeLabel() const { return gradeLabel_; }
    int frameIndex() const { return frameIndex_; }

  private:
    eng::Sprite* highlight_ = nullptr;
    int frameIndex_ = 3;
    eng::Node* gradeLabel_ = nullptr;
};
