#pragma once

namespace jiffy {

// The game's version, as the build stamps it.
const char* versionText();

}  // namespace jiffy
