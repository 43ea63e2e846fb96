/*
 * Puts one layer into a scene, lays out its children by fractions of the layer's size, and answers
 * touches by finding the logo again through its tag.
 */
#include "app/FirstScene.h"

#include "engine/action/Actions.h"
#include "core/SoundManager.h"
#include "core/Utility.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelTTF.h"

namespace jiffy {

namespace {
constexpr int kLogoTag = 1;
constexpr float kHopHeight = 24;   // points
constexpr float kHopTime = 0.35f;  // seconds
}  // namespace

eng::Scene* FirstScene::scene() {
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(create());
    return scene;
}

bool FirstScene::init() {
    const eng::Size size = contentSize();
    eng::Sprite* background = Utility::createSprite<eng::Sprite>("boot_bg.jpg");
    background->setPosition(size.width / 2, size.height / 2);
    addChild(background, -1);

    eng::Sprite* logo = Utility::createSprite<eng::Sprite>("boot_logo.png");
    logo->setPosition(size.width / 2, size.height * 0.62f);
    addChild(logo, 1, kLogoTag);

    eng::LabelTTF* hint = eng::LabelTTF::create("轻触屏幕", "WenQuanYiMicroHei", 22);
    hint->setColor({43, 26, 23});
    hint->setPosition(size.width / 2, size.height * 0.22f);
    // One pulse lasts 1.2 seconds: 0.6 down to opacity 90 and 0.6 back to 255, repeated without
    // end.
    hint->runAction(eng::repeatForever(eng::sequence(eng::fadeTo(0.6f, 90), eng::fadeTo(0.6f, 255))));
    addChild(hint, 1);

    setTouchEnabled(true);
    return true;
}

void FirstScene::touchesBegan(const eng::TouchSet&) {
    SoundManager::playEffect("gen_click.mp3");
    eng::Node* logo = getChildByTag(kLogoTag);
    // A tap during a hop still clicks but starts no second jump, so hops don't overlap. The jump's
    // offset is zero, which brings the logo down where it started.
    if (logo && logo->numberOfRunningActions() == 0)
        logo->runAction(eng::jumpBy(kHopTime, {0, 0}, kHopHeight, 1));
}

}  // namespace jiffy
