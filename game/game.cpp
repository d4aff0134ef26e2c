#include "game/game.h"

#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "game/layout.h"
#include "game/rules.h"

namespace {
// Presses count a hot spot's bounds as inside it; hovering does not.
bool pressIn(const HotSpot& s, int x, int y) {
    return s.left <= x && x <= s.right && s.top <= y && y <= s.bottom;
}
bool pressIn(const CardPlace& p, int x, int y) {
    return p.left <= x && x <= p.right && p.top <= y && y <= p.bottom;
}
bool hoverIn(const HotSpot& s, int x, int y) {
    return s.left < x && x < s.right && s.top < y && y < s.bottom;
}
} // namespace

Game::Game(TableView& view, WindowServices& services, DealNumbers numbers)
    : view_(view), services_(services), numbers_(numbers) {}

bool Game::isHighlighted(ToolbarIcon icon) const {
    return highlighted_[icon == DealIcon ? 0 : icon == UndoIcon ? 1 : 2];
}

// ---- Table state ------------------------------------------------------------

void Game::buildPlayable() {
    table_.playable = playablePlaces(table_);
}

Outcome Game::checked(const Outcome& outcome) const {
#ifndef NDEBUG
    // Loud inside: a broken table stops a debug build (and the sanitizer run
    // of the tests) at the operation that broke it.
    if (const std::string fault = checkInvariants(); !fault.empty()) {
        std::fprintf(stderr, "Trézelle: the table broke an invariant after %s: %s\n%s",
                     outcomeKindName(outcome.kind), fault.c_str(), tableText().c_str());
        assert(fault.empty());
        std::abort();
    }
#endif
    return outcome;
}

void Game::recomputeRowEnds() {
    TableState& t = table_;
    int first = 1;
    while (first <= LastRowSlot && t.drawRow[first].card == 0)
        ++first;
    if (first > LastRowSlot) {
        t.rowFirst = t.rowLast = 0;
        return;
    }
    int end = first + 1; // slot 32 is always empty, so this stops there at the latest
    while (t.drawRow[end].card != 0)
        ++end;
    t.rowFirst = static_cast<std::uint8_t>(first);
    t.rowLast = static_cast<std::uint8_t>(end - 1);
}

// ---- Dealing ----------------------------------------------------------------

void Game::resetDeal() {
    table_.reset();
    seconds_ = 0;
    winRecorded_ = false;
}

Outcome Game::deal() {
    return deal(numbers_.next());
}

Outcome Game::deal(DealNumber number) {
    assert(isDealNumber(number));
    layOut(number);
    return checked({Outcome::Kind::Dealt});
}

Outcome Game::replay() {
    assert(dealNumber_ != 0);
    layOut(dealNumber_);
    return checked({Outcome::Kind::Replayed});
}

void Game::layOut(DealNumber number) {
    dealNumber_ = number;
    scatter_ = SplitMix64(scatterSeed(number));
    // The hover flags are left alone, and so is the toolbar: each icon keeps
    // looking the way its flag says.
    resetDeal();
    discardBacks_ = 0;
    switchClock(false);

    view_.clearClock();
    view_.clearRowArea();
    view_.clearDiscardPile();
    view_.showStockCount(StockCards, false);
    view_.drawStockPile();

    // Rows 1 to 5 go face down, row 6 face up; each card is painted as soon as
    // it is placed, so lower rows lie over the bottom of the rows above.
    const DeckOrder order = dealOrder(number);
    int next = 0;
    for (int row = 1; row <= 6; ++row) {
        for (int a = 1; a <= row; ++a) {
            const CardNumber c = order[next++];
            const int column = dealColumn(a, row);
            CardPlace& cell = table_.pyramid[column][row];
            cell = pyramidCell(column, row, c);
            if (row == 6) {
                table_.playable[a - 1] = cell;
                view_.drawCard(cell.left, cellTop(6), c);
            } else {
                view_.drawCard(cell.left, cell.top, 0);
            }
        }
    }
    for (int i = 0; i < StockCards; ++i)
        table_.stock[i] = order[next++];
}

