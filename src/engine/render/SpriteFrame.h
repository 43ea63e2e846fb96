#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Object.h"
#include "engine/render/Texture.h"

namespace eng {

// A region of a texture: the rectangle in points, from the texture's top-left corner, y down.
class SpriteFrame : public Object {
  public:
    SpriteFrame(Texture* texture, Rect rect) : texture_(texture), rect_(rect) {}
    bool init() { return texture_ != nullptr; }
    static SpriteFrame* create(Texture* texture, Rect rect) {
        return makeAutoreleased<SpriteFrame>(texture, rect);
    }
    // The whole texture.
    static SpriteFrame* create(Texture* texture) {
        return texture ? create(texture, {{0, 0}, texture->contentSize()}) : nullptr;
    }

    Texture* texture() const { return texture_; }
    Rect rect() const { return rect_; }
    // Frames are never stored turned in our sheets.
    bool isRotated() const { return false; }

  private:
    Ref<Texture> texture_;
    Rect rect_;
};

// Frames by name. A name that is not there gives null and is reported missing.
class SpriteFrameCache {
  public:
    static SpriteFrameCache& shared();

    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    SpriteFrame* spriteFrameByName(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    // Drops the frames that only the cache still holds.
    void removeUnusedSpriteFrames();
    void removeAllSpriteFrames() { frames_.clear(); }

  private:
    std::map<std::string, Ref<SpriteFrame>> frames_;
};

// Frames shown one after another, each for delayPerUnit seconds, `loops` times over.
class Animation : public Object {
  public:
    Animation(std::vector<Ref<SpriteFrame>> frames, float delayPerUnit, unsigned loops = 1)
        : frames_(std::move(frames)), delayPerUnit_(delayPerUnit), loops_(loops) {}
    bool init() { return true; }
    static Animation* create(std::vector<Ref<SpriteFrame>> frames, float delayPerUnit, unsigned loops = 1) {
        return makeAutoreleased<Animation>(std::move(frames), delayPerUnit, loops);
    }

    const std::vector<Ref<SpriteFrame>>& frames() const { return frames_; }
    void addSpriteFrame(SpriteFrame* frame) { frames_.emplace_back(frame); }
    float delayPerUnit() const { return delayPerUnit_; }
    void setDelayPerUnit(float seconds) { delayPerUnit_ = seconds; }
    unsigned loops() const { return loops_; }
    void setLoops(unsigned loops) { loops_ = loops; }
    // Puts the sprite's picture from before the animation back when it ends.
    bool restoreOriginalFrame() const { return restoreOriginalFrame_; }
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
    // Seconds for all loops.
    float duration() const { return float(frames_.size()) * delayPerUnit_ * float(loops_); }

  private:
    std::vector<Ref<SpriteFrame>> frames_;
    float delayPerUnit_;
    unsigned loops_;
    bool restoreOriginalFrame_ = false;
};

// Animations by name. A name that is not there gives null and is reported missing.
class AnimationCache {
  public:
    static AnimationCache& shared();

    void addAnimation(Animation* animation, const std::string& name);
    Animation* animationByName(const std::string& name) const;
    void removeAnimationByName(const std::string& name) { animations_.erase(name); }
    void removeAllAnimations() { animations_.clear(); }

  private:
    std::map<std::string, Ref<Animation>> animations_;
};

}  // namespace eng
