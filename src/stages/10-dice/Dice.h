#pragma once

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

// One die of stage 10: while it rolls it flips through five blurred pictures, and when it stops it
// shows the face of its number.
class Dice : public eng::Node {
  public:
    Dice();
    ~Dice() override;
    static Dice* create();
    bool init() override;

    void startAnim();
    void setDiceWithNumber(unsigned int number);
    void changeImage(float dt);

  private:
    int frame_ = 0;                 // the rolling picture shown next
    eng::Node* rolling_ = nullptr;  // holds the five rolling pictures
    eng::Sprite* face_ = nullptr;   // the face while the die is still; a child, not owned
};
