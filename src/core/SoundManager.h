#pragma once

#include <string>

// Music and effect levels: off, then a third, two thirds and full volume. Stored levels are read
// back as any int, so values outside 0 to 3 can reach the setters.
enum SOUND_VOLUME : int {
    SOUND_VOLUME_OFF = 0,
    SOUND_VOLUME_LOW = 1,
    SOUND_VOLUME_MIDDLE = 2,
    SOUND_VOLUME_HIGH = 3,
};

// The one door to the audio engine: music and effects by file name, each with its own on/off
// switch. Switching off stops nothing that plays; it makes later requests do nothing.
// On the throttled device model (ProjUtil::isSamsungS2) at most one effect starts per 0.5 s, and
// only there are effects ever unloaded. Main thread only.
class SoundManager {
  public:
    // Makes sure the audio engine exists; the first call also sets up the name table and the throttle.
    static void initSoundManager();
    static void deleteSoundManager();

    // Music: preload, play (looping) and resume only while music is on; stop and pause always.
    static void preloadBackgroundMusic(const std::string& file);
    static void playBackgroundMusic(const std::string& file);
    static void stopBackgroundMusic();
    static void pauseBackgroundMusic();
    static void resumeBackgroundMusic();

    static void preloadEffect(const std::string& file);
    // Only on the throttled device; elsewhere effects stay loaded for the rest of the run.
    static void unloadEffect(const std::string& file);
    // The effect's id, or 0 when nothing was played (effects off, or held back by the throttle).
    static unsigned int playEffect(const std::string& file, bool loop);
    static unsigned int playEffect(const std::string& file) { return playEffect(file, false); }
    static void stopEffect(unsigned int soundId);
    // Stops the effect recorded under the file name; nothing records names, so it stops nothing.
    static void stopEffect(const std::string& file);
    static void stopAllEffects();

    // Volumes from 0 to 1.
    static void setBackgroundMusicVolume(float volume);
    static void setEffectsVolume(float volume);
    // 0 or below: off, volume kept; 1 to 3: on at that level; above 3: on, volume kept.
    static void setVolumeMusic(SOUND_VOLUME level);
    static void setVolumeEffect(SOUND_VOLUME level);
};
