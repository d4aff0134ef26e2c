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

namespace {
// A see-through layer the size of the table, above its neighbours, that the
// pointer passes through.
class Overlay : public QWidget {
  public:
    Overlay(TableWidget* table) : QWidget(table->parentWidget()), table_(table) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(table->geometry());
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        if (!table_->paintOver)
            return;
        QPainter painter(this);
        table_->paintOver(painter);
    }

  private:
    TableWidget* table_;
};
} // namespace

void TableWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect r = event->rect();
    painter.drawImage(r.topLeft(), picture_, r);
    if (paintOver && !overlay_)
        paintOver(painter);
}

void TableWidget::raiseOverlay() {
    if (!overlay_ && parentWidget())
        overlay_ = new Overlay(this);
    if (overlay_) {
        overlay_->setGeometry(geometry());
        overlay_->raise();
        overlay_->show();
    }
}

void TableWidget::showRegion(const QRegion& region) {
    update(region);
    if (overlay_)
        overlay_->update(region);
}

void TableWidget::mousePressEvent(QMouseEvent* event) {
    if (onPress)
        onPress(event->position().toPoint().x(), event->position().toPoint().y());
}

void TableWidget::mouseMoveEvent(QMouseEvent* event) {
    if (onMove)
        onMove(event->position().toPoint().x(), event->position().toPoint().y());
}

void TableWidget::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    if (onMove)
        onMove(-1, -1);
}
