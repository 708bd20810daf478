/*
 * Keeps one unowned pointer; setting null means no board.
 */
#include "board/BoardHost.h"

namespace {
BoardHost* current = nullptr;
}  // namespace

BoardHost* board::host() {
    return current;
}

void board::setHost(BoardHost* host) {
    current = host;
}
