/*
 * Follows one finger at a time over a set of items and runs the call-back of the item it is lifted
 * on. touchBegan sets tracking_ when it claims a finger, touchMoved shifts the selection, and
 * lifting, cancelling or leaving the scene clears both. itemAt decides what lies under the finger,
 * and select tells the old item before the new one. The items show their state themselves, by
 * swapping sprites or by tint and scale.
 */
#include "engine/scene/Menu.h"

#include "engine/director/Director.h"

namespace eng {

namespace {

// Walks up the parents too, because a menu that is itself visible may sit under a hidden node and
// must not take fingers then.
bool isShownInTree(const Node* node) {
    for (; node; node = node->parent())
        if (!node->isVisible()) return false;
    return true;
}

}  // namespace

// --- MenuItem

MenuItem::MenuItem(MenuCallback callback) : callback_(std::move(callback)) {
    setAnchorPoint({0.5f, 0.5f});
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    Ref<MenuItem> keep(this);  // the call-back may remove the item
    // Runs a copy, since the call-back may call setCallback on this item and so replace the stored
    // function while it is still running.
    MenuCallback callback = callback_;
    callback(this);
}

// --- MenuItemSprite

MenuItemSprite::MenuItemSprite(Sprite* normal, Sprite* selected, Sprite* disabled, MenuCallback callback)
    : MenuItem(std::move(callback)), normal_(normal), selected_(selected), disabled_(disabled) {}

bool MenuItemSprite::init() {
    if (!normal_) return false;
    setContentSize(normal_->contentSize());
    for (Sprite* image : {normal_.get(), selected_.get(), disabled_.get()}) {
        if (!image) continue;
        image->setAnchorPoint({0, 0});
        image->setPosition(0, 0);
        addChild(image);
    }
    showState();
    return true;
}

// Being disabled wins over being selected: a selected item that is disabled shows its disabled
// sprite, or the normal one if it has none.
void MenuItemSprite::showState() {
    Sprite* shown = normal_;
    if (!isEnabled() && disabled_)
        shown = disabled_;
    else if (isEnabled() && isSelected() && selected_)
        shown = selected_;
    for (Sprite* image : {normal_.get(), selected_.get(), disabled_.get()})
        if (image) image->setVisible(image == shown);
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    showState();
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    showState();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    showState();
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, MenuCallback callback) {
    auto sprite = [](const std::string& name) { return name.empty() ? nullptr : Sprite::create(name); };
    return makeAutoreleased<MenuItemImage>(sprite(normal), sprite(selected), sprite(disabled),
                                           std::move(callback));
}

// --- MenuItemLabel

MenuItemLabel::MenuItemLabel(Node* label, MenuCallback callback)
    : MenuItem(std::move(callback)), label_(label) {}

bool MenuItemLabel::init() {
    if (!label_) return false;
    // Remembered once, here: enabling the item again brings back this colour, not one given to the
    // label later.
    enabledColor_ = label_->color();
    setContentSize(label_->contentSize());
    label_->setAnchorPoint({0, 0});
    label_->setPosition(0, 0);
    addChild(label_);
    return true;
}

void MenuItemLabel::setEnabled(bool enabled) {
    // The comparison has to come before the base call, which overwrites the old state.
    if (enabled != isEnabled()) label_->setColor(enabled ? enabledColor_ : kDisabledColor);
    MenuItem::setEnabled(enabled);
}

void MenuItemLabel::selected() {
    MenuItem::selected();
    setScale(kSelectedScale);
}

void MenuItemLabel::unselected() {
    MenuItem::unselected();
    setScale(1);
}

// --- Menu

bool Menu::init() {
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(kPriority);
    setSwallowsTouches(true);
    // The new menu is not running yet, so this only sets the flag; Layer::onEnter registers it
    // later with the mode and priority set above.
    setTouchEnabled(true);
    const Size frame = Director::shared().designSize();
    setPosition(frame.width / 2, frame.height / 2);
    setIgnoresAnchorForPosition(true);
    return true;
}

Menu* Menu::create(std::initializer_list<MenuItem*> items) {
    Menu* menu = create();
    for (MenuItem* item : items) menu->addChild(item);
    return menu;
}

void Menu::alignItemsVertically(float padding) {
    // Starts at minus one padding because the loop adds one per item, one more than there are
    // gaps. Items 40 and 20 high with padding 5 give 65, so y starts at 32.5 and the centres land
    // at 12.5 and -22.5.
    float height = -padding;
    for (Node* child : children()) height += child->contentSize().height * child->scaleY() + padding;
    float y = height / 2;
    for (Node* child : children()) {
        const float h = child->contentSize().height * child->scaleY();
        child->setPosition(0, y - h / 2);
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontally(float padding) {
    float width = -padding;
    for (Node* child : children()) width += child->contentSize().width * child->scaleX() + padding;
    float x = -width / 2;
    for (Node* child : children()) {
        const float w = child->contentSize().width * child->scaleX();
        child->setPosition(x + w / 2, 0);
        x += w + padding;
    }
}

MenuItem* Menu::itemAt(Vec2 world) const {
    // The last drawn is on top. (A reverse_view would not build with clang on this libstdc++.)
    for (auto it = children().rbegin(); it != children().rend(); ++it) {  // NOLINT(modernize-loop-convert)
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        // An item squashed to nothing (scale 0 as it pops up) covers no point: its transform has
        // no inverse, and the fallback would map the finger into it wherever it lies.
        const AffineTransform toWorld = item->nodeToWorldTransform();
        if (toWorld.a * toWorld.d - toWorld.b * toWorld.c == 0) continue;
        // Tested in the item's own space, so its scale and rotation count.
        if (item->rect().containsPoint(item->convertToNodeSpace(world))) return item;
    }
    return nullptr;
}

void Menu::select(MenuItem* item) {
    if (item == selected_.get()) return;
    if (selected_) selected_->unselected();
    selected_ = item;
    if (item) item->selected();
}

bool Menu::touchBegan(Touch* touch) {
    // While one finger is tracked, a second one is refused.
    if (tracking_ || !enabled_ || !isShownInTree(this)) return false;
    MenuItem* item = itemAt(touch->location());
    if (!item) return false;
    tracking_ = true;
    select(item);
    return true;
}

void Menu::touchMoved(Touch* touch) {
    // Moving off every item selects null but keeps tracking, so the finger can come back and
    // select again.
    if (tracking_) select(itemAt(touch->location()));
}

void Menu::touchEnded(Touch* touch) {
    if (!tracking_) return;
    tracking_ = false;
    Ref<MenuItem> item = selected_;
    // Worked out before the selection is cleared, because unselecting a label shrinks it from 1.2
    // to 1: a finger on its outer edge would then miss. The local reference keeps the item alive
    // once selected_ lets go.
    const bool inside = item && itemAt(touch->location()) == item.get();
    select(nullptr);
    // Comes last, so the menu's own state is already settled whatever the call-back does.
    if (inside) item->activate();
}

void Menu::touchCancelled(Touch*) {
    tracking_ = false;
    select(nullptr);
}

void Menu::onExit() {
    tracking_ = false;
    select(nullptr);
    Layer::onExit();
}

}  // namespace eng
