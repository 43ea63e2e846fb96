#pragma once

#include <string>

#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

// A modal full-screen overlay that a screen puts over itself while a scene change is pending: it
// takes every touch before anything else of the game, and after a time-out offers a close button.
// It closes itself on the notification "701"; a tap on the shown close button posts "702".
class LoadingLayer : public eng::Layer {
  public:
    static constexpr float kDefaultTimeOut = 30;  // s
    static constexpr int kZOrder = 9999;          // in its parent, above everything

    static LoadingLayer* create() { return eng::makeAutoreleased<LoadingLayer>(); }
    bool init() override;
    void onEnter() override;
    void onExit() override;
    bool touchBegan(eng::Touch* touch) override;

    // Seconds from entering until the close button shows; on an overlay already placed, the
    // button hides again and the wait restarts.
    virtual void setTimeOut(float seconds);
    virtual void setLoadingWord(const std::string& text);
    virtual void showCloseButton();
    virtual void closeLoadingLayer(eng::Object* unused);

    float timeOut() const { return timeOut_; }
    eng::Sprite* closeButton() const { return closeButton_; }

  private:
    void timeOutPassed(float dt);
    void restartTimeOut();

    float timeOut_ = 0;
    eng::Node* wordLabel_ = nullptr;
    eng::Sprite* closeButton_ = nullptr;
};