namespace {
// Where undo would put a removal back, the table it would give: the records'
// cards back in their places (a row card whole), the counters and the row's
// ends following. Nothing when a record names no place of the table.
std::optional<TableState> withRemovalBack(TableState t) {
    for (const CardPlace& record : {t.undoFirst, t.undoSecond}) {
        if (record.slot > 0 && record.slot <= LastRowSlot && record.column == 0) {
            if (t.drawRow[record.slot].card == 0) {
                t.drawRow[record.slot] = rowSlotPlace(record.slot, record.card);
                --t.removedCount;
            }
        } else if (record.slot == 0 && record.column > 0 && record.column < PyramidColumns &&
                   record.row < PyramidRows) {
            if (t.pyramid[record.column][record.row].card == 0) {
                t.pyramid[record.column][record.row].card = record.card;
                --t.removedCount;
            }
        } else {
            return std::nullopt;
        }
        if (t.undoFirst == t.undoSecond) // a King, recorded twice
            break;
    }
    int first = 0, last = 0;
    for (int k = 1; k <= LastRowSlot; ++k)
        if (t.drawRow[k].card != 0) {
            first = first == 0 ? k : first;
            last = k;
        }
    t.rowFirst = static_cast<std::uint8_t>(first);
    t.rowLast = static_cast<std::uint8_t>(last);
    return t;
}

// Whether `record` is the whole record of where its card lay: a deal cell
// holding the card deal `order` laid there, or a row slot (a covered row
// card's strip too, as a press takes it).
bool isRecordOfPlace(const CardPlace& record, const DeckOrder& order) {
    if (record.card < 1 || record.card > DeckSize)
        return false;
    if (record.slot != 0) {
        if (record.slot > LastRowSlot)
            return false;
        CardPlace strip = rowSlotPlace(record.slot, record.card);
        strip.right = static_cast<std::uint16_t>(strip.left + RowStrip);
        return record == rowSlotPlace(record.slot, record.card) || record == strip;
    }
    int next = 0;
    for (int row = 1; row <= 6; ++row)
        for (int a = 1; a <= row; ++a, ++next)
            if (record.column == dealColumn(a, row) && record.row == row)
                return record.card == order[next] &&
                       record == pyramidCell(record.column, row, record.card);
    return false;
}
} // namespace

std::string restoreFault(DealNumber number, const TableState& table) {
    if (!isDealNumber(number))
        return "no deal has the number " + std::to_string(number);
    if (std::string fault = ::checkInvariants(table); !fault.empty())
        return fault;
    // Pyramid cards never move: a cell holds the card the deal laid there, or none.
    const DeckOrder order = dealOrder(number);
    int next = 0;
    for (int row = 1; row <= 6; ++row)
        for (int a = 1; a <= row; ++a, ++next) {
            const CardPlace& cell = table.pyramid[dealColumn(a, row)][row];
            if (cell.card != 0 && cell.card != order[next])
                return "pyramid row " + std::to_string(row) + " holds " + cardName(cell.card) +
                       " where deal " + std::to_string(number) + " laid " + cardName(order[next]);
        }
    if (table.playable != playablePlaces(table))
        return "the press entries are not those of the table";
    // A selection is one card a press took, waiting for a second; the entries
    // after it are empty.
    if (table.selectionCount > 1 ||
        (table.selectionCount == 1 && !isPlayable(table, table.selection[0])) ||
        table.selection[1] != EmptyPlace ||
        (table.selectionCount == 0 && table.selection[0] != EmptyPlace))
        return "the selection is not a card a press can take";
    if (table.selectionCount == 1) {
        bool entry = false;
        for (const CardPlace& p : table.playable)
            entry = entry || p == table.selection[0];
        if (!entry)
            return "the selection is not a card a press can take";
    }
    // The undo record: nothing after a draw, else the last removal, a King
    // recorded twice or a pair, each card where it lay; both gone, or both
    // back after an undo; and putting them back gives a sound table.
    const CardPlace& first = table.undoFirst;
    const CardPlace& second = table.undoSecond;
    if (first.column == 0 && first.slot == 0)
        return first == EmptyPlace && second == EmptyPlace ? std::string()
                                                           : "the undo record names no place";
    if (!isRecordOfPlace(first, order) || !isRecordOfPlace(second, order))
        return "the undo record names a place no card of the deal lay in";
    const bool king = first == second;
    if (king ? !isKing(first.card) : !pairs(first.card, second.card) || samePlace(first, second))
        return "the undo record is neither a King nor a pair";
    const auto onTable = [&](const CardPlace& p) {
        return p.slot != 0 ? table.drawRow[p.slot].card == p.card
                           : table.pyramid[p.column][p.row].card == p.card;
    };
    const auto placeEmpty = [&](const CardPlace& p) {
        return p.slot != 0 ? table.drawRow[p.slot].card == 0
                           : table.pyramid[p.column][p.row].card == 0;
    };
    const auto removed = [&](const CardPlace& p) {
        if (table.inStock(p.card))
            return false;
        for (const auto& column : table.pyramid)
            for (const CardPlace& cell : column)
                if (cell.card == p.card)
                    return false;
        for (const CardPlace& slot : table.drawRow)
            if (slot.card == p.card)
                return false;
        return true;
    };
    const bool back = onTable(first) && onTable(second);
    const bool gone = placeEmpty(first) && placeEmpty(second) && removed(first) && removed(second);
    if (!back && !gone)
        return "the undo record's cards are neither back nor removed";
    if (gone) {
        const std::optional<TableState> undone = withRemovalBack(table);
        if (!undone)
            return "the undo record names no place";
        if (std::string fault = ::checkInvariants(*undone); !fault.empty())
            return "undo would break the table: " + fault;
    }
    return {};
}

