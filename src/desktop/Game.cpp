/*
 * Starts the game as a scene with one gradient layer and passes pause, resume and end on to the
 * shared director, keeping no state here.
 */
#include "desktop/Game.h"

#include "engine/director/Director.h"
#include "engine/scene/Layer.h"

namespace jiffy::desktop {

using eng::Director;

void launchGame() {
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(eng::LayerGradient::create({255, 214, 90, 255}, {240, 120, 60, 255}));
    Director::shared().runWithScene(scene);
}

void gameToBackground() {
    Director::shared().stopAnimation();
}

void gameToForeground() {
    Director::shared().startAnimation();
}

void endGame() {
    Director::shared().reset();
}

}  // namespace jiffy::desktop
