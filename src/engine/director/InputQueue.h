#pragma once

#include <map>
#include <vector>

#include "engine/base/Object.h"
#include "engine/input/Touch.h"

namespace eng {

// What the front hands in between steps. The director delivers it at the start of the next step:
// fingers that changed in one way as one event (downs, then moves, then ups, then cancels), then
// the back key, then the tilt reading (every step, level when no sensor reports).
class InputQueue {
  public:
    void touchDown(int id, Vec2 location);
    void touchMove(int id, Vec2 location);
    void touchUp(int id);
    void touchCancel(int id);
    // Ends every finger that is down, as a cancel (the window lost focus, the app went away).
    void cancelAllTouches();
    void backKey() { ++backPresses_; }
    void setAcceleration(double x, double y, double z);
    bool isFingerDown(int id) const { return fingers_.contains(id); }
    std::size_t fingersDown() const { return fingers_.size(); }

    // Delivers what was queued; the director calls this at the start of a step.
    void deliver(std::int64_t timestampNanoseconds);
    void clear();

  private:
    std::map<int, Ref<Touch>> fingers_;
    std::vector<Ref<Touch>> began_, moved_, ended_, cancelled_;
    int backPresses_ = 0;
    Acceleration tilt_;
};

}  // namespace eng
