#include "game/game.h"

#include <cassert>
#include <limits>
#include <string>

#include "game/layout.h"

namespace {
constexpr std::uint32_t DrawTries = 100000;

std::string stockCountText(int drawn) {
    return std::to_string(31 - drawn) + " cartes  ";
}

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

Game::Game(TableView& view, WindowServices& services, std::unique_ptr<RandomSource> random)
    : view_(view), services_(services),
      random_(random ? std::move(random) : std::make_unique<ClockSeededRandom>()) {}

// ---- Cards and deck ---------------------------------------------------------

CardNumber Game::pickUndealtCard(std::optional<std::uint32_t> limit) {
    // With a limit of L, at most L cards are drawn from the generator and looked at.
    assert(limit || stockCount() > 0);
    for (std::uint32_t tries = 0; !limit || tries < *limit; ++tries) {
        const auto c = static_cast<CardNumber>(random_->below(DeckSize) + 1);
        if (table_.dealt[c] == 0)
            return c;
    }
    return 0;
}

int Game::stockCount() const {
    int count = 0;
    for (int c = 1; c <= DeckSize; ++c)
        count += table_.dealt[c] == 0;
    return count;
}

bool Game::isHighlighted(ToolbarIcon icon) const {
    return highlighted_[icon == DealIcon ? 0 : icon == UndoIcon ? 1 : 2];
}

// ---- Table state ------------------------------------------------------------

// A pyramid card is exposed, and can be taken, when neither cell diagonally
// below it holds a card.
bool Game::isExposed(int column, int row) const {
    assert(column >= 1 && column + 1 < PyramidColumns && row >= 0 && row + 1 < PyramidRows);
    const auto& p = table_.pyramid;
    return p[column][row].card != 0 && p[column - 1][row + 1].card == 0 &&
           p[column + 1][row + 1].card == 0;
}

void Game::buildPlayable() {
    TableState& t = table_;
    t.playable.fill(EmptyPlace);
    int n = 0;
    for (int row = 1; row <= 6; ++row)
        for (int column = 1; column <= 11; ++column)
            if (isExposed(column, row) && n < 6)
                t.playable[n++] = t.pyramid[column][row];
    if (t.rowFirst == 0)
        return;
    assert(t.rowFirst <= t.rowLast && t.rowLast <= LastRowSlot);
    // Of a row card that the next one covers only its left strip shows, so
    // only that strip can be pressed.
    t.playable[6] = t.drawRow[t.rowFirst];
    if (t.rowLast > t.rowFirst) {
        t.playable[6].right = t.playable[6].left + RowStrip;
        t.playable[8] = t.drawRow[t.rowLast];
    }
    if (t.rowLast > t.rowFirst + 1) {
        t.playable[7] = t.drawRow[t.rowLast - 1];
        t.playable[7].right = t.playable[7].left + RowStrip;
    }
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

void Game::deal() {
    random_->reseed();
    // The hover flags are left alone, and so is the toolbar: each icon keeps
    // looking the way its flag says.
    resetDeal();
    switchClock(false);

    view_.clearClock();
    view_.clearRowArea();
    view_.clearDiscardPile();
    view_.showStockCount("31 cartes");
    view_.drawStockPile();

    // Rows 1 to 5 go face down, row 6 face up; each card is painted as soon as
    // it is placed, so lower rows lie over the bottom of the rows above.
    for (int row = 1; row <= 6; ++row) {
        for (int a = 1; a <= row; ++a) {
            const CardNumber c = pickUndealtCard();
            table_.dealt[c] = 1;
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
}

// ---- Drawing from the stock -------------------------------------------------

void Game::drawFromStock() {
    TableState& t = table_;
    t.selectionCount = 0;
    repaintTable();
    if (t.rowLast > 30 || t.drawnCount >= 31)
        return;
    // From now on undo takes back draws rather than the last removal.
    t.undoFirst.column = 0;
    t.undoFirst.slot = 0;
    CardNumber c = pickUndealtCard(DrawTries);
    if (c == 0) {
        view_.eraseStockPile();
        return;
    }
    if (t.pendingCard != 0) {
        c = t.pendingCard;
        t.pendingCard = 0;
    }
    t.dealt[c] = 1;
    ++t.rowLast;
    ++t.drawnCount;
    assert(t.rowLast <= LastRowSlot);
    const int k = t.rowLast;
    t.drawRow[k] = rowSlotPlace(k, c);
    view_.drawCard(slotLeft(k), RowTop, c);
    if (t.rowFirst == 0)
        t.rowFirst = 1;
    if (t.drawnCount >= 31)
        view_.eraseStockPile();
    view_.showStockCount(stockCountText(t.drawnCount));
    buildPlayable();
}

// ---- Removing and undo ------------------------------------------------------

void Game::removeCard(CardPlace place) {
    assert(place.slot <= LastRowSlot && place.column < PyramidColumns && place.row < PyramidRows);
    const int dy = static_cast<int>(random_->below(DiscardSpreadY));
    const int dx = static_cast<int>(random_->below(DiscardSpreadX));
    view_.markDiscard(dx, dy);
    if (place.slot != 0) {
        table_.drawRow[place.slot] = EmptyPlace;
        view_.erasePlace(place);
    } else if (place.column != 0) {
        table_.pyramid[place.column][place.row].card = 0;
        view_.erasePlace(place);
    }
}

void Game::undo() {
    TableState& t = table_;
    const bool undoNamesPlace = t.undoFirst.slot > 0 || t.undoFirst.column > 0;
    if (t.selectionCount == 0 && undoNamesPlace) {
        // Put the last removal back. A card already back in its place counts
        // nothing, so a lone King (both records) or a repeated undo restores once.
        for (CardPlace record : {t.undoFirst, t.undoSecond}) {
            if (record.slot > 0) {
                if (t.drawRow[record.slot].card == 0)
                    --t.removedCount;
                // A row card taken through its strip goes back as the whole card.
                record.right = record.left + CardWidth;
                t.drawRow[record.slot] = record;
            } else if (record.column > 0) {
                if (t.pyramid[record.column][record.row].card == 0)
                    --t.removedCount;
                t.pyramid[record.column][record.row] = record;
            }
        }
    }
    // Take back the last draw. When every drawn card has been paired away
    // since, the row is empty and there is nothing to take back.
    if (!undoNamesPlace && t.drawnCount > 0 && t.rowLast > 0) {
        const bool stockWasEmpty = t.drawnCount >= 31;
        const CardNumber c = t.drawRow[t.rowLast].card;
        assert(c != 0);
        t.dealt[c] = 0;
        t.pendingCard = c;
        removeCard(t.drawRow[t.rowLast]);
        --t.drawnCount;
        view_.showStockCount(stockCountText(t.drawnCount));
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
}

// ---- Selecting and pairing --------------------------------------------------

void Game::cancelSelection() {
    table_.selectionCount = 0;
    table_.selection.fill(EmptyPlace);
    repaintTable();
}

void Game::press(int x, int y) {
    TableState& t = table_;
    switchClock(true);

    // A press on the column where two row strips meet hits both. The selection
    // holds two cards: hits beyond that are ignored, in entry order.
    for (const CardPlace& entry : t.playable) {
        if (entry.card != 0 && pressIn(entry, x, y) && t.selectionCount < 2) {
            t.selection[t.selectionCount] = entry;
            ++t.selectionCount;
            view_.highlightPlace(entry);
        }
    }

    if (pressIn(DealSpot, x, y))
        deal();
    if (pressIn(UndoSpot, x, y))
        undo();
    if (pressIn(QuitSpot, x, y))
        quit();
    if (pressIn(StockSpot, x, y))
        drawFromStock();

    // The second-to-last row card may leave the row only with the last one,
    // so the row stays unbroken.
    const int first = t.rowFirst, last = t.rowLast;
    if (t.selectionCount == 2 && last > first + 1) {
        const int s1 = t.selection[0].slot, s2 = t.selection[1].slot;
        if ((s1 == last - 1 && s2 != last) || (s2 == last - 1 && s1 != last))
            cancelSelection();
    }

    assert(t.selectionCount <= 2);
    if (t.selectionCount >= 2 && pairs(t.selection[0].card, t.selection[1].card)) {
        t.undoFirst = t.selection[0];
        t.undoSecond = t.selection[1];
        removeCard(t.selection[0]);
        removeCard(t.selection[1]);
        t.selection.fill(EmptyPlace);
        t.removedCount += 2;
        if (t.rowFirst > 0)
            recomputeRowEnds();
        repaintTable();
        t.selectionCount = 0;
    }

    if (t.selectionCount >= 2)
        cancelSelection(); // the two do not make 13

    // A King leaves alone, by the press that selects it, unless it is the
    // second-to-last card of the row.
    if (t.selectionCount >= 1 && isKing(t.selection[0].card) &&
        !(t.selection[0].slot == t.rowLast - 1 && t.rowLast > t.rowFirst + 1)) {
        t.undoFirst = t.selection[0];
        t.undoSecond = t.selection[0];
        removeCard(t.selection[0]);
        ++t.removedCount;
        if (t.rowFirst > 0)
            recomputeRowEnds();
        t.selection[0] = EmptyPlace;
        repaintTable();
        t.selectionCount = 0;
    }

    buildPlayable();
    if (t.removedCount >= DeckSize)
        winStep();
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
                               isExposed(column, row) ? cell.card : 0);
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
        const char* caption;
        Caption place;
    };
    const Hover icons[] = {
        {highlighted_[0], DealSpot, DealIcon, "Donne", DealCaption},
        {highlighted_[1], UndoSpot, UndoIcon, "Annuler", UndoCaption},
        {highlighted_[2], QuitSpot, QuitIcon, "Quitter", QuitCaption},
    };
    // Enter and leave are tested one after the other for each icon, so one
    // move can end one highlight and start the next.
    for (const Hover& h : icons) {
        const bool inside = hoverIn(h.spot, x, y);
        if (inside && !h.highlighted) {
            view_.drawIcon(h.icon + 1, h.spot.left, h.spot.top);
            view_.writeCaption(h.place.at.x, h.place.at.y, h.caption);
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
