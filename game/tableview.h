#pragma once

#include <cstdint>

#include "game/cardplace.h"

// The painting steps on the table picture that the rules core asks for, each
// at once as the table changes; the few services that only the window can give
// are in windowservices.h. The painter implements it on the table's QImage,
// tests with a recorder, and benchmarks with a view that paints nothing.
class TableView {
  public:
    virtual ~TableView() = default;

    // Draws card c (0 = the card back) with its top-left corner at (x, y).
    virtual void drawCard(int x, int y, CardNumber c) = 0;
    // Inverts the colours inside the place's rectangle.
    virtual void highlightPlace(const CardPlace& place) = 0;
    // Fills the place's rectangle with the table green.
    virtual void erasePlace(const CardPlace& place) = 0;
    // Lays one more card back on the discard pile at DiscardOrigin + (dx, dy).
    virtual void markDiscard(int dx, int dy) = 0;
    virtual void clearDiscardPile() = 0;
    virtual void drawStockPile() = 0;
    virtual void eraseStockPile() = 0;
    // Writes how many cards the stock holds under it. `overOldCount` when the
    // count replaces one shown since the deal (a draw or an undone draw): it
    // then clears what a longer old count left after it.
    virtual void showStockCount(int cards, bool overOldCount) = 0;
    virtual void clearRowArea() = 0;
    virtual void clearClock() = 0;
    // Writes the clock's "m : ss" for the given seconds in the clock's large font.
    virtual void showClock(std::uint16_t seconds) = 0;

    // The toolbar: icon n (0..5) at (x, y), the caption of an icon (in the
    // table font, at its place in layout.h), and clearing a rectangle (right
    // and bottom exclusive) to green. The words are the view's to choose.
    virtual void drawIcon(int index, int x, int y) = 0;
    virtual void showCaption(ToolbarIcon icon) = 0;
    virtual void fillGreen(int left, int top, int right, int bottom) = 0;
};

// A view that paints nothing, for benchmarks and fuzzing.
class NullTableView : public TableView {
  public:
    void drawCard(int, int, CardNumber) override {}
    void highlightPlace(const CardPlace&) override {}
    void erasePlace(const CardPlace&) override {}
    void markDiscard(int, int) override {}
    void clearDiscardPile() override {}
    void drawStockPile() override {}
    void eraseStockPile() override {}
    void showStockCount(int, bool) override {}
    void clearRowArea() override {}
    void clearClock() override {}
    void showClock(std::uint16_t) override {}
    void drawIcon(int, int, int) override {}
    void showCaption(ToolbarIcon) override {}
    void fillGreen(int, int, int, int) override {}
};
