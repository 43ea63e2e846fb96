#pragma once

#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

// The title screen: one picture with its buttons painted on, found by hit areas that are fractions
// of the picture, one column of areas per kind of device. Every way home leads here.
class HomeScene : public eng::Layer {
  public:
    static constexpr int kTag = 318;  // the launch handler finds the title layer by it
    enum class Area { None, Play, Settings, Help, About, MoreGames };

    static eng::Scene* scene();
    static HomeScene* create() { return eng::makeAutoreleased<HomeScene>(); }
    ~HomeScene() override;
    bool init() override;
    void onEnterTransitionDidFinish() override;
    void touchesBegan(const eng::TouchSet& touches) override;
    void keyBackClicked() override;

    // The first area that holds the point, in the order play, settings, help, about, more games.
    Area areaAt(eng::Vec2 location) const;
    bool isTouchReady() const { return touchReady_; }

  private:
    // Opens an overlay over the title: this layer's touches and back key are off until it closes.
    void openOverlay(eng::Layer* overlay);

    float bgWidth_ = 0;
    float bgHeight_ = 0;
    bool touchReady_ = false;
};
