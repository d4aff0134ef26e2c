#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/cardplace.h"
#include "game/cards.h"
#include "game/deal.h"
#include "game/outcome.h"
#include "game/random.h"
#include "game/tablestate.h"
#include "game/tableview.h"
#include "game/windowservices.h"

// One game of Trézelle: the number and the table of the current deal, what
// surrounds it in the window (the clock, the toolbar's hover highlights,
// whether the deal's win is recorded), and every operation that changes them.
// The rules it follows are asked of rules.h; each operation paints what it changed at once
// through the TableView (no picture is ever rebuilt from the state) and
// returns an Outcome that says what it did. In debug builds every operation
// ends by checking the table's invariants.
class Game {
  public:
    // `numbers` gives the numbers of the deals dealt without one.
    Game(TableView& view, WindowServices& services, DealNumbers numbers = DealNumbers());

    // ---- The table --------------------------------------------------------
    const TableState& table() const { return table_; }
    int stockCount() const { return table_.stockCount(); }
    // The number of the deal on the table; 0 before the first deal.
    DealNumber dealNumber() const { return dealNumber_; }

    // ---- Around the table ---------------------------------------------------
    std::uint16_t seconds() const { return seconds_; }
    void setSeconds(std::uint16_t seconds) { seconds_ = seconds; }
    // Whether icon DealIcon, UndoIcon or QuitIcon shows its highlight.
    bool isHighlighted(ToolbarIcon icon) const;
    // Whether this deal's win has already been entered in the best times, so
    // a later press on the won table shows the table without ranking again.
    bool winRecorded() const { return winRecorded_; }
    // How many backs lie on the discard pile: one for each card removed and
    // for each draw taken back, since the deal (at most 65535).
    std::uint16_t discardBacks() const { return discardBacks_; }

    // ---- Operations ---------------------------------------------------------
    // A new deal, numbered by the game's DealNumbers.
    Outcome deal();
    // Deal `number` (1..LastDealNumber), from its start.
    Outcome deal(DealNumber number);
    // The deal on the table again from its start: the same pyramid and the
    // same stock, the clock at zero, nothing selected and nothing to undo.
    Outcome replay();
    // A kept game put back on the table: deal `number` as `table` holds it
    // (the stock's order, the selection and the undo record included), with
    // `seconds` on the clock, which stands still until the next press. The
    // table must be one restoreFault takes; else nothing changes and the
    // answer says why. Paints the whole table but the toolbar; the discard
    // pile gets `discardBacks` backs (one for each card removed when not
    // given), scattered as the deal scattered them.
    std::string restore(DealNumber number, const TableState& table, std::uint16_t seconds,
                        std::optional<std::uint16_t> discardBacks = std::nullopt);
    Outcome drawFromStock();
    Outcome undo();
    // A press on the table at (x, y): a card, an icon or the stock. The point
    // is tested here against the press entries of the table and the hot spots
    // of layout.h; what the press then does is decided by the rules.
    Outcome press(int x, int y);
    // The pointer moved to (x, y): icons light up under it and go out after it.
    void hover(int x, int y);
    // One second of the clock.
    void tick();
    void showBestTimes();
    void quit() { services_.requestClose(); }

    // ---- Painting that reads the state -----------------------------------------
    void repaintTable();
    void drawToolbar();

    // ---- Checks and the text form ---------------------------------------------
    // Empty when the table is sound, else which invariant fails and why.
    std::string checkInvariants() const;
    // The pyramid rows, the drawn row, the stock and the counters as text.
    std::string tableText() const;
    // Sets the table up from the text form (see tabletext.cpp) on a fresh
    // deal, for test fixtures; the deal's number stays as it was. Returns an
    // error message, empty on success. Paints nothing.
    std::string setUpFromText(std::string_view text);

  private:
    // Takes a card off the table (a pyramid cell keeps its rectangle, a row
    // slot is emptied) and lays a back on the discard pile.
    void removeCard(CardPlace place);
    // Lays a back on the discard pile at the scatter's next offset.
    void markDiscard();
    // Keeping the table's derived fields: the press entries (from the rules'
    // playablePlaces) and the row's first and last slot.
    void buildPlayable();
    void recomputeRowEnds();
    // Back to the start of a deal: an empty table, the clock at zero, no win.
    void resetDeal();
    // Lays deal `number` out and paints it.
    void layOut(DealNumber number);
    void switchClock(bool on);
    void cancelSelection();
    void winStep();
    // Removes a pair or a King, records it for undo and repaints the table.
    void removeLeaving(const CardPlace* places, int count);
    // In debug builds, stops the program when the table breaks an invariant.
    Outcome checked(const Outcome& outcome) const;

    TableView& view_;
    WindowServices& services_;
    DealNumbers numbers_;
    DealNumber dealNumber_ = 0;
    // The discard pile's scatter, a stream apart from the cards.
    SplitMix64 scatter_;

    TableState table_;
    std::uint16_t seconds_ = 0;
    bool highlighted_[3] = {false, false, false}; // deal, undo, quit
    bool winRecorded_ = false;
    std::uint16_t discardBacks_ = 0;
};

// Why `table` cannot be deal `number` as play leaves it, or empty when it can:
// the table breaks an invariant, its pyramid holds a card the deal did not
// lay there (a pyramid card never moves), its press entries or selection are
// not the ones the table offers, or its undo record names what no removal
// left (taking it back must give a sound table too).
std::string restoreFault(DealNumber number, const TableState& table);
