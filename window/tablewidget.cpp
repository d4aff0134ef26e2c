#include "window/tablewidget.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>

TableWidget::TableWidget(const QImage& picture, QWidget* parent)
    : QWidget(parent), picture_(picture) {
    setFixedSize(picture.size());
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TableWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect r = event->rect();
    painter.drawImage(r.topLeft(), picture_, r);
    if (paintOver)
        paintOver(painter);
}

void TableWidget::mousePressEvent(QMouseEvent* event) {
    if (onPress)
        onPress(event->position().toPoint().x(), event->position().toPoint().y());
}

void TableWidget::mouseMoveEvent(QMouseEvent* event) {
    if (onMove)
        onMove(event->position().toPoint().x(), event->position().toPoint().y());
}
