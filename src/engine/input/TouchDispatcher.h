#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/base/Object.h"
#include "engine/input/Touch.h"

namespace eng {

class Layer;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// Hands fingers to layers.
//
// - Targeted handlers come first, lowest priority number first (ties: order of adding). Each is
//   offered every new finger one at a time and may claim it; a claimed finger's moves and end go to
//   its claimer, and a claimed finger of a swallowing handler goes nowhere else, ever.
// - Standard handlers get the rest as one set per event, lowest priority number first, ties in
//   order of adding. They also get the moves and ends of fingers that came down before they were on.
// - A handler switched on during an event does not get that event; one switched off gets no more of
//   it; off and then on during one event ends on.
// - The back key goes to every layer that has it on, under the same rules.
class TouchDispatcher {
  public:
    static TouchDispatcher& shared();

    void addStandardHandler(Layer* layer, int priority);
    void addTargetedHandler(Layer* layer, int priority, bool swallows);
    // Removes both kinds.
    void removeHandlers(Layer* layer);
    void addBackKeyHandler(Layer* layer);
    void removeBackKeyHandler(Layer* layer);
    void addAccelerometerHandler(Layer* layer);
    void removeAccelerometerHandler(Layer* layer);

    // Delivers one event: all fingers that changed in one phase at once.
    void dispatch(TouchPhase phase, const TouchSet& touches);
    void dispatchBackKey();
    void dispatchAcceleration(const Acceleration& reading);

    void clear();

  private:
    enum class Kind { Standard, Targeted, BackKey, Accelerometer };
    struct Handler {
        Layer* layer = nullptr;
        Kind kind = Kind::Standard;
        int priority = 0;
        bool swallows = false;
        unsigned order = 0;
        unsigned generation = 0;  // the event count when it was added
        bool removed = false;
        std::vector<int> claimed;  // finger ids this targeted handler holds
    };
    void add(Layer* layer, Kind kind, int priority, bool swallows);
    void removeKind(Layer* layer, Kind kind);
    std::vector<Handler*> snapshot(Kind kind) const;
    void compact();
    bool isClaimedBySwallower(int touchId) const;

    std::vector<std::unique_ptr<Handler>> handlers_;
    std::vector<int> swallowed_;  // fingers claimed by a swallowing handler, until they end
    unsigned generation_ = 0;
    unsigned nextOrder_ = 0;
    int dispatching_ = 0;
};

}  // namespace eng
