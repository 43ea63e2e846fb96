#pragma once

#include <string>
#include <utility>

#include <SDL.h>

#include <chrono>

#include "desktop/DesktopHost.h"
#include "desktop/DesktopInput.h"
#include "desktop/Window.h"
#include "engine/render/Canvas.h"

namespace jiffy::desktop {

// The desktop's main loop. Sleeps until the next logic step is due or an event arrives; reads all
// input just before the step that handles it, and shows that step's frame at once. Losing focus or
// being minimised sends the game to the background (fingers cancelled first); the loop then blocks
// until the window comes back, and the time away never reaches the game.
// While one of the host's dialogs is open, mouse and keys go to the dialog only (the game's
// fingers are let go when it opens) and the dialog is drawn over each frame; the game runs on
// behind it, as behind a phone's dialog. Closing the window quits at once, dialog or not.
class DesktopLoop {
  public:
    DesktopLoop(Window& window, DesktopHost& host);
    // Runs until the window is closed or Ctrl+Q; gives the exit code.
    int run();

  private:
    using TimePoint = std::chrono::steady_clock::time_point;

    void handle(const SDL_Event& event);
    void handlePending();
    void onWindowEvent(const SDL_WindowEvent& event);
    bool onShortcut(const SDL_KeyboardEvent& event);
    void syncFrameSize();
    void updateLife();
    void waitForStep();
    void runDueSteps();
    bool routeToDialog(const SDL_Event& event);

    Window& window_;
    DesktopHost& host_;
    bool dialogShown_ = false;
    DesktopInput input_;
    eng::Canvas frame_;
    TimePoint last_;
    bool quit_ = false;
    bool focused_ = true, minimised_ = false, background_ = false;
    bool firstFrameShown_ = false;
    void traceScreen();
    std::string tracedScreen_;
    std::pair<int, int> tracedPlay_{0, 0};
};

}  // namespace jiffy::desktop
