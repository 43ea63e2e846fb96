#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/action/Action.h"

namespace eng {

class Node;

// Runs every node's actions once a logic step. Several actions run on one node at once, in the
// order they were run. A paused node, or one outside the running scene, holds its actions.
// Actions end with their node: a destroyed node's actions are dropped.
class ActionManager {
  public:
    static ActionManager& shared();

    void add(Action* action, Node* target);
    void remove(Action* action);
    void removeAll(Node* target);
    void removeByTag(int tag, Node* target);
    // Every action of the node's for which `which` holds.
    void removeWhere(Node* target, const std::function<bool(const Action&)>& which);
    Action* getByTag(int tag, const Node* target) const;
    std::size_t count(const Node* target) const;

    void update(float dt);
    void clear();

  private:
    struct Entry {
        Ref<Action> action;
        Node* target;
        bool removed = false;
    };
    void compact();

    std::vector<Entry> entries_;
    int updating_ = 0;
};

}  // namespace eng
