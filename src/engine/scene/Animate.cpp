/*
 * Turns the action's progress from 0 to 1 into frame changes on a sprite, with finished_ keeping
 * later updates, and a stop after the end, from touching the picture again.
 */
#include "engine/scene/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Sprite.h"

namespace eng {

Animate* animate(Animation* animation) {
    return makeAutoreleased<Animate>(animation);
}

void Animate::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    sprite_ = dynamic_cast<Sprite*>(target);
    original_ = sprite_ ? sprite_->displayFrame() : nullptr;
    finished_ = false;
}

void Animate::update(float t) {
    const auto& frames = animation_->frames();
    if (!sprite_ || frames.empty() || finished_) return;
    if (t >= 1 && animation_->restoreOriginalFrame()) {
        restore();
        return;
    }
    const std::size_t units = frames.size() * std::max(1u, animation_->loops());
    // Every frame of every loop gets an equal share of the time: 4 frames in 2 loops make 8 units,
    // so t = 0.5 gives unit 4, the first frame again, and t = 1 is held to unit 7.
    const auto unit = std::min(units - 1, std::size_t(std::floor(double(t) * double(units))));
    SpriteFrame* frame = frames[unit % frames.size()];
    if (!sprite_->isFrameDisplayed(frame)) sprite_->setDisplayFrame(frame);
    if (t >= 1) finished_ = true;
}

void Animate::stop() {
    if (animation_->restoreOriginalFrame()) restore();
    IntervalAction::stop();
}

void Animate::restore() {
    if (finished_ || !sprite_) return;
    finished_ = true;
    if (original_) sprite_->setDisplayFrame(original_);
}

}  // namespace eng
