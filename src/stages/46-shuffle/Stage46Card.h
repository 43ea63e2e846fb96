#pragma once

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

// One of stage 46's three cards: a face and a back at the card's origin, of which one shows (x-scale
// 1) and the other is turned edge-on (x-scale 0). A turn squeezes the shown side to nothing and
// opens the other, in flipTime seconds.
class Stage46Card : public eng::Node {
  public:
    static Stage46Card* create() { return eng::makeAutoreleased<Stage46Card>(); }

    // Identity 0, 1 or 2: the faces "stage46_card01.png" to "stage46_card03.png". Face up.
    void initCard(int id);
    // At once: face up, or back up.
    void turnCardFast(bool faceUp);
    // The turn to the other side, with its sound.
    void turnCardAction();
    // Stops a turn under way.
    void stopTurn();

    int cardId() const { return cardId_; }
    float height() const { return faceBox_.size.height; }
    void setFlipTime(float seconds) { flipTime_ = seconds; }
    float flipTime() const { return flipTime_; }

  private:
    eng::Sprite* face_ = nullptr;
    eng::Sprite* back_ = nullptr;
    eng::Rect faceBox_;
    int cardId_ = 0;
    float flipTime_ = 0.15f;  // s
};
