#include "core/SoundManager.h"

#include <map>
#include <optional>

#include "core/PlayEffectChecker.h"
#include "engine/audio/AudioEngine.h"
#include "host/ProjUtil.h"

namespace {

bool musicOn = true;
bool effectsOn = true;

// Set up by initSoundManager and released by deleteSoundManager. Held by a plain pointer so that
// nothing is released while the process exits, after the engine's services are gone.
struct Members {
    std::map<std::string, unsigned int> soundIdsByFile;  // read by stop-by-name; nothing writes it
    eng::Ref<PlayEffectChecker> checker = PlayEffectChecker::create();
};
Members* members = nullptr;

eng::AudioEngine& audio() {
    return eng::AudioEngine::shared();
}

// The volume of a level 1 to 3; nothing for other levels.
std::optional<float> volumeOfLevel(SOUND_VOLUME level) {
    switch (level) {
        case SOUND_VOLUME_LOW:
            return 1.0f / 3.0f;
        case SOUND_VOLUME_MIDDLE:
            return 2.0f / 3.0f;
        case SOUND_VOLUME_HIGH:
            return 1.0f;
        default:
            return std::nullopt;
    }
}

// On the throttled device, whether the checker holds this effect back (one host query a call).
bool heldBackByThrottle() {
    if (!ProjUtil::isSamsungS2()) return false;
    return members && members->checker->isPlaying();
}

}  // namespace

void SoundManager::initSoundManager() {
    audio();
    if (!members) members = new Members;
}

void SoundManager::deleteSoundManager() {
    delete members;
    members = nullptr;
}

void SoundManager::preloadBackgroundMusic(const std::string& file) {
    if (musicOn) audio().preloadMusic(file);
}

void SoundManager::playBackgroundMusic(const std::string& file) {
    if (musicOn) audio().playMusic(file, true);
}

void SoundManager::stopBackgroundMusic() {
    audio().stopMusic();
}

void SoundManager::pauseBackgroundMusic() {
    audio().pauseMusic();
}

void SoundManager::resumeBackgroundMusic() {
    if (musicOn) audio().resumeMusic();
}

void SoundManager::preloadEffect(const std::string& file) {
    audio().preloadEffect(file);
}

void SoundManager::unloadEffect(const std::string& file) {
    if (ProjUtil::isSamsungS2()) audio().unloadEffect(file);
}

unsigned int SoundManager::playEffect(const std::string& file, bool loop) {
    // The throttle is asked before the switch: its window opens even when effects are off.
    if (heldBackByThrottle()) return 0;
    if (!effectsOn) return 0;
    return unsigned(audio().playEffect(file, loop));
}

void SoundManager::stopEffect(unsigned int soundId) {
    audio().stopEffect(int(soundId));
}

void SoundManager::stopEffect(const std::string& file) {
    if (!members) return;
    const auto found = members->soundIdsByFile.find(file);
    if (found != members->soundIdsByFile.end()) stopEffect(found->second);
}

void SoundManager::stopAllEffects() {
    audio().stopAllEffects();
}

void SoundManager::setBackgroundMusicVolume(float volume) {
    audio().setMusicVolume(volume);
}

void SoundManager::setEffectsVolume(float volume) {
    audio().setEffectsVolume(volume);
}

void SoundManager::setVolumeMusic(SOUND_VOLUME level) {
    musicOn = level > SOUND_VOLUME_OFF;
    if (const auto volume = volumeOfLevel(level)) setBackgroundMusicVolume(*volume);
}

void SoundManager::setVolumeEffect(SOUND_VOLUME level) {
    effectsOn = level > SOUND_VOLUME_OFF;
    if (const auto volume = volumeOfLevel(level)) setEffectsVolume(*volume);
}
