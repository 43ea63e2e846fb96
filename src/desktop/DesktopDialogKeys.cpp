/*
 * Maps SDL key codes to the keys of DialogStack, with Up acting as Left and Down as Right.
 */
#include "desktop/DesktopDialogKeys.h"

namespace jiffy::desktop {

std::optional<DialogKey> dialogKeyFor(SDL_Keycode key) {
    switch (key) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_SPACE:
            return DialogKey::Confirm;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return DialogKey::Cancel;
        case SDLK_LEFT:
        case SDLK_UP:
            return DialogKey::Previous;
        case SDLK_RIGHT:
        case SDLK_DOWN:
        case SDLK_TAB:
            return DialogKey::Next;
        default:
            // No value means the key has no use in a dialog.
            return std::nullopt;
    }
}

}  // namespace jiffy::desktop
