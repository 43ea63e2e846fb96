/*
 * Keeps one flat list of observers and calls those whose name matches a post. A post walks its own
 * copy of the matching entries, so handlers can change the list meanwhile, and the removed flag
 * tells that post which entries have left. Registration as an object watcher lets a dying target
 * take its observers along.
 */
#include "engine/base/NotificationCenter.h"

#include <algorithm>

namespace eng {

NotificationCenter::NotificationCenter() {
    ObjectWatcher::add(this);
}

NotificationCenter::~NotificationCenter() {
    ObjectWatcher::remove(this);
}

NotificationCenter& NotificationCenter::shared() {
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(Object* target, std::string name, Handler handler) {
    for (auto& observer : observers_) {
        if (observer->target == target && observer->name == name) {
            // Replaced in place, so the observer keeps its position in the calling order.
            observer->handler = std::move(handler);
            return;
        }
    }
    // Only marked objects report their destruction; without this the raw target pointer would
    // dangle.
    if (target) target->markWatched();
    observers_.push_back(std::make_shared<Observer>(Observer{target, std::move(name), std::move(handler)}));
}

void NotificationCenter::removeObserver(Object* target, const std::string& name) {
    removeWhere([&](const Observer& o) { return o.target == target && o.name == name; });
}

void NotificationCenter::removeAllObservers(Object* target) {
    // Observers added without a target stay; removeObserver() with a null target and their name
    // takes them out.
    if (!target) return;
    removeWhere([&](const Observer& o) { return o.target == target; });
}

void NotificationCenter::removeWhere(const std::function<bool(const Observer&)>& matches) {
    std::erase_if(observers_, [&](const std::shared_ptr<Observer>& observer) {
        if (!matches(*observer)) return false;
        observer->removed = true;
        return true;
    });
}

void NotificationCenter::post(const std::string& name, Object* payload) {
    std::vector<std::shared_ptr<Observer>> called;
    for (const auto& observer : observers_)
        if (observer->name == name) called.push_back(observer);
    Ref<Object> keptPayload = payload;
    for (const auto& observer : called) {
        if (observer->removed) continue;
        // Letting go at the end of the pass may destroy the target, which flags its remaining
        // observers as removed.
        Ref<Object> keptTarget = observer->target;
        // Copy: the handler may replace itself by adding the same (target, name) again.
        const Handler handler = observer->handler;
        handler(payload);
    }
}

}  // namespace eng
