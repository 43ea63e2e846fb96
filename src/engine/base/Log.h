#pragma once

#include <string_view>

#include <fmt/format.h>

namespace eng {

enum class LogLevel { Debug, Info, Warning, Error };

// One line to the log (standard error on the desktop), with a short tag.
void logLine(LogLevel level, std::string_view tag, std::string_view text);

// Formats with fmt, never with printf: outside text is never a format.
template <class... Args>
void log(LogLevel level, std::string_view tag, fmt::format_string<Args...> format, Args&&... args) {
    logLine(level, tag, fmt::format(format, std::forward<Args>(args)...));
}

// Lines below this level are dropped; Info by default, Debug when JIFFY_DEBUG is set.
void setLogLevel(LogLevel level);

}  // namespace eng
