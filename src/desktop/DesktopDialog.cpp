/*
 * Builds modal dialogs as small node trees and runs the queue in which they wait. A dialog lays
 * itself out once, in its constructor, and records a box for each button; hit tests, the focus
 * ring and the limits of the choice all rest on those boxes. DialogStack sends keys, presses and
 * drawing to the front dialog alone. Confirm, Cancel and a completed click all end in answer(),
 * which takes the dialog off the queue and then calls its callback.
 */
#include "desktop/DesktopDialog.h"

#include <algorithm>

#include "engine/base/Geometry.h"
#include "engine/director/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelTTF.h"

namespace jiffy::desktop {

namespace {

const char* const kFace = "WenQuanYiMicroHei";
constexpr eng::Color3B kInk{43, 26, 23};
constexpr eng::Color4B kDim{43, 26, 23, 150};
// Points, from the panel picture: its least height, the title band and the margins inside.
constexpr float kPanelHeight = 200, kBandHeight = 46, kInnerWidth = 248;
constexpr float kButtonWidth = 100, kButtonHeight = 40, kButtonGap = 8, kPad = 16, kBottomPad = 28;
constexpr float kTitleSize = 18, kMessageSize = 15, kButtonTextSize = 15;
constexpr float kMaxPanelHeight = 480;

}  // namespace

// build() comes last because it reads both the buttons and the choice set here.
DesktopDialog::DesktopDialog(DialogContent content) : content_(std::move(content)) {
    if (content_.buttons.empty()) content_.buttons.emplace_back("确定");  // a dialog must be closable
    choice_ = int(content_.buttons.size()) - 1;
    build();
}

DesktopDialog::~DesktopDialog() = default;

eng::Node* DesktopDialog::root() const {
    return root_.get();
}

void DesktopDialog::build() {
    const eng::Size frame = eng::Director::shared().designSize();
    root_ = eng::Node::create();
    root_->addChild(eng::LayerColor::create(kDim));

    // Made before the panel because its wrapped height decides the panel's height; the position
    // follows once that is known.
    eng::LabelTTF* message = eng::LabelTTF::create(content_.message, kFace, kMessageSize, {kInnerWidth, 0});
    message->setColor(kInk);
    const float messageHeight = message->contentSize().height;
    // The fixed parts add up to 146, so a message 30 high asks for 176 and gets the least height
    // of 200, while one 100 high gets 246.
    const float height = std::clamp(kBandHeight + kPad + messageHeight + kPad + kButtonHeight + kBottomPad,
                                    kPanelHeight, kMaxPanelHeight);
    const eng::Vec2 centre{frame.width / 2, frame.height / 2};
    const float top = centre.y + height / 2, bottom = centre.y - height / 2;

    eng::Sprite* panel = eng::Sprite::create("dialog_panel-mdpi.png");
    panel->setPosition(centre);
    // The picture is stretched from its own height of 200 to the computed one.
    panel->setScaleY(height / kPanelHeight);
    root_->addChild(panel);

    eng::LabelTTF* title = eng::LabelTTF::create(content_.title, kFace, kTitleSize, {kInnerWidth, 0});
    title->setPosition(centre.x, top - kBandHeight / 2);
    root_->addChild(title);
    // Halfway between the lower edge of the title band and the upper edge of the buttons.
    message->setPosition(centre.x, (top - kBandHeight + bottom + kBottomPad + kButtonHeight) / 2);
    root_->addChild(message);

    const int count = int(content_.buttons.size());
    // Two buttons keep the full width of 100, as 120 would fit; three shrink to about 77 so that
    // the row fills the 248 inside. The count is at least 1 because the constructor adds a button
    // to an empty list.
    const float width = std::min(kButtonWidth, (kInnerWidth - kButtonGap * float(count - 1)) / float(count));
    const float rowWidth = width * float(count) + kButtonGap * float(count - 1);
    const float y = bottom + kBottomPad + kButtonHeight / 2;
    eng::Sprite* focus = eng::Sprite::create("dialog_focus-mdpi.png");
    focus->setScaleX(width / kButtonWidth);
    root_->addChild(focus);
    // A plain pointer into the tree that root_ holds, kept so that placeFocus can move the ring.
    focus_ = focus;
    for (int i = 0; i < count; ++i) {
        const float x = centre.x - rowWidth / 2 + width / 2 + float(i) * (width + kButtonGap);
        const bool isDefault = i == count - 1;
        eng::Sprite* button =
            eng::Sprite::create(isDefault ? "dialog_button_green-mdpi.png" : "dialog_button_blue-mdpi.png");
        button->setPosition(x, y);
        button->setScaleX(width / kButtonWidth);
        root_->addChild(button);
        eng::LabelTTF* text = eng::LabelTTF::create(content_.buttons[std::size_t(i)], kFace, kButtonTextSize);
        text->setPosition(x, y + 2);
        root_->addChild(text);
        // Pushed in button order, so an index into boxes_ is also the index that the callback
        // receives.
        boxes_.push_back({{x - width / 2, y - kButtonHeight / 2}, {width, kButtonHeight}});
    }
    // Needs the boxes filled above; without them the ring would go to the centre of an empty
    // rectangle.
    placeFocus();
}

void DesktopDialog::placeFocus() {
    if (focus_) focus_->setPosition(buttonBox(choice_).center());
}

// The ends do not wrap: a step left from button 0 stays there.
void DesktopDialog::moveChoice(int delta) {
    choice_ = std::clamp(choice_ + delta, 0, int(boxes_.size()) - 1);
    placeFocus();
}

// The gaps between buttons belong to none and give -1.
int DesktopDialog::buttonAt(eng::Vec2 at) const {
    for (std::size_t i = 0; i < boxes_.size(); ++i)
        if (boxes_[i].containsPoint(at)) return int(i);
    return -1;
}

// An index out of range gives a default rectangle instead of reading past the boxes.
eng::Rect DesktopDialog::buttonBox(int index) const {
    return index >= 0 && std::size_t(index) < boxes_.size() ? boxes_[std::size_t(index)] : eng::Rect{};
}

// Joins the back of the queue, so a dialog already in front stays there until it is answered.
void DialogStack::open(DialogContent content) {
    dialogs_.push_back(std::make_unique<DesktopDialog>(std::move(content)));
}

void DialogStack::key(DialogKey key) {
    DesktopDialog* dialog = front();
    if (!dialog) return;
    switch (key) {
        case DialogKey::Previous:
            dialog->moveChoice(-1);
            break;
        case DialogKey::Next:
            dialog->moveChoice(1);
            break;
        case DialogKey::Confirm:
            answer(dialog->choice());
            break;
        case DialogKey::Cancel:
            answer(0);
            break;
    }
}

// Pressing also moves the choice to that button: with choice 1 and button 0 pressed, the delta is
// -1.
void DialogStack::pointerDown(eng::Vec2 at) {
    DesktopDialog* dialog = front();
    pressed_ = dialog ? dialog->buttonAt(at) : -1;
    if (dialog && pressed_ >= 0) dialog->moveChoice(pressed_ - dialog->choice());
}

void DialogStack::pointerUp(eng::Vec2 at) {
    DesktopDialog* dialog = front();
    // The press is used up by any release, even one outside the buttons.
    const int pressed = std::exchange(pressed_, -1);
    if (dialog && pressed >= 0 && dialog->buttonAt(at) == pressed) answer(pressed);
}

void DialogStack::draw(eng::Renderer& renderer) const {
    if (DesktopDialog* dialog = front()) dialog->root()->visit(renderer, eng::AffineTransform::identity());
}

// The queue must not be empty; both callers check front() first. The dialog is moved out and
// popped before the callback runs, since the callback may open another one, and `closed` keeps the
// callback alive during the call.
void DialogStack::answer(int index) {
    std::unique_ptr<DesktopDialog> closed = std::move(dialogs_.front());
    dialogs_.pop_front();
    // Forgets a press still held when a key answers, so that its release cannot answer the next
    // dialog.
    pressed_ = -1;
    if (closed->content().answered) closed->content().answered(index);
}

}  // namespace jiffy::desktop
