#pragma once

#include <cstdint>
#include <string_view>

#include "cardplace.h"

// Everything the rules core asks of the window: the painting steps on the
// table picture, and the few things only the window can do. The window
// implements it on its QImage, tests implement it with a recorder, and
// benchmarks with a painter that paints nothing.
class TableView {
  public:
    virtual ~TableView() = default;

    // Draws card c (0 = the card back) with its top-left corner at (x, y).
    virtual void drawcarte(int x, int y, CardNumber c) = 0;
    // Inverts the colours inside the place's rectangle.
    virtual void HighlightPlace(const CardPlace& place) = 0;
    // Fills the place's rectangle with the table green.
    virtual void ErasePlace(const CardPlace& place) = 0;
    // Lays one more card back on the discard pile at (450 + dx, 5 + dy).
    virtual void MarkDiscard(int dx, int dy) = 0;
    virtual void ClearDiscardPile() = 0;
    virtual void DrawStockPile() = 0;
    virtual void EraseStockPile() = 0;
    virtual void ShowStockCount(std::string_view text) = 0;
    virtual void ClearRowArea() = 0;
    virtual void ClearClock() = 0;
    // Writes the clock's "m : ss" for the given seconds in the clock's large font.
    virtual void ShowClock(std::uint16_t seconds) = 0;

    // The toolbar: icon n (0..5) at (x, y), a caption in the table font at
    // (x, y), and clearing a rectangle (right and bottom exclusive) to green.
    virtual void DrawIcon(int index, int x, int y) = 0;
    virtual void WriteCaption(int x, int y, std::string_view text) = 0;
    virtual void FillGreen(int left, int top, int right, int bottom) = 0;

    // Switching the clock's one-second timer. Switching on a running timer
    // must leave its current second running.
    virtual void SetClockRunning(bool on) = 0;
    // Asks the main window to close once the current event is handled.
    virtual void RequestClose() = 0;
    // Shows the best-times dialog modally; rankWin asks it to rank `seconds`.
    virtual void ShowBestTimes(bool rankWin, std::uint16_t seconds) = 0;
};

// A view that paints nothing and does nothing, for benchmarks and fuzzing.
class NullTableView : public TableView {
  public:
    void drawcarte(int, int, CardNumber) override {}
    void HighlightPlace(const CardPlace&) override {}
    void ErasePlace(const CardPlace&) override {}
    void MarkDiscard(int, int) override {}
    void ClearDiscardPile() override {}
    void DrawStockPile() override {}
    void EraseStockPile() override {}
    void ShowStockCount(std::string_view) override {}
    void ClearRowArea() override {}
    void ClearClock() override {}
    void ShowClock(std::uint16_t) override {}
    void DrawIcon(int, int, int) override {}
    void WriteCaption(int, int, std::string_view) override {}
    void FillGreen(int, int, int, int) override {}
    void SetClockRunning(bool) override {}
    void RequestClose() override {}
    void ShowBestTimes(bool, std::uint16_t) override {}
};
