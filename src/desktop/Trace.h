#pragma once

#include <string_view>

#include <fmt/format.h>

namespace jiffy::desktop {

// With JIFFY_TRACE=1 in the environment, the front writes one line to standard error for each
// input event it hands to the game, each change between foreground and background, and the first
// frame shown, so that a script driving the window can tell what arrived. Lines start "trace: ".
bool traceEnabled();
void setTraceEnabled(bool on);
void traceLine(std::string_view text);

template <class... Args>
void trace(fmt::format_string<Args...> format, Args&&... args) {
    if (traceEnabled()) traceLine(fmt::format(format, std::forward<Args>(args)...));
}

}  // namespace jiffy::desktop