std::string Game::restore(DealNumber number, const TableState& table, std::uint16_t seconds,
                          std::optional<std::uint16_t> discardBacks) {
    if (std::string fault = restoreFault(number, table); !fault.empty())
        return fault;

    dealNumber_ = number;
    scatter_ = SplitMix64(scatterSeed(number));
    table_ = table;
    table_.playable = playablePlaces(table_);
    seconds_ = seconds;
    winRecorded_ = isWon(table);
    switchClock(false);

    view_.clearClock();
    if (seconds_ > 0)
        view_.showClock(seconds_);
    view_.clearDiscardPile();
    // The backs are scattered again from the deal's stream, so they lie where
    // they lay and the next ones fall where they would have.
    discardBacks_ = 0;
    for (int i = discardBacks.value_or(table_.removedCount); i > 0; --i)
        markDiscard();
    view_.showStockCount(table_.stockCount(), table_.drawnCount > 0);
    if (table_.stockCount() > 0)
        view_.drawStockPile();
    else
        view_.eraseStockPile();
    // The cells whose cards are gone show the table, not the last deal; the
    // cards that are there are painted again over them.
    for (int row = 1; row <= 6; ++row)
        for (int a = 1; a <= row; ++a)
            if (const CardPlace& cell = table_.pyramid[dealColumn(a, row)][row]; cell.card == 0)
                view_.erasePlace(cell);
    repaintTable();
    for (int i = 0; i < table_.selectionCount; ++i)
        view_.highlightPlace(table_.selection[i]);
    return {};
}

// ---- Drawing from the stock -------------------------------------------------

Outcome Game::drawFromStock() {
    TableState& t = table_;
    t.selectionCount = 0;
    t.selection.fill(EmptyPlace);
    repaintTable();
    if (!canDraw(t))
        return checked({Outcome::Kind::NothingToDraw});
    // From now on undo takes back draws rather than the last removal.
    t.undoFirst = EmptyPlace;
    t.undoSecond = EmptyPlace;
    const CardNumber c = t.stock[t.drawnCount];
    t.stock[t.drawnCount] = 0;
    ++t.rowLast;
    ++t.drawnCount;
    assert(t.rowLast <= LastRowSlot);
    const int k = t.rowLast;
    t.drawRow[k] = rowSlotPlace(k, c);
    view_.drawCard(slotLeft(k), RowTop, c);
    if (t.rowFirst == 0)
        t.rowFirst = 1;
    if (t.stockCount() == 0)
        view_.eraseStockPile();
    view_.showStockCount(t.stockCount(), true);
    buildPlayable();
    return checked({Outcome::Kind::Drew, {t.drawRow[k]}, 1});
}

// ---- Removing and undo ------------------------------------------------------

void Game::markDiscard() {
    const int dy = static_cast<int>(scatter_.below(DiscardSpreadY));
    const int dx = static_cast<int>(scatter_.below(DiscardSpreadX));
    view_.markDiscard(dx, dy);
    if (discardBacks_ < std::numeric_limits<decltype(discardBacks_)>::max())
        ++discardBacks_;
}

