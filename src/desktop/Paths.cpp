/*
 * Works out the folders for saves, for the asset package and for the executable. It only builds
 * and probes paths; no folder is created here.
 */
#include "desktop/Paths.h"

#include <SDL.h>

#include <cstdlib>
#include <system_error>

namespace jiffy::desktop {

namespace fs = std::filesystem;

namespace {
bool isSet(const char* value) {
    return value && *value;
}
}  // namespace

fs::path defaultSaveDir(const char* xdgDataHome, const char* home) {
    if (isSet(xdgDataHome)) return fs::path(xdgDataHome) / "jiffy";
    if (isSet(home)) return fs::path(home) / ".local" / "share" / "jiffy";
    return {"jiffy-data"};
}

fs::path defaultSaveDir() {
    return defaultSaveDir(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

std::vector<fs::path> packageCandidates(const fs::path& exeDir) {
    // The ".." is folded in the text alone, without reading the disk: /opt/bin gives
    // /opt/share/jiffy/package.
    return {exeDir / "package", (exeDir / ".." / "share" / "jiffy" / "package").lexically_normal()};
}

std::optional<fs::path> findPackage(const std::vector<fs::path>& candidates) {
    for (const auto& dir : candidates) {
        // With an error code the check does not throw, so a folder that cannot be read counts as
        // no match.
        std::error_code error;
        if (fs::is_regular_file(dir / "package.json", error)) return dir;
    }
    return std::nullopt;
}

fs::path executableDir() {
    // SDL allocates this string and the caller must free it. On null the working directory stands
    // in.
    char* base = SDL_GetBasePath();
    if (!base) return fs::current_path();
    fs::path dir(base);
    SDL_free(base);
    return dir;
}

}  // namespace jiffy::desktop
