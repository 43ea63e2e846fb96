#pragma once

#include <SDL.h>

#include <memory>
#include <string>

namespace jiffy::desktop {

// The game's one window: portrait, resizable, drawn at the display's own resolution.
class Window {
  public:
    // Share of the usable display height the window takes at start.
    static constexpr float kScreenShare = 0.9f;

    // Opens the window and its renderer; null with `error` set when there is no display.
    static std::unique_ptr<Window> open(bool fullscreen, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* sdlWindow() const { return window_; }
    SDL_Renderer* sdlRenderer() const { return renderer_; }
    Uint32 id() const { return SDL_GetWindowID(window_); }

    // Size in window coordinates (mouse events) and in drawable pixels.
    void size(int& width, int& height) const;
    void pixelSize(int& width, int& height) const;

    // Desktop full screen on and off.
    void toggleFullscreen();

  private:
    Window(SDL_Window* window, SDL_Renderer* renderer) : window_(window), renderer_(renderer) {}

    SDL_Window* window_;
    SDL_Renderer* renderer_;
};

}  // namespace jiffy::desktop
