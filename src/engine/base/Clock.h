#pragma once

#include <cstdint>

namespace eng {

// The wall clock, injected: the desktop front gives the real one, playtest a virtual one.
class Clock {
  public:
    virtual ~Clock() = default;
    // Seconds since the Unix epoch.
    virtual double now() const = 0;

    // The clock in use. Until a front installs its own, the system clock.
    static const Clock& current();
    static void install(const Clock* clock);
};

// Seconds since the Unix epoch, from the operating system.
class SystemClock : public Clock {
  public:
    double now() const override;
};

// A clock that only moves when told to.
class ManualClock : public Clock {
  public:
    explicit ManualClock(double start = 1.7e9) : now_(start) {}
    double now() const override { return now_; }
    void advance(double seconds) { now_ += seconds; }

  private:
    double now_;
};

}  // namespace eng
