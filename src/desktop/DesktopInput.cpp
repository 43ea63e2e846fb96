/*
 * Turns SDL mouse, touch and keyboard events into the touches, back key and tilt that the game
 * reads from queue_. The mouse, the letter keys and real touches use finger ids of their own, and
 * their presses and releases pass through down, move and up, which ignore a step that does not fit
 * the finger's state. Arrow and Shift keys only set a target for tilt_; advanceTilt must be called
 * with the elapsed time to move towards it. Positions depend on the sizes last given to
 * setWindowSize.
 */
#include "desktop/DesktopInput.h"

#include <cmath>

#include "desktop/Trace.h"
#include "engine/director/Director.h"

namespace jiffy::desktop {

using eng::Director;
using eng::Vec2;

namespace {

// Which key finger a key holds: 0 left, 1 middle, 2 right, -1 none.
int keyFingerIndex(SDL_Keycode key) {
    // Two keys share each finger, one from A, S, D and one from J, K, L.
    switch (key) {
        case SDLK_a:
        case SDLK_j:
            return 0;
        case SDLK_s:
        case SDLK_k:
            return 1;
        case SDLK_d:
        case SDLK_l:
            return 2;
        default:
            return -1;
    }
}

}  // namespace

// The middle of one of three equal columns: a design width of 480 gives x = 80, 240 and 400.
Vec2 DesktopInput::keyFingerSpot(int index) {
    const float width = Director::shared().designSize().width;
    return {width * float(2 * index + 1) / 6.0f, kButtonRowY};
}

// Mouse events come in window units, but the viewport works in drawable pixels: a window 800 wide
// with 1600 pixels gives a factor of 2. A size of zero falls back to 1 instead of dividing by it.
// The pixel sizes are kept for touches, which arrive as fractions.
void DesktopInput::setWindowSize(int width, int height, int pixelWidth, int pixelHeight) {
    pixelsPerUnitX_ = width > 0 ? float(pixelWidth) / float(width) : 1;
    pixelsPerUnitY_ = height > 0 ? float(pixelHeight) / float(height) : 1;
    pixelWidth_ = pixelWidth;
    pixelHeight_ = pixelHeight;
}

Vec2 DesktopInput::fromWindow(float x, float y) const {
    return Director::shared().windowToDesign(x * pixelsPerUnitX_, y * pixelsPerUnitY_);
}

// Reflects across the vertical centre line: at a width of 480, x = 100 becomes 380.
Vec2 DesktopInput::mirrored(Vec2 p) const {
    return {Director::shared().designSize().width - p.x, p.y};
}

void DesktopInput::down(int id, Vec2 p) {
    // A finger already down keeps its first touch, so a second button or key for the same finger
    // may call this freely.
    if (queue_.isFingerDown(id)) return;
    queue_.touchDown(id, p);
    trace("touch down {} {:.1f} {:.1f}", id, p.x, p.y);
}

void DesktopInput::move(int id, Vec2 p) {
    // Drops moves of a finger that is not down, such as a mouse moving with no button held.
    if (!queue_.isFingerDown(id)) return;
    queue_.touchMove(id, p);
    trace("touch move {} {:.1f} {:.1f}", id, p.x, p.y);
}

void DesktopInput::up(int id) {
    if (!queue_.isFingerDown(id)) return;
    queue_.touchUp(id);
    trace("touch up {}", id);
}

bool DesktopInput::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID) return false;  // a touch, handled as a finger
            mouseButton(event.button, event.type == SDL_MOUSEBUTTONDOWN);
            return true;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return false;
            mouseMotion(event.motion);
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            finger(event.tfinger);
            return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return key(event.key, event.type == SDL_KEYDOWN);
        default:
            return false;
    }
}

// The left button is one finger at the pointer; the right one adds a second at the mirrored spot.
// The pointer's finger stays down until both buttons are up, so releasing the right one while the
// left is held lifts only the mirror.
void DesktopInput::mouseButton(const SDL_MouseButtonEvent& e, bool pressed) {
    const Vec2 p = fromWindow(float(e.x), float(e.y));
    if (e.button == SDL_BUTTON_LEFT) leftHeld_ = pressed;
    if (e.button == SDL_BUTTON_RIGHT) rightHeld_ = pressed;
    if (e.button != SDL_BUTTON_LEFT && e.button != SDL_BUTTON_RIGHT) return;
    if (e.button == SDL_BUTTON_RIGHT) {
        if (pressed)
            down(kMirrorFinger, mirrored(p));
        else
            up(kMirrorFinger);
    }
    if (leftHeld_ || rightHeld_)
        down(kMouseFinger, p);
    else
        up(kMouseFinger);
}

// Moves both without asking which is down, as move() drops the other.
void DesktopInput::mouseMotion(const SDL_MouseMotionEvent& e) {
    const Vec2 p = fromWindow(float(e.x), float(e.y));
    move(kMouseFinger, p);
    move(kMirrorFinger, mirrored(p));
}

