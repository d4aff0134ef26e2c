/*
 * Answers each rule question from the table passed in and keeps nothing between calls.
 * playablePlaces gathers what a press can take, isPlayable searches that list, and canLeave and
 * canLeaveTogether add the King, pairing and row limits. moves runs both over the same list, then
 * asks canDraw and canUndo.
 */
#include "game/rules.h"

#include <cassert>

namespace {
// The second-to-last card of a row of three or more may leave only with the
// last one. In a row of two the second-to-last card is the first, which goes
// with anything.
bool waitsForTheLast(const TableState& t, const CardPlace& p) {
    // With slots 3 to 5 filled, slot 4 waits; with 3 and 4, 4 > 4 fails and slot 3 is free.
    return isRowPlace(p) && t.rowLast > t.rowFirst + 1 && p.slot == t.rowLast - 1;
}
} // namespace

bool samePlace(const CardPlace& a, const CardPlace& b) {
    return a.card == b.card && a.column == b.column && a.row == b.row && a.slot == b.slot;
}

bool isExposed(const TableState& table, int column, int row) {
    // The lookups reach one column to each side and one row down, so the bounds leave a border
    // around the cells asked about.
    assert(column >= 1 && column + 1 < PyramidColumns && row >= 0 && row + 1 < PyramidRows);
    const auto& p = table.pyramid;
    return p[column][row].card != 0 && p[column - 1][row + 1].card == 0 &&
           p[column + 1][row + 1].card == 0;
}

std::array<CardPlace, PlayableEntries> playablePlaces(const TableState& t) {
    std::array<CardPlace, PlayableEntries> playable{};
    int n = 0;
    // The cap of six keeps pyramid cards out of entries 6 to 8, which belong to the row. Entries
    // not filled keep card 0.
    for (int row = 1; row <= 6; ++row)
        for (int column = 1; column <= 11; ++column)
            if (isExposed(t, column, row) && n < 6)
                playable[n++] = t.pyramid[column][row];
    if (t.rowFirst == 0)
        return playable;
    assert(t.rowFirst <= t.rowLast && t.rowLast <= LastRowSlot);
    // Of a row card that the next one covers only its left strip shows, so
    // only that strip can be pressed.
    playable[6] = t.drawRow[t.rowFirst];
    // A lone row card fills entry 6 only, with its whole rectangle, so it is not listed twice.
    if (t.rowLast > t.rowFirst) {
        playable[6].right = playable[6].left + RowStrip;
        playable[8] = t.drawRow[t.rowLast];
    }
    if (t.rowLast > t.rowFirst + 1) {
        playable[7] = t.drawRow[t.rowLast - 1];
        playable[7].right = playable[7].left + RowStrip;
    }
    return playable;
}

bool isPlayable(const TableState& table, const CardPlace& place) {
    // Unused entries also hold card 0, so an empty place could otherwise match one.
    if (place.card == 0)
        return false;
    for (const CardPlace& entry : playablePlaces(table))
        if (samePlace(entry, place))
            return true;
    return false;
}

bool canLeave(const TableState& table, const CardPlace& place) {
    return isKing(place.card) && isPlayable(table, place) && !waitsForTheLast(table, place);
}

bool canLeaveTogether(const TableState& table, const CardPlace& a, const CardPlace& b) {
    if (samePlace(a, b) || !pairs(a.card, b.card) || !isPlayable(table, a) || !isPlayable(table, b))
        return false;
    // A pyramid card has slot 0 and so never equals rowLast here: the waiting card cannot leave
    // with it.
    if (waitsForTheLast(table, a))
        return b.slot == table.rowLast;
    if (waitsForTheLast(table, b))
        return a.slot == table.rowLast;
    return true;
}

bool canDraw(const TableState& table) {
    // Only the last slot counts: cards taken from the front of the row make no room.
    return table.rowLast < LastRowSlot && table.stockCount() > 0;
}

bool canUndo(const TableState& t) {
    const bool undoNamesPlace = t.undoFirst.slot > 0 || t.undoFirst.column > 0;
    // With no removal recorded, undo would take back a draw, which a selection does not block.
    if (!undoNamesPlace)
        return t.drawnCount > 0 && t.rowLast > 0;
    if (t.selectionCount != 0)
        return false;
    // A removal can be undone while at least one recorded place is empty; a blank second record
    // passes neither test.
    for (const CardPlace& record : {t.undoFirst, t.undoSecond}) {
        if (record.slot > 0 && t.drawRow[record.slot].card == 0)
            return true;
        if (record.slot == 0 && record.column > 0 && t.pyramid[record.column][record.row].card == 0)
            return true;
    }
    return false;
}

bool isWon(const TableState& table) {
    return table.removedCount >= DeckSize;
}

std::vector<Move> moves(const TableState& table) {
    std::vector<Move> list;
    const auto playable = playablePlaces(table);
    // Starting j after i lists each pair once, the earlier entry first.
    for (std::size_t i = 0; i < playable.size(); ++i)
        for (std::size_t j = i + 1; j < playable.size(); ++j)
            if (canLeaveTogether(table, playable[i], playable[j]))
                list.push_back({Move::Kind::Pair, playable[i], playable[j]});
    for (const CardPlace& place : playable)
        if (canLeave(table, place))
            list.push_back({Move::Kind::King, place, {}});
    if (canDraw(table))
        list.push_back({Move::Kind::Draw, {}, {}});
    if (canUndo(table))
        list.push_back({Move::Kind::Undo, {}, {}});
    return list;
}
