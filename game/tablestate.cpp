#include "game/tablestate.h"

void TableState::reset() {
    *this = TableState{};
    for (int row = 1; row <= 6; ++row)
        for (int a = 1; a <= row; ++a)
            pyramid[dealColumn(a, row)][row] = pyramidCell(dealColumn(a, row), row, 0);
}
