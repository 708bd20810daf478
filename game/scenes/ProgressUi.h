// Small building blocks shared by the progress screens (map and level selection, briefing, summary):
// a sprite cut from an image, a one-button menu, and the pop-in scale chain of the summary panels.
#pragma once

#include <functional>
#include <string>

#include "engine/actions/actions.h"
#include "engine/core/sprite.h"
#include "engine/input/menu.h"

namespace progressui {

/// A sprite of the cell `cell` (pixels, top-left origin) of `image`, centred at `pos` in `parent`.
inline engine::Sprite* addSprite(engine::Node* parent, const std::string& image, engine::Rect cell,
                                 engine::Vec2 pos, int z) {
    engine::Sprite* s = engine::Sprite::create(image, cell);
    s->setPosition(pos);
    parent->addChild(s, z);
    return s;
}

/// An image button alone in its own menu; the menu carries the position and the drawing order.
/// `item` (optional) receives the menu item.
inline engine::Menu* addButton(engine::Node* parent, const std::string& image, engine::Rect normal,
                               engine::Rect selected, engine::Vec2 pos, int z,
                               std::function<void(engine::MenuItem*)> cb, engine::MenuItem** item = nullptr) {
    auto* button = engine::ImageMenuItem::create(engine::Sprite::create(image, normal),
                                                 engine::Sprite::create(image, selected), std::move(cb));
    engine::Menu* menu = engine::Menu::create(button);
    menu->setPosition(pos);
    parent->addChild(menu, z);
    if (item) *item = button;
    return menu;
}

/// The pop-in of a panel: held at scale 0 for `hold` seconds, then overshooting to 1.1, 0.95, 1.03 and
/// settling at 1. `beforeLast` (optional) runs just before the last 0.12 s step.
inline engine::Action* popIn(double hold, std::function<void()> beforeLast = nullptr) {
    using namespace engine;
    return Sequence::create({ScaleTo::create(hold, 0.f), ScaleTo::create(0.17, 1.1f),
                             ScaleTo::create(0.08, 0.95f), ScaleTo::create(0.12, 1.03f),
                             beforeLast ? CallFunc::create(std::move(beforeLast)) : nullptr,
                             ScaleTo::create(0.12, 1.f)});
}

}  // namespace progressui
