#include "paint/textfit.h"

#include <QFontMetrics>

bool textFits(const QFont& font, const QString& text, int width) {
    // The bounding rectangle covers every pixel the text inks when written at
    // x 0, bearings included; the advance alone could miss an overhang.
    const QRect ink = QFontMetrics(font).boundingRect(text);
    return ink.left() >= 0 && ink.right() < width;
}

QFont fittedFont(QFont font, const QString& text, int width, int smallestPixelSize) {
    while (!textFits(font, text, width) && font.pixelSize() > smallestPixelSize)
        font.setPixelSize(font.pixelSize() - 1);
    return font;
}
