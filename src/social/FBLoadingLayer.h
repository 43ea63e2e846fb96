#pragma once

#include "engine/scene/Layer.h"

namespace eng {
class Sprite;
}

// The full-screen "connecting" overlay the Facebook bridge puts over the running scene while a flow
// waits for the host. It takes every touch before anything below it (the menus' own handlers
// included), and after FBManager::getCancelDelay() offers a cancel button that abandons the flow:
// "811" FB_LOGIN_FLOW_CANCEL and "812" FB_INVITE_CANCEL. Only FBManager adds and removes it.
class FBLoadingLayer : public eng::Layer {
  public:
    // Touch priority: below every other handler's number, so this layer is asked first.
    static constexpr int kTouchPriority = -1000;

    static FBLoadingLayer* create();
    ~FBLoadingLayer() override;

    void onEnter() override;
    void onExit() override;
    void registerWithTouchDispatcher() override;
    bool touchBegan(eng::Touch* touch) override;

    // Shows the cancel button (the one-shot wait ran out).
    void startShowCancel(float dt = 0);
    // Hides the cancel button and starts the wait again.
    void continueWaitCancel();

    bool isCancelShown() const;
    eng::Sprite* cancelButton() const { return cancelButton_; }

  private:
    eng::Sprite* backgroundSprite_ = nullptr;
    eng::Node* messageLabel_ = nullptr;
    eng::Sprite* cancelButton_ = nullptr;
    float cancelDelay_ = 15;
    bool built_ = false;
};
