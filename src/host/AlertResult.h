#pragma once

#include <string>
#include <utility>

#include "engine/base/Object.h"

// The answer to one host alert: posted as the notification named by the alert's tag. Observers
// check the object's type and compare its tag before they act.
class AlertResult : public eng::Object {
  public:
    AlertResult(std::string alertTag, int index) : tag(std::move(alertTag)), buttonIndex(index) {}
    bool init() { return true; }
    static AlertResult* create(std::string alertTag, int index) {
        return eng::makeAutoreleased<AlertResult>(std::move(alertTag), index);
    }

    std::string tag;      // the alert's tag, e.g. "121"
    int buttonIndex = 0;  // zero-based position of the tapped button, as the host reports it
};
