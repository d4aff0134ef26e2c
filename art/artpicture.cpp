/*
 * Loads a named picture from the Qt resources and falls back to a drawn placeholder, so either
 * path returns Format_RGB32 at the requested size.
 */
#include "art/artpicture.h"

#include <QPainter>
#include <QtGlobal>

QImage missingArtPlaceholder(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels, so fill before drawing.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QColor(255, 0, 0));
    // The outline covers one pixel more than the width passed: for width 10, passing 9 paints
    // columns 0 to 9.
    painter.drawRect(0, 0, size.width() - 1, size.height() - 1);
    painter.drawLine(0, 0, size.width() - 1, size.height() - 1);
    painter.drawLine(size.width() - 1, 0, 0, size.height() - 1);
    return image;
}

QImage artPicture(const QString& name, QSize size) {
    const QString path = QStringLiteral(":/art/%1.png").arg(name);
    const QImage picture(path);
    // Also null when the file exists but cannot be decoded.
    if (picture.isNull()) {
        qWarning("art: %s is missing", qPrintable(path));
        return missingArtPlaceholder(size);
    }
    if (picture.size() != size) {
        qWarning("art: %s is %d x %d pixels, not %d x %d", qPrintable(path), picture.width(),
                 picture.height(), size.width(), size.height());
        return missingArtPlaceholder(size);
    }
    return picture.convertToFormat(QImage::Format_RGB32);
}
