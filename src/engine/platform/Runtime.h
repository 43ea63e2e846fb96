#pragma once

#include <string>

namespace eng {

// What a front tells the engine before the game launches.
struct RuntimeConfig {
    std::string packageRoot;     // the asset package folder (holds package.json)
    std::string saveDir;         // the writable folder: the saved state and caches live here
    bool silent = false;         // no sound device wanted (playtest, tests)
    bool offline = false;        // no request leaves the machine (playtest)
    bool throwawaySave = false;  // the save folder goes at the end: no waiting for the disk (playtest)
};

struct RuntimeStart {
    bool ok = false;
    std::string problem;  // why it failed, one line for the user
    std::string notice;   // something the user should hear of (a damaged save set aside)
};

// Brings up the engine's services in order: files, the saved state, sound, HTTP, and the director's
// input phase. The saved state is "save.sqlite" in the save folder.
RuntimeStart startRuntime(const RuntimeConfig& config);

// Ends the running scene and stops the services, before the process (or SDL) goes away.
void stopRuntime();

// True when `dir` holds an asset package.
bool isPackageDir(const std::string& dir);

}  // namespace eng
