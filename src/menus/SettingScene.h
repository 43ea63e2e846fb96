#pragma once

#include <string>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

// The settings screen: one button steps the music level, one the effect level, each through off,
// low, medium and high and back to off, stored and applied at the tap. Home leads to a new title
// screen, also when the screen was opened from a play's pause overlay. The back key does nothing.
class SettingScene : public eng::Layer {
  public:
    static eng::Scene* scene();
    static SettingScene* create() { return eng::makeAutoreleased<SettingScene>(); }
    SettingScene();
    bool init() override;
    void onEnterTransitionDidFinish() override;
    void touchesBegan(const eng::TouchSet& touches) override;

    eng::Sprite* homeButton() const { return homeButton_; }
    eng::Sprite* musicButton() const { return musicButton_; }
    eng::Sprite* effectButton() const { return effectButton_; }
    // The text a level's button shows with its name: "音乐 %s" or "音效 %s" filled in.
    std::string levelCaption(const char* key, int level) const;

  private:
    bool pressButtonAt(eng::Vec2 location);
    void stepMusic();
    void stepEffect();
    eng::Sprite* addLevelButton(const char* key, int level, float top);

    std::vector<std::string> levelTexts_;  // off, low, medium, high, on
    eng::Sprite* homeButton_ = nullptr;
    eng::Sprite* musicButton_ = nullptr;
    eng::Sprite* effectButton_ = nullptr;
};
