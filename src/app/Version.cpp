/*
 * Hands out the version macro's text to callers at run time.
 */
#include "app/Version.h"

namespace jiffy {

const char* versionText() {
    return JIFFY_VERSION;
}

}  // namespace jiffy
