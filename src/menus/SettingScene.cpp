/*
 * Steps two stored sound levels by button taps and shows each in its button's caption. init reads
 * the stored levels for the first captions; a tap goes through pressButtonAt to stepMusic or
 * stepEffect, which stores the next level, applies the volume and rewrites the caption. Both find
 * the caption as the button's last child, so addLevelButton's label must stay the last one added.
 */
#include "menus/SettingScene.h"

#include "core/D.h"
#include "core/DataManager.h"
#include "core/SoundManager.h"
#include "core/Utility.h"
#include "engine/director/Director.h"
#include "engine/platform/TargetPlatform.h"
#include "menus/HomeScene.h"
#include "menus/MenuKit.h"

namespace {

constexpr const char* kMusicKey = "音乐 %s";
constexpr const char* kEffectKey = "音效 %s";
constexpr const char* kThemeMusic = "themeMusic.mp3";
constexpr float kHomeMargin = 30;  // points around the home button that still hit it
constexpr float kLabelSize = 28;
constexpr float kLabelScale = 1.3f;
constexpr int kTopLevel = 3;

// Runs 0, 1, 2, 3 and back to 0; a stored level above 3 also goes to 0.
int nextLevel(int level) {
    return level + 1 > kTopLevel ? 0 : level + 1;
}

}  // namespace

using namespace jiffy::menus;

eng::Scene* SettingScene::scene() {
    eng::Scene* scene = eng::Scene::create();
    if (SettingScene* layer = create()) scene->addChild(layer);
    return scene;
}

SettingScene::SettingScene() : levelTexts_(Utility::split("[关],[低],[中],[高],[开]", ",")) {}

// Translates the key and the level text separately, then puts one into the other: level 2 picks
// "[中]" for the %s. A level outside the list, such as -1 or 5, takes the first text, off.
std::string SettingScene::levelCaption(const char* key, int level) const {
    const std::size_t index = level >= 0 && std::size_t(level) < levelTexts_.size() ? std::size_t(level) : 0;
    return withWord(Utility::localizeString(key), Utility::localizeString(levelTexts_[index]));
}

eng::Sprite* SettingScene::addLevelButton(const char* key, int level, float top) {
    eng::Sprite* button = picture("bt_green.png");
    button->setAnchorPoint({0.5f, 1});
    button->setPosition(D::CX(), top);
    addChild(button);
    eng::Node* label = Utility::createLabelNode(key, "Arial", kLabelSize, "");
    Utility::setLabelNodeString(label, levelCaption(key, level));
    const eng::Rect box = button->boundingBox();
    label->setPosition(box.size.width / 2, box.size.height / 2);
    label->setScale(kLabelScale);
    button->addChild(label);
    return button;
}

bool SettingScene::init() {
    if (!eng::Layer::init()) return false;
    eng::Sprite* background = picture("setting_bg.png");
    background->setPosition(D::Center());
    addChild(background, -1);

    homeButton_ = picture("setting_home.png");
    homeButton_->setAnchorPoint({0, 1});
    // The width sets both margins, so they are equal at the left and the top: 16 points on a
    // screen 320 wide.
    homeButton_->setPosition(0.05f * D::W(), D::H() - 0.05f * D::W());
    addChild(homeButton_);

    const float gap =
        eng::targetPlatform() == eng::TargetPlatform::Android ? 0.018f * D::H() : 0.045f * D::H();
    float y = D::getTargetResource().nameView() == "R_iPhone5" ? 0.83f * D::H() : 0.87f * D::H();
    // With H 480, a start at 0.87 and a gap of 21.6, the music button's top is at 417.6 - 21.6 =
    // 396. If it is 60 high, the effect button's top is at 396 - 60 - 21.6 = 314.4.
    musicButton_ = addLevelButton(kMusicKey, DataManager::getIntegerForKey(SAVE_KEY_MUSIC_LEVEL), y - gap);
    y = musicButton_->y() - musicButton_->boundingBox().size.height - gap;
    effectButton_ = addLevelButton(kEffectKey, DataManager::getIntegerForKey(SAVE_KEY_EFFECT_LEVEL), y);
    setTouchEnabled(true);
    return true;
}

void SettingScene::onEnterTransitionDidFinish() {
    eng::Layer::onEnterTransitionDidFinish();
    // Done after the transition, so the cache is not emptied while the old screen may still be
    // drawn.
    eng::Director::shared().purgeCachedData();
}

void SettingScene::touchesBegan(const eng::TouchSet& touches) {
    // Touches are off while the fingers are tried, and the first finger on a button ends the
    // event, so one event steps at most one level.
    setTouchEnabled(false);
    for (eng::Touch* touch : touches)
        if (pressButtonAt(touch->location())) break;
    setTouchEnabled(true);
}

bool SettingScene::pressButtonAt(eng::Vec2 location) {
    if (Utility::getBoundingBox(homeButton_, kHomeMargin, kHomeMargin).containsPoint(location)) {
        playClick();
        eng::Director::shared().replaceScene(HomeScene::scene());
        return true;
    }
    if (Utility::getBoundingBox(musicButton_).containsPoint(location)) {
        playClick();
        stepMusic();
        return true;
    }
    if (Utility::getBoundingBox(effectButton_).containsPoint(location)) {
        stepEffect();
        playClick();  // already at the new level, and silent at off
        return true;
    }
    return false;
}

// Off stops the track, so the step from 0 to 1 has to start it anew, while levels 2 and 3 resume
// the track paused here. The volume changes during the pause.
void SettingScene::stepMusic() {
    const int level = nextLevel(DataManager::getIntegerForKey(SAVE_KEY_MUSIC_LEVEL));
    DataManager::setIntegerForKey(SAVE_KEY_MUSIC_LEVEL, level);
    SoundManager::pauseBackgroundMusic();
    SoundManager::setVolumeMusic(SOUND_VOLUME(level));
    if (level == 1)
        SoundManager::playBackgroundMusic(kThemeMusic);
    else if (level > 1)
        SoundManager::resumeBackgroundMusic();
    else
        SoundManager::stopBackgroundMusic();
    if (!musicButton_->children().empty())
        Utility::setLabelNodeString(musicButton_->children().back(), levelCaption(kMusicKey, level));
}

// Unlike stepMusic this only sets a volume; no sound is started or stopped here.
void SettingScene::stepEffect() {
    const int level = nextLevel(DataManager::getIntegerForKey(SAVE_KEY_EFFECT_LEVEL));
    DataManager::setIntegerForKey(SAVE_KEY_EFFECT_LEVEL, level);
    SoundManager::setVolumeEffect(SOUND_VOLUME(level));
    if (!effectButton_->children().empty())
        Utility::setLabelNodeString(effectButton_->children().back(), levelCaption(kEffectKey, level));
}
