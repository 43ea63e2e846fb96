#include "engine/platform/Runtime.h"

#include <filesystem>
#include <memory>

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
}  // namespace

bool isPackageDir(const std::string& dir) {
    std::error_code error;
    return !dir.empty() &&
           std::filesystem::is_regular_file(std::filesystem::path(dir) / "package.json", error);
}

RuntimeStart startRuntime(const RuntimeConfig& config) {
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
