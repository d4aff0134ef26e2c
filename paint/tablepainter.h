#pragma once

#include <QFont>
#include <QImage>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <functional>
#include <optional>
#include <vector>

#include "game/layout.h"
#include "game/tableview.h"

// The table picture and every painting step of the game, on a 633 × 433
// 32-bit image. Cards are composed from the art sheets at every draw, with
// opaque one-to-one copies; nothing is cached.
//
// Every step records the part of the picture it changed. The window takes that
// region after each event and repaints exactly it on screen, so no change can
// stay off the screen and no repaint rectangle is written by hand.
class TablePainter : public TableView {
  public:
    static constexpr int Width = TableWidth;
    static constexpr int Height = TableHeight;

    TablePainter();

    QImage& image() { return table_; }
    const QImage& image() const { return table_; }

    // The main window's outer size, which bounds the row area that
    // clearRowArea clears.
    void setWindowSizeSource(std::function<QSize()> source) { windowSize_ = std::move(source); }

    // The clock's face: 20 px of the first of the designed sans-serif faces
    // that is installed, unless one is set here (tests try each stand-in).
    QFont clockFont() const;
    // The face a time is written in: the clock's face at the size that keeps
    // the time whole inside ClockArea (see fittedFont).
    QFont clockFont(std::uint16_t seconds) const;
    static constexpr int MinClockPixelSize = 8;
    void setClockFont(const QFont& font) { clockFont_ = font; }

    // Fills the whole table with green, as the window does once at start-up.
    void fillTable();

    // The part of the picture changed since the last call, which it forgets.
    QRegion takeChangedRegion();

    void drawCard(int x, int y, CardNumber c) override;
    void highlightPlace(const CardPlace& place) override;
    void erasePlace(const CardPlace& place) override;
    void markDiscard(int dx, int dy) override;
    void clearDiscardPile() override;
    void drawStockPile() override;
    void eraseStockPile() override;
    // "31 cartes": the count in the table font under the stock.
    void showStockCount(int cards, bool overOldCount) override;
    void clearRowArea() override;
    void clearClock() override;
    void showClock(std::uint16_t seconds) override;
    void drawIcon(int index, int x, int y) override;
    // "Donne", "Annuler" or "Quitter" under its icon.
    void showCaption(ToolbarIcon icon) override;
    // Text in the table font at (x, y), on the table green.
    void writeCaption(int x, int y, std::string_view text);
    void fillGreen(int left, int top, int right, int bottom) override;

    // The art sheets, as the window's hidden bitmap holders carried them.
    const QImage cardBack, blankFace, suitSymbols, rankGlyphs, pictures, toolbarIcons;

  private:
    // Opaque copy of the rectangle (sx, sy, w, h) of `sheet` to (dx, dy) of the
    // table, clipped to the table.
    void copy(const QImage& sheet, int sx, int sy, int w, int h, int dx, int dy);
    // Notes that a rectangle of the table changed (clipped to the table).
    void changed(const QRect& rect) {
        // Nobody took the changes for long (tools, benchmarks): the whole table.
        if (changed_.size() >= 512)
            changed_.assign(1, table_.rect());
        changed_.push_back(rect);
    }

    QImage table_;
    std::function<QSize()> windowSize_;
    std::optional<QFont> clockFont_;
    // Kept as a list and joined when taken: a repaint of the table touches
    // the same card rectangles again and again.
    std::vector<QRect> changed_;
};

// A rectangle of the table's layout as Qt counts it.
constexpr QRect toQRect(const TableRect& r) {
    return QRect(r.left, r.top, r.width(), r.height());
}

// The table green, clGreen.
inline constexpr QRgb TableGreen = 0xFF008000;
