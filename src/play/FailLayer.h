#pragma once

#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

// The screen after an instant fail in stage mode: why the play failed, a retry of the same stage,
// and the way back to stage selection.
class FailLayer : public eng::Layer {
  public:
    static eng::Scene* scene();
    static FailLayer* create() { return eng::makeAutoreleased<FailLayer>(); }
    ~FailLayer() override;
    bool init() override;
    void onEnterTransitionDidFinish() override;
    void touchesBegan(const eng::TouchSet& touches) override;

    // Shows the localised text of the reason key.
    virtual void setFailReason(const char* key);

    eng::Sprite* backButton() const { return backButton_; }
    eng::Sprite* retryButton() const { return retryButton_; }
    eng::Node* reasonLabel() const { return reasonLabel_; }

  private:
    bool pressButtonAt(eng::Vec2 location);

    eng::Sprite* backButton_ = nullptr;
    eng::Sprite* retryButton_ = nullptr;
    eng::Node* reasonLabel_ = nullptr;
};
