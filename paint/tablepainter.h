#pragma once

#include <QFont>
#include <QImage>
#include <QRect>
#include <QSize>
#include <functional>
#include <optional>

#include "tableview.h"

// The table picture and every painting step of the game, on a 633 × 433
// 32-bit image. Cards are composed from the art sheets at every draw, with
// opaque one-to-one copies; nothing is cached.
//
// The window-side steps of TableView (the clock timer, closing, the dialog)
// are left to the window.
class TablePainter : public TableView {
  public:
    static constexpr int Width = 633;
    static constexpr int Height = 433;

    // The clock's area. Its text starts at the top-left corner, (185, 20), and
    // is clipped to the area, so clearing the area wipes every pixel any time
    // can ink, in whatever face: "10 : 07" reaches past x 240 and the longest
    // times past x 260, where the top card of the pyramid begins. The area
    // ends there, and above the second row of cards (y 55).
    static constexpr QRect ClockArea{185, 20, 260 - 185, 30};

    TablePainter();

    QImage& Image() { return table_; }
    const QImage& Image() const { return table_; }

    // The main window's outer size, which bounds the row area that
    // ClearRowArea clears.
    void SetWindowSizeSource(std::function<QSize()> source) { windowSize_ = std::move(source); }

    // The clock's face: 20 px of the first of the designed sans-serif faces
    // that is installed, unless one is set here (tests try each stand-in).
    QFont ClockFont() const;
    void SetClockFont(const QFont& font) { clockFont_ = font; }

    // Fills the whole table with green, as the window does once at start-up.
    void FillTable();

    void drawcarte(int x, int y, CardNumber c) override;
    void HighlightPlace(const CardPlace& place) override;
    void ErasePlace(const CardPlace& place) override;
    void MarkDiscard(int dx, int dy) override;
    void ClearDiscardPile() override;
    void DrawStockPile() override;
    void EraseStockPile() override;
    void ShowStockCount(std::string_view text) override;
    void ClearRowArea() override;
    void ClearClock() override;
    void ShowClock(std::uint16_t seconds) override;
    void DrawIcon(int index, int x, int y) override;
    void WriteCaption(int x, int y, std::string_view text) override;
    void FillGreen(int left, int top, int right, int bottom) override;

    // The art sheets, as the window's hidden bitmap holders carried them.
    const QImage B_back, B_vierge, B_fam, B_nom, B_habit, ImageLst;

  private:
    // Opaque copy of the rectangle (sx, sy, w, h) of `sheet` to (dx, dy) of the
    // table, clipped to the table.
    void Copy(const QImage& sheet, int sx, int sy, int w, int h, int dx, int dy);

    QImage table_;
    std::function<QSize()> windowSize_;
    std::optional<QFont> clockFont_;
};

// The table green, clGreen.
inline constexpr QRgb TableGreen = 0xFF008000;

// A painter with no window behind it, for tests, tools and benchmarks.
class OffscreenTablePainter : public TablePainter {
  public:
    void SetClockRunning(bool) override {}
    void RequestClose() override {}
    void ShowBestTimes(bool, std::uint16_t) override {}
};
