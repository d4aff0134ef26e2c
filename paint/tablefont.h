#pragma once

#include <QImage>
#include <QString>
#include <string_view>

// The table's small text font: a bitmap font of our own in the style of the
// classic 8-point dialog font, for the stock counter and the toolbar captions.
// Every pixel is placed by hand, so the text looks the same on every machine.
// The glyphs are art like the cards: art/src/tablefont.txt, embedded as
// :/art/tablefont.png and read at the first use.
//
// Metrics, in rows of the 13-pixel line: capitals and ascenders on rows 3..10,
// lowercase on rows 5..10, the baseline under row 10, descenders on rows 11..12.
// Each advance includes one column of spacing at the right of the glyph.

// Writes text (UTF-8) with its top-left corner at (x, y) on an opaque ground:
// every pixel of each character cell (advance width × line height) is painted,
// ink or ground, clipped to the image. Returns the width written, which is
// tableTextWidth(text) whether or not the image clipped it. A character
// without a glyph, or a malformed byte, is drawn as a small box.
int drawTableText(QImage& image, int x, int y, std::string_view text, QRgb ink, QRgb ground);

// The advance width of the text in pixels, the sum of its characters' advances.
int tableTextWidth(std::string_view text);

inline constexpr int TableTextHeight = 13; // line height in pixels

// Empty when the font's picture holds a glyph for each of its characters;
// otherwise what is wrong with it (and every character shows as a block).
QString tableFontFault();
