#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace jiffy::desktop {

// Where saves go without --save-dir: $XDG_DATA_HOME/jiffy, else $HOME/.local/share/jiffy, else a
// folder "jiffy-data" in the working directory. Empty variables count as unset.
std::filesystem::path defaultSaveDir(const char* xdgDataHome, const char* home);
std::filesystem::path defaultSaveDir();

// Where the asset package may be, best first: beside the executable (the build tree), then the
// installed layout (<prefix>/bin/jiffy with <prefix>/share/jiffy/package).
std::vector<std::filesystem::path> packageCandidates(const std::filesystem::path& exeDir);
// The first candidate that holds a package (a folder with package.json).
std::optional<std::filesystem::path> findPackage(const std::vector<std::filesystem::path>& candidates);

// The folder of the running executable, from any working directory.
std::filesystem::path executableDir();

}  // namespace jiffy::desktop
