#pragma once

#include "engine/base/Object.h"

namespace eng {

class Node;

// Something that changes a node over time. Actions are values made by free functions
// (moveTo(...), sequence(...)) and run with node->runAction(action).
//
// - An action first steps in the step after it was run, and takes its start values when it starts.
// - Time left over when an action ends carries into a sequence's next part; every call-back passed
//   in a step fires. A duration of zero or less completes at once.
// - An action ends exactly on its target value. A stopped action fires nothing more.
// - An action runs on one node at a time; run a clone() to use it on another. Running an action
//   again after it ended or was stopped starts it afresh.
class Action : public Object {
  public:
    static constexpr int kNoTag = -1;

    // Begins on target; captures the start values. Called by the action manager at the first step.
    virtual void startWithTarget(Node* target);
    // Advances by dt seconds. Returns the time left over once the action is done, or a negative
    // number while it still runs.
    virtual float advance(float dt) = 0;
    // Ends the action where it is; it fires nothing more.
    virtual void stop();
    // A fresh, autoreleased copy that has not started.
    virtual Action* clone() const = 0;
    // The whole duration in seconds; 0 for instant actions, infinity for ones that never end.
    virtual float duration() const = 0;

    bool isDone() const { return done_; }
    bool isStopped() const { return stopped_; }
    bool hasStarted() const { return target_ != nullptr; }
    Node* target() const { return target_; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    // Forgets node and progress: the next step starts the action again. Used when it is run anew.
    void rewind() {
        target_ = nullptr;
        done_ = stopped_ = false;
    }

  protected:
    void markDone() { done_ = true; }

  private:
    Node* target_ = nullptr;
    int tag_ = kNoTag;
    bool done_ = false;
    bool stopped_ = false;
};

// An action with a finite duration that maps progress t in [0, 1] onto its node.
class IntervalAction : public Action {
  public:
    explicit IntervalAction(float duration) : duration_(duration) {}
    bool init() { return true; }

    void startWithTarget(Node* target) override;
    float advance(float dt) override;
    float duration() const override { return duration_; }
    float elapsed() const { return elapsed_; }

    // Applies progress t, 0 at the start and exactly 1 at the end.
    virtual void update(float t) = 0;

  private:
    float duration_;
    float elapsed_ = 0;
};

// An action that happens at once: it fires in the step in which it starts and takes no time.
class InstantAction : public Action {
  public:
    bool init() { return true; }
    float advance(float dt) override;
    float duration() const override { return 0; }
    virtual void fire() = 0;
};

}  // namespace eng
