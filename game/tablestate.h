#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "game/cardplace.h"
#include "game/cards.h"

// The table of one deal: the stock in the order it gives its cards, the
// pyramid, the drawn row, the cards a press can take, the selection and the
// undo record. A plain value: copying it copies the table, and nothing in it
// paints; with the deal's number and the clock it is all there is to keep of
// a game.
//
// Arrays are indexed as the game counts: the stock by draw, pyramid cells by
// column 0..12 and row 0..7 (the deal uses rows 1..6 and
// columns 1..11; the empty border lets the exposure rule look below any cell),
// drawn-row slots 0..32 (cards lie in 1..31; slot 32 ends every search).
// The press entries (`playable`) and the selection count from zero.
struct TableState {
    // The cards still in the stock lie in stock[drawnCount..StockCards), the
    // next draw first; the entries before them are 0. A draw takes
    // stock[drawnCount]; undoing it puts the card back there, so the next draw
    // gives it again.
    std::array<CardNumber, StockCards> stock{};

    std::array<std::array<CardPlace, PyramidRows>, PyramidColumns> pyramid{};
    std::array<CardPlace, RowSlots> drawRow{};
    std::uint8_t rowFirst = 0; // first and last slot holding a card; 0 when the row is empty
    std::uint8_t rowLast = 0;

    // What a press can take, in the order a press tests them: the exposed
    // pyramid cards (entries 0..5), then the first row card (6), the
    // second-to-last (7) and the last (8). A covered row card offers only its
    // strip.
    std::array<CardPlace, PlayableEntries> playable{};
    std::array<CardPlace, 2> selection{};
    std::uint8_t selectionCount = 0;
    // The last removal: both cards of a pair, or a King twice. After a draw
    // neither names a place, and undo takes back draws instead.
    CardPlace undoFirst{};
    CardPlace undoSecond{};

    std::uint8_t drawnCount = 0;
    std::uint8_t removedCount = 0;

    // Back to an empty table: every card in the stock, nothing drawn,
    // selected or to undo. The pyramid's deal cells keep their rectangles, as
    // cells do once their card has been removed.
    void reset();

    int stockCount() const { return StockCards - drawnCount; }
    bool inStock(CardNumber card) const;

    bool operator==(const TableState&) const = default;
};

// Empty when the table is sound, else which invariant fails and why.
std::string checkInvariants(const TableState& table);
// The pyramid rows, the drawn row, the stock in its order and the counters as
// text (the form is described in tabletext.cpp).
std::string tableText(const TableState& table);
