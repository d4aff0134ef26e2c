#pragma once

#include <array>
#include <vector>

#include "game/cardplace.h"
#include "game/tablestate.h"

// The rules of the game as questions about a table. Each reads a TableState
// and changes nothing, so the game, the keyboard, a hint that plans moves and
// anything else that needs a rule asks here; no other code states one.
//
// A place is compared by where it lies and what it holds (card, pyramid cell
// or row slot); its rectangle does not matter, so a covered row card's strip
// and the whole card are the same place.

// Whether two records name the same card in the same place.
bool samePlace(const CardPlace& a, const CardPlace& b);
inline bool isRowPlace(const CardPlace& p) {
    return p.slot != 0;
}

// A pyramid card is exposed, and can be taken, when neither cell diagonally
// below it holds a card. Columns 1..11, rows 0..6.
bool isExposed(const TableState& table, int column, int row);

// What a press can take, in the order a press tests them: the exposed pyramid
// cards, top row first and each row from the left (entries 0..5), then the
// first row card (6), the second-to-last (7) and the last (8), each with the
// rectangle a press hits (of a card the next one covers only its left strip).
std::array<CardPlace, PlayableEntries> playablePlaces(const TableState& table);
// Whether the place is one a press can take now.
bool isPlayable(const TableState& table, const CardPlace& place);

// Whether a card may leave the table by itself: a King that a press can take,
// unless it is the second-to-last card of a row of three or more, which may
// leave only with the last one (so the row stays unbroken) and pairs with
// nothing.
bool canLeave(const TableState& table, const CardPlace& place);
// Whether two cards may leave together: two different places a press can
// take whose cards make 13, where the second-to-last card of a row of three
// or more goes only with the last.
bool canLeaveTogether(const TableState& table, const CardPlace& a, const CardPlace& b);
// Whether a draw would lay a card in the row: the stock holds one and the row
// has a free slot after its last card.
bool canDraw(const TableState& table);
// Whether undo would change the table: put back the last removal, or take the
// last draw back to the stock.
bool canUndo(const TableState& table);
// Every card has left the table: the deal is won.
bool isWon(const TableState& table);

// One move a player has.
struct Move {
    enum class Kind { Pair, King, Draw, Undo };
    Kind kind = Kind::Draw;
    CardPlace first{};  // a pair's first card, or the King
    CardPlace second{}; // a pair's second card
    bool operator==(const Move&) const = default;
};
// The moves of the table: the pairs (in the order of the press entries), the
// Kings, then a draw and undo when they would change the table.
std::vector<Move> moves(const TableState& table);
