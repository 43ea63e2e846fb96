#pragma once

#include "engine/input/Touch.h"
#include "engine/scene/Node.h"

namespace eng {

enum class TouchMode { AllAtOnce, OneByOne };

// A window-sized node that can take touches, the back key and the accelerometer.
// Placed by its lower-left corner; scales and rotates about its centre.
// Touches start off. Switching them off, or the layer leaving the scene, removes its handlers of
// both kinds; they come back when it enters again with touches on.
class Layer : public Node {
  public:
    Layer();
    static Layer* create() { return makeAutoreleased<Layer>(); }

    void onEnter() override;
    void onExit() override;

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setTouchMode(TouchMode mode) { touchMode_ = mode; }
    TouchMode touchMode() const { return touchMode_; }
    void setTouchPriority(int priority) { touchPriority_ = priority; }
    int touchPriority() const { return touchPriority_; }
    void setSwallowsTouches(bool swallows) { swallowsTouches_ = swallows; }
    bool swallowsTouches() const { return swallowsTouches_; }

    void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return keypadEnabled_; }
    void setAccelerometerEnabled(bool enabled);
    bool isAccelerometerEnabled() const { return accelerometerEnabled_; }

    // Registers the layer's touch handler by its mode. A layer that wants both kinds overrides this
    // and adds them itself through TouchDispatcher.
    virtual void registerWithTouchDispatcher();

    // All-at-once handlers: the fingers of one event.
    virtual void touchesBegan(const TouchSet& touches);
    virtual void touchesMoved(const TouchSet& touches);
    virtual void touchesEnded(const TouchSet& touches);
    virtual void touchesCancelled(const TouchSet& touches);
    // One-by-one handlers. Return true from touchBegan to claim the finger.
    virtual bool touchBegan(Touch* touch);
    virtual void touchMoved(Touch* touch);
    virtual void touchEnded(Touch* touch);
    virtual void touchCancelled(Touch* touch);

    virtual void keyBackClicked();
    virtual void didAccelerate(const Acceleration& reading);

  private:
    void registerAll();
    void unregisterAll();

    TouchMode touchMode_ = TouchMode::AllAtOnce;
    int touchPriority_ = 0;
    bool touchEnabled_ = false;
    bool swallowsTouches_ = true;
    bool keypadEnabled_ = false;
    bool accelerometerEnabled_ = false;
};

// A full-screen layer filled with one colour (with its opacity).
class LayerColor : public Layer {
  public:
    explicit LayerColor(Color4B color = {0, 0, 0, 0}) : fill_(color) {}
    static LayerColor* create(Color4B color) { return makeAutoreleased<LayerColor>(color); }
    bool init() override;
    void draw(Renderer& renderer, const AffineTransform& world) override;

  private:
    Color4B fill_;
};

// A full-screen layer shaded from the start colour to the end colour, which lies the way `direction`
// points (by default the start is at the top and the end at the bottom).
class LayerGradient : public Layer {
  public:
    LayerGradient(Color4B start, Color4B end, Vec2 direction = {0, -1})
        : start_(start), end_(end), direction_(direction) {}
    static LayerGradient* create(Color4B start, Color4B end, Vec2 direction = {0, -1}) {
        return makeAutoreleased<LayerGradient>(start, end, direction);
    }
    bool init() override;
    void draw(Renderer& renderer, const AffineTransform& world) override;
    void setStartColor(Color4B c) { start_ = c; }
    void setEndColor(Color4B c) { end_ = c; }

  private:
    Color4B start_, end_;
    Vec2 direction_;
};

// The root of what is on screen.
class Scene : public Node {
  public:
    static Scene* create() { return makeAutoreleased<Scene>(); }
    bool init() override;
};

}  // namespace eng
