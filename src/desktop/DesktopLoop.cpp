/*
 * Drives the game from one loop: each pass sleeps until a step is due or an event comes, drains
 * the event queue, then hands the measured time to the director and shows the frame. Quit and
 * window events are taken first, then shortcuts, then an open dialog, and only what is left
 * reaches the game's input. Focus and minimising together decide whether the game is in the
 * background, where no steps run. last_ marks the moment up to which time has been handed on, so
 * it is set anew wherever a span must be skipped.
 */
#include "desktop/DesktopLoop.h"

#include <cxxabi.h>
#include <cmath>
#include <memory>
#include <typeinfo>

#include "app/GameApplication.h"
#include "desktop/DesktopDialogKeys.h"
#include "desktop/Trace.h"
#include "engine/director/Director.h"
#include "play/GameScene.h"
#include "play/StageLayer.h"

namespace jiffy::desktop {

using eng::Director;

namespace {
std::chrono::steady_clock::time_point now() {
    return std::chrono::steady_clock::now();
}
}  // namespace

DesktopLoop::DesktopLoop(Window& window, DesktopHost& host)
    : window_(window), host_(host), input_(Director::shared().input()), frame_(window.sdlRenderer()) {
    eng::Texture::setUploadTarget(window.sdlRenderer());  // preloaded pictures upload as they arrive
}

int DesktopLoop::run() {
    // The director and the input need the window's sizes before the first event or frame. last_
    // must be set too, or the first step would count from the clock's epoch.
    syncFrameSize();
    last_ = now();
    while (!quit_) {
        if (background_) {
            SDL_Event event;
            if (SDL_WaitEvent(&event)) handle(event);
            handlePending();
            continue;
        }
        waitForStep();
        handlePending();
        // Either call above may have handled a focus loss or a quit, so both flags are read again
        // before the game gets more time.
        if (!background_ && !quit_) runDueSteps();
        if (host_.quitRequested()) quit_ = true;
    }
    return 0;
}

void DesktopLoop::handlePending() {
    SDL_Event event;
    while (!quit_ && SDL_PollEvent(&event)) handle(event);
}

void DesktopLoop::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            quit_ = true;
            return;
        case SDL_WINDOWEVENT:
            onWindowEvent(event.window);
            return;
        // Shortcuts are tried ahead of the dialog and the background test, so F11 and Ctrl+Q work
        // with a dialog open.
        case SDL_KEYDOWN:
            if (onShortcut(event.key)) return;
            break;
        default:
            break;
    }
    if (!background_ && !routeToDialog(event)) input_.handle(event);
}

// Gives true for every event while a dialog is open, even those it ignores, so that touches and
// mouse motion do not reach the game. dialogShown_ limits the release of fingers to the first
// event that finds a dialog open, until an event finds none.
bool DesktopLoop::routeToDialog(const SDL_Event& event) {
    DialogStack& dialogs = host_.dialogs();
    if (!dialogs.isOpen()) {
        dialogShown_ = false;
        return false;
    }
    if (!dialogShown_) input_.releaseAll();  // the fingers on the game end as the dialog opens
    dialogShown_ = true;
    switch (event.type) {
        case SDL_KEYDOWN:
            if (const auto key = dialogKeyFor(event.key.keysym.sym); key && !event.key.repeat)
                dialogs.key(*key);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT)
                dialogs.pointerDown(input_.designPoint(float(event.button.x), float(event.button.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT)
                dialogs.pointerUp(input_.designPoint(float(event.button.x), float(event.button.y)));
            break;
        default:
            break;
    }
    return true;
}

bool DesktopLoop::onShortcut(const SDL_KeyboardEvent& event) {
    // A held F11 would otherwise flip the window back and forth with each key repeat.
    if (event.repeat) return false;
    if (event.keysym.sym == SDLK_F11) {
        window_.toggleFullscreen();
        trace("fullscreen");
        return true;
    }
    if (event.keysym.sym == SDLK_q && (event.keysym.mod & KMOD_CTRL)) {
        quit_ = true;
        return true;
    }
    return false;
}

void DesktopLoop::onWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        // SDL sends this for size changes made by the program as well as by the user, so the full
        // screen switch is covered too.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            syncFrameSize();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focused_ = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focused_ = true;
            break;
        // Not HIDDEN/SHOWN: X11 sends a hide and show while a window first maps.
        case SDL_WINDOWEVENT_MINIMIZED:
            minimised_ = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
            minimised_ = false;
            break;
        case SDL_WINDOWEVENT_CLOSE:
            quit_ = true;
            break;
        default:
            break;
    }
    updateLife();
}

