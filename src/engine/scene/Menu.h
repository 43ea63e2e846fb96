#pragma once

#include <functional>
#include <string>

#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

namespace eng {

class MenuItem;
using MenuCallback = std::function<void(MenuItem*)>;

// Something a menu can press. Anchored at its centre; its box is its content size.
class MenuItem : public Node {
  public:
    explicit MenuItem(MenuCallback callback = {});
    bool init() override { return true; }

    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isSelected() const { return selected_; }
    // The finger came onto the item, or left it.
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    // The finger was lifted on the item: runs the call-back (if enabled).
    virtual void activate();
    void setCallback(MenuCallback callback) { callback_ = std::move(callback); }
    // The item's box in its own space.
    Rect rect() const { return {{0, 0}, contentSize()}; }

  private:
    MenuCallback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

// Shows one of three sprites by state: normal, selected (the normal one when absent), disabled (the
// normal one when absent). Its size is the normal sprite's.
class MenuItemSprite : public MenuItem {
  public:
    MenuItemSprite(Sprite* normal, Sprite* selected, Sprite* disabled, MenuCallback callback);
    bool init() override;
    static MenuItemSprite* create(Sprite* normal, Sprite* selected, Sprite* disabled, MenuCallback callback) {
        return makeAutoreleased<MenuItemSprite>(normal, selected, disabled, std::move(callback));
    }
    static MenuItemSprite* create(Sprite* normal, Sprite* selected, MenuCallback callback) {
        return create(normal, selected, nullptr, std::move(callback));
    }

    void setEnabled(bool enabled) override;
    void selected() override;
    void unselected() override;
    Sprite* normalImage() const { return normal_; }
    Sprite* selectedImage() const { return selected_; }
    Sprite* disabledImage() const { return disabled_; }

  private:
    void showState();

    Ref<Sprite> normal_, selected_, disabled_;
};

// A MenuItemSprite from picture names; an empty name means none.
class MenuItemImage : public MenuItemSprite {
  public:
    using MenuItemSprite::MenuItemSprite;
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled, MenuCallback callback);
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 MenuCallback callback) {
        return create(normal, selected, "", std::move(callback));
    }
};

// A label (any node) as an item: grows a little while selected, greys while disabled.
class MenuItemLabel : public MenuItem {
  public:
    static constexpr float kSelectedScale = 1.2f;
    static constexpr Color3B kDisabledColor{126, 126, 126};

    MenuItemLabel(Node* label, MenuCallback callback);
    bool init() override;
    static MenuItemLabel* create(Node* label, MenuCallback callback = {}) {
        return makeAutoreleased<MenuItemLabel>(label, std::move(callback));
    }
    Node* label() const { return label_; }
    void setEnabled(bool enabled) override;
    void selected() override;
    void unselected() override;

  private:
    Ref<Node> label_;
    Color3B enabledColor_;
};

// A layer of items that takes single fingers first (targeted, at kPriority, swallowing the fingers
// it claims). It claims a finger that comes down on an enabled, visible item and selects it; moving
// onto another item selects that one instead, moving off unselects; lifting on the selected item
// activates it once. A menu is placed by its lower-left corner like every layer, at the frame's
// centre by default, so items at (0, 0) sit mid-screen.
class Menu : public Layer {
  public:
    static constexpr int kPriority = -128;

    bool init() override;
    static Menu* create() { return makeAutoreleased<Menu>(); }
    // A menu holding the given items.
    static Menu* create(std::initializer_list<MenuItem*> items);

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }

    // Stacks the items top to bottom (left to right), centred on the menu's origin, `padding`
    // points apart.
    void alignItemsVertically(float padding = 5);
    void alignItemsHorizontally(float padding = 5);

    bool touchBegan(Touch* touch) override;
    void touchMoved(Touch* touch) override;
    void touchEnded(Touch* touch) override;
    void touchCancelled(Touch* touch) override;
    void onExit() override;

  private:
    MenuItem* itemAt(Vec2 world) const;
    void select(MenuItem* item);

    Ref<MenuItem> selected_;
    bool tracking_ = false;
    bool enabled_ = true;
};

}  // namespace eng
