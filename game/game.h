#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/cardplace.h"
#include "game/cards.h"
#include "game/random.h"
#include "game/tablestate.h"
#include "game/tableview.h"
#include "game/windowservices.h"

// One game of Trézelle: the table of the current deal, what surrounds it in
// the window (the clock, the toolbar's hover highlights, whether the deal's
// win is recorded), and every operation that changes them. Each operation
// paints what it changed at once through the TableView; no picture is ever
// rebuilt from the state.
class Game {
  public:
    Game(TableView& view, WindowServices& services, std::unique_ptr<RandomSource> random = nullptr);

    // ---- The table --------------------------------------------------------
    const TableState& table() const { return table_; }
    // Replaces the table, for fixtures that need one no play reaches. Paints
    // nothing.
    void setTable(const TableState& table) { table_ = table; }
    int stockCount() const; // cards whose dealt flag is clear

    // ---- Around the table ---------------------------------------------------
    std::uint16_t seconds() const { return seconds_; }
    void setSeconds(std::uint16_t seconds) { seconds_ = seconds; }
    // Whether icon DealIcon, UndoIcon or QuitIcon shows its highlight.
    bool isHighlighted(ToolbarIcon icon) const;
    // Whether this deal's win has already been entered in the best times, so
    // a later press on the won table shows the table without ranking again.
    bool winRecorded() const { return winRecorded_; }

    // ---- Operations ---------------------------------------------------------
    void deal();
    void drawFromStock();
    void undo();
    // A press on the table at (x, y): a card, an icon or the stock.
    void press(int x, int y);
    // The pointer moved to (x, y): icons light up under it and go out after it.
    void hover(int x, int y);
    // One second of the clock.
    void tick();
    void showBestTimes();
    void quit() { services_.requestClose(); }
    void removeCard(CardPlace place);

    // ---- Rules that read the table -------------------------------------------
    // A card still in the stock, uniformly among them; 0 when `limit` tries
    // all hit cards already dealt. Without a limit the stock must not be empty.
    CardNumber pickUndealtCard(std::optional<std::uint32_t> limit = std::nullopt);
    bool isExposed(int column, int row) const;
    void buildPlayable();
    void recomputeRowEnds();

    // ---- Painting that reads the state -----------------------------------------
    void repaintTable();
    void drawToolbar();

    // ---- Checks and the text form ---------------------------------------------
    // Empty when the table is sound, else which invariant fails and why.
    std::string checkInvariants() const;
    // The pyramid rows, the drawn row, the stock and the counters as text.
    std::string tableText() const;
    // Sets the table up from the text form (see tabletext.cpp) on a fresh
    // deal; returns an error message, empty on success. Paints nothing.
    std::string setUpFromText(std::string_view text);

  private:
    // Back to the start of a deal: an empty table, the clock at zero, no win.
    void resetDeal();
    void switchClock(bool on);
    void cancelSelection();
    void winStep();

    TableView& view_;
    WindowServices& services_;
    std::unique_ptr<RandomSource> random_;

    TableState table_;
    std::uint16_t seconds_ = 0;
    bool highlighted_[3] = {false, false, false}; // deal, undo, quit
    bool winRecorded_ = false;
};