// The game comes back only when the window is both focused and not minimised. Minimising can bring
// two events, a focus loss and the minimise itself; the second finds the state unchanged and
// returns, so the game enters the background once.
void DesktopLoop::updateLife() {
    const bool away = !focused_ || minimised_;
    if (away == background_) return;
    background_ = away;
    if (away) {
        input_.releaseAll();
        // No step runs while away, so the finger releases are delivered here, ahead of
        // enterBackground, instead of waiting for the return.
        Director::shared().deliverPendingInput();
        GameApplication::shared().enterBackground();
        trace("background");
    } else {
        GameApplication::shared().enterForeground();
        last_ = now();  // the time away never reaches the game
        trace("foreground");
    }
}

// On a high-density display the two sizes differ, say 400 by 300 units for 800 by 600 pixels. The
// director works in pixels, while the input needs both to convert mouse positions.
void DesktopLoop::syncFrameSize() {
    int width = 0, height = 0, pixelWidth = 0, pixelHeight = 0;
    window_.size(width, height);
    window_.pixelSize(pixelWidth, pixelHeight);
    Director::shared().setFramePixels(pixelWidth, pixelHeight);
    input_.setWindowSize(width, height, pixelWidth, pixelHeight);
}

// The director's time to the next step counts from last_, so what has passed since is taken off.
// With 16.7 ms to go and 10 ms gone, 6.7 ms are left and the wait is 7 ms: rounding down would
// wake too early and, under 1 ms, make the loop spin.
void DesktopLoop::waitForStep() {
    const double elapsed = std::chrono::duration<double>(now() - last_).count();
    const double wait = Director::shared().timeToNextStep() - elapsed;
    if (wait <= 0) return;
    SDL_Event event;
    // The wait takes the event off the queue, so it must be handled here; handlePending would not
    // see it.
    if (SDL_WaitEventTimeout(&event, int(std::ceil(wait * 1000.0)))) handle(event);
}

void DesktopLoop::runDueSteps() {
    // One clock reading both ends this span and starts the next, so no time is lost between them.
    // The tilt moves first, so the steps below see the new reading.
    const TimePoint t = now();
    const double seconds = std::chrono::duration<double>(t - last_).count();
    last_ = t;
    input_.advanceTilt(seconds);
    auto& director = Director::shared();
    // Clearing a frame that is not shown costs little; the director says whether a step drew it.
    frame_.beginFrame();
    const int steps = director.advance(seconds, &frame_);
    // A pass without a step is not presented and the picture on screen stays. While the director
    // is paused the frame is still shown, so an open dialog goes on being drawn.
    if (steps == 0 && !director.isPaused()) return;
    host_.dialogs().draw(frame_);
    frame_.endFrame();
    if (!firstFrameShown_) {
        firstFrameShown_ = true;
        trace("first frame");
    }
    if (traceEnabled()) traceScreen();
}

namespace {

std::string classNameOf(const eng::Node& node) {
    int status = 0;
    // The demangler allocates its result with malloc, hence free as the deleter. If it fails, the
    // raw type name is used.
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(node).name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? name.get() : typeid(node).name();
}

// The play host of the screen: a layer of the scene, or inside the arcade screen.
const GameScene* playHostIn(const eng::Node& node, int depth) {
    // Searches depth first and gives the first match. A depth of 2 covers the node itself, its
    // children and their children.
    if (const auto* host = dynamic_cast<const GameScene*>(&node)) return host;
    if (depth == 0) return nullptr;
    for (const eng::Node* child : node.children())
        if (const GameScene* host = playHostIn(*child, depth - 1)) return host;
    return nullptr;
}

}  // namespace

// Which screen shows and, during a play, the stage and its state, each line when it changes.
void DesktopLoop::traceScreen() {
    const eng::Scene* scene = Director::shared().runningScene();
    if (!scene || scene->children().empty()) return;
    const std::string screen = classNameOf(*scene->children().front());
    if (screen != tracedScreen_) {
        tracedScreen_ = screen;
        trace("screen {}", screen);
    }
    const GameScene* host = playHostIn(*scene, 2);
    const StageLayer* stage = host ? host->getStage() : nullptr;
    // Without a stage the pair is 0, 0, so leaving a play resets the record without a line, and
    // stage 3 in state 1 is traced again when it is next entered.
    const std::pair<int, int> play =
        stage ? std::pair{host->getStageNumber(), int(stage->gameStatus)} : std::pair{0, 0};
    if (play != tracedPlay_) {
        tracedPlay_ = play;
        if (stage) trace("stage {} state {}", play.first, play.second);
    }
}

}  // namespace jiffy::desktop
