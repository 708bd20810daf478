// Helpers shared by the tests of the progress screens: reading a number back from its digit sprites,
// opening a screen directly with a prepared game state, and counting frames of a fade.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/sprite.h"
#include "engine/input/menu.h"
#include "harness.h"

namespace progresstest {

/// The number a holder shows, read from its digit sprites left to right: digit = cell offset / width
/// from cell 0 at x0. -1 when the holder has no digits.
inline long long readNumber(engine::Node* holder, float x0, float width) {
    std::vector<std::pair<float, int>> digits;
    for (engine::Node* n : holder->getChildren()) {
        auto* s = dynamic_cast<engine::Sprite*>(n);
        if (!s) continue;
        digits.push_back({s->getPositionX(), int(std::lround((s->getTextureRect().origin.x - x0) / width))});
    }
    if (digits.empty()) return -1;
    std::sort(digits.begin(), digits.end());
    long long v = 0;
    for (auto& d : digits) v = v * 10 + d.second;
    return v;
}

/// Digit sprite positions (holder space, design points) left to right.
inline std::vector<engine::Vec2> digitPositions(engine::Node* holder) {
    std::vector<engine::Vec2> out;
    for (engine::Node* n : holder->getChildren()) out.push_back(n->getPosition());
    std::sort(out.begin(), out.end(), [](engine::Vec2 a, engine::Vec2 b) { return a.x < b.x; });
    return out;
}

/// Replaces whatever runs by the scene `make()` returns, and runs one frame so it is in place.
template <class T>
T* openScene(GameHarness& h) {
    engine::SceneManager::instance().replaceScene(T::createScene());
    h.frames(1);
    return h.runningAs<T>();
}

/// Frames until no transition runs (at most `limit`).
inline int framesUntilSettled(GameHarness& h, int limit = 300) {
    int n = 0;
    while (engine::SceneManager::instance().isInTransition() && n < limit) {
        h.frames(1);
        ++n;
    }
    return n;
}

inline int count(const std::vector<std::string>& calls, const std::string& what) {
    return int(std::count(calls.begin(), calls.end(), what));
}

inline bool played(GameHarness& h, const std::string& effect) {
    auto paths = h.audio().effectPaths();
    return std::find(paths.begin(), paths.end(), effect) != paths.end();
}

}  // namespace progresstest
