#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "cardplace.h"
#include "cards.h"
#include "random.h"
#include "tableview.h"

// The whole state of one game of Trézelle and every operation that changes
// it. Each operation paints what it changed at once through the TableView; no
// picture is ever rebuilt from the state.
//
// Arrays are indexed as the game counts: Dealt by card number 1..52, Playable
// 1..9, Selection 1..2, DrawRow 0..32, Pyramid by column 0..12 and row 0..7.
// Index 0 (and the border cells) stay empty so no test needs a bound check.
class Game {
  public:
    explicit Game(TableView& view, std::unique_ptr<RandomSource> random = nullptr);

    // ---- State ----------------------------------------------------------
    std::array<std::uint8_t, DeckSize + 1> Dealt{}; // 1 = the card has left the stock
    CardNumber PendingCard = 0; // what the next draw returns after an undone draw

    CardPlace Pyramid[PyramidColumns][PyramidRows]{};
    std::array<CardPlace, RowSlots> DrawRow{};
    std::uint8_t RowFirst = 0;
    std::uint8_t RowLast = 0;
    std::array<CardPlace, 10> Playable{};
    std::array<CardPlace, 3> Selection{};
    std::uint8_t SelCount = 0;
    CardPlace Undo1{};
    CardPlace Undo2{};

    std::uint8_t DrawnCount = 0;
    std::uint8_t RemovedCount = 0;
    std::uint16_t Seconds = 0;
    bool ClockOn = false;
    bool JustWon = false;
    bool HoverDeal = false;
    bool HoverUndo = false;
    bool HoverQuit = false;
    // Whether this deal's win has already been entered in the best times, so
    // a later press on the won table shows the table without ranking again.
    bool WinRecorded = false;

    // ---- Cards and deck ---------------------------------------------------
    // A card still in the stock, uniformly among them; 0 when `limit` tries
    // all hit cards already dealt. Without a limit the stock must not be empty.
    CardNumber PickUndealtCard(std::optional<std::uint32_t> limit = std::nullopt);
    RandomSource& Random() { return *random_; }

    // ---- Table state ------------------------------------------------------
    bool IsExposed(int column, int row) const;
    void BuildPlayable();
    void RecomputeRowEnds();
    int StockCount() const; // cards whose Dealt flag is clear

    // ---- Operations -------------------------------------------------------
    void Donne();
    void B_DonneClick() { Donne(); }
    void B_backClick();
    void Annuler1Click();
    void ImageMouseDown(int X, int Y);
    void RemoveCard(CardPlace place);
    void MeilleursTemps1Click();
    void Quitter1Click() { view_.RequestClose(); }

    // ---- Painting that reads the state -------------------------------------
    void RepaintTable();
    void DrawToolbar();

    // ---- Toolbar hover and clock -----------------------------------------
    void ImageMouseMove(int X, int Y);
    void Timer1Timer();
    void SwitchClock(bool on);

    // ---- Checks and the text form -----------------------------------------
    // Empty when the table is sound, else which invariant fails and why.
    std::string CheckInvariants() const;
    // The pyramid rows, the drawn row, the stock and the counters as text.
    std::string TableText() const;
    // Sets the table up from the text form (see tabletext.cpp); returns an
    // error message, empty on success. Paints nothing.
    std::string SetUpFromText(std::string_view text);

  private:
    bool InRect(int x1, int y1, int x2, int y2) const;
    bool InRectStrict(int x1, int y1, int x2, int y2) const;
    void CancelSelection();
    void WinStep();

    TableView& view_;
    std::unique_ptr<RandomSource> random_;
    int pressX_ = 0, pressY_ = 0; // the point of the event being handled
    int moveX_ = 0, moveY_ = 0;
};

// The hot spots of the table, bounds included for presses.
struct HotSpot {
    int left, top, right, bottom;
};
inline constexpr HotSpot DealSpot{5, 5, 90, 65};
inline constexpr HotSpot UndoSpot{90, 5, 175, 65};
inline constexpr HotSpot QuitSpot{560, 5, 610, 65};
inline constexpr HotSpot StockSpot{8, 345, 70, 427};
