/*
 * Gives the silent engine its sound through SDL_mixer. The device opens at the first sound to load
 * or play; if that fails it is not tried again, and the silent base class answers instead. Decoded
 * effects are kept by path until unloaded, while music is loaded for each play. Two tables tie
 * effect ids to mixer channels, since a channel is used again after its effect ends.
 */
#include "engine/audio/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

#include "engine/base/Log.h"

namespace eng {

namespace {

constexpr int kFrequency = 44100;
// At 44100 samples a second this is about 12 ms of sound per buffer; smaller means less delay but
// more frequent mixing.
constexpr int kChunkSamples = 512;
// The mixer is asked for this many channels, the limit on effects sounding at once.
constexpr int kChannels = 32;

// Scales [0, 1] to the mixer's range, whose maximum is 128: 0.5 gives 64.
int mixerVolume(float volume) {
    return int(std::lround(volume * MIX_MAX_VOLUME));
}

}  // namespace

MixerAudio::~MixerAudio() {
    // Chunks and music are loaded only once the device is open, so otherwise there is nothing to
    // free.
    if (device_ != Device::Open) return;
    // Playback ends before the samples are freed, and they are freed before the mixer closes.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    for (auto& [path, chunk] : chunks_) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerAudio::openDevice() {
    if (device_ != Device::Closed) return device_ == Device::Open;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
        Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kChunkSamples) != 0) {
        log(LogLevel::Warning, "audio", "no sound device ({}); playing silently", SDL_GetError());
        device_ = Device::Failed;
        return false;
    }
    // Sized by the number of channels really granted. 0 marks a channel without an owner, which
    // works because effect ids start at 1.
    owners_.assign(std::size_t(Mix_AllocateChannels(kChannels)), 0);
    // Volumes set before the device opened were only remembered, so they are applied now. Setting
    // all channels reaches just those that exist, hence after the allocation.
    Mix_Volume(-1, mixerVolume(effectsVolume()));
    Mix_VolumeMusic(mixerVolume(musicVolume()));
    device_ = Device::Open;
    return true;
}

Mix_Chunk* MixerAudio::chunkFor(const std::string& path) {
    if (auto it = chunks_.find(path); it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        log(LogLevel::Error, "audio", "cannot decode {}: {}", path, Mix_GetError());
        // A failure is not remembered, so the file is tried and logged again at the next request.
        return nullptr;
    }
    chunks_[path] = chunk;
    return chunk;
}

void MixerAudio::loadSound(const std::string& path) {
    if (openDevice()) chunkFor(path);
}

void MixerAudio::unloadSound(const std::string& path) {
    auto it = chunks_.find(path);
    if (it == chunks_.end()) return;
    Mix_FreeChunk(it->second);
    chunks_.erase(it);
}

// The channel given to this effect, or -1. An effect that ended by itself still has its channel
// until another takes it, so a result does not mean that it sounds.
int MixerAudio::channelOf(int id) const {
    auto it = channels_.find(id);
    if (it == channels_.end() || owners_[std::size_t(it->second)] != id) return -1;
    return it->second;
}

void MixerAudio::startEffectSound(int id, const Effect& effect) {
    if (!openDevice()) return;
    Mix_Chunk* chunk = chunkFor(effect.path);
    if (!chunk) return;
    // The first -1 asks for any free channel; the last argument counts repeats, so 0 plays once
    // and -1 loops for ever.
    const int channel = Mix_PlayChannel(-1, chunk, effect.loop ? -1 : 0);
    if (channel < 0) {
        log(LogLevel::Debug, "audio", "no free channel for {}", effect.file);
        // The effect has no channel then, so effectSounds() returns false and the base class drops
        // it later.
        return;
    }
    // Nothing is cleared when an effect ends by itself, so it happens here: if effect 3 ended on
    // channel 0 and effect 7 gets that channel, the entry of 3 goes.
    if (int previous = owners_[std::size_t(channel)]) channels_.erase(previous);
    owners_[std::size_t(channel)] = id;
    channels_[id] = channel;
}

void MixerAudio::stopEffectSound(int id) {
    // Looked up before the erase, since channelOf() reads the entry.
    const int channel = channelOf(id);
    channels_.erase(id);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    owners_[std::size_t(channel)] = 0;
}

void MixerAudio::holdEffectSound(int id, bool paused) {
    const int channel = channelOf(id);
    if (channel < 0) return;
    if (paused)
        Mix_Pause(channel);
    else
        Mix_Resume(channel);
}

void MixerAudio::applyEffectsVolume(float volume) {
    if (device_ == Device::Open) Mix_Volume(-1, mixerVolume(volume));
}

bool MixerAudio::effectSounds(int id, const Effect& effect) const {
    if (device_ != Device::Open) return SilentAudio::effectSounds(id, effect);
    const int channel = channelOf(id);
    // A paused channel still counts as playing in the mixer; the base class keeps track of
    // pausing.
    return channel >= 0 && Mix_Playing(channel) != 0;
}

void MixerAudio::startMusicSound(const std::string& path, bool loop) {
    if (!openDevice()) return;
    // The base class stops the old music first, so music_ is null here and nothing leaks.
    music_ = Mix_LoadMUS(path.c_str());
    if (!music_) {
        log(LogLevel::Error, "audio", "cannot decode {}: {}", path, Mix_GetError());
        return;
    }
    // Here the number counts plays, not repeats as for channels: 1 plays once, -1 loops for ever.
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0)
        log(LogLevel::Error, "audio", "cannot play {}: {}", path, Mix_GetError());
}

void MixerAudio::stopMusicSound() {
    if (!music_) return;
    Mix_HaltMusic();
    Mix_FreeMusic(music_);
    // Set to null so that neither a second stop nor the destructor frees it again.
    music_ = nullptr;
}

void MixerAudio::holdMusicSound(bool paused) {
    if (!music_) return;
    if (paused)
        Mix_PauseMusic();
    else
        Mix_ResumeMusic();
}

void MixerAudio::applyMusicVolume(float volume) {
    if (device_ == Device::Open) Mix_VolumeMusic(mixerVolume(volume));
}

bool MixerAudio::musicSounds() const {
    if (device_ != Device::Open) return SilentAudio::musicSounds();
    // False after a failed load, although the base class has noted the music as on.
    return music_ && Mix_PlayingMusic() != 0;
}

}  // namespace eng
