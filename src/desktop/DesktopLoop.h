#pragma once

#include <SDL.h>

#include <chrono>

#include "desktop/DesktopInput.h"
#include "desktop/Window.h"
#include "engine/render/Canvas.h"

namespace jiffy::desktop {

// The desktop's main loop. Sleeps until the next logic step is due or an event arrives; reads all
// input just before the step that handles it, and shows that step's frame at once. Losing focus or
// being minimised sends the game to the background (fingers cancelled first); the loop then blocks
// until the window comes back, and the time away never reaches the game.
class DesktopLoop {
  public:
    explicit DesktopLoop(Window& window);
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

    Window& window_;
    DesktopInput input_;
    eng::Canvas frame_;
    TimePoint last_;
    bool quit_ = false;
    bool focused_ = true, minimised_ = false, background_ = false;
    bool firstFrameShown_ = false;
};

}  // namespace jiffy::desktop