void Game::removeCard(CardPlace place) {
    assert(place.slot <= LastRowSlot && place.column < PyramidColumns && place.row < PyramidRows);
    markDiscard();
    if (place.slot != 0) {
        table_.drawRow[place.slot] = EmptyPlace;
        view_.erasePlace(place);
    } else if (place.column != 0) {
        table_.pyramid[place.column][place.row].card = 0;
        view_.erasePlace(place);
    }
}

Outcome Game::undo() {
    TableState& t = table_;
    Outcome outcome;
    const bool undoNamesPlace = t.undoFirst.slot > 0 || t.undoFirst.column > 0;
    if (t.selectionCount == 0 && undoNamesPlace) {
        // Put the last removal back. A card already back in its place counts
        // nothing, so a lone King (both records) or a repeated undo restores once.
        for (CardPlace record : {t.undoFirst, t.undoSecond}) {
            bool back = false;
            if (record.slot > 0) {
                back = t.drawRow[record.slot].card == 0;
                // A row card taken through its strip goes back as the whole card.
                record.right = record.left + CardWidth;
                t.drawRow[record.slot] = record;
            } else if (record.column > 0) {
                back = t.pyramid[record.column][record.row].card == 0;
                t.pyramid[record.column][record.row] = record;
            }
            if (back) {
                --t.removedCount;
                outcome.kind = Outcome::Kind::RemovalUndone;
                outcome.cards[outcome.count++] = record;
            }
        }
    }
    // Take back the last draw. When every drawn card has been paired away
    // since, the row is empty and there is nothing to take back.
    if (!undoNamesPlace && t.drawnCount > 0 && t.rowLast > 0) {
        const bool stockWasEmpty = t.stockCount() == 0;
        const CardNumber c = t.drawRow[t.rowLast].card;
        assert(c != 0);
        // Back on top of the stock: the next draw gives it again.
        --t.drawnCount;
        t.stock[t.drawnCount] = c;
        outcome = {Outcome::Kind::DrawUndone, {t.drawRow[t.rowLast]}, 1};
        removeCard(t.drawRow[t.rowLast]);
        view_.showStockCount(t.stockCount(), true);
        // The stock pile picture went with the last card; show where to draw again.
        if (stockWasEmpty)
            view_.drawStockPile();
    }
    recomputeRowEnds();
    if (t.selectionCount == 1) {
        t.selectionCount = 0;
        t.selection[0] = EmptyPlace;
    }
    buildPlayable();
    repaintTable();
    return checked(outcome);
}

// ---- Selecting and pairing --------------------------------------------------

void Game::cancelSelection() {
    table_.selectionCount = 0;
    table_.selection.fill(EmptyPlace);
    repaintTable();
}

void Game::removeLeaving(const CardPlace* places, int count) {
    TableState& t = table_;
    t.undoFirst = places[0];
    t.undoSecond = places[count - 1]; // a King is recorded twice
    for (int i = 0; i < count; ++i)
        removeCard(places[i]);
    if (count == 2)
        t.selection.fill(EmptyPlace);
    else
        t.selection[0] = EmptyPlace;
    t.removedCount = static_cast<std::uint8_t>(t.removedCount + count);
    if (t.rowFirst > 0)
        recomputeRowEnds();
    repaintTable();
    t.selectionCount = 0;
}

