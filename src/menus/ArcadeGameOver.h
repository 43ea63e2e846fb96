#pragma once

#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

// The arcade run's last life is lost: continue with three new lives (free, as often as wanted), or
// give up and see how far the run got and its average grade, with a way home.
class ArcadeGameOver : public eng::Layer {
  public:
    static eng::Scene* scene();
    static ArcadeGameOver* create() { return eng::makeAutoreleased<ArcadeGameOver>(); }
    ArcadeGameOver();
    ~ArcadeGameOver() override;
    bool init() override;
    void onEnterTransitionDidFinish() override;
    void touchesBegan(const eng::TouchSet& touches) override;

    void openTouch();
    void arcadeContinue();
    void arcadeFail();

    bool summaryShown() const { return summaryShown_; }
    eng::Sprite* actionButton() const { return actionButton_; }
    eng::Sprite* giveUpButton() const { return giveUpButton_; }
    eng::Node* message() const { return message_; }

  private:
    bool pressButtonAt(eng::Vec2 location);

    bool summaryShown_ = false;
    eng::Sprite* actionButton_ = nullptr;
    eng::Sprite* giveUpButton_ = nullptr;
    eng::Node* message_ = nullptr;
};
