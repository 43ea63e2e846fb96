/*
 * Turns each engine event into a JSON entry stamped with session time, rounded to milliseconds. A
 * missing asset is noted twice: among the pending events, which take() hands over, and in a
 * separate list that take() leaves alone.
 */
#include "EventLog.h"

#include <cmath>

#include "Look.h"

namespace playtest {

const char* eventKindName(eng::EventKind kind) {
    switch (kind) {
        case eng::EventKind::Effect:
            return "effect";
        case eng::EventKind::Music:
            return "music";
        case eng::EventKind::Host:
            return "host";
        case eng::EventKind::Http:
            return "http";
        case eng::EventKind::Missing:
            return "missing";
    }
    return "?";
}

void EventLog::record(eng::EventKind kind, std::string_view name) {
    const double time = std::round(sessionTime() * 1000) / 1000;
    pending_.push_back({{"time", time}, {"kind", eventKindName(kind)}, {"name", std::string(name)}});
    if (kind == eng::EventKind::Missing) missing_.emplace_back(name);
}

// Puts back an empty array, so a quiet spell answers with [] and not null.
nlohmann::json EventLog::take() {
    return std::exchange(pending_, nlohmann::json::array());
}

}  // namespace playtest
