#include "engine/platform/Runtime.h"

#include <filesystem>
#include <memory>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/audio/AudioEngine.h"
#include "engine/audio/MixerAudio.h"
#include "engine/director/Director.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/PackageFiles.h"
#include "engine/store/KeyValueStore.h"

namespace eng {

namespace {
constexpr const char* kSaveFile = "save.sqlite";
bool httpHooked = false;

// Pictures come and go by the megabyte. After the first such block is freed, glibc raises the size
// from which it maps blocks of their own, so later pictures live in the heap, whose freed middle
// is seldom given back: over a hundred plays the game grew by more than it holds. A fixed
// threshold keeps every block of a picture's size in a mapping of its own, returned when freed.
void returnFreedPicturesToTheSystem() {
#if defined(__GLIBC__)
    constexpr int kOwnMappingFrom = 256 * 1024;
    mallopt(M_MMAP_THRESHOLD, kOwnMappingFrom);
#endif
}
}  // namespace

bool isPackageDir(const std::string& dir) {
    std::error_code error;
    return !dir.empty() &&
           std::filesystem::is_regular_file(std::filesystem::path(dir) / "package.json", error);
}

RuntimeStart startRuntime(const RuntimeConfig& config) {
    returnFreedPicturesToTheSystem();
    RuntimeStart start;
    if (!isPackageDir(config.packageRoot)) {
        start.problem = "no asset package at " + config.packageRoot;
        return start;
    }
    auto& files = FileUtils::shared();
    setPackageRoot(std::filesystem::absolute(config.packageRoot).lexically_normal().string());
    if (!files.setWritablePath(config.saveDir)) {
        start.problem = "cannot use the save folder " + config.saveDir;
        return start;
    }
    KeyValueStore::OpenOptions saveOptions;
    saveOptions.synced = !config.throwawaySave;
    const auto opened = KeyValueStore::shared().open(files.getWritablePath() + kSaveFile, saveOptions);
    if (!opened.ok || !opened.setAsidePath.empty()) start.notice = opened.message;

    if (config.silent)
        AudioEngine::install(std::make_unique<SilentAudio>());
    else
        AudioEngine::install(std::make_unique<MixerAudio>());

    HttpClient::shared().setOffline(config.offline);
    if (!httpHooked) {
        Director::shared().addInputPhaseHook([] { HttpClient::shared().dispatchCompleted(); });
        httpHooked = true;
    }
    start.ok = true;
    return start;
}

void stopRuntime() {
    Director::shared().reset();
    HttpClient::shared().shutdown();
    AudioEngine::install(nullptr);
    KeyValueStore::shared().flush();
    KeyValueStore::shared().close();
}

}  // namespace eng
