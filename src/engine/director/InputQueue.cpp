/*
 * Collects what fingers, back key and tilt do between steps and passes it to the TouchDispatcher
 * in one go. fingers_ maps each id that is down to its Touch, while the four phase lists hold the
 * same objects until deliver() empties them. Delivery follows phase order, not arrival order, so a
 * tap that begins and ends between two steps still gives both events.
 */
#include "engine/director/InputQueue.h"

#include <algorithm>

#include "engine/input/TouchDispatcher.h"

namespace eng {

namespace {

// A finger that moves several times between steps is listed once; handlers see its latest
// location.
void addOnce(std::vector<Ref<Touch>>& list, Touch* touch) {
    if (std::none_of(list.begin(), list.end(), [touch](const Ref<Touch>& t) { return t.get() == touch; }))
        list.emplace_back(touch);
}

// The pointers are borrowed: the list must outlive the set.
TouchSet raw(const std::vector<Ref<Touch>>& list) {
    TouchSet set;
    for (const auto& t : list) set.push_back(t.get());
    return set;
}

}  // namespace

void InputQueue::touchDown(int id, Vec2 location) {
    // A second down for an id that is still down is ignored, so its Touch and start location stay.
    if (fingers_.contains(id)) return;
    Ref<Touch> touch(new Touch(id, location));
    touch->release();  // the Ref holds the one reference
    fingers_[id] = touch;
    began_.push_back(touch);
}

void InputQueue::touchMove(int id, Vec2 location) {
    auto it = fingers_.find(id);
    if (it == fingers_.end()) return;
    it->second->moveTo(location);
    addOnce(moved_, it->second);
}

void InputQueue::touchUp(int id) {
    auto it = fingers_.find(id);
    if (it == fingers_.end()) return;
    addOnce(ended_, it->second);
    // The id is free again at once, while the reference in ended_ keeps the Touch alive until it
    // is delivered.
    fingers_.erase(it);
}

void InputQueue::touchCancel(int id) {
    auto it = fingers_.find(id);
    if (it == fingers_.end()) return;
    addOnce(cancelled_, it->second);
    fingers_.erase(it);
}

void InputQueue::cancelAllTouches() {
    // The ids are copied first because touchCancel() erases from the map being walked.
    std::vector<int> ids;
    for (const auto& [id, touch] : fingers_) ids.push_back(id);
    for (int id : ids) touchCancel(id);
}

void InputQueue::setAcceleration(double x, double y, double z) {
    // The timestamp is left at 0 here; deliver() stamps its own copy in every step.
    tilt_ = {x, y, z, 0};
}

void InputQueue::deliver(std::int64_t timestampNanoseconds) {
    auto& dispatcher = TouchDispatcher::shared();
    // Take the lists first: handlers may queue more input, which waits for the next step.
    const auto began = std::exchange(began_, {});
    const auto moved = std::exchange(moved_, {});
    const auto ended = std::exchange(ended_, {});
    const auto cancelled = std::exchange(cancelled_, {});
    const int backs = std::exchange(backPresses_, 0);
    if (!began.empty()) dispatcher.dispatch(TouchPhase::Began, raw(began));
    if (!moved.empty()) dispatcher.dispatch(TouchPhase::Moved, raw(moved));
    if (!ended.empty()) dispatcher.dispatch(TouchPhase::Ended, raw(ended));
    if (!cancelled.empty()) dispatcher.dispatch(TouchPhase::Cancelled, raw(cancelled));
    for (int i = 0; i < backs; ++i) dispatcher.dispatchBackKey();
    Acceleration reading = tilt_;
    reading.timestamp = timestampNanoseconds;
    dispatcher.dispatchAcceleration(reading);
}

void InputQueue::clear() {
    // Fingers are forgotten without an end or cancel event. The last tilt reading stays.
    fingers_.clear();
    began_.clear();
    moved_.clear();
    ended_.clear();
    cancelled_.clear();
    backPresses_ = 0;
}

}  // namespace eng
