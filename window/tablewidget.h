#pragma once

#include <QWidget>
#include <functional>

#include "window/tableoverlay.h"

class QImage;

// The table: shows the table picture and reports presses and moves in table
// pixels. Any mouse button presses alike; a quick second press arrives as a
// double-click, which QWidget hands on as a press.
//
// The one transform between table pixels (layout.h) and the widget's pixels
// lives here: the picture is shown `factor` times enlarged, each table pixel a
// factor × factor block, and the overlay, every press and move, every region
// to repaint and every rectangle given to a screen reader pass through
// toWidget and toTable. The desktop's own scale comes on top of it.
class TableWidget : public QWidget {
  public:
    TableWidget(const QImage& picture, QWidget* parent);

    std::function<void(int, int)> onPress;
    std::function<void(int, int)> onMove;

    // The whole factor between table pixels and widget pixels (1 at first);
    // the widget takes the table's size times it.
    int factor() const { return factor_; }
    void setFactor(int factor);
    // A rectangle or region of the table in the widget's pixels, and a point
    // of the widget in table pixels (the table pixel it lies on).
    QRect toWidget(const QRect& table) const;
    QRegion toWidget(const QRegion& table) const;
    QPoint toTable(QPoint widget) const;

    // What is drawn over the table on the screen only (the focus frame and
    // the hint), above the widgets that lie on the table (the signature); the
    // picture itself is never touched.
    TableOverlay& overlay() { return overlay_; }
    const TableOverlay& overlay() const { return overlay_; }
    // Puts the layer that the overlay paints on above every widget on the
    // table; call once they are all made.
    void raiseOverlay();
    // Repaints `region` of the table (table pixels) on the screen, with what
    // lies over it.
    void showRegion(const QRegion& region);
    // Paints the part `area` (widget pixels) of the overlay.
    void paintOverlay(QPainter& painter, const QRect& area) const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    // The pointer has left: a move to nowhere, so no icon stays lit.
    void leaveEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // The table pixels that cover `area` (widget pixels).
    QRect coveringTable(const QRect& area) const;

    const QImage& picture_;
    TableOverlay overlay_;
    QWidget* layer_ = nullptr;
    int factor_ = 1;
};
