/*
 * Builds the picture strips and digit rows of the More panel as sprites cut from one image.
 * Numbers and dates are first turned into a list of cell indexes, which one routine lays out on a
 * holder node. Each redraw replaces the holder's children, so a holder should carry nothing else.
 */
#include "more/MoreUi.h"

#include <string>
#include <vector>

namespace moreui {

namespace {

struct Set {
    float y, w, h;
};
Set setOf(Digits d) {
    return d == Digits::Big ? Set{1384, 38, 46} : Set{1430, 26, 38};
}

// Cells 0..9 are the digits, 10 the separator; drawn side by side, the row centred on the holder.
void draw(engine::Node* holder, const std::vector<int>& cells, Digits digits) {
    if (!holder) return;
    holder->removeAllChildren();
    const Set s = setOf(digits);
    const float step = s.w - 4.f;  // the glyphs' outlines overlap a little, as the game's other numbers
    const float width = step * float(cells.size());
    for (size_t i = 0; i < cells.size(); ++i) {
        engine::Sprite* g =
            engine::Sprite::create(kImage, engine::Rect(float(cells[i]) * s.w, s.y, s.w, s.h));
        g->setPosition(-width / 2.f + step * (float(i) + 0.5f), 0.f);
        holder->addChild(g, 0);
    }
}

void digitsOf(long long v, std::vector<int>& out, int minDigits = 1) {
    std::string text = std::to_string(v < 0 ? 0 : v);
    while (int(text.size()) < minDigits) text.insert(text.begin(), '0');
    for (char ch : text) out.push_back(ch - '0');
}

}  // namespace

engine::Sprite* label(engine::Node* parent, Label which, float left, float y, int z) {
    const int i = int(which);
    // Strips run down a column before moving right: Map (7) is cut at x 1200, y 280, and Played
    // (8) at x 1500, y 0.
    engine::Sprite* s = engine::Sprite::create(
        kImage, engine::Rect(float(1200 + (i / 8) * 300), float((i % 8) * 40), 300.f, 40.f));
    s->setPosition(left - 4.f + 150.f, y);  // the strip's wording starts 4 pixels in
    parent->addChild(s, z);
    return s;
}

engine::Node* holder(engine::Node* parent, engine::Vec2 pos, int z) {
    engine::Node* h = engine::Node::create();
    h->setPosition(pos);
    parent->addChild(h, z);
    return h;
}

void number(engine::Node* holder, long long value, Digits digits) {
    std::vector<int> cells;
    digitsOf(value, cells);
    draw(holder, cells, digits);
}

void date(engine::Node* holder, int year, int month, int day, Digits digits) {
    std::vector<int> cells;
    digitsOf(year, cells, 4);
    cells.push_back(10);
    digitsOf(month, cells, 2);
    cells.push_back(10);
    digitsOf(day, cells, 2);
    draw(holder, cells, digits);
}

}  // namespace moreui
