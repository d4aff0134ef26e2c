#include "game.h"

#include <cassert>
#include <limits>
#include <string>

namespace {
constexpr std::uint32_t DrawTries = 100000;

std::string StockCountText(int drawn) {
    return std::to_string(31 - drawn) + " cartes  ";
}
} // namespace

Game::Game(TableView& view, std::unique_ptr<RandomSource> random)
    : view_(view), random_(random ? std::move(random) : std::make_unique<ClockSeededRandom>()) {}

// ---- Cards and deck ---------------------------------------------------------

CardNumber Game::PickUndealtCard(std::optional<std::uint32_t> limit) {
    // With a limit of L, at most L cards are drawn from the generator and looked at.
    assert(limit || StockCount() > 0);
    for (std::uint32_t tries = 0; !limit || tries < *limit; ++tries) {
        const auto c = static_cast<CardNumber>(random_->Below(DeckSize) + 1);
        if (Dealt[c] == 0)
            return c;
    }
    return 0;
}

int Game::StockCount() const {
    int count = 0;
    for (int c = 1; c <= DeckSize; ++c)
        count += Dealt[c] == 0;
    return count;
}

// ---- Table state ------------------------------------------------------------

// A pyramid card is exposed, and can be taken, when neither cell diagonally
// below it holds a card.
bool Game::IsExposed(int column, int row) const {
    assert(column >= 1 && column + 1 < PyramidColumns && row >= 0 && row + 1 < PyramidRows);
    return Pyramid[column][row].Card != 0 && Pyramid[column - 1][row + 1].Card == 0 &&
           Pyramid[column + 1][row + 1].Card == 0;
}

void Game::BuildPlayable() {
    Playable.fill(EmptyPlace);
    int n = 1;
    for (int row = 1; row <= 6; ++row)
        for (int column = 1; column <= 11; ++column)
            if (IsExposed(column, row) && n <= 6)
                Playable[n++] = Pyramid[column][row];
    if (RowFirst == 0)
        return;
    assert(RowFirst <= RowLast && RowLast <= LastRowSlot);
    // Of a row card that the next one covers only its left strip shows, so
    // only that strip can be pressed.
    Playable[7] = DrawRow[RowFirst];
    if (RowLast > RowFirst) {
        Playable[7].Right = Playable[7].Left + RowStrip;
        Playable[9] = DrawRow[RowLast];
    }
    if (RowLast > RowFirst + 1) {
        Playable[8] = DrawRow[RowLast - 1];
        Playable[8].Right = Playable[8].Left + RowStrip;
    }
}

void Game::RecomputeRowEnds() {
    int first = 1;
    while (first <= LastRowSlot && DrawRow[first].Card == 0)
        ++first;
    if (first > LastRowSlot) {
        RowFirst = RowLast = 0;
        return;
    }
    int end = first + 1; // slot 32 is always empty, so this stops there at the latest
    while (DrawRow[end].Card != 0)
        ++end;
    RowFirst = static_cast<std::uint8_t>(first);
    RowLast = static_cast<std::uint8_t>(end - 1);
}

// ---- Dealing ----------------------------------------------------------------

void Game::Donne() {
    random_->Reseed();
    Dealt.fill(0);
    Playable.fill(EmptyPlace);
    for (auto& slot : DrawRow)
        slot.Card = 0;
    RowFirst = 0;
    Seconds = 0;
    RowLast = 0;
    DrawnCount = 0;
    RemovedCount = 0;
    // The hover flags are left alone, and so is the toolbar: each icon keeps
    // looking the way its flag says.
    SelCount = 0;
    PendingCard = 0;
    Undo1 = EmptyPlace;
    Undo2 = EmptyPlace;
    WinRecorded = false;
    SwitchClock(false);

    view_.ClearClock();
    view_.ClearRowArea();
    view_.ClearDiscardPile();
    view_.ShowStockCount("31 cartes");
    view_.DrawStockPile();

    // Rows 1 to 5 go face down, row 6 face up; each card is painted as soon as
    // it is placed, so lower rows lie over the bottom of the rows above.
    for (int row = 1; row <= 6; ++row) {
        for (int a = 1; a <= row; ++a) {
            const CardNumber c = PickUndealtCard();
            Dealt[c] = 1;
            const int column = DealColumn(a, row);
            CardPlace& cell = Pyramid[column][row];
            cell = PyramidCell(column, row, c);
            if (row == 6) {
                Playable[a] = cell;
                view_.drawcarte(cell.Left, CellTop(6), c);
            } else {
                view_.drawcarte(cell.Left, cell.Top, 0);
            }
        }
    }
}

// ---- Drawing from the stock -------------------------------------------------

