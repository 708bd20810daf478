/*
 * Turns touches into presses of menu items. Entering the scene registers one listener whose
 * handlers follow a touch: touchBegan picks the item under it, touchMoved changes the pick, and
 * touchEnded releases it and may run its call-back. tracking_ says that a touch is being followed;
 * active_ is the item under it, null while the touch is off the items. Leaving the scene or a
 * cancelled touch resets both without running a call-back.
 */
#include "engine/input/menu.h"

#include "engine/input/event_dispatcher.h"

namespace engine {

// ---- items ----------------------------------------------------------------------------------

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    Callback cb = callback_;  // the call-back may replace itself
    cb(this);
}

Rect MenuItem::rect() const {
    return getBoundingBox();
}

ImageMenuItem* ImageMenuItem::create(Sprite* normalSprite, Sprite* selectedSprite, Callback cb) {
    return makeAutoreleased<ImageMenuItem>(
        [&](ImageMenuItem* item) { return item->initWith(normalSprite, selectedSprite, std::move(cb)); });
}

bool ImageMenuItem::initWith(Sprite* normalSprite, Sprite* selectedSprite, Callback cb) {
    if (!Node::init()) return false;
    callback_ = std::move(cb);
    setAnchorPoint({0.5f, 0.5f});
    // The pictures fill the item's box from its bottom-left corner.
    for (Sprite* s : {normalSprite, selectedSprite}) {
        if (!s) continue;
        s->setAnchorPoint({0, 0});
        s->setPosition(0, 0);
        addChild(s);
    }
    normal_ = normalSprite;
    selectedSprite_ = selectedSprite;
    // The normal picture alone sets the item's size; showing the selected one does not change it.
    if (normal_) setContentSize(normal_->getContentSize());
    if (selectedSprite_) selectedSprite_->setVisible(false);
    return true;
}

void ImageMenuItem::selected() {
    MenuItem::selected();
    if (selectedSprite_) {
        if (normal_) normal_->setVisible(false);
        selectedSprite_->setVisible(true);
    }
}

void ImageMenuItem::unselected() {
    MenuItem::unselected();
    if (selectedSprite_) {
        if (normal_) normal_->setVisible(true);
        selectedSprite_->setVisible(false);
    }
}

// ---- menu -----------------------------------------------------------------------------------

Menu* Menu::create(std::initializer_list<MenuItem*> items) {
    return makeAutoreleased<Menu>([&](Menu* m) {
        if (!m->init()) return false;
        for (MenuItem* item : items)
            if (item) m->addItem(item);
        return true;
    });
}

void Menu::onEnter() {
    Node::onEnter();
    // The listener is made once and registered again on each entry, since onExit removes it.
    if (!listener_) {
        listener_ = TouchListener::create();
        listener_->setSwallowTouches(true);
        listener_->onTouchBegan = [this](Touch* t, TouchEvent*) { return touchBegan(t); };
        listener_->onTouchMoved = [this](Touch* t, TouchEvent*) { touchMoved(t); };
        listener_->onTouchEnded = [this](Touch* t, TouchEvent*) { touchEnded(t); };
        listener_->onTouchCancelled = [this](Touch* t, TouchEvent*) { touchCancelled(t); };
    }
    EventDispatcher::instance().addListenerWithSceneGraphPriority(listener_.get(), this);
}

void Menu::onExit() {
    if (listener_) EventDispatcher::instance().removeListener(listener_.get());
    // No ended or cancelled call comes after the removal, so the press is undone here; a tracking_
    // left true would make touchBegan refuse every later touch.
    if (tracking_ && active_) active_->unselected();
    tracking_ = false;
    active_ = nullptr;
    Node::onExit();
}

MenuItem* Menu::itemAt(Vec2 worldPoint) const {
    // rect() is in the space of the item's parent, which is this menu, so one conversion serves
    // all items.
    Vec2 local = convertToNodeSpace(worldPoint);
    const auto& children = getChildren();
    for (size_t i = children.size(); i-- > 0;) {  // front first
        auto* item = dynamic_cast<MenuItem*>(children[i]);
        if (item && item->isVisible() && item->isEnabled() && item->rect().contains(local)) return item;
    }
    return nullptr;
}

bool Menu::touchBegan(Touch* t) {
    // A second finger is refused while one is followed, and a refused touch goes on to the
    // listeners below.
    if (!enabled_ || tracking_ || !isVisibleInTree()) return false;
    MenuItem* item = itemAt(t->getLocation());
    if (!item) return false;
    active_ = item;
    tracking_ = true;
    item->selected();
    return true;
}

void Menu::touchMoved(Touch* t) {
    if (!tracking_) return;
    MenuItem* item = itemAt(t->getLocation());
    if (item == active_) {
        if (item && !item->isSelected()) item->selected();
        return;
    }
    // Sliding from A to an empty spot sets active_ to null but keeps tracking_, so sliding on to B
    // selects B, and a release there activates B.
    if (active_ && active_->isSelected()) active_->unselected();
    active_ = item;
    if (active_) active_->selected();
}

void Menu::touchEnded(Touch* t) {
    if (!tracking_) return;
    // The state is cleared before the call-back, which may take the menu out of the scene: onExit
    // then finds no press to undo.
    tracking_ = false;
    MenuItem* item = active_;
    active_ = nullptr;
    if (!item) return;
    item->unselected();
    // Only a touch that ends on the item it pressed counts.
    if (itemAt(t->getLocation()) == item) item->activate();
}

void Menu::touchCancelled(Touch*) {
    if (tracking_ && active_) active_->unselected();
    tracking_ = false;
    active_ = nullptr;
}

}  // namespace engine
