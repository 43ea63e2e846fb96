#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Object.h"

namespace eng {

// Named broadcasts inside the process, e.g. "app.pause" or "coins.changed".
//
// Rules users rely on:
// - post() is synchronous and calls the observers of that name in the order they were added.
// - An observer may remove itself or others, add observers, or let its target die during a post:
//   nothing crashes and a removed observer is never called afterwards. Observers added during a post
//   are first called by the next post.
// - Observers end with their target: when the target is destroyed its observers vanish.
// - Adding the same (target, name) twice keeps one observer (the later handler).
// - Target and payload are retained for the duration of each call.
class NotificationCenter : public ObjectWatcher {
  public:
    using Handler = std::function<void(Object* payload)>;

    NotificationCenter();
    ~NotificationCenter() override;
    static NotificationCenter& shared();

    void addObserver(Object* target, std::string name, Handler handler);
    void removeObserver(Object* target, const std::string& name);
    void removeAllObservers(Object* target);
    void post(const std::string& name, Object* payload = nullptr);

    std::size_t observerCount() const { return observers_.size(); }

    void objectDestroyed(Object* object) override { removeAllObservers(object); }

  private:
    struct Observer {
        Object* target;
        std::string name;
        Handler handler;
        bool removed = false;
    };
    void removeWhere(const std::function<bool(const Observer&)>& matches);

    // Shared so that a post in progress keeps the observers it is walking alive.
    std::vector<std::shared_ptr<Observer>> observers_;
};

}  // namespace eng
