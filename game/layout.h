#pragma once

// Where everything lies on the table, in table pixels: the one home of the
// table's geometry. The rules core hit-tests with it, the painter paints with
// it and the window places its widgets with it; no other file holds a pixel
// position of the table.

// A rectangle of the table. `right` and `bottom` lie just outside it, as in the
// card places, unless said otherwise.
struct TableRect {
    int left, top, right, bottom;

    constexpr int width() const { return right - left; }
    constexpr int height() const { return bottom - top; }
};

// A point of the table.
struct TablePoint {
    int x, y;
};

// ---- The table and the window around it -----------------------------------

inline constexpr int TableWidth = 633;
inline constexpr int TableHeight = 433;
// The main window's outer size, frame and menu included.
inline constexpr int WindowOuterWidth = 640;
inline constexpr int WindowOuterHeight = 480;
// The signature, a picture over the table's top-right corner.
inline constexpr TableRect SignatureArea{608, 8, 608 + 16, 8 + 83};

// ---- Cards -------------------------------------------------------------------

inline constexpr int CardWidth = 60;
inline constexpr int CardHeight = 80;
// Of a row card covered by the next one only this strip shows.
inline constexpr int RowStrip = 16;

// Pyramid cell (column, row): row j of the deal holds columns 5 - j + 2a for
// its positions a = 1..j.
constexpr int cellLeft(int column) {
    return 40 * column + 20;
}
constexpr int cellTop(int row) {
    return 50 * row - 45;
}
// Drawn-row slot k.
constexpr int slotLeft(int slot) {
    return 16 * slot + 80;
}
inline constexpr int RowTop = 347;
// The row area, cleared before the row is drawn again. It runs to the window's
// outer width and height less one, past the table's own edge.
inline constexpr int RowAreaLeft = 75;

// ---- Inside a card --------------------------------------------------------------

// Positions on a face, from the card's top-left corner: the rank glyph and the
// small suit symbol of the corner, the picture of Aces and court cards, and the
// pips, each SuitSymbolSize square.
inline constexpr int SuitSymbolSize = 13;
inline constexpr int RankGlyphSize = 15;
inline constexpr TablePoint CornerRank{2, 2};
inline constexpr TablePoint CornerSuit{3, 18};
inline constexpr TablePoint PictureAt{2, 29};
inline constexpr int PictureWidth = 56;
inline constexpr int PictureHeight = 50;
inline constexpr TablePoint PipTopLeft{17, 2}, PipTopRight{45, 2}, PipBottomLeft{17, 65},
    PipBottomRight{45, 65};
inline constexpr TablePoint PipUpperLeft{17, 23}, PipUpperRight{45, 23}, PipLowerLeft{17, 44},
    PipLowerRight{45, 44};
inline constexpr TablePoint PipCentre{31, 34}, PipTopCentre{31, 13}, PipBottomCentre{31, 54};

// ---- Stock and discard pile ---------------------------------------------------

// The stock: two backs, the lower one 2 pixels up and left of the upper.
inline constexpr TablePoint StockLower{8, 345};
inline constexpr TablePoint StockUpper{10, 347};
inline constexpr TableRect StockArea{8, 345, 70, 427};
// The count of cards left, in the table font.
inline constexpr TablePoint StockCountAt{10, 326};

// Removed cards land as backs at DiscardOrigin plus a random offset of
// 0..DiscardSpreadX-1 and 0..DiscardSpreadY-1.
inline constexpr TablePoint DiscardOrigin{450, 5};
inline constexpr int DiscardSpreadX = 40;
inline constexpr int DiscardSpreadY = 35;
inline constexpr TableRect DiscardArea{450, 5, 550, 120};

// ---- Clock ---------------------------------------------------------------------

// Its text starts at the top-left corner and is clipped to the area, so
// clearing the area wipes every pixel any time can ink, in whatever face:
// "10 : 07" reaches past x 240 and the longest times past x 260, where the top
// card of the pyramid begins. The area ends there, and above the second row
// of cards (y 55).
inline constexpr TableRect ClockArea{185, 20, 260, 50};

// ---- Toolbar -------------------------------------------------------------------

// The icons are IconWidth x IconHeight pictures: normal and highlighted undo,
// deal and quit, in that order in the toolbar sheet.
inline constexpr int IconWidth = 85;
inline constexpr int IconHeight = 60;
enum ToolbarIcon : int { UndoIcon = 0, DealIcon = 2, QuitIcon = 4 };

// A hot spot of the table. Its bounds belong to it for presses (left <= x <=
// right) and not for hovering (left < x < right).
struct HotSpot {
    int left, top, right, bottom;
};
inline constexpr HotSpot DealSpot{5, 5, 90, 65};
inline constexpr HotSpot UndoSpot{90, 5, 175, 65};
inline constexpr HotSpot QuitSpot{560, 5, 610, 65};
inline constexpr HotSpot StockSpot{8, 345, 70, 427};

// The caption shown while the pointer is over an icon, and the rectangle that
// clears it. A caption's rectangle overlaps the bottom rows of its icon;
// clearing leaves table green there.
struct Caption {
    TablePoint at;
    TableRect clear;
};
inline constexpr Caption DealCaption{{30, 60}, {30, 60, 63, 71}};
inline constexpr Caption UndoCaption{{100, 60}, {100, 60, 150, 71}};
inline constexpr Caption QuitCaption{{570, 70}, {570, 70, 610, 81}};
