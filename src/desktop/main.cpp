// The desktop front: the game in a window, the mouse and keyboard as fingers and tilt.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <variant>

#include <fmt/format.h>

#include "app/GameApplication.h"
#include "desktop/DesktopHost.h"
#include "desktop/DesktopLoop.h"
#include "desktop/DesktopOptions.h"
#include "desktop/Paths.h"
#include "desktop/Window.h"
#include "engine/platform/Runtime.h"

namespace {

using namespace jiffy::desktop;

constexpr int kExitNoDisplay = 2;
constexpr int kExitNoPackage = 3;
constexpr int kExitNoSaves = 4;

void say(const std::string& line) {
    std::fputs(fmt::format("jiffy: {}\n", line).c_str(), stderr);
}

// The asset package's folder, or empty after saying where it was looked for.
std::string findAssetPackage() {
    const auto candidates = packageCandidates(executableDir());
    if (auto found = findPackage(candidates)) return found->string();
    std::string places;
    for (const auto& dir : candidates)
        places += fmt::format("{}{}", places.empty() ? "" : " and ", dir.string());
    say(fmt::format("no asset package found (looked in {}); build it with ./play or cmake --build", places));
    return {};
}

std::filesystem::path saveDirOf(const DesktopOptions& options) {
    return options.saveDir.empty() ? defaultSaveDir() : options.saveDir;
}

// Files, saved state, sound and HTTP. Problems and notices (a damaged save set aside) reach stderr.
bool startServices(const std::string& package, const DesktopOptions& options) {
    eng::RuntimeConfig config;
    config.packageRoot = package;
    config.saveDir = saveDirOf(options).string();
    const eng::RuntimeStart start = eng::startRuntime(config);
    if (!start.notice.empty()) say(start.notice);
    if (!start.ok) say(start.problem);
    return start.ok;
}

// Starts SDL's video on a real display; gives what went wrong, or nothing. SDL falls back to a
// window nobody sees when there is no display: that counts as none unless SDL_VIDEODRIVER asks for it.
std::string startVideo() {
    const bool driverChosen = std::getenv("SDL_VIDEODRIVER") != nullptr;
    const char* display = std::getenv("DISPLAY");
    std::string unreachable =
        display ? fmt::format("the display \"{}\" cannot be reached", display) : "DISPLAY is not set";
    // Without a runtime folder there is no Wayland session, and trying one only prints noise.
    if (!driverChosen && !std::getenv("XDG_RUNTIME_DIR")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,kmsdrm");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return unreachable;
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    if (driverChosen || (driver != "offscreen" && driver != "dummy")) return {};
    SDL_Quit();
    return unreachable;
}

int play(const DesktopOptions& options) {
    const std::string package = findAssetPackage();
    if (package.empty()) return kExitNoPackage;
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches arrive as fingers, not also as a mouse
    if (const std::string problem = startVideo(); !problem.empty()) {
        say(fmt::format("cannot open a window: {}; is a display available?", problem));
        return kExitNoDisplay;
    }
    std::string error;
    auto window = Window::open(options.fullscreen, error);
    if (!window) {
        say(fmt::format("cannot open a window: {}; is a display available?", error));
        SDL_Quit();
        return kExitNoDisplay;
    }
    int code = kExitNoSaves;
    DesktopHost host({.musicOn = options.musicOn, .saveDir = saveDirOf(options), .openLink = {}});
    if (startServices(package, options)) {
        jiffy::HostBridge::install(&host);
        GameApplication::shared().launch();
        code = DesktopLoop(*window, host).run();
    }
    eng::stopRuntime();
    jiffy::HostBridge::install(nullptr);
    window.reset();
    SDL_Quit();
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    auto parsed = parseOptions(argc, argv);
    if (const int* code = std::get_if<int>(&parsed)) return *code;
    setDesktopOptions(std::get<DesktopOptions>(parsed));
    return play(desktopOptions());
}
