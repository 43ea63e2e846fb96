/*
 * Throttles with a flag and a timer: the isPlaying call that answers false sets busy_ and
 * schedules canPlay, which clears it; calls in between just answer true.
 */
#include "core/PlayEffectChecker.h"

#include "engine/base/Log.h"

namespace {
constexpr const char* kLogTag = "Sound";
}

bool PlayEffectChecker::init() {
    onEnter();
    return true;
}

bool PlayEffectChecker::isPlaying() {
    if (busy_) return true;
    eng::logLine(eng::LogLevel::Debug, kLogTag, "Timer timerstart");
    busy_ = true;
    schedule(&PlayEffectChecker::canPlay, kWindowSeconds, kRepeats, 0);
    return false;
}

void PlayEffectChecker::canPlay(float /*elapsed*/) {
    eng::logLine(eng::LogLevel::Debug, kLogTag, "Timer canPlay");
    busy_ = false;
}
