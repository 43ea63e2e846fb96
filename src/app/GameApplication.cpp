#include "app/GameApplication.h"

#include <cmath>

#include "app/FirstScene.h"
#include "core/D.h"
#include "core/DataManager.h"
#include "core/SoundManager.h"
#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "host/ConnectCheckManager.h"
#include "host/ProjUtil.h"
#include "social/FBManager.h"

namespace {
constexpr const char* kClickSound = "gen_click.mp3";
constexpr const char* kThemeMusic = "themeMusic.mp3";
}  // namespace

GameApplication& GameApplication::shared() {
    static GameApplication application;
    return application;
}

GameApplication::~GameApplication() { SoundManager::deleteSoundManager(); }

bool GameApplication::launch() {
    if (launched_) return true;
    launched_ = true;
    // Our file lookups never pop anything up, so there is no notice to turn off.
    eng::Random::shared().seed(std::uint64_t(std::floor(eng::Clock::current().now())));
    DataManager::isSaveDataExist();
    D::detectTarget();
    ProjUtil::detectCountry();
    SoundManager::initSoundManager();
    // The host's music switch decides both levels at every launch, whatever was chosen before.
    const int level = ProjUtil::isMusicEnabled() ? 1 : 0;
    DataManager::setIntegerForKey(SAVE_KEY_MUSIC_LEVEL, level);
    DataManager::setIntegerForKey(SAVE_KEY_EFFECT_LEVEL, level);
    SoundManager::setVolumeMusic(SOUND_VOLUME(DataManager::getIntegerForKey(SAVE_KEY_MUSIC_LEVEL)));
    SoundManager::setVolumeEffect(SOUND_VOLUME(DataManager::getIntegerForKey(SAVE_KEY_EFFECT_LEVEL)));
    SoundManager::preloadEffect(kClickSound);
    ConnectCheckManager::initConnectCheckManager();
    FBManager::initFB();
    FBManager::setIsAppOpen(true);
    eng::Director::shared().runWithScene(jiffy::FirstScene::scene());
    SoundManager::playBackgroundMusic(kThemeMusic);
    detectServerData();
    return true;
}

void GameApplication::enterBackground() {
    stopAll();
    SoundManager::pauseBackgroundMusic();
}

void GameApplication::enterForeground() {
    resumeAll();
    SoundManager::resumeBackgroundMusic();
    detectServerData();
}

void GameApplication::stopAll() {
    auto& director = eng::Director::shared();
    director.pause();
    director.stopAnimation();
}

void GameApplication::resumeAll() {
    auto& director = eng::Director::shared();
    director.startAnimation();
    director.resume();
}

void GameApplication::detectServerData() { DataManager::updateRemoteSetting(0); }
