// The rules of the attribute upgrades, apart from the scene: the price of each step, the cap at level 6,
// what a colour's row shows for a stored level (also a damaged one), the experience bar and the role
// bonuses. Levels are the stored attribute levels; a step is the raise from level L to L + 1.
#pragma once

namespace attribute {

/// The highest level; a colour at the cap offers no button.
constexpr int kMaxLevel = 6;
/// Gold for the steps from level 0 (activation) to 5; the same for every colour.
constexpr int kStepPrices[kMaxLevel] = {1000, 1000, 5000, 10000, 50000, 100000};

/// Gold for the step from `level` to level + 1; 0 for a level that has no step (negative or at the cap).
int priceFrom(int level);
/// True for the levels the OK button may raise (0 to 5).
bool canRaise(int level);
/// True when `money` covers `price`, without computing money - price (a damaged negative gold figure
/// must not wrap around).
bool covers(int money, int price);

/// What one colour's row shows for a stored level. Indexes are -1 for "none". A level above the cap
/// shows as the cap; a negative level shows no strip, and its level-up button opens no panel.
struct Row {
    int levelStrip = -1;   // 0..6
    int effectStrip = -1;  // 0..5: the strip that describes level effectStrip + 1
    bool activate = false;
    bool levelUp = false;
};
Row rowFor(int level);

/// The panel's texts for a stored level: the activation pair at level 0, the step of levels 1 to 5,
/// nothing for any other level.
struct PanelText {
    bool activation = false;
    int step = 0;  // 1..5 when a step's header, line and price show; 0 otherwise
};
PanelText panelFor(int level);

/// The experience bar: the fraction of the experience needed (0 to 1), the percentage shown and the
/// bar's centre x in design points (-12 empty, 342 full).
struct ExpBar {
    float fraction = 0;
    int percent = 0;
    int barX = 0;
};
ExpBar expBar(int curExp, int neededExp);

/// The role bonuses shown for a gold addition g (percent): score 2g, gold g.
inline int scoreBonusFor(int goldAddition) {
    return 2 * goldAddition;
}

// Attribute numbers of the scene (1 red, 2 white, 3 yellow, 4 blue, 5 green) and their duck colours
// (0 yellow, 1 red, 2 blue, 3 green, 4 white).
constexpr int kAttributes = 5;
constexpr bool isAttribute(int a) {
    return a >= 1 && a <= kAttributes;
}
/// The duck colour index of an attribute number; -1 outside 1..5.
int colourOf(int attribute);

}  // namespace attribute
