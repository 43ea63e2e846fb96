/*
 * Drives the static SoundManager calls against a silent audio engine and a fake host, so that
 * levels, on/off switches and the throttle tied to one device model can be checked without real
 * sound. The fixture installs both doubles globally before each test and takes them out
 * afterwards. Tests change host.model part way through to become the throttled device, and step
 * the Director to let time pass. Outcomes are read from the ids SoundManager returns and from the
 * engine behind it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "../engine/TestSupport.h"
#include "core/SoundManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"
#include "host/HostBridge.h"

namespace {

// A host that reports one device model.
class ModelHost : public jiffy::HostBridge {
  public:
    std::string model = "Pixel 7";
    // The model is read on each call, so a test may change it after SetUp. Other methods get
    // nullopt, meaning the host has no answer.
    std::optional<jiffy::HostValue> callStatic(std::string_view /*classPath*/, std::string_view method,
                                               std::string_view /*signature*/,
                                               std::span<const jiffy::HostValue> /*args*/) override {
        if (method == "getDeviceModel") return jiffy::HostValue{model};
        return std::nullopt;
    }
};

class Sound : public testing::Test {
  protected:
    void SetUp() override {
        package.write("sounds/click.mp3", "not decoded by the silent engine");
        package.write("sounds/theme.mp3", "");
        eng::FileUtils::shared().setPackageRoot(package.path());
        auto silent = std::make_unique<eng::SilentAudio>();
        // Keep the raw pointer before the move gives the engine away; it is good only until
        // TearDown installs nullptr.
        audio = silent.get();
        eng::AudioEngine::install(std::move(silent));
        jiffy::HostBridge::install(&host);
        eng::Director::shared().reset();
        SoundManager::initSoundManager();
        // Set both levels explicitly, because some tests end with one of them off.
        SoundManager::setVolumeMusic(SOUND_VOLUME_HIGH);
        SoundManager::setVolumeEffect(SOUND_VOLUME_HIGH);
    }
    void TearDown() override {
        SoundManager::deleteSoundManager();  // a fresh throttle for the next test
        eng::Director::shared().reset();
        // The host is a member of the fixture, so the global pointer to it has to go before the
        // fixture does.
        jiffy::HostBridge::install(nullptr);
        eng::AudioEngine::install(nullptr);
        eng::FileUtils::shared().setPackageRoot({});
    }
    // Counts sixty steps to the second. Rounding keeps a product just under a whole number from
    // losing a step: 0.45 s is 27 steps.
    void wait(float seconds) {
        eng::NullRenderer none;
        for (long i = 0; i < std::lround(seconds * 60); ++i) eng::Director::shared().step(none);
    }

    test::TempDir package;
    ModelHost host;
    eng::SilentAudio* audio = nullptr;
};

TEST_F(Sound, EffectLevelsSwitchAndSetTheVolume) {
    struct Case {
        SOUND_VOLUME level;
        bool plays;
        float volume;  // after the call, starting from full volume
    };
    const Case cases[] = {
        {SOUND_VOLUME_LOW, true, 0.33333334f}, {SOUND_VOLUME_MIDDLE, true, 0.6666667f},
        {SOUND_VOLUME_OFF, false, 1.0f},       {SOUND_VOLUME(-1), false, 1.0f},
        {SOUND_VOLUME(4), true, 1.0f},         {SOUND_VOLUME_HIGH, true, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.level));
        // Back to full volume first, so a case that leaves the volume alone shows 1.0. Without
        // this, OFF would show the 0.667 left by MIDDLE.
        SoundManager::setEffectsVolume(1.0f);
        SoundManager::setVolumeEffect(c.level);
        EXPECT_FLOAT_EQ(audio->effectsVolume(), c.volume);
        EXPECT_EQ(SoundManager::playEffect("click.mp3") != 0, c.plays);
    }
}

TEST_F(Sound, MusicOffHoldsLaterPlayAndResumeButPauseAndStopAlwaysWork) {
    SoundManager::playBackgroundMusic("theme.mp3");
    EXPECT_TRUE(audio->isMusicPlaying());
    SoundManager::setVolumeMusic(SOUND_VOLUME_OFF);
    EXPECT_TRUE(audio->isMusicPlaying());  // switching off stops nothing
    SoundManager::pauseBackgroundMusic();
    EXPECT_FALSE(audio->isMusicPlaying());
    // Held by the switch: the music stays paused, and it is the resume made after the level is
    // raised that brings it back.
    SoundManager::resumeBackgroundMusic();
    EXPECT_FALSE(audio->isMusicPlaying());
    SoundManager::setVolumeMusic(SOUND_VOLUME_MIDDLE);
    EXPECT_FLOAT_EQ(audio->musicVolume(), 0.6666667f);
    SoundManager::resumeBackgroundMusic();
    EXPECT_TRUE(audio->isMusicPlaying());
    // Stopped while music is still on, so silence at the end can only mean that the later play was
    // held.
    SoundManager::stopBackgroundMusic();
    SoundManager::setVolumeMusic(SOUND_VOLUME_OFF);
    SoundManager::playBackgroundMusic("theme.mp3");
    EXPECT_FALSE(audio->isMusicPlaying());
}

TEST_F(Sound, OnlyTheThrottledModelUnloadsEffects) {
    SoundManager::preloadEffect("click.mp3");
    SoundManager::unloadEffect("click.mp3");
    EXPECT_TRUE(audio->isEffectLoaded("click.mp3"));
    host.model = "GT-I9100";
    SoundManager::unloadEffect("click.mp3");
    EXPECT_FALSE(audio->isEffectLoaded("click.mp3"));
}

TEST_F(Sound, StoppingByNameStopsNothingAndByIdStopsTheEffect) {
    const unsigned id = SoundManager::playEffect("click.mp3", true);
    ASSERT_NE(id, 0u);
    SoundManager::stopEffect(std::string("click.mp3"));  // nothing records names: kept as it is
    EXPECT_TRUE(audio->isEffectPlaying(int(id)));
    SoundManager::stopEffect(id);
    EXPECT_FALSE(audio->isEffectPlaying(int(id)));
}

TEST_F(Sound, TheThrottledModelLetsOneEffectThroughPerHalfSecond) {
    host.model = "GT-I9100";
    EXPECT_NE(SoundManager::playEffect("click.mp3"), 0u);
    wait(0.1f);
    EXPECT_EQ(SoundManager::playEffect("click.mp3"), 0u);
    // 6 + 27 = 33 steps, or 0.55 s after the accepted request but only 0.45 s after the refused
    // one. Playing again shows that a refusal does not restart the half second.
    wait(0.45f);
    EXPECT_NE(SoundManager::playEffect("click.mp3"), 0u);
}

// Kept as the game has it: the throttle is asked before the switch, so a request with effects
// off still shuts the window for the next half second.
TEST_F(Sound, TheThrottleWindowOpensEvenWithEffectsOff) {
    host.model = "GT-I9100";
    SoundManager::setVolumeEffect(SOUND_VOLUME_OFF);
    EXPECT_EQ(SoundManager::playEffect("click.mp3"), 0u);
    SoundManager::setVolumeEffect(SOUND_VOLUME_HIGH);
    // Effects are on again, so this zero comes from the throttle and not from the switch.
    EXPECT_EQ(SoundManager::playEffect("click.mp3"), 0u);
    wait(0.55f);
    EXPECT_NE(SoundManager::playEffect("click.mp3"), 0u);
}

}  // namespace
