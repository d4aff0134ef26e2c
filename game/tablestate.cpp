#include "game/tablestate.h"

void TableState::reset() {
    *this = TableState{};
    for (int row = 1; row <= 6; ++row)
        for (int a = 1; a <= row; ++a)
            pyramid[dealColumn(a, row)][row] = pyramidCell(dealColumn(a, row), row, 0);
}

bool TableState::inStock(CardNumber card) const {
    for (int i = drawnCount; i < StockCards; ++i)
        if (stock[i] == card)
            return true;
    return false;
}
