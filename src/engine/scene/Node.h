#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Object.h"
#include "engine/scene/Scheduler.h"

namespace eng {

class Action;
class Renderer;

// A point in the scene graph.
//
// Placement: origin bottom left, y up, in design points. Children are placed from the parent's
// lower-left corner. The position is where the anchor lies in the parent; a plain node has no size
// and anchors at (0, 0); sprites and labels anchor at their centre; anchors may lie outside 0..1.
// Rotation is in degrees, clockwise, about the anchor, and reads back as it was set.
//
// Drawing goes by z, ties in the order of adding; negative z draws behind the parent. Reordering
// puts a node last among its z. Visibility and transforms pass to children; opacity and tint do not.
// Hidden nodes still run actions and timers and keep their box.
//
// Life: a child added to a running parent enters at once, exactly once. Actions and timers given to a
// node outside the scene wait until it enters. Removing with clean-up stops the actions and timers of
// the whole subtree and leaves the nodes usable. Removing what is absent does nothing.
// Pause is one flag a node, not a count: it holds that node's actions and timers, also later ones,
// and not its children's.
class Node : public Object {
  public:
    static constexpr int kNoTag = -1;

    Node() = default;
    ~Node() override;
    static Node* create() { return makeAutoreleased<Node>(); }
    virtual bool init() { return true; }

    // --- tree
    virtual void addChild(Node* child, int z = 0, int tag = kNoTag);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    void reorderChild(Node* child, int z);
    Node* getChildByTag(int tag) const;
    const std::vector<Node*>& children() const { return children_; }
    std::size_t childCount() const { return children_.size(); }
    Node* parent() const { return parent_; }
    int zOrder() const { return z_; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    // --- placement
    Vec2 position() const { return position_; }
    virtual void setPosition(Vec2 position) { position_ = position; }
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    float x() const { return position_.x; }
    float y() const { return position_.y; }
    float rotation() const { return rotation_; }
    virtual void setRotation(float degrees) { rotation_ = degrees; }
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    // The common scale; when x and y differ, x.
    float scale() const { return scaleX_; }
    void setScale(float s) { setScaleX(s), setScaleY(s); }
    virtual void setScaleX(float s) { scaleX_ = s; }
    virtual void setScaleY(float s) { scaleY_ = s; }
    Vec2 anchorPoint() const { return anchor_; }
    void setAnchorPoint(Vec2 anchor) { anchor_ = anchor; }
    Vec2 anchorPointInPoints() const { return {anchor_.x * size_.width, anchor_.y * size_.height}; }
    Size contentSize() const { return size_; }
    virtual void setContentSize(Size size) { size_ = size; }
    // Layers are placed by their lower-left corner but still rotate and scale about their anchor.
    bool ignoresAnchorForPosition() const { return ignoreAnchor_; }
    void setIgnoresAnchorForPosition(bool ignore) { ignoreAnchor_ = ignore; }

    bool isVisible() const { return visible_; }
    virtual void setVisible(bool visible) { visible_ = visible; }

    // Colour and opacity of what this node itself draws; not passed on to children. Tint multiplies.
    std::uint8_t opacity() const { return opacity_; }
    virtual void setOpacity(std::uint8_t opacity) { opacity_ = opacity; }
    Color3B color() const { return color_; }
    virtual void setColor(Color3B color) { color_ = color; }

    // Moves only the drawn picture (shake); the node's position and box stay.
    Vec2 drawOffset() const { return drawOffset_; }
    void setDrawOffset(Vec2 offset) { drawOffset_ = offset; }

    // --- geometry
    AffineTransform nodeToParentTransform() const;
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().inverted(); }
    Vec2 convertToNodeSpace(Vec2 world) const { return worldToNodeTransform().apply(world); }
    Vec2 convertToWorldSpace(Vec2 local) const { return nodeToWorldTransform().apply(local); }
    // The axis-aligned box of the content in the parent's space, with scale and rotation.
    Rect boundingBox() const;
    // The same in world space (the screen, in design points).
    Rect worldBoundingBox() const;

