/*
 * Draws the table picture enlarged by a whole factor and turns pointer positions back into table
 * pixels before handing them to onPress and onMove. The widget paints the overlay itself until
 * raiseOverlay makes a layer for it; from then on that layer, a sibling under the same parent,
 * calls back into paintOverlay. Moves, resizes and repaints are therefore passed on to the layer
 * as well.
 */
#include "window/tablewidget.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>

// Only a reference to the picture is kept, so it must outlive the widget.
TableWidget::TableWidget(const QImage& picture, QWidget* parent)
    : QWidget(parent), picture_(picture), overlay_(*this) {
    setFixedSize(picture.size());
    // Without tracking, moves would arrive only while a button is held.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

namespace {
// A see-through layer the size of the table, above its neighbours, that the
// pointer passes through.
class OverlayLayer : public QWidget {
  public:
    OverlayLayer(TableWidget* table) : QWidget(table->parentWidget()), table_(table) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(table->geometry());
    }

  protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        table_->paintOverlay(painter, event->rect());
    }

  private:
    TableWidget* table_;
};
} // namespace

void TableWidget::setFactor(int factor) {
    Q_ASSERT(factor >= 1);
    if (factor == factor_)
        return;
    factor_ = factor;
    setFixedSize(picture_.size() * factor_);
    update();
}

QRect TableWidget::toWidget(const QRect& table) const {
    // Scales the size, not the inclusive right edge: at factor 3, columns 2 to 5 become 6 to 17,
    // not 6 to 15.
    return QRect(table.topLeft() * factor_, table.size() * factor_);
}

QRegion TableWidget::toWidget(const QRegion& table) const {
    QRegion widget;
    for (const QRect& r : table)
        widget += toWidget(r);
    return widget;
}

QPoint TableWidget::toTable(QPoint widget) const {
    // Rounded down, also left of and above the table (a move to nowhere stays there).
    auto down = [this](int v) { return v >= 0 ? v / factor_ : -((-v + factor_ - 1) / factor_); };
    // At factor 3, 5 gives 1 and -1 gives -1; plain division would turn -1 into 0, a pixel on the
    // table.
    return {down(widget.x()), down(widget.y())};
}

QRect TableWidget::coveringTable(const QRect& area) const {
    // Blocks touched only in part count whole: at factor 3, widget columns 4 to 7 give table
    // columns 1 to 2.
    return QRect(toTable(area.topLeft()), toTable(area.bottomRight())).intersected(picture_.rect());
}

void TableWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect source = coveringTable(event->rect());
    // Each table pixel a whole block: no smoothing, whole-number scale.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.scale(factor_, factor_);
    painter.drawImage(source.topLeft(), picture_, source);
    if (!layer_) {
        // paintOverlay scales by itself; without the reset the factor would apply twice.
        painter.resetTransform();
        paintOverlay(painter, event->rect());
    }
}

void TableWidget::paintOverlay(QPainter& painter, const QRect& area) const {
    // Clipped before scaling, since `area` is in widget pixels.
    painter.setClipRect(area);
    painter.scale(factor_, factor_);
    overlay_.paint(painter);
}

void TableWidget::raiseOverlay() {
    if (!layer_ && parentWidget())
        layer_ = new OverlayLayer(this);
    if (layer_) {
        layer_->setGeometry(geometry());
        layer_->raise();
        layer_->show();
    }
}

void TableWidget::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (layer_)
        layer_->setGeometry(geometry());
}

void TableWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (layer_)
        layer_->setGeometry(geometry());
}

void TableWidget::showRegion(const QRegion& region) {
    const QRegion shown = toWidget(region);
    update(shown);
    if (layer_)
        layer_->update(shown);
}

void TableWidget::mousePressEvent(QMouseEvent* event) {
    const QPoint at = toTable(event->position().toPoint());
    if (onPress)
        onPress(at.x(), at.y());
}

void TableWidget::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = toTable(event->position().toPoint());
    if (onMove)
        onMove(at.x(), at.y());
}

void TableWidget::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    // Already in table pixels, so it bypasses toTable.
    if (onMove)
        onMove(-1, -1);
}
