/*
 * Builds actions out of other actions by passing time down to them: in order, side by side, in
 * rounds or at another rate. A part answers with a negative number while it runs and with its
 * unused seconds once done, and those seconds go on to the next part or back to the caller.
 * Stepping and eases both end up in run(), the first with dt and the second with progress turned
 * into time. Since a call-back inside a part can stop the whole, isStopped() is tested before a
 * part's answer is used.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "engine/action/Actions.h"
#include "engine/scene/Node.h"

namespace eng {

namespace {

// Serves as the duration of endless actions and as the dt that finish() hands down.
constexpr float kForever = std::numeric_limits<float>::infinity();

// Drops null parts, so the composites can use their parts without checking.
std::vector<Ref<Action>> held(const std::vector<Action*>& parts) {
    std::vector<Ref<Action>> kept;
    for (Action* part : parts)
        if (part) kept.emplace_back(part);
    return kept;
}

// Each part is cloned too, because an action carries its own target and progress and cannot serve
// two composites.
std::vector<Ref<Action>> cloned(const std::vector<Ref<Action>>& parts) {
    std::vector<Ref<Action>> copies;
    copies.reserve(parts.size());
    for (const Ref<Action>& part : parts) copies.emplace_back(part->clone());
    return copies;
}

// A composite runs its parts by time rather than by progress. Stepping hands it dt; an ease hands
// it progress, which it turns into time and runs forward to (never back: call-backs fire once).
// Whatever a part does, a composite checks after each part whether it was stopped meanwhile (by a
// call-back stopping it or its node's actions, or removing the node) and then does nothing more.
class Composite : public IntervalAction {
  public:
    using IntervalAction::IntervalAction;

    void startWithTarget(Node* target) override {
        IntervalAction::startWithTarget(target);
        clock_ = 0;
    }
    // Goes to the parts directly rather than through update(), so elapsed() stays 0 and clock_
    // measures the progress.
    float advance(float dt) override {
        if (isStopped() || isDone()) return 0;
        const float left = runFor(dt);
        // A stopped run() also returns 0, so the answer alone does not prove that the parts
        // finished.
        if (left >= 0 && !isStopped()) markDone();
        return left;
    }
    void update(float t) override {
        // An endless composite has no end to take a share of: 0 times infinity is not even a
        // number.
        if (isStopped() || isDone() || std::isinf(duration())) return;
        if (t >= 1) return finish();
        const float goal = t * duration();
        // With duration 2 and clock_ at 0.8, t = 0.5 gives goal 1 and runs 0.2 s; a following t =
        // 0.45 gives 0.9 and runs nothing.
        if (goal > clock_) runFor(goal - clock_);
    }

  protected:
    // Runs the parts for dt seconds. Returns the time left over once all are done, else negative.
    virtual float run(float dt) = 0;

  private:
    // Runs every part to its end: each ends exactly on its target.
    void finish() {
        // Infinite time instead of the computed remainder, which rounding could leave just short
        // of the last part's end.
        const float left = run(kForever);
        clock_ = duration();
        if (left >= 0 && !isStopped()) markDone();
    }
    float runFor(float dt) {
        const float left = run(dt);
        // Counts only time used: dt 0.5 with 0.2 left over adds 0.3.
        clock_ += left >= 0 ? dt - left : dt;
        return left;
    }
    float clock_ = 0;  // seconds run so far
};

// Negative durations count as zero, since such parts complete at once; one endless part makes the
// total infinite.
float totalDuration(const std::vector<Ref<Action>>& parts) {
    return std::accumulate(parts.begin(), parts.end(), 0.0f, [](float sum, const Ref<Action>& part) {
        return sum + std::max(part->duration(), 0.0f);
    });
}

float longestDuration(const std::vector<Ref<Action>>& parts) {
    float longest = 0;
    for (const Ref<Action>& part : parts) longest = std::max(longest, part->duration());
    return longest;
}

class Sequence : public Composite {
  public:
    // The base is initialized first, so the durations are read before the parts are moved away.
    explicit Sequence(std::vector<Ref<Action>> parts)
        : Composite(totalDuration(parts)), parts_(std::move(parts)) {}

    void startWithTarget(Node* target) override {
        Composite::startWithTarget(target);
        current_ = 0;
        currentStarted_ = false;
    }
    void stop() override {
        Composite::stop();
        // Only the current part can be under way: those before it have ended and those after it
        // have not started.
        if (current_ < parts_.size() && currentStarted_) parts_[current_]->stop();
    }
    Action* clone() const override { return makeAutoreleased<Sequence>(cloned(parts_)); }

  protected:
    // For delay 0.2, a call and a move of 0.5, dt 0.3 ends the delay with 0.1 left, fires the
    // call, moves for 0.1 and returns -1. An empty sequence returns dt whole.
    float run(float dt) override {
        while (current_ < parts_.size()) {
            Action* part = parts_[current_];
            if (!currentStarted_) {
                // Started only when reached, so the part takes its start values from where the
                // earlier ones left the node.
                part->startWithTarget(target());
                currentStarted_ = true;
            }
            const float left = part->advance(dt);
            if (isStopped()) return 0;
            if (left < 0) return -1;
            dt = left;  // carries into the next part
            ++current_;
            currentStarted_ = false;
        }
        return dt;
    }

  private:
    std::vector<Ref<Action>> parts_;
    std::size_t current_ = 0;
    bool currentStarted_ = false;
};

class Spawn : public Composite {
  public:
    explicit Spawn(std::vector<Ref<Action>> parts)
        : Composite(longestDuration(parts)), parts_(std::move(parts)) {}

    void startWithTarget(Node* target) override {
        Composite::startWithTarget(target);
        // All parts start before one advances, so they take their start values from the same state
        // of the node.
        for (const Ref<Action>& part : parts_) part->startWithTarget(target);
    }
    void stop() override {
        Composite::stop();
        for (const Ref<Action>& part : parts_) part->stop();
    }
    Action* clone() const override { return makeAutoreleased<Spawn>(cloned(parts_)); }

  protected:
    // With dt 0.5, parts of 0.2 and 0.4 s leave 0.3 and 0.1, and the result is 0.1.
    float run(float dt) override {
        // The part that ends last this step has the least time left over; parts done before don't count.
        float least = dt;
        bool running = false;
        for (const Ref<Action>& part : parts_) {
            // A done part would answer 0 and wrongly leave no time over for the whole spawn.
            if (part->isDone()) continue;
            const float left = part->advance(dt);
            if (isStopped()) return 0;
            if (left < 0)
                running = true;
            else
                least = std::min(least, left);
        }
        return running ? -1 : least;
    }

  private:
    std::vector<Ref<Action>> parts_;
};

class Repeat : public Composite {
  public:
    // The test on times keeps an endless inner action from giving infinity times 0; a negative
    // count becomes no rounds.
    Repeat(Action* inner, int times)
        : Composite(times > 0 ? std::max(inner->duration(), 0.0f) * float(times) : 0),
          inner_(inner),
          times_(std::max(times, 0)) {}

    void startWithTarget(Node* target) override {
        Composite::startWithTarget(target);
        round_ = 0;
        if (times_ > 0) inner_->startWithTarget(target);
    }
    void stop() override {
        Composite::stop();
        inner_->stop();
    }
    Action* clone() const override { return makeAutoreleased<Repeat>(inner_->clone(), times_); }

  protected:
    float run(float dt) override {
        while (round_ < times_) {
            const float left = inner_->advance(dt);
            if (isStopped()) return 0;
            if (left < 0) return -1;
            dt = left;
            // Restarting takes new start values, so a relative move goes on from where the last
            // round ended. After the final round the inner action stays done.
            if (++round_ < times_) inner_->startWithTarget(target());
        }
        return dt;
    }

  private:
    Ref<Action> inner_;
    int times_;
    int round_ = 0;
};

class RepeatForever : public Action {
  public:
    explicit RepeatForever(Action* inner) : inner_(inner) {}
    bool init() { return inner_ != nullptr; }

    void startWithTarget(Node* target) override {
        Action::startWithTarget(target);
        inner_->startWithTarget(target);
    }
    float advance(float dt) override {
        if (isStopped()) return 0;
        // An inner action of 0.2 s given dt 0.5 runs two whole rounds and 0.1 s of a third.
        for (;;) {
            const float left = inner_->advance(dt);
            if (isStopped()) return 0;
            if (left < 0) return -1;
            // Restarted before the test below, so the next step finds a fresh round even when this
            // one took no time.
            inner_->startWithTarget(target());
            // A round that took no time ends this step's rounds; otherwise it would never end.
            if (left >= dt) return -1;
            dt = left;
        }
    }
    void stop() override {
        Action::stop();
        inner_->stop();
    }
    Action* clone() const override { return makeAutoreleased<RepeatForever>(inner_->clone()); }
    float duration() const override { return kForever; }

  private:
    Ref<Action> inner_;
};

}  // namespace

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

float Speed::advance(float dt) {
    if (isStopped() || isDone()) return 0;
    // Reports "still running" without touching the inner action, so a later setSpeed() above zero
    // resumes it where it was held.
    if (factor_ <= 0) return -1;
    const float left = inner_->advance(dt * factor_);
    if (isStopped()) return 0;
    if (left < 0) return -1;
    markDone();
    // Back to the caller's seconds: at factor 2, dt 0.5 gives the inner action 1.0, and 0.2 unused
    // there is 0.1 here.
    return left / factor_;
}

void Speed::stop() {
    Action::stop();
    inner_->stop();
}

Action* Speed::clone() const {
    return makeAutoreleased<Speed>(inner_->clone(), factor_);
}

float Speed::duration() const {
    // Follows the present factor, whereas a composite adds up its parts' durations once, when it
    // is built.
    return factor_ > 0 ? inner_->duration() / factor_ : kForever;
}

// With no parts, or only null ones, the result has duration 0 and completes in its first step.
IntervalAction* sequence(const std::vector<Action*>& parts) {
    return makeAutoreleased<Sequence>(held(parts));
}

IntervalAction* spawn(const std::vector<Action*>& parts) {
    return makeAutoreleased<Spawn>(held(parts));
}

// Null in gives null out, which sequence() and spawn() then skip.
IntervalAction* repeat(Action* action, int times) {
    return action ? makeAutoreleased<Repeat>(action, times) : nullptr;
}

Action* repeatForever(Action* action) {
    return action ? makeAutoreleased<RepeatForever>(action) : nullptr;
}

Speed* speed(Action* action, float factor) {
    return makeAutoreleased<Speed>(action, factor);
}

}  // namespace eng
