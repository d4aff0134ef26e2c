/*
 * Resets a table to its bare layout, searches the undrawn stock for a card, and audits a whole
 * table for consistency. The audit only reads the table and stops at the first broken rule, so its
 * message may hide later ones. It tallies the cards lying in the pyramid and row, checks the shape
 * of both, then uses the tally to account for the whole deck.
 */
#include "game/tablestate.h"

#include <string>

#include "game/rules.h"

// Leaves the stock entries at 0 with drawnCount 0, so checkInvariants fails until the caller fills
// in the stock order.
void TableState::reset() {
    *this = TableState{};
    // Must follow the assignment above, which would wipe these rectangles.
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

std::string checkInvariants(const TableState& t) {
    // Deal cells: column C = 2a - j + 5 for a = 1..j.
    bool deal[PyramidColumns][PyramidRows]{};
    // Row 6 gives columns 1, 3, ..., 11 and row 5 gives 2, 4, ..., 10, so a cell's neighbours in
    // the next row lie one column to either side.
    for (int row = 1; row <= 6; ++row)
        for (int a = 1; a <= row; ++a)
            deal[dealColumn(a, row)][row] = true;

    std::array<int, DeckSize + 1> count{};
    int onTable = 0;
    for (int column = 0; column < PyramidColumns; ++column)
        for (int row = 0; row < PyramidRows; ++row) {
            const int c = t.pyramid[column][row].card;
            if (c == 0)
                continue;
            // Rejecting c > DeckSize here keeps the index into count within its bounds.
            if (!deal[column][row] || c > DeckSize)
                return "invariant 1: pyramid cell (" + std::to_string(column) + ", " +
                       std::to_string(row) + ") holds card " + std::to_string(c);
            ++count[c];
            ++onTable;
        }
    for (int k = 0; k < RowSlots; ++k) {
        const int c = t.drawRow[k].card;
        if (c == 0)
            continue;
        if (k == 0 || k == 32 || c > DeckSize)
            return "invariant 1: row slot " + std::to_string(k) + " holds card " +
                   std::to_string(c);
        ++count[c];
        ++onTable;
    }

    int exposed = 0;
    for (int row = 1; row <= 6; ++row)
        for (int column = 1; column <= 11; ++column)
            exposed += isExposed(t, column, row);
    // The playable list has only six entries for pyramid cards.
    if (exposed > 6)
        return "invariant 3: " + std::to_string(exposed) + " pyramid cards are exposed";
    // Along each line running down and to the left only its lowest card can be exposed.
    for (int a = 1; a <= 6; ++a) {
        bool lowerPresent = false;
        // Climbs from the bottom row, so lowerPresent covers every lower cell of the line, even
        // across a gap.
        for (int row = 6; row >= a; --row) {
            const int column = dealColumn(a, row);
            if (isExposed(t, column, row) && lowerPresent)
                return "invariant 3: a covered card of row " + std::to_string(row) +
                       " counts as exposed";
            lowerPresent = lowerPresent || t.pyramid[column][row].card != 0;
        }
    }

    for (int row = 2; row <= 6; ++row)
        for (int a = 1; a <= row; ++a) {
            const int column = dealColumn(a, row);
            if (t.pyramid[column][row].card == 0)
                continue;
            // The deal test skips neighbours outside the pyramid: the card at column 1 of row 6
            // has only column 2 of row 5 above it.
            for (int side : {-1, 1})
                if (deal[column + side][row - 1] && t.pyramid[column + side][row - 1].card == 0)
                    return "invariant 2: " + cardName(t.pyramid[column][row].card) + " in row " +
                           std::to_string(row) + " lies below an empty cell";
        }

    if ((t.rowFirst == 0) != (t.rowLast == 0))
        return "invariant 4: rowFirst " + std::to_string(t.rowFirst) + ", rowLast " +
               std::to_string(t.rowLast);
    for (int k = 1; k <= LastRowSlot; ++k) {
        const bool inside = t.rowFirst != 0 && k >= t.rowFirst && k <= t.rowLast;
        if (inside != (t.drawRow[k].card != 0))
            return "invariant 4: the row is broken at slot " + std::to_string(k);
    }

    // Also catches reversed ends: rowFirst 5 and rowLast 3 with no cards in the slots pass
    // invariant 4 but fail here.
    if (!(t.rowFirst <= t.rowLast && t.rowLast <= t.drawnCount && t.drawnCount <= StockCards))
        return "invariant 5: rowFirst " + std::to_string(t.rowFirst) + ", rowLast " +
               std::to_string(t.rowLast) + ", drawnCount " + std::to_string(t.drawnCount);

    if (t.selectionCount > 2)
        return "invariant 6: selectionCount " + std::to_string(t.selectionCount);

    // The stock: the cards not yet drawn, each once, and nothing before them.
    std::array<bool, DeckSize + 1> stocked{};
    for (int i = 0; i < StockCards; ++i) {
        const int c = t.stock[i];
        const bool drawn = i < t.drawnCount;
        // With drawnCount 3, entries 0 to 2 must be 0 and all later ones must hold distinct cards.
        if (drawn != (c == 0) || c > DeckSize || (c != 0 && stocked[c]))
            return "invariant 7: stock entry " + std::to_string(i) + " holds card " +
                   std::to_string(c) + " after " + std::to_string(t.drawnCount) + " draws";
        stocked[c] = c != 0;
    }

    // Every card is in exactly one of pyramid, row, stock or the removed pile.
    const int inStock = t.stockCount();
    int removed = 0;
    for (int c = 1; c <= DeckSize; ++c) {
        if (count[c] > 1)
            return "invariant 7: " + cardName(c) + " lies on the table twice";
        if (count[c] == 1 && stocked[c])
            return "invariant 7: " + cardName(c) + " is on the table and in the stock";
        removed += count[c] == 0 && !stocked[c];
    }
    // No card is in two places by now, so removed is exactly what table and stock leave of the
    // deck, and a miscounted removedCount shows up.
    if (t.removedCount + onTable + inStock != DeckSize || removed != t.removedCount)
        return "invariant 7: removedCount " + std::to_string(t.removedCount) + ", on the table " +
               std::to_string(onTable) + ", in the stock " + std::to_string(inStock) +
               ", removed " + std::to_string(removed);
    return {};
}
