// Boards for the solver's and the autoplayer's tests, drawn as text: rows written top first, one letter
// a cell (Y R B G W, '.' empty), from column 0; the last string is row 0.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace lettertest {

/// 11 rows of 10 cells, each a colour index (yellow, red, blue, green, white) or -1 for empty: the
/// grid both the solver's rounds and the autoplayer's boards are made from.
using Cells = std::array<std::array<int8_t, 10>, 11>;

inline Cells cellsOf(std::initializer_list<const char*> rows) {
    Cells g;
    for (auto& row : g) row.fill(-1);
    int r = int(rows.size()) - 1;
    for (const char* text : rows) {
        for (int c = 0; text[c] && c < int(g[0].size()); ++c) {
            const size_t k = std::string_view("YRBGW").find(text[c]);
            g[size_t(r)][size_t(c)] = int8_t(k == std::string_view::npos ? -1 : int(k));
        }
        --r;
    }
    return g;
}

}  // namespace lettertest
