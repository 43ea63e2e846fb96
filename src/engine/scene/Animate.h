#pragma once

#include "engine/action/Action.h"
#include "engine/render/SpriteFrame.h"

namespace eng {

class Sprite;

// Shows an animation's frames on a sprite, each for its delay. A frame sets the sprite's picture
// and size. With restoreOriginalFrame, the picture from before comes back when the animation ends
// or is stopped. On a node that is not a sprite it does nothing.
class Animate : public IntervalAction {
  public:
    explicit Animate(Animation* animation)
        : IntervalAction(animation ? animation->duration() : 0), animation_(animation) {}
    bool init() { return animation_ != nullptr; }

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Action* clone() const override { return makeAutoreleased<Animate>(animation_.get()); }

  private:
    void restore();

    Ref<Animation> animation_;
    Ref<SpriteFrame> original_;
    Sprite* sprite_ = nullptr;
    bool finished_ = false;
};

Animate* animate(Animation* animation);

}  // namespace eng
