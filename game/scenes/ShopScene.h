// The coin shop, reached when gold runs short. It shows the gold and leads to the item shop, which
// takes its place over the scene beneath.
#pragma once

#include "engine/core/scene.h"
#include "engine/core/sprite.h"
#include "engine/input/menu.h"
#include "ui/Numerals.h"

class ShopScene : public engine::Scene {
  public:
    static engine::Scene* createScene();
    bool init() override;

    void menuCallbackCloseUI(engine::MenuItem* item);
    void menuCallbackShowFizzwingShop(engine::MenuItem* item);

    static engine::Sprite* addMoneyNumber(engine::Node* h, int d, engine::Vec2 p) {
        return numerals::placeDigit(numerals::Glyphs::Shop_Money, h, d, p);
    }
    void addMoneyText(int v) {
        numerals::compose(numerals::Layout::ShopMoney, numerals::Glyphs::Shop_Money, moneyHolder, v);
    }

    // Owned by the node tree. Drawn at creation only.
    engine::Sprite* moneyHolder = nullptr;

  private:
    void toItemShop();
};
