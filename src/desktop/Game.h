#pragma once

namespace jiffy::desktop {

// The game as the front sees it: started once, sent to the background and brought back.
void launchGame();
void gameToBackground();
void gameToForeground();
void endGame();

}  // namespace jiffy::desktop
