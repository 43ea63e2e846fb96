/*
 * Creates the SDL window and its renderer as a pair, sized from the first display and the
 * Director's design frame, and destroys them together. SDL's video must be running from before
 * open() until the Window is gone.
 */
#include "desktop/Window.h"

#include <algorithm>
#include <cmath>

#include "engine/director/Director.h"

namespace jiffy::desktop {

namespace {

// The starting size: most of the usable display height, with the design frame's aspect.
void fittedSize(int& width, int& height) {
    // Starting values for when SDL cannot report the bounds: 800 high gives a 720 high window, and
    // a 320 by 480 design frame would make it 480 wide.
    SDL_Rect usable{0, 0, 1280, 800};
    SDL_GetDisplayUsableBounds(0, &usable);
    const eng::Size design = eng::Director::shared().designSize();
    height = std::max(1, int(float(usable.h) * Window::kScreenShare));
    width = std::max(1, int(std::lround(float(height) * design.width / design.height)));
}

}  // namespace

std::unique_ptr<Window> Window::open(bool fullscreen, std::string& error) {
    int width = 0, height = 0;
    fittedSize(width, height);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window =
        SDL_CreateWindow("Jiffy Fifty", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        error = SDL_GetError();
        // No Window owns the handle yet, so it is released here, after the error text is copied
        // because later SDL calls may replace it.
        SDL_DestroyWindow(window);
        return nullptr;
    }
    return std::unique_ptr<Window>(new Window(window, renderer));
}

Window::~Window() {
    // The renderer draws into the window, so it goes first.
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
}

void Window::size(int& width, int& height) const {
    SDL_GetWindowSize(window_, &width, &height);
}

void Window::pixelSize(int& width, int& height) const {
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) size(width, height);
}

void Window::toggleFullscreen() {
    // This flag contains the SDL_WINDOW_FULLSCREEN bit, so either kind of full screen counts as
    // full and goes back to windowed.
    const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace jiffy::desktop
