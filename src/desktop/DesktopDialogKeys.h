#pragma once

#include <SDL.h>

#include <optional>

#include "desktop/DesktopDialog.h"

namespace jiffy::desktop {

// Enter and Space answer the chosen button (at first the last, default one), Esc the first
// (cancel); the arrow keys and Tab move the choice.
std::optional<DialogKey> dialogKeyFor(SDL_Keycode key);

}  // namespace jiffy::desktop
