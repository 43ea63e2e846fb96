#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Object.h"

namespace eng {
class Node;
class Renderer;
}  // namespace eng

namespace jiffy::desktop {

// What a modal dialog shows and whom it tells. Button 0 is the cancel button (Esc), the last one
// the default (Enter).
struct DialogSpec {
    std::string title, message;
    std::vector<std::string> buttons;
    std::function<void(int index)> answered;
};

// One modal dialog drawn over the game in design points, in the game's look: a panel with a
// title band, the message and a row of rounded buttons, a ring round the chosen one.
class DesktopDialog {
  public:
    explicit DesktopDialog(DialogSpec spec);
    ~DesktopDialog();
    DesktopDialog(const DesktopDialog&) = delete;
    DesktopDialog& operator=(const DesktopDialog&) = delete;

    const DialogSpec& spec() const { return spec_; }
    int choice() const { return choice_; }
    // Moves the choice by `delta` buttons, stopping at either end.
    void moveChoice(int delta);
    // The button under `at` (design points), or -1.
    int buttonAt(eng::Vec2 at) const;
    eng::Rect buttonBox(int index) const;
    eng::Node* root() const;

  private:
    void build();
    void placeFocus();

    DialogSpec spec_;
    int choice_ = 0;
    std::vector<eng::Rect> boxes_;
    eng::Ref<eng::Node> root_;
    eng::Node* focus_ = nullptr;
};

// Keys a dialog understands.
enum class DialogKey { Previous, Next, Confirm, Cancel };

// The open dialogs, the first in front; the others wait their turn. While any is open the game
// gets no input: the front hands everything here. An answer closes its dialog before it is told,
// so that the answer may open the next one.
class DialogStack {
  public:
    void open(DialogSpec spec);
    bool isOpen() const { return !dialogs_.empty(); }
    DesktopDialog* front() const { return dialogs_.empty() ? nullptr : dialogs_.front().get(); }
    std::size_t size() const { return dialogs_.size(); }

    void key(DialogKey key);
    // A press and release on the same button answers it; anywhere else nothing happens.
    void pointerDown(eng::Vec2 at);
    void pointerUp(eng::Vec2 at);
    // Draws the front dialog over what is drawn already.
    void draw(eng::Renderer& renderer) const;

  private:
    void answer(int index);

    std::deque<std::unique_ptr<DesktopDialog>> dialogs_;
    int pressed_ = -1;
};

}  // namespace jiffy::desktop
