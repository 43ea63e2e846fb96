/*
 * Steps timed and instant actions through a shared started, done and stopped state. A finished
 * advance() gives back its unused seconds and a running one gives -1, which lets callers chain
 * actions without losing time.
 */
#include "engine/action/Action.h"

namespace eng {

void Action::startWithTarget(Node* target) {
    target_ = target;
    done_ = false;
    stopped_ = false;
}

void Action::stop() {
    stopped_ = true;
}

void IntervalAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
}

float IntervalAction::advance(float dt) {
    if (isStopped() || isDone()) return 0;
    elapsed_ += dt;
    if (duration_ <= 0 || elapsed_ >= duration_) {
        update(1);
        markDone();
        // With duration 0.5, elapsed 0.4 and dt 0.2 leave 0.1; a zero duration hands back all of
        // dt.
        return duration_ <= 0 ? dt : elapsed_ - duration_;
    }
    update(elapsed_ / duration_);
    return -1;
}

float InstantAction::advance(float dt) {
    if (isStopped() || isDone()) return 0;
    // Marked first, so a call-back that steps this action again cannot fire it twice.
    markDone();
    fire();
    return dt;
}

}  // namespace eng
