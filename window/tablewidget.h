#pragma once

#include <QWidget>
#include <functional>

class QImage;
class QPainter;

// The table: shows the table picture one to one and reports presses and moves
// in its own pixels. Any mouse button presses alike; a quick second press
// arrives as a double-click, which QWidget hands on as a press.
class TableWidget : public QWidget {
  public:
    TableWidget(const QImage& picture, QWidget* parent);

    std::function<void(int, int)> onPress;
    std::function<void(int, int)> onMove;
    // Paints over the table picture on the screen only (the keyboard focus
    // frame), above the widgets that lie on the table (the signature); the
    // picture itself is never touched.
    std::function<void(QPainter&)> paintOver;

    // Puts the layer that paintOver paints on above every widget on the
    // table; call once they are all made.
    void raiseOverlay();
    // Repaints `region` of the table on the screen, with what lies over it.
    void showRegion(const QRegion& region);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    // The pointer has left: a move to nowhere, so no icon stays lit.
    void leaveEvent(QEvent* event) override;

  private:
    const QImage& picture_;
    QWidget* overlay_ = nullptr;
};
