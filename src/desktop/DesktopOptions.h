#pragma once

#include <filesystem>
#include <string>
#include <variant>

namespace jiffy::desktop {

// What the command line chose. The host bridge reads musicOn for the game's music switch.
struct DesktopOptions {
    bool fullscreen = false;
    bool musicOn = true;
    std::filesystem::path saveDir;  // empty: the XDG data folder
};

// The options in force for this run (set once by main).
const DesktopOptions& desktopOptions();
void setDesktopOptions(DesktopOptions options);

// The controls, as --help lists them.
std::string controlsText();

// Parses the command line. Gives the options, or the exit code when the program should stop here
// (--help and --version print and give 0; a bad argument prints why and gives non-zero).
std::variant<DesktopOptions, int> parseOptions(int argc, char** argv);

}  // namespace jiffy::desktop
