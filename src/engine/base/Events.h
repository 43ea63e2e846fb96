#pragma once

#include <string_view>

namespace eng {

// What the engine reports of what it does, for tools that watch a play (playtest's `events`).
enum class EventKind {
    Effect,   // a sound effect started; name is the file the game asked for
    Music,    // background music started
    Host,     // a call into the platform host; name is the method
    Http,     // an HTTP request left; name is the address
    Missing,  // a picture, sound, font, glyph or text key was needed and is not there
};

class EventSink {
  public:
    virtual ~EventSink() = default;
    virtual void record(EventKind kind, std::string_view name) = 0;

    // Where reports go; by default nowhere. Missing things are also logged.
    static void install(EventSink* sink);
};

void reportEvent(EventKind kind, std::string_view name);

}  // namespace eng