void Game::B_backClick() {
    SelCount = 0;
    RepaintTable();
    if (RowLast > 30 || DrawnCount >= 31)
        return;
    // From now on undo takes back draws rather than the last removal.
    Undo1.Column = 0;
    Undo1.Slot = 0;
    CardNumber c = PickUndealtCard(DrawTries);
    if (c == 0) {
        view_.EraseStockPile();
        return;
    }
    if (PendingCard != 0) {
        c = PendingCard;
        PendingCard = 0;
    }
    Dealt[c] = 1;
    ++RowLast;
    ++DrawnCount;
    assert(RowLast <= LastRowSlot && Dealt[c] == 1);
    const int k = RowLast;
    DrawRow[k] = RowSlotPlace(k, c);
    view_.drawcarte(SlotLeft(k), RowTop, c);
    if (RowFirst == 0)
        RowFirst = 1;
    if (DrawnCount >= 31)
        view_.EraseStockPile();
    view_.ShowStockCount(StockCountText(DrawnCount));
    BuildPlayable();
}

// ---- Removing and undo ------------------------------------------------------

void Game::RemoveCard(CardPlace place) {
    assert(place.Slot <= LastRowSlot && place.Column < PyramidColumns && place.Row < PyramidRows);
    const int dy = static_cast<int>(random_->Below(35));
    const int dx = static_cast<int>(random_->Below(40));
    view_.MarkDiscard(dx, dy);
    if (place.Slot != 0) {
        DrawRow[place.Slot] = EmptyPlace;
        view_.ErasePlace(place);
    } else if (place.Column != 0) {
        Pyramid[place.Column][place.Row].Card = 0;
        view_.ErasePlace(place);
    }
}

void Game::Annuler1Click() {
    const bool undoNamesPlace = Undo1.Slot > 0 || Undo1.Column > 0;
    if (SelCount == 0 && undoNamesPlace) {
        // Put the last removal back. A card already back in its place counts
        // nothing, so a lone King (both records) or a repeated undo restores once.
        for (CardPlace record : {Undo1, Undo2}) {
            if (record.Slot > 0) {
                if (DrawRow[record.Slot].Card == 0)
                    --RemovedCount;
                // A row card taken through its strip goes back as the whole card.
                record.Right = record.Left + CardWidth;
                DrawRow[record.Slot] = record;
            } else if (record.Column > 0) {
                if (Pyramid[record.Column][record.Row].Card == 0)
                    --RemovedCount;
                Pyramid[record.Column][record.Row] = record;
            }
        }
    }
    // Take back the last draw. When every drawn card has been paired away
    // since, the row is empty and there is nothing to take back.
    if (!undoNamesPlace && DrawnCount > 0 && RowLast > 0) {
        const bool stockWasEmpty = DrawnCount >= 31;
        const CardNumber c = DrawRow[RowLast].Card;
        assert(c != 0);
        Dealt[c] = 0;
        PendingCard = c;
        RemoveCard(DrawRow[RowLast]);
        --DrawnCount;
        view_.ShowStockCount(StockCountText(DrawnCount));
        // The stock pile picture went with the last card; show where to draw again.
        if (stockWasEmpty)
            view_.DrawStockPile();
    }
    RecomputeRowEnds();
    if (SelCount == 1) {
        SelCount = 0;
        Selection[1] = EmptyPlace;
    }
    BuildPlayable();
    RepaintTable();
}

// ---- Selecting and pairing --------------------------------------------------

bool Game::InRect(int x1, int y1, int x2, int y2) const {
    return x1 <= pressX_ && pressX_ <= x2 && y1 <= pressY_ && pressY_ <= y2;
}

void Game::CancelSelection() {
    SelCount = 0;
    Selection[1] = EmptyPlace;
    Selection[2] = EmptyPlace;
    RepaintTable();
}

void Game::ImageMouseDown(int X, int Y) {
    pressX_ = X;
    pressY_ = Y;
    SwitchClock(true);

    // A press on the column where two row strips meet hits both. Selection
    // holds two cards: hits beyond that are ignored, in entry order.
    for (int e = 1; e <= 9; ++e) {
        const CardPlace& entry = Playable[e];
        if (entry.Card != 0 && InRect(entry.Left, entry.Top, entry.Right, entry.Bottom) &&
            SelCount < 2) {
            ++SelCount;
            Selection[SelCount] = entry;
            view_.HighlightPlace(Selection[SelCount]);
        }
    }

    if (InRect(DealSpot.left, DealSpot.top, DealSpot.right, DealSpot.bottom))
        B_DonneClick();
    if (InRect(UndoSpot.left, UndoSpot.top, UndoSpot.right, UndoSpot.bottom))
        Annuler1Click();
    if (InRect(QuitSpot.left, QuitSpot.top, QuitSpot.right, QuitSpot.bottom))
        Quitter1Click();
    if (InRect(StockSpot.left, StockSpot.top, StockSpot.right, StockSpot.bottom))
        B_backClick();

    // The second-to-last row card may leave the row only with the last one,
    // so the row stays unbroken.
    const int first = RowFirst, last = RowLast;
    if (SelCount == 2 && last > first + 1) {
        const int s1 = Selection[1].Slot, s2 = Selection[2].Slot;
        if ((s1 == last - 1 && s2 != last) || (s2 == last - 1 && s1 != last))
            CancelSelection();
    }

    assert(SelCount <= 2);
    if (SelCount >= 2 && Pairs(Selection[1].Card, Selection[2].Card)) {
        Undo1 = Selection[1];
        Undo2 = Selection[2];
        RemoveCard(Selection[1]);
        RemoveCard(Selection[2]);
        Selection[1] = EmptyPlace;
        Selection[2] = EmptyPlace;
        RemovedCount += 2;
        if (RowFirst > 0)
            RecomputeRowEnds();
        RepaintTable();
        SelCount = 0;
    }

    if (SelCount >= 2)
        CancelSelection(); // the two do not make 13

    // A King leaves alone, by the press that selects it, unless it is the
    // second-to-last card of the row.
    if (SelCount >= 1 && IsKing(Selection[1].Card) &&
        !(Selection[1].Slot == RowLast - 1 && RowLast > RowFirst + 1)) {
        Undo1 = Selection[1];
        Undo2 = Selection[1];
        RemoveCard(Selection[1]);
        ++RemovedCount;
        if (RowFirst > 0)
            RecomputeRowEnds();
        Selection[1] = EmptyPlace;
        RepaintTable();
        SelCount = 0;
    }

    BuildPlayable();
    if (RemovedCount >= DeckSize)
        WinStep();
}

