/*
 * Keeps the reported platform in one process-wide variable, Android until a caller sets another.
 */
#include "engine/platform/TargetPlatform.h"

namespace eng {

namespace {
TargetPlatform current = TargetPlatform::Android;
}

TargetPlatform targetPlatform() {
    return current;
}

void setTargetPlatform(TargetPlatform platform) {
    current = platform;
}

}  // namespace eng
