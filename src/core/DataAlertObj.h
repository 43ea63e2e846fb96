#pragma once

#include "engine/base/Object.h"

// Hears the answer to one version-update alert and opens the store page. Each alert shown has its
// own listener, kept alive until that answer (or any post of the tag) has reached it.
class DataAlertObj : public eng::Object {
  public:
    static constexpr const char* kAlertTag = "154";

    bool init() { return true; }
    // A new listener, observing the alert's tag until it has heard one answer.
    static DataAlertObj* listenForAnswer();
    void callbackListener(eng::Object* answer);
    // Listeners still waiting for an answer.
    static std::size_t waitingCount();
    // The run is over: its alerts are gone, and so are their listeners.
    static void forgetWaitingListeners();
};
