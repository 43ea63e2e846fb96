#include "app/GameApplication.h"

#include <cmath>
#include <vector>

#include "core/D.h"
#include "core/DataAlertObj.h"
#include "core/DataManager.h"
#include "core/SoundManager.h"
#include "core/Utility.h"
#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "host/AdSettings.h"
#include "host/ConnectCheckManager.h"
#include "host/ProjUtil.h"
#include "menus/HomeScene.h"
#include "menus/MenuSeams.h"
#include "menus/OtherGamesLayer.h"
#include "play/GameScene.h"
#include "play/PauseLayer.h"
#include "play/StageLayer.h"
#include "social/FBManager.h"
#include "social/QihooAddFriendLayer.h"

namespace {
constexpr const char* kClickSound = "gen_click.mp3";
constexpr const char* kThemeMusic = "themeMusic.mp3";
}  // namespace

GameApplication& GameApplication::shared() {
    static GameApplication application;
    return application;
}

GameApplication::~GameApplication() {
    SoundManager::deleteSoundManager();
}

bool GameApplication::launch() {
    if (launched_) return true;
    launched_ = true;
    // Our file lookups never pop anything up, so there is no notice to turn off.
    eng::Random::shared().seed(std::uint64_t(std::floor(eng::Clock::current().now())));
    jiffy::menus::installMenuScreens();
    DataManager::isSaveDataExist();
    D::detectTarget();
    if (HeaderTestMode) eng::Director::shared().setStatsShown(true);
    ProjUtil::detectCountry();
    SoundManager::initSoundManager();
    // The host's music switch decides both levels at every launch, whatever was chosen before.
    const int level = ProjUtil::isMusicEnabled() ? 1 : 0;
    DataManager::setIntegerForKey(SAVE_KEY_MUSIC_LEVEL, level);
    DataManager::setIntegerForKey(SAVE_KEY_EFFECT_LEVEL, level);
    SoundManager::setVolumeMusic(SOUND_VOLUME(DataManager::getIntegerForKey(SAVE_KEY_MUSIC_LEVEL)));
    SoundManager::setVolumeEffect(SOUND_VOLUME(DataManager::getIntegerForKey(SAVE_KEY_EFFECT_LEVEL)));
    SoundManager::preloadEffect(kClickSound);
    GameScene::setResumeAllHandler(&GameApplication::resumeAll);
    ConnectCheckManager::initConnectCheckManager();
    FBManager::initFB();
    FBManager::setIsAppOpen(true);
    eng::Director::shared().runWithScene(HomeScene::scene());
    SoundManager::playBackgroundMusic(kThemeMusic);
    detectServerData();
    return true;
}

void GameApplication::end() {
    launched_ = false;
    // What this run only held in memory goes with it; the save keeps the rest. The engine has
    // already ended the run's scene, timers and requests, so no overlay, page or download of it
    // reports back.
    jiffy::forgetFullAdShownThisRun();
    ProjUtil::setIsQihooLogin(false);
    // With the effects' throttle, whose timer went with the engine's: the next launch makes a new one.
    SoundManager::deleteSoundManager();
    Utility::forgetThisRun();
    DataAlertObj::forgetWaitingListeners();
    FBManager::forgetThisRun();
    qihoo::forgetThisRun();
}

namespace {

// The running scene's direct children that are play hosts, in order. A play inside the arcade screen
// is that screen's child and is not among them.
std::vector<GameScene*> playHostsOnScreen() {
    std::vector<GameScene*> hosts;
    if (eng::Scene* scene = eng::Director::shared().runningScene())
        for (eng::Node* child : scene->children())
            if (auto* host = dynamic_cast<GameScene*>(child)) hosts.push_back(host);
    return hosts;
}

PauseLayer* pauseOverlayOf(GameScene* host) {
    for (eng::Node* child : host->children())
        if (auto* overlay = dynamic_cast<PauseLayer*>(child)) return overlay;
    return nullptr;
}

}  // namespace

void GameApplication::enterBackground() {
    for (GameScene* host : playHostsOnScreen()) {
        const StageLayer* stage = host->getStage();
        if (!stage || stage->gameStatus <= GAME_STATUS_TUTORIAL) continue;
        // Only the first host whose play is past the card; one held by an ad stays as it is.
        const PauseLayer* overlay = pauseOverlayOf(host);
        if (!overlay || !overlay->stopFlag()) host->pause(false);
        break;
    }
    stopAll();
    SoundManager::pauseBackgroundMusic();
}

void GameApplication::enterForeground() {
    const std::vector<GameScene*> hosts = playHostsOnScreen();
    if (hosts.empty()) {
        resumeAll();
    } else if (PauseLayer* overlay = pauseOverlayOf(hosts.front())) {
        // The overlay stays and the stage stays paused until the player resumes it.
        if (!overlay->stopFlag()) resumeAll();
    } else {
        resumeAll();
        const StageLayer* stage = hosts.front()->getStage();
        if (stage && stage->gameStatus > GAME_STATUS_TUTORIAL) hosts.front()->pause(false);
    }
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

void GameApplication::detectServerData() {
    DataManager::updateRemoteSetting(0);
}
