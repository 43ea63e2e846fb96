#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Events.h"

namespace playtest {

// Collects what the engine reports (sounds, host calls, requests, missing assets), stamped with the
// virtual time, until the next `events` command takes them.
class EventLog : public eng::EventSink {
  public:
    void record(eng::EventKind kind, std::string_view name) override;
    // The events since the last call, as the `events` answer wants them.
    nlohmann::json take();
    // Every missing asset seen in the whole run (for checks that want none).
    const std::vector<std::string>& missing() const { return missing_; }

  private:
    nlohmann::json pending_ = nlohmann::json::array();
    std::vector<std::string> missing_;
};

const char* eventKindName(eng::EventKind kind);

}  // namespace playtest
