#pragma once

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

// The boy of stage 50 with his bubble: three poses of one size standing on the node's origin (idle,
// blowing, bubble burst in his face), the bubble at his mouth, its burst, the target ring and the
// ring of thumbtacks around it.
class BubbleBoy2 : public eng::Node {
  public:
    BubbleBoy2();
    ~BubbleBoy2() override;
    static BubbleBoy2* create() { return eng::makeAutoreleased<BubbleBoy2>(); }

    // A fresh bubble for a round: the idle boy, the bubble at rest, `tacks` thumbtacks (the first on
    // the target circle, the others between it and the full picture) turning `spin` degrees a second
    // when there are three or more.
    void setbreakImg(float scale, int tacks, int spin);
    // Grows the bubble steadily to its bursting size in 1.03 x the growth time, then asks the stage
    // to judge.
    void bubbleStart();
    void bubbleBreak();

    eng::Sprite* bubble() const { return bubble_; }
    eng::Sprite* targetRing() const { return targetRing_; }
    float boyHeight() const { return boyIdle_->boundingBox().size.height; }
    float bubbleRestScale() const;

    static constexpr int kTackTag = 318;

  private:
    eng::Sprite* boyIdle_ = nullptr;
    eng::Sprite* boyBlowing_ = nullptr;
    eng::Sprite* boyPopped_ = nullptr;
    eng::Sprite* bubble_ = nullptr;
    eng::Sprite* burst_ = nullptr;
    eng::Sprite* targetRing_ = nullptr;
    eng::Node* tackRing_ = nullptr;
};
