#pragma once

// Pictures compared pixel by pixel: a picture enlarged in whole blocks, as a
// scaled screen or a larger table size shows it, and where two pictures
// differ.

#include <QImage>
#include <QRect>
#include <QString>

// `picture` enlarged `factor` times, each pixel a factor × factor block.
inline QImage Blocks(const QImage& picture, int factor) {
    QImage big(picture.size() * factor, QImage::Format_RGB32);
    for (int y = 0; y < big.height(); ++y)
        for (int x = 0; x < big.width(); ++x)
            big.setPixel(x, y, picture.pixel(x / factor, y / factor));
    return big;
}

// How many pixels of `shown` differ from `want` outside `except`, and the
// first of them with both colours; empty when none does.
inline QString Difference(const QImage& shown, const QImage& want, const QRect& except = {}) {
    if (shown.size() != want.size())
        return QStringLiteral("size %1 x %2, not %3 x %4")
            .arg(shown.width())
            .arg(shown.height())
            .arg(want.width())
            .arg(want.height());
    int differing = 0;
    QString first;
    for (int y = 0; y < want.height(); ++y)
        for (int x = 0; x < want.width(); ++x)
            if (!except.contains(x, y) && shown.pixel(x, y) != want.pixel(x, y) && differing++ == 0)
                first = QStringLiteral("(%1, %2): %3 instead of %4")
                            .arg(x)
                            .arg(y)
                            .arg(shown.pixel(x, y), 8, 16)
                            .arg(want.pixel(x, y), 8, 16);
    return differing == 0
               ? QString()
               : QStringLiteral("%1 pixels differ, first at %2").arg(differing).arg(first);
}
