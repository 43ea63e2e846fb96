/*
 * Prints tagged lines to standard error unless they fall below a process-wide threshold.
 */
#include "engine/base/Log.h"

#include <cstdio>
#include <cstdlib>

namespace eng {

namespace {

LogLevel initialLevel() {
    // Only the presence of the variable counts: JIFFY_DEBUG=0 also turns debug lines on.
    return std::getenv("JIFFY_DEBUG") ? LogLevel::Debug : LogLevel::Info;
}

LogLevel threshold = initialLevel();

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

}  // namespace

void setLogLevel(LogLevel level) {
    threshold = level;
}

void logLine(LogLevel level, std::string_view tag, std::string_view text) {
    // Relies on the enumerators being declared in rising severity; a line at the threshold itself
    // is printed.
    if (level < threshold) return;
    fmt::print(stderr, "[{}] {}: {}\n", levelName(level), tag, text);
}

}  // namespace eng
