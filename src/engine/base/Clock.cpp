/*
 * Keeps one process-wide pointer to the clock in use; it does not own it, so an installed clock
 * must outlive its use.
 */
#include "engine/base/Clock.h"

#include <chrono>

namespace eng {

namespace {
const SystemClock systemClock;
const Clock* installed = &systemClock;
}  // namespace

const Clock& Clock::current() {
    return *installed;
}

void Clock::install(const Clock* clock) {
    // Null goes back to the system clock, so current() can dereference without a check.
    installed = clock ? clock : &systemClock;
}

double SystemClock::now() const {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace eng
