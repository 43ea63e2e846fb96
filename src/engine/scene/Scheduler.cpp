/*
 * Holds one list of timers for all nodes and walks it once a step, calling those that are due.
 * Cancelling only marks a timer; compact erases marked ones when no step is under way, so
 * callbacks may schedule and cancel freely during the walk. Targets are plain pointers, which a
 * node withdraws through unscheduleAll in its destructor.
 */
#include "engine/scene/Scheduler.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace eng {

namespace {
// Sums of 1/60 drift in floating point; a firing due within this is due now.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

Scheduler& Scheduler::shared() {
    static Scheduler scheduler;
    return scheduler;
}

Scheduler::Timer* Scheduler::find(const Node* target, const TimerKey& key) {
    // Cancelled timers may still be in the list during a step; skipping them lets the same key be
    // scheduled anew.
    for (auto& timer : timers_)
        if (!timer->cancelled && timer->target == target && timer->key == key) return timer.get();
    return nullptr;
}

const Scheduler::Timer* Scheduler::find(const Node* target, const TimerKey& key) const {
    for (const auto& timer : timers_)
        if (!timer->cancelled && timer->target == target && timer->key == key) return timer.get();
    return nullptr;
}

void Scheduler::schedule(Node* target, TimerKey key, std::function<void(float)> callback, float interval,
                         unsigned repeat, float delay) {
    if (Timer* existing = find(target, key)) {
        existing->callback = std::move(callback);
        // A negative interval counts as 0, which fires every step.
        existing->interval = std::max(0.0f, interval);
        existing->repeat = repeat;
        existing->delay = delay;
        existing->fired = 0;
        return;
    }
    auto timer = std::make_unique<Timer>();
    timer->target = target;
    timer->key = std::move(key);
    timer->callback = std::move(callback);
    timer->interval = std::max(0.0f, interval);
    timer->repeat = repeat;
    timer->delay = delay;
    timer->waitingForDelay = delay > 0;
    timer->fresh = updating_ > 0;
    timers_.push_back(std::move(timer));
}

void Scheduler::unschedule(Node* target, const TimerKey& key) {
    if (Timer* timer = find(target, key)) timer->cancelled = true;
    compact();
}

void Scheduler::unscheduleAll(Node* target) {
    for (auto& timer : timers_)
        if (timer->target == target) timer->cancelled = true;
    compact();
}

bool Scheduler::isScheduled(const Node* target, const TimerKey& key) const {
    return find(target, key) != nullptr;
}

void Scheduler::update(float dt) {
    ++updating_;
    // Timers scheduled during this step are appended and marked fresh; index-based so that
    // appending is safe.
    for (std::size_t i = 0; i < timers_.size(); ++i) {  // NOLINT(modernize-loop-convert): grows meanwhile
        // Growing the list moves only the owning pointers, so this address stays good.
        Timer* timer = timers_[i].get();
        // Tested before the target is touched: a node destroyed earlier in this step leaves its
        // cancelled timers here.
        if (timer->cancelled) continue;
        if (timer->fresh) {
            continue;
        }
        if (!timer->target->isTicking()) continue;
        timer->elapsed += dt;
        timer->sinceLastCall += dt;
        const double due = timer->waitingForDelay ? timer->delay : timer->interval;
        if (timer->elapsed + kTimeEpsilon < due) continue;

        // Keeps the remainder but drops whole missed intervals. With interval 0.5 and elapsed 1.2,
        // fmod(0.7, 0.5) leaves 0.2 after a single call.
        timer->elapsed = timer->waitingForDelay || due <= 0 ? 0 : std::fmod(timer->elapsed - due, due);
        // Rounding can leave a remainder just short of a full interval, which would fire again one
        // step later.
        if (timer->elapsed + kTimeEpsilon >= due) timer->elapsed = 0;
        timer->waitingForDelay = false;
        const float handed = float(timer->sinceLastCall);
        timer->sinceLastCall = 0;
        // With repeat 2, fired is 0, 1 and 2 at the three calls, and the third is the last.
        const bool last = timer->repeat != kRepeatForever && timer->fired >= timer->repeat;
        ++timer->fired;
        // Cancelled before the call, so a callback that schedules its own key again gets a new
        // timer.
        if (last) timer->cancelled = true;
        // Keep target and call-back alive through the call, whatever it removes or re-arms.
        Ref<Node> keep(timer->target);
        auto callback = timer->callback;
        callback(handed);
    }
    for (auto& timer : timers_) timer->fresh = false;
    --updating_;
    compact();
}

void Scheduler::compact() {
    // Erasing during a step would shift the indices that update is walking.
    if (updating_ > 0) return;
    std::erase_if(timers_, [](const std::unique_ptr<Timer>& timer) { return timer->cancelled; });
}

void Scheduler::clear() {
    for (auto& timer : timers_) timer->cancelled = true;
    compact();
}

std::size_t Scheduler::size() const {
    return std::size_t(
        std::count_if(timers_.begin(), timers_.end(), [](const auto& t) { return !t->cancelled; }));
}

}  // namespace eng
