/*
 * Keeps the one engine in use and the book of what is playing, without making a sound itself.
 * Calls change the state here and pass through virtual hooks that a device overrides. Effects live
 * in a map by id and leave it when stopped, when their file is unloaded, or at a later clean-up
 * once they no longer sound. Music is just two flags, on and paused.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>

#include "engine/base/Events.h"
#include "engine/platform/FileUtils.h"

namespace eng {

namespace {

// Being local to the function, the pointer is set up on first use and does not depend on the order
// in which other statics are built.
std::unique_ptr<AudioEngine>& installed() {
    static std::unique_ptr<AudioEngine> engine;
    return engine;
}

float clampVolume(float volume) {
    return std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace

AudioEngine& AudioEngine::shared() {
    auto& engine = installed();
    if (!engine) engine = std::make_unique<SilentAudio>();
    return *engine;
}

// Destroys the engine in use before, so a reference got earlier from shared() must not be kept
// across this call.
void AudioEngine::install(std::unique_ptr<AudioEngine> engine) {
    installed() = std::move(engine);
}

std::string SilentAudio::locate(const std::string& file) const {
    std::string path = FileUtils::shared().fullPathForFilename(file);
    if (path.empty()) reportEvent(EventKind::Missing, file);
    return path;
}

SilentAudio::Effect* SilentAudio::findEffect(int id) {
    auto it = effects_.find(id);
    return it == effects_.end() ? nullptr : &it->second;
}

void SilentAudio::forgetFinishedEffects() {
    // A paused effect stays, whatever the device says of it, so that its id can still be resumed.
    std::erase_if(effects_, [this](const auto& entry) {
        return !entry.second.paused && !effectSounds(entry.first, entry.second);
    });
}

void SilentAudio::preloadMusic(const std::string& file) {
    locate(file);
}

void SilentAudio::playMusic(const std::string& file, bool loop) {
    // Comes before the file is looked up, so a missing file still ends the old music.
    stopMusic();
    const std::string path = locate(file);
    if (path.empty()) return;
    startMusicSound(path, loop);
    musicOn_ = true;
    reportEvent(EventKind::Music, file);
}

void SilentAudio::stopMusic() {
    if (musicOn_) stopMusicSound();
    musicOn_ = false;
    // Cleared too, or the next music would count as paused from its start.
    musicPaused_ = false;
}

void SilentAudio::pauseMusic() {
    if (!musicOn_ || musicPaused_) return;
    holdMusicSound(true);
    musicPaused_ = true;
}

void SilentAudio::resumeMusic() {
    if (!musicOn_ || !musicPaused_) return;
    holdMusicSound(false);
    musicPaused_ = false;
}

bool SilentAudio::isMusicPlaying() const {
    return musicOn_ && !musicPaused_ && musicSounds();
}

void SilentAudio::setMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    applyMusicVolume(musicVolume_);
}

int SilentAudio::playEffect(const std::string& file, bool loop) {
    // Taken before anything can fail, so a missing file uses up an id as well.
    const int id = nextId_++;
    forgetFinishedEffects();
    const std::string path = locate(file);
    if (path.empty()) return id;
    // The insertion succeeds only for a name not yet loaded, so the sound is loaded once however
    // often it plays.
    if (loaded_.emplace(file, path).second) loadSound(path);
    Effect& effect = effects_[id] = Effect{file, path, loop, false};
    startEffectSound(id, effect);
    reportEvent(EventKind::Effect, file);
    return id;
}

void SilentAudio::stopEffect(int id) {
    if (!findEffect(id)) return;
    stopEffectSound(id);
    effects_.erase(id);
}

void SilentAudio::pauseEffect(int id) {
    Effect* effect = findEffect(id);
    // An effect that has ended must not be marked as paused, or forgetFinishedEffects() would keep
    // it for good.
    if (!effect || effect->paused || !effectSounds(id, *effect)) return;
    holdEffectSound(id, true);
    effect->paused = true;
}

void SilentAudio::resumeEffect(int id) {
    Effect* effect = findEffect(id);
    if (!effect || !effect->paused) return;
    holdEffectSound(id, false);
    effect->paused = false;
}

void SilentAudio::pauseAllEffects() {
    forgetFinishedEffects();
    // pauseEffect() changes a flag but not the map, so the loop stays valid.
    for (const auto& [id, effect] : effects_) pauseEffect(id);
}

void SilentAudio::resumeAllEffects() {
    for (const auto& [id, effect] : effects_) resumeEffect(id);
}

void SilentAudio::stopAllEffects() {
    // Calls the hook directly, because stopEffect() would erase entries from the map being walked.
    for (const auto& [id, effect] : effects_) stopEffectSound(id);
    effects_.clear();
}

void SilentAudio::preloadEffect(const std::string& file) {
    if (loaded_.contains(file)) return;
    const std::string path = locate(file);
    if (path.empty()) return;
    loaded_.emplace(file, path);
    loadSound(path);
}

void SilentAudio::unloadEffect(const std::string& file) {
    auto loaded = loaded_.find(file);
    if (loaded == loaded_.end()) return;
    // The sound must be silent before its samples go.
    for (auto it = effects_.begin(); it != effects_.end();) {
        if (it->second.file != file) {
            ++it;
            continue;
        }
        stopEffectSound(it->first);
        it = effects_.erase(it);
    }
    // The entry goes last, as it holds the path the hook needs.
    unloadSound(loaded->second);
    loaded_.erase(loaded);
}

void SilentAudio::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    applyEffectsVolume(effectsVolume_);
}

bool SilentAudio::isEffectPlaying(int id) const {
    auto it = effects_.find(id);
    return it != effects_.end() && !it->second.paused && effectSounds(id, it->second);
}

// A file appears once for each looping effect, so twice if it was started twice.
std::vector<std::string> SilentAudio::loopingEffects() const {
    std::vector<std::string> files;
    for (const auto& [id, effect] : effects_)
        if (effect.loop && (effect.paused || effectSounds(id, effect))) files.push_back(effect.file);
    return files;
}

}  // namespace eng
