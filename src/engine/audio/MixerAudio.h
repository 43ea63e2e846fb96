#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"

struct Mix_Chunk;
using Mix_Music = struct _Mix_Music;  // NOLINT(bugprone-reserved-identifier): SDL_mixer's own name

namespace eng {

// Sound through SDL2_mixer: 44.1 kHz stereo, 512-sample chunks so that an effect starts within about
// 12 ms of the call.
//
// Rules users rely on (besides AudioEngine's):
// - The device opens at the first sound. If no device can be opened, the game plays silently with
//   the same bookkeeping as SilentAudio, and the log says so once.
// - Everything runs on the main thread; the mixer's own audio thread never calls back into the game.
// - It closes the device when destroyed, so a front installs null before it quits SDL.
class MixerAudio : public SilentAudio {
  public:
    MixerAudio() = default;
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    // Opens the device now rather than at the first sound; false when there is none.
    bool openDevice();
    bool hasDevice() const { return device_ == Device::Open; }

  protected:
    void loadSound(const std::string& path) override;
    void unloadSound(const std::string& path) override;
    void startEffectSound(int id, const Effect& effect) override;
    void stopEffectSound(int id) override;
    void holdEffectSound(int id, bool paused) override;
    void applyEffectsVolume(float volume) override;
    bool effectSounds(int id, const Effect& effect) const override;
    void startMusicSound(const std::string& path, bool loop) override;
    void stopMusicSound() override;
    void holdMusicSound(bool paused) override;
    void applyMusicVolume(float volume) override;
    bool musicSounds() const override;

  private:
    enum class Device { Closed, Open, Failed };
    Mix_Chunk* chunkFor(const std::string& path);
    // The mixer channel still playing effect `id`, or -1.
    int channelOf(int id) const;

    Device device_ = Device::Closed;
    std::map<std::string, Mix_Chunk*> chunks_;  // by package path
    std::map<int, int> channels_;               // effect id to mixer channel
    std::vector<int> owners_;                   // mixer channel to effect id (0: none)
    Mix_Music* music_ = nullptr;
};

}  // namespace eng
