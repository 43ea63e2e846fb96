#pragma once

#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

// The help or the about picture over the title screen, with a back button. It shows nothing and
// takes no tap until setShowHelpPic has chosen the picture.
class ChineseSDKNeedLayer : public eng::Layer {
  public:
    static ChineseSDKNeedLayer* create() { return eng::makeAutoreleased<ChineseSDKNeedLayer>(); }
    bool init() override;
    void touchesBegan(const eng::TouchSet& touches) override;
    void keyBackClicked() override;

    // true: "help_bg.jpg"; false: "about_bg.jpg". Called once, right after create().
    void setShowHelpPic(bool help);

    eng::Sprite* backButton() const { return backButton_; }

  private:
    void close();

    eng::Sprite* backButton_ = nullptr;
    bool touchReady_ = false;
};
