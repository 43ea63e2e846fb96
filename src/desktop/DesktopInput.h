#pragma once

#include <SDL.h>

#include <map>
#include <set>
#include <utility>

#include "desktop/KeyTilt.h"
#include "engine/base/Geometry.h"

namespace eng {
class InputQueue;
}

namespace jiffy::desktop {

// Turns the PC's mouse, keyboard and touch screen into the phone's fingers, back key and tilt.
//
// - The mouse is finger 0 while the left button is held. With the right button held it is finger 0
//   and a second finger (kMirrorFinger) mirrored across the frame's middle line, same height.
// - Each real finger on a touch screen gets an id from kFirstTouchFinger up, the lowest free one.
// - A S D (and J K L) hold a finger on the left, middle and right colour buttons for as long as the
//   key is down; key repeat is ignored.
// - The arrow keys tilt (see KeyTilt), gently with Shift held; Esc is the back key.
// Positions come in window coordinates and reach the game in design points.
class DesktopInput {
  public:
    static constexpr int kMouseFinger = 0;
    static constexpr int kFirstKeyFinger = 1;  // 1, 2, 3: left, middle, right button
    static constexpr int kMirrorFinger = 4;
    static constexpr int kFirstTouchFinger = 100;
    static constexpr float kButtonRowY = 40;  // design points: the middle of the colour buttons

    explicit DesktopInput(eng::InputQueue& queue) : queue_(queue) {}

    // The window's size in its own coordinates (what mouse events use) and in drawable pixels.
    void setWindowSize(int width, int height, int pixelWidth, int pixelHeight);
    // Hands one SDL event to the game. True when it was input of ours.
    bool handle(const SDL_Event& event);
    // Moves the tilt on by `seconds` and hands the reading to the game.
    void advanceTilt(double seconds);
    // Lets go of every finger, key and tilt, as when the window loses focus.
    void releaseAll();

    // A window position in design points.
    eng::Vec2 designPoint(float x, float y) const { return fromWindow(x, y); }

    // Where the key finger `index` (0 left, 1 middle, 2 right) presses, in design points.
    static eng::Vec2 keyFingerSpot(int index);

  private:
    eng::Vec2 fromWindow(float x, float y) const;
    eng::Vec2 mirrored(eng::Vec2 p) const;
    void down(int id, eng::Vec2 p);
    void move(int id, eng::Vec2 p);
    void up(int id);
    void mouseButton(const SDL_MouseButtonEvent& e, bool pressed);
    void mouseMotion(const SDL_MouseMotionEvent& e);
    void finger(const SDL_TouchFingerEvent& e);
    bool key(const SDL_KeyboardEvent& e, bool pressed);
    bool keyFinger(SDL_Keycode key, bool pressed);
    bool tiltKey(Arrow arrow, bool pressed);
    int touchFingerId(SDL_TouchID device, SDL_FingerID finger, bool allocate);

    eng::InputQueue& queue_;
    float pixelsPerUnitX_ = 1, pixelsPerUnitY_ = 1;
    bool leftHeld_ = false, rightHeld_ = false;
    std::set<SDL_Keycode> keysHeld_[3];
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> touchIds_;
    int pixelWidth_ = 1, pixelHeight_ = 1;
    KeyTilt tilt_;
    bool shiftHeld_[2] = {false, false};  // left, right
};

}  // namespace jiffy::desktop
