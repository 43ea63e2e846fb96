/*
 * Hands each report to the one installed sink, after logging it if something is missing.
 */
#include "engine/base/Events.h"

#include <string>

#include "engine/base/Log.h"

namespace eng {

namespace {
EventSink* installedSink = nullptr;
}

void EventSink::install(EventSink* sink) {
    // The sink is not owned; null stops the forwarding.
    installedSink = sink;
}

void reportEvent(EventKind kind, std::string_view name) {
    if (kind == EventKind::Missing) logLine(LogLevel::Warning, "missing", name);
    if (installedSink) installedSink->record(kind, name);
}

}  // namespace eng
