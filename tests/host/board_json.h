// Reading a dump's board in host tests.
#pragma once

#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

namespace hosttest {

/// Cell of the largest group of the dump's grid, or {-1, -1}.
inline std::pair<int, int> largestGroup(const nlohmann::json& grid) {
    std::pair<int, int> best{-1, -1};
    // Starting at 1 means a lone cell never wins, so a grid without two equal neighbours gives
    // {-1, -1}. On a tie the group met first, row by row, stays.
    size_t bestSize = 1;
    for (int r = 0; r < 11; ++r)
        for (int c = 0; c < 10; ++c) {
            const int colour = grid[r][c];
            if (colour < 0) continue;
            std::vector<std::pair<int, int>> stack{{r, c}};
            bool seen[11][10] = {};
            size_t size = 0;
            while (!stack.empty()) {
                auto [y, x] = stack.back();
                stack.pop_back();
                // The bounds are tested before the grid is indexed, and seen keeps a cell that was
                // pushed by several neighbours from being counted twice.
                if (y < 0 || y > 10 || x < 0 || x > 9 || seen[y][x] || grid[y][x] != colour) continue;
                seen[y][x] = true;
                ++size;
                stack.insert(stack.end(), {{y + 1, x}, {y - 1, x}, {y, x - 1}, {y, x + 1}});
            }
            if (size > bestSize) bestSize = size, best = {r, c};
        }
    return best;
}

}  // namespace hosttest
