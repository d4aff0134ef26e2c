#pragma once

#include <QRect>
#include <QString>
#include <vector>

#include "game/cards.h"
#include "game/outcome.h"
#include "game/random.h"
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
    // Where a card of the drawn row lies in it, as its rule needs: the first
    // card, the second-to-last (which leaves only with the last or as its
    // pair) and the last. A row of one card holds only a last card.
    enum class RowSpot { None, First, SecondToLast, Last };
    RowSpot rowSpot = RowSpot::None;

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
// An item with where it lies: "Dame de pique, pyramide, rangée 4", "Sept de
// cœur, rangée, dernière carte", "Pioche, 23 cartes" for the stock with the
// count of cards it holds, "Donne".
QString itemSpokenName(const TableItem& item, int stockCards);
// What a sighted player sees of the table at a glance, for the table's
// description: the deal's number, the cards left in all, the cards still face
// down in the pyramid, each face-up pyramid card with what taking it would
// uncover ("Dame de pique, rangée 5, découvrirait une carte") or the card that
// still covers with it a card above ("couvre une carte avec Six de pique"), the
// drawn row's cards from first to last (the covered ones too), the stock and
// the time.
QString tableSpokenSummary(DealNumber deal, const TableState& table, int stockCards, int seconds);
// A time in words: "2 minutes 5 secondes"; with "Temps : " before it for the clock.
QString durationSpoken(int seconds);
QString timeSpoken(int seconds);
// What an operation did, in words ("Paire retirée : Six de cœur et Sept de
// cœur"). Empty when there is nothing to say (a press on the green, the window
// closing). `pressed` is the item pressed: an undo with nothing to take back
// still answers the command.
QString outcomeSpoken(const Outcome& outcome, TableItem::Kind pressed);
