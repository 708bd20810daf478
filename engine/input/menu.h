// Menus and image menu items. A menu is a node holding items; it takes a touch that begins on an
// enabled, visible item (whose every ancestor is visible), shows the item's selected picture while the
// touch stays on it, and runs the item's call-back once when the touch ends on it.
#pragma once

#include <functional>
#include <initializer_list>

#include "engine/core/sprite.h"
#include "engine/input/touch.h"

namespace engine {

class MenuItem : public Node {
  public:
    using Callback = std::function<void(MenuItem*)>;
    void setCallback(Callback cb) { callback_ = std::move(cb); }
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    /// Shows the pressed state (also callable from code without a touch).
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    bool isSelected() const { return selected_; }
    /// Runs the call-back.
    virtual void activate();
    /// The item's box in its parent's space.
    Rect rect() const;

  protected:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

/// An item drawn by a normal sprite and a selected (pressed) sprite; its size is the normal sprite's.
class ImageMenuItem : public MenuItem {
  public:
    /// The sprites become children of the item. selectedSprite may be null (then the normal one stays).
    static ImageMenuItem* create(Sprite* normalSprite, Sprite* selectedSprite, Callback cb);
    void selected() override;
    void unselected() override;
    Sprite* normalImage() const { return normal_; }
    Sprite* selectedImage() const { return selectedSprite_; }

  protected:
    bool initWith(Sprite* normalSprite, Sprite* selectedSprite, Callback cb);
    Sprite* normal_ = nullptr;
    Sprite* selectedSprite_ = nullptr;
};

class Menu : public Node {
  public:
    /// Items keep their own positions (default (0, 0), the menu's origin).
    static Menu* create(std::initializer_list<MenuItem*> items);
    static Menu* create(MenuItem* item) { return create({item}); }
    void addItem(MenuItem* item) { addChild(item); }
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    void onEnter() override;
    void onExit() override;

  private:
    bool touchBegan(Touch* t);
    void touchMoved(Touch* t);
    void touchEnded(Touch* t);
    void touchCancelled(Touch* t);
    MenuItem* itemAt(Vec2 worldPoint) const;

    Ptr<TouchListener> listener_;
    MenuItem* active_ = nullptr;
    bool enabled_ = true;
    bool tracking_ = false;
};

}  // namespace engine
