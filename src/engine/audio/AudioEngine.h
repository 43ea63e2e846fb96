#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// Music and sound effects, by file name in the asset package.
//
// Rules users rely on:
// - One music at a time; playMusic() replaces what was playing.
// - Effects overlap. playEffect() returns an id that is never 0; every call gives a new id, also
//   when the file is missing. Any call with an unknown or finished id does nothing.
// - An effect that was not preloaded loads when played.
// - Volumes are fractions in [0, 1]; values outside are clamped.
// - A sound that starts is reported as EventKind::Effect or EventKind::Music with the file name as the
//   game gave it; a file that is not in the package is reported as EventKind::Missing instead.
class AudioEngine {
  public:
    virtual ~AudioEngine() = default;

    // The engine in use; a SilentAudio until a front installs another.
    static AudioEngine& shared();
    // Replaces the engine in use (null: back to a fresh SilentAudio).
    static void install(std::unique_ptr<AudioEngine> engine);

    // Music streams from its file when it plays; preloading only finds the file now, so that a
    // missing one is reported before it is needed.
    virtual void preloadMusic(const std::string& file) = 0;
    virtual void playMusic(const std::string& file, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual bool isMusicPlaying() const = 0;
    virtual void setMusicVolume(float volume) = 0;
    virtual float musicVolume() const = 0;

    virtual int playEffect(const std::string& file, bool loop = false) = 0;
    virtual void stopEffect(int id) = 0;
    virtual void pauseEffect(int id) = 0;
    virtual void resumeEffect(int id) = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void stopAllEffects() = 0;
    virtual void preloadEffect(const std::string& file) = 0;
    virtual void unloadEffect(const std::string& file) = 0;
    virtual void setEffectsVolume(float volume) = 0;
    virtual float effectsVolume() const = 0;

    // Playing and not paused.
    virtual bool isEffectPlaying(int id) const = 0;
    // Files of the looping effects still on (paused ones included): a sound left looping is a bug.
    virtual std::vector<std::string> loopingEffects() const = 0;
};

// Keeps the state of the audio without making a sound: for playtest, tests, and as the base of
// devices, which add sound through the hooks below.
//
// Without sound there is no length: a one-shot effect counts as finished as soon as it started,
// a looping one plays until stopped, music plays until stopped.
class SilentAudio : public AudioEngine {
  public:
    void preloadMusic(const std::string& file) override;
    void playMusic(const std::string& file, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override;
    void setMusicVolume(float volume) override;
    float musicVolume() const override { return musicVolume_; }

    int playEffect(const std::string& file, bool loop = false) override;
    void stopEffect(int id) override;
    void pauseEffect(int id) override;
    void resumeEffect(int id) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    void preloadEffect(const std::string& file) override;
    void unloadEffect(const std::string& file) override;
    void setEffectsVolume(float volume) override;
    float effectsVolume() const override { return effectsVolume_; }

    bool isEffectPlaying(int id) const override;
    std::vector<std::string> loopingEffects() const override;
    bool isEffectLoaded(const std::string& file) const { return loaded_.contains(file); }

  protected:
    struct Effect {
        std::string file;
        std::string path;
        bool loop = false;
        bool paused = false;
    };

    // Hooks for a device; paths are absolute and exist. Silent by default.
    virtual void loadSound(const std::string& /*path*/) {}
    virtual void unloadSound(const std::string& /*path*/) {}
    virtual void startEffectSound(int /*id*/, const Effect& /*effect*/) {}
    virtual void stopEffectSound(int /*id*/) {}
    virtual void holdEffectSound(int /*id*/, bool /*paused*/) {}
    virtual void applyEffectsVolume(float /*volume*/) {}
    virtual bool effectSounds(int /*id*/, const Effect& effect) const { return effect.loop; }
    virtual void startMusicSound(const std::string& /*path*/, bool /*loop*/) {}
    virtual void stopMusicSound() {}
    virtual void holdMusicSound(bool /*paused*/) {}
    virtual void applyMusicVolume(float /*volume*/) {}
    virtual bool musicSounds() const { return true; }

  private:
    // The package path of `file`; empty, and reported missing, when it is not there.
    std::string locate(const std::string& file) const;
    Effect* findEffect(int id);
    void forgetFinishedEffects();

    std::map<int, Effect> effects_;              // effects that may still sound
    std::map<std::string, std::string> loaded_;  // game file name to package path
    int nextId_ = 1;
    float effectsVolume_ = 1.0f;
    float musicVolume_ = 1.0f;
    bool musicOn_ = false;
    bool musicPaused_ = false;
};

}  // namespace eng
