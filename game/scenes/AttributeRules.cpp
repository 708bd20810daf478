#include "scenes/AttributeRules.h"

#include <algorithm>

#include "board/BoardRules.h"

namespace attribute {

int priceFrom(int level) {
    return canRaise(level) ? kStepPrices[level] : 0;
}

bool canRaise(int level) {
    return level >= 0 && level < kMaxLevel;
}

bool covers(int money, int price) {
    return money >= price;
}

Row rowFor(int level) {
    Row row;
    if (level == 0) {
        row.levelStrip = 0;
        row.activate = true;
        return row;
    }
    // Any other level hides the activate button and offers the level-up button below the cap; a
    // negative level keeps that button, whose panel then stays shut.
    row.levelUp = level < kMaxLevel;
    if (level > 0) {
        const int shown = std::min(level, kMaxLevel);
        row.levelStrip = shown;
        row.effectStrip = shown - 1;
    }
    return row;
}

PanelText panelFor(int level) {
    PanelText text;
    if (level == 0)
        text.activation = true;
    else if (level >= 1 && level < kMaxLevel)
        text.step = level;
    return text;
}

ExpBar expBar(int curExp, int neededExp) {
    // A role level that needs nothing (or a damaged store) shows the bar full rather than dividing by
    // zero; negative experience shows it empty.
    float f = neededExp > 0 ? float(curExp) / float(neededExp) : 1.f;
    f = std::clamp(f, 0.f, 1.f);
    ExpBar bar;
    bar.fraction = f;
    bar.percent = int(100.f * f);
    bar.barX = 2 * int(177.f * f - 6.f);
    return bar;
}

int colourOf(int a) {
    constexpr int kColours[kAttributes] = {board::Red, board::White, board::Yellow, board::Blue,
                                           board::Green};
    return isAttribute(a) ? kColours[a - 1] : -1;
}

}  // namespace attribute
