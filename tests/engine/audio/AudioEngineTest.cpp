/*
 * Runs a silent audio back end and an SDL mixer one against short WAV tones generated into a
 * temporary package folder. Tests start sounds by bare file name, query them through the returned
 * ids, and compare the reported events with the calls made. The mixer runs once on SDL's dummy
 * driver, where real time must pass for a sound to end, and once with a driver that cannot open,
 * where the bookkeeping must still work. The package root, the event sink and the shared engine
 * are global state.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "../TestSupport.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/MixerAudio.h"
#include "engine/platform/FileUtils.h"

namespace {

using eng::EventKind;

// A mono 16-bit 44.1 kHz sine, `seconds` long, as a WAV file.
std::string sineWav(double seconds) {
    // Half a second gives 22050 frames, which at two bytes each make 44100 bytes of samples.
    const std::uint32_t frames = std::uint32_t(seconds * 44100);
    std::string wav;
    // WAV numbers are little-endian, so the lowest byte goes first; only the low `bytes` bytes of
    // the value are written.
    auto put = [&](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) wav.push_back(char((value >> (8 * i)) & 0xff));
    };
    wav += "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 36 bytes of remaining headers plus the
    // samples, 44136 for half a second.
    put(36 + frames * 2, 4);
    wav += "WAVEfmt ";
    put(16, 4), put(1, 2), put(1, 2), put(44100, 4), put(44100 * 2, 4), put(2, 2), put(16, 2);
    wav += "data";
    put(frames * 2, 4);
    // The sample goes through int16_t first because converting a negative double straight to an
    // unsigned type is undefined.
    for (std::uint32_t i = 0; i < frames; ++i)
        put(std::uint32_t(std::uint16_t(std::int16_t(8000 * std::sin(i * 2 * M_PI * 440 / 44100)))), 2);
    return wav;
}

class AudioTest : public testing::Test {
  protected:
    void SetUp() override {
        package.write("sounds/tap.wav", sineWav(0.05));
        package.write("sounds/siren.wav", sineWav(0.2));
        package.write("music/theme.wav", sineWav(0.5));
        eng::FileUtils::shared().setPackageRoot(package.path());
    }
    // Members are destroyed in reverse order, so the recorder is uninstalled before the folder is
    // removed.
    test::TempDir package;
    test::EventRecorder events;
};

TEST_F(AudioTest, SilentAudioTracksEffectsLoopsAndPauses) {
    eng::SilentAudio audio;
    const int tap = audio.playEffect("tap.wav");
    const int siren = audio.playEffect("siren.wav", true);
    const int again = audio.playEffect("siren.wav", true);
    EXPECT_NE(tap, 0);
    EXPECT_NE(tap, siren);
    EXPECT_NE(siren, again);
    EXPECT_FALSE(audio.isEffectPlaying(tap));  // a one-shot has no length here
    EXPECT_TRUE(audio.isEffectPlaying(siren));
    EXPECT_TRUE(audio.isEffectLoaded("tap.wav"));  // loaded when played
    EXPECT_EQ(audio.loopingEffects(), (std::vector<std::string>{"siren.wav", "siren.wav"}));

    audio.pauseEffect(siren);
    EXPECT_FALSE(audio.isEffectPlaying(siren));
    EXPECT_EQ(audio.loopingEffects().size(), 2u);  // paused is still left on
    audio.pauseAllEffects();
    EXPECT_FALSE(audio.isEffectPlaying(again));
    // Resuming everything also wakes siren, which had been paused on its own before the general
    // pause.
    audio.resumeAllEffects();
    EXPECT_TRUE(audio.isEffectPlaying(siren));
    EXPECT_TRUE(audio.isEffectPlaying(again));

    audio.stopEffect(siren);
    EXPECT_FALSE(audio.isEffectPlaying(siren));
    EXPECT_EQ(audio.loopingEffects(), std::vector<std::string>{"siren.wav"});
    audio.stopAllEffects();
    EXPECT_TRUE(audio.loopingEffects().empty());

    // By now tap and siren are ids of finished or stopped sounds, so they must be ignored just
    // like ids that were never handed out.
    for (int unknown : {0, -1, 12345, tap, siren}) {  // harmless
        audio.stopEffect(unknown);
        audio.pauseEffect(unknown);
        audio.resumeEffect(unknown);
        EXPECT_FALSE(audio.isEffectPlaying(unknown));
    }
    // One event for each playEffect call, in order; pausing, resuming and stopping add none.
    EXPECT_EQ(events.namesOf(EventKind::Effect),
              (std::vector<std::string>{"tap.wav", "siren.wav", "siren.wav"}));
}

TEST_F(AudioTest, SilentAudioUnloadStopsThatFileAndMissingFilesAreReported) {
    eng::SilentAudio audio;
    audio.preloadEffect("siren.wav");
    audio.preloadEffect("nothing.wav");
    EXPECT_TRUE(audio.isEffectLoaded("siren.wav"));
    EXPECT_FALSE(audio.isEffectLoaded("nothing.wav"));
    const int siren = audio.playEffect("siren.wav", true);
    audio.unloadEffect("siren.wav");
    EXPECT_FALSE(audio.isEffectPlaying(siren));
    EXPECT_FALSE(audio.isEffectLoaded("siren.wav"));

    // A missing file still yields a nonzero id, but one that never plays, and the loop request
    // leaves nothing in loopingEffects().
    const int missing = audio.playEffect("gone.wav", true);
    EXPECT_NE(missing, 0);
    EXPECT_FALSE(audio.isEffectPlaying(missing));
    EXPECT_TRUE(audio.loopingEffects().empty());
    audio.playMusic("gone.ogg", true);
    EXPECT_FALSE(audio.isMusicPlaying());
    // Preloading, playing an effect and playing music each report a missing file under the name
    // they were given.
    EXPECT_EQ(events.namesOf(EventKind::Missing),
              (std::vector<std::string>{"nothing.wav", "gone.wav", "gone.ogg"}));
    EXPECT_EQ(events.namesOf(EventKind::Effect), std::vector<std::string>{"siren.wav"});
    EXPECT_TRUE(events.namesOf(EventKind::Music).empty());
}

TEST_F(AudioTest, SilentAudioMusicAndVolumes) {
    eng::SilentAudio audio;
    audio.playMusic("theme.wav", true);
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.pauseMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.resumeMusic();
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.stopMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.resumeMusic();  // nothing to resume
    EXPECT_FALSE(audio.isMusicPlaying());
    EXPECT_EQ(events.namesOf(EventKind::Music), std::vector<std::string>{"theme.wav"});

    // Volumes are clamped to 0 through 1: -1 is kept as 0 and 2 as 1. The kept values are exact in
    // a float, so plain equality works.
    for (auto [given, kept] : {std::pair{0.25f, 0.25f}, {-1.0f, 0.0f}, {2.0f, 1.0f}, {1.0f, 1.0f}}) {
        audio.setMusicVolume(given);
        audio.setEffectsVolume(given);
        EXPECT_EQ(audio.musicVolume(), kept) << given;
        EXPECT_EQ(audio.effectsVolume(), kept) << given;
    }
}

TEST_F(AudioTest, SharedEngineIsSilentUntilInstalled) {
    EXPECT_NE(dynamic_cast<eng::SilentAudio*>(&eng::AudioEngine::shared()), nullptr);
    auto mine = std::make_unique<eng::SilentAudio>();
    mine->setMusicVolume(0.25f);
    eng::AudioEngine::install(std::move(mine));
    EXPECT_EQ(eng::AudioEngine::shared().musicVolume(), 0.25f);
    // The engine is shared by the whole process, so without this the volume of 0.25 would carry
    // over into later tests.
    eng::AudioEngine::install(nullptr);  // back to a fresh silent one
    EXPECT_EQ(eng::AudioEngine::shared().musicVolume(), 1.0f);
}

// SDL reads the driver when its audio starts; each mixer test sets it and restores it.
class ScopedAudioDriver {
  public:
    explicit ScopedAudioDriver(const char* driver) {
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) saved_ = old;
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~ScopedAudioDriver() {
        // An empty saved_ means there was no value to put back, so the variable is removed.
        if (saved_.empty())
            unsetenv("SDL_AUDIODRIVER");
        else
            setenv("SDL_AUDIODRIVER", saved_.c_str(), 1);
    }

  private:
    std::string saved_;
};

TEST_F(AudioTest, MixerPlaysLoopsAndStopsOnTheDummyDevice) {
    // Declared before the mixer so that it is destroyed after it, keeping the variable set for the
    // mixer's whole life.
    ScopedAudioDriver driver("dummy");
    eng::MixerAudio audio;
    ASSERT_TRUE(audio.openDevice());
    const int siren = audio.playEffect("siren.wav", true);
    const int tap = audio.playEffect("tap.wav");
    EXPECT_TRUE(audio.isEffectPlaying(siren));
    EXPECT_TRUE(audio.isEffectPlaying(tap));
    audio.pauseEffect(siren);
    EXPECT_FALSE(audio.isEffectPlaying(siren));
    audio.resumeEffect(siren);

    // The 50 ms one-shot ends by itself; the 200 ms loop goes on past its length.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    // Polls instead of sleeping a fixed time, since a loaded machine may play late; the 3-second
    // limit keeps a failure from hanging the run.
    while (audio.isEffectPlaying(tap) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // 300 ms exceeds the siren's 200 ms, so a siren that did not loop would have ended by the
    // check below.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(audio.isEffectPlaying(tap));
    EXPECT_TRUE(audio.isEffectPlaying(siren));
    EXPECT_EQ(audio.loopingEffects(), std::vector<std::string>{"siren.wav"});
    audio.stopEffect(siren);
    EXPECT_FALSE(audio.isEffectPlaying(siren));
    EXPECT_TRUE(audio.loopingEffects().empty());

    audio.playMusic("theme.wav", true);
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.pauseMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.resumeMusic();
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.setMusicVolume(0.5f);
    audio.stopMusic();
    EXPECT_FALSE(audio.isMusicPlaying());

    // Unloading a file must also stop a loop still playing from it.
    const int reloaded = audio.playEffect("siren.wav", true);
    audio.unloadEffect("siren.wav");
    EXPECT_FALSE(audio.isEffectPlaying(reloaded));
}

TEST_F(AudioTest, MixerWithoutADeviceSaysSoOnceAndKeepsTheBookkeeping) {
    ScopedAudioDriver driver("no-such-driver");
    eng::MixerAudio audio;
    // Capture starts before the first play, because playing is what makes the mixer find out that
    // it has no device.
    testing::internal::CaptureStderr();
    const int siren = audio.playEffect("siren.wav", true);
    audio.playEffect("tap.wav");
    audio.playMusic("theme.wav", false);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(audio.hasDevice());
    // The first and last match coincide when the message appears once, but also when it is absent,
    // as both are then npos; the next check rules that out.
    EXPECT_EQ(log.find("no sound device"), log.rfind("no sound device")) << log;
    EXPECT_NE(log.find("no sound device"), std::string::npos) << log;
    // Without a device the loop and the music still count as playing, and both effects are still
    // reported.
    EXPECT_TRUE(audio.isEffectPlaying(siren));
    EXPECT_TRUE(audio.isMusicPlaying());
    EXPECT_EQ(events.namesOf(EventKind::Effect), (std::vector<std::string>{"siren.wav", "tap.wav"}));
}

}  // namespace
