#include "app/FirstScene.h"

#include "engine/audio/AudioEngine.h"

namespace jiffy {

eng::Scene* FirstScene::scene() {
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(create());
    return scene;
}

bool FirstScene::init() {
    addChild(eng::LayerColor::create({255, 243, 214, 255}), -1);
    setTouchEnabled(true);
    return true;
}

void FirstScene::touchesBegan(const eng::TouchSet&) { eng::AudioEngine::shared().playEffect("gen_click.mp3"); }

}  // namespace jiffy
