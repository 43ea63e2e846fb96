/*
 * Starts the first scene once, then stops and restarts the director and the music around time
 * spent in the background.
 */
#include "app/Application.h"

#include "app/FirstScene.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"

namespace jiffy {

Application& Application::shared() {
    static Application application;
    return application;
}

void Application::launch() {
    // The flag is set before the scene is built, so a repeated call never replaces the running
    // scene.
    if (launched_) return;
    launched_ = true;
    eng::Director::shared().runWithScene(FirstScene::scene());
}

void Application::enterBackground() {
    auto& director = eng::Director::shared();
    director.pause();
    director.stopAnimation();
    eng::AudioEngine::shared().pauseMusic();
}

void Application::enterForeground() {
    auto& director = eng::Director::shared();
    director.startAnimation();
    director.resume();
    eng::AudioEngine::shared().resumeMusic();
}

}  // namespace jiffy