// Gives an SDL touch a small id that stays the same until it is lifted. Only a new touch may claim
// one; for others an unknown touch gives -1 and is ignored, for example the rest of a touch that
// releaseAll has cut off.
int DesktopInput::touchFingerId(SDL_TouchID device, SDL_FingerID finger, bool allocate) {
    const auto key = std::make_pair(device, finger);
    if (auto it = touchIds_.find(key); it != touchIds_.end()) return it->second;
    if (!allocate) return -1;
    // Takes the lowest id that is free in the queue. The id counts as taken only once down() has
    // run, which finger() does right after.
    int id = kFirstTouchFinger;
    while (queue_.isFingerDown(id)) ++id;
    touchIds_[key] = id;
    return id;
}

void DesktopInput::finger(const SDL_TouchFingerEvent& e) {
    // Touch positions are fractions of the window; the drawable in pixels is what the viewport maps.
    const Vec2 p = Director::shared().windowToDesign(e.x * float(pixelWidth_), e.y * float(pixelHeight_));
    const int id = touchFingerId(e.touchId, e.fingerId, e.type == SDL_FINGERDOWN);
    if (id < 0) return;
    if (e.type == SDL_FINGERDOWN) down(id, p);
    if (e.type == SDL_FINGERMOTION) move(id, p);
    if (e.type == SDL_FINGERUP) {
        up(id);
        // Frees the entry, so that a later touch with the same SDL ids starts afresh.
        touchIds_.erase({e.touchId, e.fingerId});
    }
}

bool DesktopInput::keyFinger(SDL_Keycode key, bool pressed) {
    const int index = keyFingerIndex(key);
    if (index < 0) return false;
    // The set holds the keys now pressed for this finger, which lifts only when it is empty: with
    // A and J both down, releasing A changes nothing and releasing J ends the touch.
    auto& held = keysHeld_[index];
    if (pressed)
        held.insert(key);
    else
        held.erase(key);
    const int id = kFirstKeyFinger + index;
    if (!held.empty())
        down(id, keyFingerSpot(index));
    else
        up(id);
    return true;
}

bool DesktopInput::key(const SDL_KeyboardEvent& e, bool pressed) {
    if (e.repeat) return keyFingerIndex(e.keysym.sym) >= 0;  // held keys act once
    const SDL_Keycode sym = e.keysym.sym;
    if (keyFinger(sym, pressed)) return true;
    switch (sym) {
        case SDLK_LEFT:
            return tiltKey(Arrow::Left, pressed);
        case SDLK_RIGHT:
            return tiltKey(Arrow::Right, pressed);
        case SDLK_UP:
            return tiltKey(Arrow::Up, pressed);
        case SDLK_DOWN:
            return tiltKey(Arrow::Down, pressed);
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            // Each Shift key is tracked by itself, so letting go of one while the other is held
            // keeps the tilt gentle.
            shiftHeld_[sym == SDLK_RSHIFT ? 1 : 0] = pressed;
            tilt_.setGentle(shiftHeld_[0] || shiftHeld_[1]);
            trace("tilt towards {:.2f} {:.2f}", tilt_.targetX(), tilt_.targetY());
            return true;
        case SDLK_ESCAPE:
            // Back is sent on the press alone; the release is consumed without effect.
            if (pressed) {
                queue_.backKey();
                trace("back");
            }
            return true;
        default:
            return false;
    }
}

// Changes the target only; the queue gets new values from advanceTilt.
bool DesktopInput::tiltKey(Arrow arrow, bool pressed) {
    tilt_.setArrow(arrow, pressed);
    trace("tilt towards {:.2f} {:.2f}", tilt_.targetX(), tilt_.targetY());
    return true;
}

void DesktopInput::advanceTilt(double seconds) {
    if (!tilt_.advance(seconds)) return;
    queue_.setAcceleration(tilt_.x(), tilt_.y(), tilt_.z());
    // Traced once the tilt has come to rest, not at each step on the way.
    if (tilt_.isSettled()) trace("tilt {:.2f} {:.2f} {:.2f}", tilt_.x(), tilt_.y(), tilt_.z());
}

// Lets go of all that is held, for times when the releases may not arrive. A key left in keysHeld_
// would otherwise keep its finger down after the other key is released. Releases that do arrive
// later find nothing held and change nothing.
void DesktopInput::releaseAll() {
    // Counted before the cancel, so the trace speaks only when there was a touch to end.
    if (queue_.fingersDown() > 0) trace("touch cancel all");
    queue_.cancelAllTouches();
    leftHeld_ = rightHeld_ = false;
    for (auto& held : keysHeld_) held.clear();
    touchIds_.clear();
    // The arrows are released but the tilt is not reset here; it moves on with the next calls of
    // advanceTilt.
    for (Arrow a : {Arrow::Left, Arrow::Right, Arrow::Up, Arrow::Down}) tilt_.setArrow(a, false);
    shiftHeld_[0] = shiftHeld_[1] = false;
    tilt_.setGentle(false);
}

}  // namespace jiffy::desktop
