#pragma once

#include "engine/scene/Node.h"

namespace eng {
class Sprite;
}

// One cockroach at the foot of its column: standing, or running on two alternating leg poses.
class Cockroach : public eng::Node {
  public:
    enum PictureMode { kNone = 0, kIdle = 1, kRunning = 2 };

    static Cockroach* create();
    void initMode(int mode) { pictureMode_ = mode; }
    int pictureMode() const { return pictureMode_; }
    // Adds the three poses as children, the standing one shown.
    void addCockroach();
    // Idle: standing and the first leg pose take turns. Running: the two leg poses take turns.
    void changeImg();
    // An idle cockroach starts running; other modes stay.
    void changeMode();

  private:
    eng::Sprite* idleSprite_ = nullptr;
    eng::Sprite* runSprite1_ = nullptr;
    eng::Sprite* runSprite2_ = nullptr;
    int pictureMode_ = kNone;
};