// A won deal enters the best times once; later presses on the won table show
// the table as the menu does, so the same game never pushes out other times.
void Game::WinStep() {
    SwitchClock(false);
    const bool rank = !WinRecorded;
    WinRecorded = true;
    JustWon = rank;
    view_.ShowBestTimes(rank, Seconds);
    JustWon = false;
}

void Game::MeilleursTemps1Click() {
    SwitchClock(false);
    view_.ShowBestTimes(false, Seconds);
}

// ---- Painting from the state ------------------------------------------------

void Game::RepaintTable() {
    // Top row first, so each lower card lies over the bottom of those above.
    for (int row = 1; row <= 6; ++row)
        for (int column = 1; column <= 11; ++column) {
            const CardPlace& cell = Pyramid[column][row];
            if (cell.Card != 0)
                view_.drawcarte(CellLeft(column), CellTop(row),
                                IsExposed(column, row) ? cell.Card : 0);
        }
    view_.ClearRowArea();
    if (RowFirst != 0 && RowFirst <= RowLast)
        for (int k = RowFirst; k <= RowLast; ++k)
            view_.drawcarte(SlotLeft(k), RowTop, DrawRow[k].Card);
}

void Game::DrawToolbar() {
    view_.DrawIcon(2, DealSpot.left, DealSpot.top);
    view_.DrawIcon(0, UndoSpot.left, UndoSpot.top);
    view_.DrawIcon(4, QuitSpot.left, QuitSpot.top);
}

// ---- Toolbar hover and clock ------------------------------------------------

bool Game::InRectStrict(int x1, int y1, int x2, int y2) const {
    return x1 < moveX_ && moveX_ < x2 && y1 < moveY_ && moveY_ < y2;
}

void Game::ImageMouseMove(int X, int Y) {
    moveX_ = X;
    moveY_ = Y;
    struct Hover {
        bool& flag;
        HotSpot spot;
        int normalIcon;
        const char* caption;
        int captionX, captionY, clearRight, clearBottom;
    };
    const Hover icons[] = {
        {HoverDeal, DealSpot, 2, "Donne", 30, 60, 63, 71},
        {HoverUndo, UndoSpot, 0, "Annuler", 100, 60, 150, 71},
        {HoverQuit, QuitSpot, 4, "Quitter", 570, 70, 610, 81},
    };
    // Enter and leave are tested one after the other for each icon, so one
    // move can end one highlight and start the next.
    for (const Hover& h : icons) {
        const bool inside = InRectStrict(h.spot.left, h.spot.top, h.spot.right, h.spot.bottom);
        if (inside && !h.flag) {
            view_.DrawIcon(h.normalIcon + 1, h.spot.left, h.spot.top);
            view_.WriteCaption(h.captionX, h.captionY, h.caption);
            h.flag = true;
        }
        if (!inside && h.flag) {
            view_.DrawIcon(h.normalIcon, h.spot.left, h.spot.top);
            view_.FillGreen(h.captionX, h.captionY, h.clearRight, h.clearBottom);
            h.flag = false;
        }
    }
}

void Game::Timer1Timer() {
    // The count stops at its largest value, 1092 : 15, instead of wrapping to
    // 0 : 00: a game left open that long must not enter the best times as a
    // record of a few seconds.
    if (Seconds < std::numeric_limits<decltype(Seconds)>::max())
        ++Seconds;
    view_.ClearClock();
    view_.ShowClock(Seconds);
}

void Game::SwitchClock(bool on) {
    ClockOn = on;
    view_.SetClockRunning(on);
}
