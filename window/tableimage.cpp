/*
 * Shows a picture in a widget of the same size and hands presses and moves, in picture
 * coordinates, to whichever callbacks are set.
 */
#include "tableimage.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>

TableImage::TableImage(const QImage& picture, QWidget* parent)
    : QWidget(parent), picture_(picture) {
    setFixedSize(picture.size());
    setMouseTracking(true);
    // paintEvent fills the whole requested part from the picture, so Qt need not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TableImage::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect r = event->rect();
    painter.drawImage(r.topLeft(), picture_, r);
    if (paintOver)
        paintOver(painter);
}

void TableImage::mousePressEvent(QMouseEvent* event) {
    if (onPress)
        onPress(event->position().toPoint().x(), event->position().toPoint().y());
}

void TableImage::mouseMoveEvent(QMouseEvent* event) {
    if (onMove)
        onMove(event->position().toPoint().x(), event->position().toPoint().y());
}
