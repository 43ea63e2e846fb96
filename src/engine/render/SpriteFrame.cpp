/*
 * Two process-wide tables, of frames and of animations, each built on first use. They hold counted
 * references, while lookups hand out plain pointers that the caller must retain to keep past a
 * removal.
 */
#include "engine/render/SpriteFrame.h"

#include "engine/base/Events.h"

namespace eng {

SpriteFrameCache& SpriteFrameCache::shared() {
    static SpriteFrameCache cache;
    return cache;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    // A null frame is ignored; a name already there gets the new frame in place of the old.
    if (frame) frames_[name] = frame;
}

SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const {
    const auto it = frames_.find(name);
    if (it != frames_.end()) return it->second.get();
    reportEvent(EventKind::Missing, name);
    return nullptr;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    frames_.erase(name);
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    for (auto it = frames_.begin(); it != frames_.end();) {
        // A count of one is the table's own reference. A frame that an Animation still lists has a
        // higher count and stays.
        if (it->second->referenceCount() == 1)
            it = frames_.erase(it);
        else
            ++it;
    }
}

AnimationCache& AnimationCache::shared() {
    static AnimationCache cache;
    return cache;
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    if (animation) animations_[name] = animation;
}

Animation* AnimationCache::animationByName(const std::string& name) const {
    const auto it = animations_.find(name);
    if (it != animations_.end()) return it->second.get();
    reportEvent(EventKind::Missing, name);
    return nullptr;
}

}  // namespace eng