Outcome Game::press(int x, int y) {
    TableState& t = table_;
    Outcome outcome;
    switchClock(true);

    // A press on the column where two row strips meet hits both. The selection
    // holds two cards: hits beyond that are ignored, in entry order.
    for (const CardPlace& entry : t.playable) {
        if (entry.card != 0 && pressIn(entry, x, y) && t.selectionCount < 2) {
            t.selection[t.selectionCount] = entry;
            ++t.selectionCount;
            view_.highlightPlace(entry);
            outcome = {Outcome::Kind::Selected, {entry}, 1};
        }
    }

    // A hot spot's operation speaks for the press when it did something; x =
    // 90 lies in both the new-deal and the undo spot, and the deal is what
    // happened.
    auto spot = [&](const Outcome& done) {
        if (done.kind != Outcome::Kind::Nothing)
            outcome = done;
    };
    if (pressIn(DealSpot, x, y))
        spot(deal());
    if (pressIn(UndoSpot, x, y))
        spot(undo());
    if (pressIn(QuitSpot, x, y)) {
        quit();
        spot({Outcome::Kind::QuitAsked});
    }
    if (pressIn(StockSpot, x, y))
        spot(drawFromStock());

    assert(t.selectionCount <= 2);
    if (t.selectionCount == 2) {
        const std::array<CardPlace, 2> both = {t.selection[0], t.selection[1]};
        if (canLeaveTogether(t, both[0], both[1])) {
            removeLeaving(both.data(), 2);
            outcome = {Outcome::Kind::PairLeft, both, 2};
        } else {
            cancelSelection();
            outcome = {Outcome::Kind::SelectionDropped};
        }
    }

    // A King leaves alone, by the press that selects it.
    if (t.selectionCount == 1 && canLeave(t, t.selection[0])) {
        const CardPlace king = t.selection[0];
        removeLeaving(&king, 1);
        outcome = {Outcome::Kind::KingLeft, {king}, 1};
    }

    buildPlayable();
    const bool removal =
        outcome.kind == Outcome::Kind::PairLeft || outcome.kind == Outcome::Kind::KingLeft;
    outcome.won = removal && isWon(t);
    if (isWon(t))
        winStep();
    return checked(outcome);
}

// A won deal enters the best times once; later presses on the won table show
// the table as the menu does, so the same game never pushes out other times.
void Game::winStep() {
    switchClock(false);
    const bool rank = !winRecorded_;
    winRecorded_ = true;
    services_.showBestTimes(rank, seconds_);
}

void Game::showBestTimes() {
    switchClock(false);
    services_.showBestTimes(false, seconds_);
}

// ---- Painting from the state ------------------------------------------------

void Game::repaintTable() {
    const TableState& t = table_;
    // Top row first, so each lower card lies over the bottom of those above.
    for (int row = 1; row <= 6; ++row)
        for (int column = 1; column <= 11; ++column) {
            const CardPlace& cell = t.pyramid[column][row];
            if (cell.card != 0)
                view_.drawCard(cellLeft(column), cellTop(row),
                               isExposed(t, column, row) ? cell.card : 0);
        }
    view_.clearRowArea();
    if (t.rowFirst != 0 && t.rowFirst <= t.rowLast)
        for (int k = t.rowFirst; k <= t.rowLast; ++k)
            view_.drawCard(slotLeft(k), RowTop, t.drawRow[k].card);
}

void Game::drawToolbar() {
    view_.drawIcon(DealIcon, DealSpot.left, DealSpot.top);
    view_.drawIcon(UndoIcon, UndoSpot.left, UndoSpot.top);
    view_.drawIcon(QuitIcon, QuitSpot.left, QuitSpot.top);
}

// ---- Toolbar hover and clock ------------------------------------------------

void Game::hover(int x, int y) {
    struct Hover {
        bool& highlighted;
        HotSpot spot;
        ToolbarIcon icon;
        Caption place;
    };
    const Hover icons[] = {
        {highlighted_[0], DealSpot, DealIcon, DealCaption},
        {highlighted_[1], UndoSpot, UndoIcon, UndoCaption},
        {highlighted_[2], QuitSpot, QuitIcon, QuitCaption},
    };
    // Enter and leave are tested one after the other for each icon, so one
    // move can end one highlight and start the next.
    for (const Hover& h : icons) {
        const bool inside = hoverIn(h.spot, x, y);
        if (inside && !h.highlighted) {
            view_.drawIcon(h.icon + 1, h.spot.left, h.spot.top);
            view_.showCaption(h.icon);
            h.highlighted = true;
        }
        if (!inside && h.highlighted) {
            view_.drawIcon(h.icon, h.spot.left, h.spot.top);
            view_.fillGreen(h.place.clear.left, h.place.clear.top, h.place.clear.right,
                            h.place.clear.bottom);
            h.highlighted = false;
        }
    }
}

void Game::tick() {
    // The count stops at its largest value, 1092 : 15, instead of wrapping to
    // 0 : 00: a game left open that long must not enter the best times as a
    // record of a few seconds.
    if (seconds_ < std::numeric_limits<decltype(seconds_)>::max())
        ++seconds_;
    view_.clearClock();
    view_.showClock(seconds_);
}

void Game::switchClock(bool on) {
    services_.setClockRunning(on);
}
