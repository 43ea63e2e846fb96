/*
 * Keeps the tree of nodes and carries entering, leaving, clean-up and drawing down through it. A
 * parent holds one retain on each child from addChild until detachChild or its own destructor,
 * while the child's parent_ is a plain back pointer. Sorting is put off: adding and reordering
 * only set a flag, and visit sorts before it draws. Walks that call handlers go over a retained
 * copy of the child list, since a handler may change the tree. Actions and timers are stored in
 * the shared ActionManager and Scheduler, keyed by the node's address, so the destructor must
 * withdraw them.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/action/Action.h"
#include "engine/action/ActionManager.h"
#include "engine/render/Renderer.h"

namespace eng {

Node::~Node() {
    // Children may outlive this node through other references, so their back pointer is cleared
    // before the retain is given up.
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
    ActionManager::shared().removeAll(this);
    // The Scheduler holds plain target pointers; a timer left behind would make its next step read
    // a destroyed node.
    Scheduler::shared().unscheduleAll(this);
}

// --- tree

void Node::addChild(Node* child, int z, int tag) {
    // A node that already has a parent is refused, not moved: it must be removed from the old one
    // first.
    if (!child || child->parent_) return;
    child->retain();
    if (tag != kNoTag) child->tag_ = tag;
    child->parent_ = this;
    insertChild(child, z);
    if (running_) {
        child->onEnter();
        // The child's own onEnter may have taken it out again, in which case the second call is
        // left out.
        if (child->parent_ == this && child->running_) child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int z) {
    child->z_ = z;
    // The counter only grows, so a later child gets a higher number and goes after its equals in
    // z.
    child->arrival_ = nextArrival_++;
    children_.push_back(child);
    childrenNeedSort_ = true;
}

void Node::removeChild(Node* child, bool cleanup) {
    // Only addresses are compared, so a null or foreign pointer is simply not found.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) detachChild(std::size_t(it - children_.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    while (!children_.empty()) detachChild(children_.size() - 1, cleanup);
}

void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

// The index must be valid. The child's parent_ stays set through onExit and cleanup, so handlers
// can still reach the old parent, and release comes last because it may destroy the child.
void Node::detachChild(std::size_t index, bool cleanup) {
    Node* child = children_[index];
    // Leave the tree first, so that handlers called on exit see the child already gone.
    children_.erase(children_.begin() + long(index));
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
    child->release();
}

void Node::reorderChild(Node* child, int z) {
    if (!child || child->parent_ != this) return;
    child->z_ = z;
    // A new number is taken even when z is unchanged, which moves the child behind its equals.
    child->arrival_ = nextArrival_++;
    childrenNeedSort_ = true;
}

Node* Node::getChildByTag(int tag) const {
    // Looks at direct children only. With duplicate tags the first in the list's present order
    // wins, and that order can change with a sort.
    for (Node* child : children_)
        if (child->tag_ == tag) return child;
    return nullptr;
}

void Node::sortChildrenIfNeeded() {
    if (!childrenNeedSort_) return;
    std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        // Children added with z 0, 0 and -1 have arrivals 0, 1 and 2 and end up as third, first,
        // second.
        return a->z_ != b->z_ ? a->z_ < b->z_ : a->arrival_ < b->arrival_;
    });
    childrenNeedSort_ = false;
}

// --- geometry

AffineTransform Node::nodeToParentTransform() const {
    const Vec2 anchor = anchorPointInPoints();
    const float radians = -degreesToRadians(rotation_);  // clockwise on screen
    const float cr = std::cos(radians), sr = std::sin(radians);
    // translate(position) . [translate(anchor) when placed by the corner] . rotate . scale .
    // translate(-anchor)
    const Vec2 placed = ignoreAnchor_ ? position_ + anchor : position_;
    AffineTransform t;
    t.a = cr * scaleX_;
    t.b = sr * scaleX_;
    t.c = -sr * scaleY_;
    t.d = cr * scaleY_;
    // The offset is chosen so that the anchor lands exactly on placed. With size 100 x 50, anchor
    // (0.5, 0.5), scale 2, no rotation and position (200, 100), the anchor is (50, 25) and the
    // offset is (200 - 100, 100 - 50) = (100, 50).
    t.tx = placed.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = placed.y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Each ancestor is multiplied on the left, so a point passes through the nearest parent first
    // and the root last.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
    return t;
}

Rect Node::boundingBox() const {
    return nodeToParentTransform().applyToRect({0, 0, size_.width, size_.height});
}

Rect Node::worldBoundingBox() const {
    return nodeToWorldTransform().applyToRect({0, 0, size_.width, size_.height});
}

// --- life

void Node::onEnter() {
    // Set before the children are walked: a child added by a handler meanwhile is entered by
    // addChild, and the test for running_ below keeps it from entering twice.
    running_ = true;
    // Copy: a child's entry may add or remove siblings. Those added are entered by addChild.
    const std::vector<Ref<Node>> current(children_.begin(), children_.end());
    for (Node* child : current)
        if (child->parent_ == this && !child->running_) child->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    const std::vector<Ref<Node>> current(children_.begin(), children_.end());
    for (Node* child : current)
        if (child->parent_ == this && child->running_) child->onEnterTransitionDidFinish();
}

void Node::onExit() {
    // Cleared first, so that a child added by an exit handler does not enter a node that is
    // leaving.
    running_ = false;
    const std::vector<Ref<Node>> current(children_.begin(), children_.end());
    for (Node* child : current)
        if (child->parent_ == this && child->running_) child->onExit();
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllTimers();
    // Clean-up does not ask whether a child is running, so it also reaches subtrees that never
    // entered.
    const std::vector<Ref<Node>> current(children_.begin(), children_.end());
    for (Node* child : current) child->cleanup();
}

// --- actions

Action* Node::runAction(Action* action) {
    if (action) ActionManager::shared().add(action, this);
    return action;
}

void Node::stopAllActions() {
    ActionManager::shared().removeAll(this);
}

void Node::stopAction(Action* action) {
    if (action) ActionManager::shared().remove(action);
}

void Node::stopActionByTag(int tag) {
    ActionManager::shared().removeByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return ActionManager::shared().getByTag(tag, this);
}

std::size_t Node::numberOfRunningActions() const {
    return ActionManager::shared().count(this);
}

// --- timers

void Node::scheduleUpdate() {
    scheduleTimer(
        TimerKey::named("\x01update"), [this](float dt) { update(dt); }, 0, kRepeatForever, 0);
}

void Node::unscheduleUpdate() {
    unscheduleTimer(TimerKey::named("\x01update"));
}

void Node::update(float) {}

void Node::scheduleTimer(TimerKey key, std::function<void(float)> callback, float interval, unsigned repeat,
                         float delay) {
    Scheduler::shared().schedule(this, std::move(key), std::move(callback), interval, repeat, delay);
}

void Node::unscheduleTimer(const TimerKey& key) {
    Scheduler::shared().unschedule(this, key);
}

void Node::unscheduleAllTimers() {
    Scheduler::shared().unscheduleAll(this);
}

// --- drawing

void Node::visit(Renderer& renderer, const AffineTransform& parentWorld) {
    if (!visible_) return;
    // Must come before the copy below, because the split into behind and in front relies on
    // ascending z.
    sortChildrenIfNeeded();
    const AffineTransform world = parentWorld * nodeToParentTransform();
    const AffineTransform below = childrenWorld(world);
    // Children may be removed by a drawing hook; hold them for the visit.
    const std::vector<Ref<Node>> current(children_.begin(), children_.end());
    std::size_t i = 0;
    // Both loops share i: with z of -1, 0 and 3 this one stops at i = 1, the node draws itself,
    // and the second loop goes on from there. A child removed meanwhile fails the parent test and
    // is skipped.
    for (; i < current.size() && current[i]->z_ < 0; ++i)
        if (current[i]->parent_ == this) current[i]->visit(renderer, below);
    draw(renderer, world);
    for (; i < current.size(); ++i)
        if (current[i]->parent_ == this) current[i]->visit(renderer, below);
}

void Node::draw(Renderer&, const AffineTransform&) {}

void Node::describe(std::string&, std::string&) const {}

}  // namespace eng
