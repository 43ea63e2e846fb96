/*
 * Keeps one process-wide switch, read from JIFFY_TRACE during static initialization and changeable
 * at run time, and writes flushed trace lines to stderr whatever the switch says.
 */
#include "desktop/Trace.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace jiffy::desktop {

namespace {
bool enabledFromEnvironment() {
    const char* value = std::getenv("JIFFY_TRACE");
    // Unset, empty and exactly "0" mean off; other text, even "false" or "00", means on.
    return value && *value && std::string_view(value) != "0";
}
bool enabled = enabledFromEnvironment();
}  // namespace

bool traceEnabled() {
    return enabled;
}
void setTraceEnabled(bool on) {
    enabled = on;
}

void traceLine(std::string_view text) {
    std::string line = fmt::format("trace: {}\n", text);
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

}  // namespace jiffy::desktop
