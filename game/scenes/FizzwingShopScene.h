// The item shop: recolour items bought with gold, free gold from a rewarded video. Pushed over the
// scene that opened it and popped back to it.
#pragma once

#include "engine/core/scene.h"
#include "engine/core/sprite.h"
#include "engine/input/menu.h"
#include "scenes/ShopRules.h"
#include "ui/Numerals.h"

class FizzwingShopScene : public engine::Scene {
  public:
    static engine::Scene* createScene();
    bool init() override;

    /// Per frame: redraws the gold when a rewarded video has paid (m_bUpdateGold), then clears the flag.
    void updateGame(float dt);

    void menuCallbackPurchase1(engine::MenuItem* item);
    void menuCallbackPurchase5(engine::MenuItem* item);
    void menuCallbackPurchase20(engine::MenuItem* item);
    void menuCallbackFree(engine::MenuItem* item);
    void menuCallbackCloseUI(engine::MenuItem* item);
    void menuCallbackLevelUpPopGoldClose(engine::MenuItem* item);
    void menuCallbackLevelUpPopShop(engine::MenuItem* item);

    static engine::Sprite* addMoneyNumber(engine::Node* h, int d, engine::Vec2 p) {
        return numerals::placeDigit(numerals::Glyphs::FizzwingShop_Money, h, d, p);
    }
    static engine::Sprite* addTotalNumber(engine::Node* h, int d, engine::Vec2 p) {
        return numerals::placeDigit(numerals::Glyphs::FizzwingShop_Total, h, d, p);
    }
    void addMoneyText(int v) {
        numerals::compose(numerals::Layout::ShopMoney, numerals::Glyphs::FizzwingShop_Money, moneyHolder, v);
    }
    void addTotalText(int v) {
        numerals::compose(numerals::Layout::Total, numerals::Glyphs::FizzwingShop_Total, countHolder, v);
    }

    // Children of the scene, owned by the node tree.
    engine::Sprite* moneyHolder = nullptr;
    engine::Sprite* countHolder = nullptr;
    engine::Sprite* noGoldPanel = nullptr;

  private:
    void purchase(shop::Pack pack);
};
