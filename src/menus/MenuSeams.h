#pragma once

namespace jiffy::menus {

// Hands the menu screens to the lower layers' seams: the title, settings, arcade and arcade
// game-over screens that the play's screens open, and the way to stage selection. Run once at
// start-up, before the first scene; running it again changes nothing.
void installMenuScreens();

}  // namespace jiffy::menus
