#pragma once

#include <QFont>
#include <QString>

// The one rule by which the game's texts in a system face are fitted to their
// place (the clock on the table, the times of the best-times dialog): the
// designed face at its designed size where every pixel the text inks lies
// within `width` pixels from where it starts, otherwise the largest smaller
// pixel size at which it does, down to `smallestPixelSize`. A text starts at
// the left edge of its place, so a glyph that reached past the edge would be
// cut; at the size returned none does. Installed faces differ in width (the
// stand-in DejaVu Sans is a tenth wider than Liberation Sans), so the size
// depends on the face that is really used.
QFont fittedFont(QFont font, const QString& text, int width, int smallestPixelSize);

// Whether every pixel `text` inks in `font`, written from x 0, lies in 0 .. width - 1.
bool textFits(const QFont& font, const QString& text, int width);
