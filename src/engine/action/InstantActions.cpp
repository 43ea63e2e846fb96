/*
 * Builds every instant action from one class that keeps a function and calls it with the target
 * node when fired. The factories differ only in the function they pass; what it captures is copied
 * along with it, so a clone makes the same call.
 */
#include <utility>

#include "engine/action/Actions.h"
#include "engine/scene/Node.h"

namespace eng {

namespace {

// Every instant action is a call on the node: placing, showing, removing, or the game's own.
class CallOnNode : public InstantAction {
  public:
    explicit CallOnNode(std::function<void(Node*)> callback) : callback_(std::move(callback)) {}

    // An empty function makes an action that does nothing.
    void fire() override {
        if (callback_) callback_(target());
    }
    Action* clone() const override { return makeAutoreleased<CallOnNode>(callback_); }

  private:
    std::function<void(Node*)> callback_;
};

InstantAction* onNode(std::function<void(Node*)> callback) {
    return makeAutoreleased<CallOnNode>(std::move(callback));
}

}  // namespace

InstantAction* place(Vec2 position) {
    return onNode([position](Node* node) { node->setPosition(position); });
}

InstantAction* show() {
    return onNode([](Node* node) { node->setVisible(true); });
}

InstantAction* hide() {
    return onNode([](Node* node) { node->setVisible(false); });
}

// The visibility is read when the action fires, so each firing flips the state found then.
InstantAction* toggleVisibility() {
    return onNode([](Node* node) { node->setVisible(!node->isVisible()); });
}

InstantAction* removeSelf() {
    return onNode([](Node* node) { node->removeFromParent(true); });
}

InstantAction* call(std::function<void()> callback) {
    // The wrapping lambda itself is never empty, so the check in fire() cannot notice an empty
    // callback; it is tested again inside.
    return onNode([callback = std::move(callback)](Node*) {
        if (callback) callback();
    });
}

InstantAction* callWithNode(std::function<void(Node*)> callback) {
    return onNode(std::move(callback));
}

}  // namespace eng
