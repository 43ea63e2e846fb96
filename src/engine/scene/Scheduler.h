#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Object.h"

namespace eng {

class Node;

// Identifies a timer together with its target: a member function or a name.
struct TimerKey {
    std::array<unsigned char, 16> method{};
    std::string name;

    template <class T>
    static TimerKey of(void (T::*fn)(float)) {
        static_assert(sizeof(fn) <= 16, "member function pointers of this size are not supported");
        TimerKey key;
        std::memcpy(key.method.data(), &fn, sizeof(fn));
        return key;
    }
    static TimerKey named(std::string name) {
        TimerKey key;
        key.name = std::move(name);
        return key;
    }
    friend bool operator==(const TimerKey& a, const TimerKey& b) = default;
};

inline constexpr unsigned kRepeatForever = std::numeric_limits<unsigned>::max();

// Runs the timers of all nodes, once a logic step, in the order they were first scheduled.
//
// - A timer is known by its target and key. Scheduling it again makes no second one: it keeps its
//   elapsed time and takes the new interval, repeat and delay.
// - An interval timer fires at most once a step, keeps its remainder, and receives the true time
//   since its last call (or since it was scheduled). An interval of 0 fires every step.
// - The first firing comes after `delay`; a delay (or a one-shot's) of zero or less means the next step.
// - A repeat count of n means n + 1 firings; kRepeatForever never ends.
// - A timer may cancel or re-arm itself, or others, in its own call.
// - A target that is paused or not in the running scene holds its timers: their time stands still.
// - A timer scheduled during a step first counts in the next step.
// - Timers end with their target (a destroyed node's timers vanish).
class Scheduler {
  public:
    static Scheduler& shared();

    void schedule(Node* target, TimerKey key, std::function<void(float)> callback, float interval,
                  unsigned repeat, float delay);
    void unschedule(Node* target, const TimerKey& key);
    void unscheduleAll(Node* target);
    bool isScheduled(const Node* target, const TimerKey& key) const;

    // One logic step of dt seconds.
    void update(float dt);
    // Drops every timer (tests and shutdown).
    void clear();
    std::size_t size() const;

  private:
    struct Timer {
        Node* target = nullptr;
        TimerKey key;
        std::function<void(float)> callback;
        double interval = 0;
        double delay = 0;
        unsigned repeat = kRepeatForever;
        unsigned fired = 0;
        double elapsed = 0;        // towards the next firing
        double sinceLastCall = 0;  // handed to the callback
        bool waitingForDelay = false;
        bool cancelled = false;
        bool fresh = true;  // scheduled during this step: first counts next step
    };
    Timer* find(const Node* target, const TimerKey& key);
    const Timer* find(const Node* target, const TimerKey& key) const;
    void compact();

    std::vector<std::unique_ptr<Timer>> timers_;
    int updating_ = 0;
};

}  // namespace eng
