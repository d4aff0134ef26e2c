/*
 * Paints a picture from a copy enlarged in whole steps, made at the first paint and kept until the
 * zoom or the rounded screen ratio changes.
 */
#include "dialogs/pixelpicture.h"

#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <cmath>

PixelPicture::PixelPicture(const QImage& picture, QWidget* parent)
    : QLabel(parent), picture_(picture) {
    setPixmap(QPixmap::fromImage(picture));
}

QPixmap PixelPicture::enlarged(const QImage& picture, qreal devicePixelRatio, int zoom) {
    const int factor = std::max(1, static_cast<int>(std::lround(devicePixelRatio)));
    QPixmap shown = QPixmap::fromImage(picture.scaled(
        picture.size() * factor * zoom, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    // At ratio 2 and zoom 3, a picture 10 pixels wide becomes 60 here and covers 30 of the
    // widget's pixels.
    shown.setDevicePixelRatio(factor);
    return shown;
}

void PixelPicture::setZoom(int zoom) {
    Q_ASSERT(zoom >= 1);
    if (zoom == zoom_)
        return;
    zoom_ = zoom;
    // paintEvent() compares only the ratio, so without this the copy made for the old zoom would
    // stay on screen.
    shown_ = QPixmap();
    update();
}

void PixelPicture::paintEvent(QPaintEvent*) {
    const qreal ratio = devicePixelRatioF();
    if (shown_.isNull() || shown_.devicePixelRatio() != std::max<qreal>(1, std::round(ratio)))
        shown_ = enlarged(picture_, ratio, zoom_);
    // Drawn at the widget's top-left corner with no smoothing: at a whole
    // ratio every block lands on screen pixels one to one.
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawPixmap(0, 0, shown_);
}
