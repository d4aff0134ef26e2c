#pragma once

#include <QRect>
#include <QString>
#include <vector>

#include "game/cards.h"
#include "game/outcome.h"
#include "game/tablestate.h"

// The things on the table that a key can reach, and the words a screen reader
// says of them and of what each operation did. The core says what happened in
// numbers and places; the French the player hears is made here.

// One thing on the table that a press can act on, as the keyboard sees it.
struct TableItem {
    enum class Kind { Card, Stock, NewDeal, Undo, Quit };
    Kind kind = Kind::Card;
    CardNumber card = 0;   // for a card
    bool selected = false; // a card of the current selection (shown inverted)
    QRect area;            // the part a press hits, in table pixels
    int line = 0;          // 0 the toolbar, 1..6 the pyramid rows, 7 the stock and the drawn row

    // A point that a press there would hit: the middle of the area, so the
    // press never falls on the shared edge of two neighbouring strips or icons.
    QPoint pressPoint() const { return area.center(); }
    bool sameThing(const TableItem& other) const {
        return kind == other.kind && card == other.card;
    }
};

// The items of the table in reading order: line by line from the top, each
// line from left to right. The cards are those the rules let a press take
// (playablePlaces), each with the part a press hits; the stock and the three
// icons are always there.
std::vector<TableItem> tableItems(const TableState& table);

// French names, as a screen reader speaks them.
QString cardSpokenName(CardNumber card); // "Dame de pique"
// "Pioche, 23 cartes" for the stock, with the count of cards it holds.
QString itemSpokenName(const TableItem& item, int stockCards);
// What a press on `item` did, in words ("Paire retirée"); empty when there is
// nothing to say (the window is closing).
QString outcomeSpoken(const Outcome& outcome, TableItem::Kind pressed);
