/*
 * Turns the command line into a DesktopOptions value and keeps the one copy in force for the run.
 * Parsing leaves that copy alone: the caller stores the result with setDesktopOptions, and until
 * then desktopOptions gives the defaults.
 */
#include "desktop/DesktopOptions.h"

#include <CLI/CLI.hpp>

#include "app/Version.h"

namespace jiffy::desktop {

namespace {
DesktopOptions current;
}

const DesktopOptions& desktopOptions() {
    return current;
}
void setDesktopOptions(DesktopOptions options) {
    current = std::move(options);
}

std::string controlsText() {
    return "Controls:\n"
           "  mouse, left button      a finger: press, drag, release\n"
           "  mouse, right button     two fingers, the second mirrored across the middle\n"
           "  touch screen            every finger counts\n"
           "  A S D  (or J K L)       a finger on the left, middle, right button, held with the key\n"
           "  arrow keys              tilt the phone (left/right, top edge up/down)\n"
           "  Shift + arrow keys      tilt it gently, for slow steering\n"
           "  Esc                     back\n"
           "  F11                     full screen on/off\n"
           "  Ctrl+Q                  quit\n";
}

std::variant<DesktopOptions, int> parseOptions(int argc, char** argv) {
    DesktopOptions options;
    // The parser writes straight into these locals and into options.fullscreen, so they must
    // outlive parse. mute is separate because the flag means the opposite of musicOn.
    bool mute = false;
    std::string saveDir;
    CLI::App app{"Jiffy Fifty: fifty quick stages, graded F to S.", "jiffy"};
    app.set_version_flag("--version", jiffy::versionText());
    app.add_flag("--fullscreen", options.fullscreen, "Start in full screen");
    app.add_flag("--mute", mute, "Start with the music switched off");
    app.add_option("--save-dir", saveDir, "Keep saves in DIR (default: $XDG_DATA_HOME/jiffy)")
        ->type_name("DIR");
    app.footer(controlsText());
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 reports --help and --version as exceptions of this type too; exit prints the right
        // text and gives the code for each case.
        return app.exit(e);
    }
    options.musicOn = !mute;
    options.saveDir = saveDir;
    return options;
}

}  // namespace jiffy::desktop
