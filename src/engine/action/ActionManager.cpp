/*
 * Keeps one list of actions with their target nodes and steps it in the order they were added.
 * Removal flags an entry and stops its action; the entry itself is erased only when no update is
 * running, so indexes stay valid while call-backs add or remove actions.
 */
#include "engine/action/ActionManager.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace eng {

ActionManager& ActionManager::shared() {
    static ActionManager manager;
    return manager;
}

void ActionManager::add(Action* action, Node* target) {
    if (!action || !target) return;
    if (action->hasStarted()) action->rewind();  // run again: it starts afresh on this target
    // The entry holds a Ref to the action but a plain pointer to the node, so a node's entries
    // must be removed before it is destroyed.
    entries_.push_back({Ref<Action>(action), target});
}

void ActionManager::remove(Action* action) {
    for (Entry& entry : entries_)
        if (!entry.removed && entry.action.get() == action) {
            entry.removed = true;
            entry.action->stop();
        }
    compact();
}

void ActionManager::removeAll(Node* target) {
    for (Entry& entry : entries_)
        if (!entry.removed && entry.target == target) {
            entry.removed = true;
            entry.action->stop();
        }
    compact();
}

void ActionManager::removeByTag(int tag, Node* target) {
    for (Entry& entry : entries_)
        if (!entry.removed && entry.target == target && entry.action->tag() == tag) {
            entry.removed = true;
            entry.action->stop();
            // Only the earliest added match goes; others with the same tag keep running.
            break;
        }
    compact();
}

void ActionManager::removeWhere(Node* target, const std::function<bool(const Action&)>& which) {
    // Stopping one may run code that adds actions: index rather than hold a reference.
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (!entries_[i].removed && entries_[i].target == target && which(*entries_[i].action)) {
            // Flagged before stop(), so code run by stopping no longer finds this entry.
            entries_[i].removed = true;
            Ref<Action> action = entries_[i].action;
            action->stop();
        }
    compact();
}

Action* ActionManager::getByTag(int tag, const Node* target) const {
    for (const Entry& entry : entries_)
        if (!entry.removed && entry.target == target && entry.action->tag() == tag) return entry.action.get();
    return nullptr;
}

std::size_t ActionManager::count(const Node* target) const {
    return std::size_t(std::count_if(entries_.begin(), entries_.end(),
                                     [target](const Entry& e) { return !e.removed && e.target == target; }));
}

void ActionManager::update(float dt) {
    // A counter rather than a flag: if a call-back runs a nested update, only the outermost one
    // erases entries.
    ++updating_;
    // Only what was running when the step began takes part; actions run during it start next step.
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (entries_[i].removed) continue;
        Node* target = entries_[i].target;
        if (!target->isTicking()) continue;
        // A call-back may remove the node or the action; these two references keep both alive
        // until the step is over.
        Ref<Node> keepTarget(target);
        Ref<Action> action = entries_[i].action;
        // Starting and the first advance share a step, so a new action already uses this dt.
        if (!action->hasStarted()) action->startWithTarget(target);
        const float left = action->advance(dt);
        // entries_ may have grown: index again rather than hold a reference.
        if (left >= 0 && !entries_[i].removed) {
            // Reached only when nothing removed the entry during advance(); a removal has already
            // stopped the action.
            entries_[i].removed = true;
            action->stop();
        }
    }
    --updating_;
    compact();
}

void ActionManager::compact() {
    if (updating_ > 0) return;
    std::erase_if(entries_, [](const Entry& e) { return e.removed; });
}

// Flags entries without calling stop() on their actions.
void ActionManager::clear() {
    for (Entry& entry : entries_) entry.removed = true;
    compact();
}

}  // namespace eng