    // --- life
    bool isRunning() const { return running_; }
    virtual void onEnter();
    // Called right after onEnter, for the whole subtree: scenes change without transitions, so it
    // follows at once (a node built in onEnter of its parent gets both in that order).
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    // Stops the actions and timers of this node and of every node below it.
    virtual void cleanup();

    // --- actions
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t numberOfRunningActions() const;

    // --- timers (see Scheduler for their rules)
    // Calls update(dt) every step.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);

    template <class T>
    void schedule(void (T::*method)(float), float interval = 0, unsigned repeat = kRepeatForever,
                  float delay = 0) {
        T* self = static_cast<T*>(this);
        scheduleTimer(
            TimerKey::of(method), [self, method](float dt) { (self->*method)(dt); }, interval, repeat, delay);
    }
    template <class T>
    void scheduleOnce(void (T::*method)(float), float delay) {
        schedule(method, 0, 0, delay);
    }
    template <class T>
    void unschedule(void (T::*method)(float)) {
        unscheduleTimer(TimerKey::of(method));
    }
    template <class T>
    bool isScheduled(void (T::*method)(float)) const {
        return Scheduler::shared().isScheduled(this, TimerKey::of(method));
    }
    // The same, for a call-back known by a name.
    void schedule(const std::string& name, std::function<void(float)> callback, float interval = 0,
                  unsigned repeat = kRepeatForever, float delay = 0) {
        scheduleTimer(TimerKey::named(name), std::move(callback), interval, repeat, delay);
    }
    void scheduleOnce(const std::string& name, std::function<void(float)> callback, float delay) {
        scheduleTimer(TimerKey::named(name), std::move(callback), 0, 0, delay);
    }
    void unschedule(const std::string& name) { unscheduleTimer(TimerKey::named(name)); }
    bool isScheduled(const std::string& name) const {
        return Scheduler::shared().isScheduled(this, TimerKey::named(name));
    }
    void unscheduleAllTimers();

    // Holds (or releases) this node's actions and timers; children are not touched.
    void pauseSchedulerAndActions() { paused_ = true; }
    void resumeSchedulerAndActions() { paused_ = false; }
    bool isPaused() const { return paused_; }
    // True when this node's actions and timers may run now.
    bool isTicking() const { return running_ && !paused_; }

    // --- drawing
    // Visits this node and its children in drawing order; world is the parent's world transform.
    virtual void visit(Renderer& renderer, const AffineTransform& parentWorld);
    // The drawing hook: called for every visible node in every logic step, also when nothing is
    // drawn on screen (the renderer then draws nothing). world is this node's world transform.
    virtual void draw(Renderer& renderer, const AffineTransform& world);

    // A short description for tools: "picture", "text" or empty for plain nodes.
    virtual void describe(std::string& picture, std::string& text) const;

  protected:
    // The world transform the children are drawn with; this node's own by default.
    virtual AffineTransform childrenWorld(const AffineTransform& world) const { return world; }

  private:
    void scheduleTimer(TimerKey key, std::function<void(float)> callback, float interval, unsigned repeat,
                       float delay);
    void unscheduleTimer(const TimerKey& key);
    void insertChild(Node* child, int z);
    void detachChild(std::size_t index, bool cleanup);
    void sortChildrenIfNeeded();

    std::vector<Node*> children_;  // each retained
    Node* parent_ = nullptr;
    std::string name_;
    Vec2 position_;
    float rotation_ = 0;
    float scaleX_ = 1, scaleY_ = 1;
    Vec2 anchor_;
    Size size_;
    Vec2 drawOffset_;
    Color3B color_ = kWhite;
    int z_ = 0;
    int tag_ = kNoTag;
    unsigned arrival_ = 0;  // order of adding among siblings, for ties in z
    unsigned nextArrival_ = 0;
    std::uint8_t opacity_ = 255;
    bool visible_ = true;
    bool running_ = false;
    bool paused_ = false;
    bool ignoreAnchor_ = false;
    bool childrenNeedSort_ = false;
};

}  // namespace eng
