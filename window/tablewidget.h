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
    // frame); the picture itself is never touched.
    std::function<void(QPainter&)> paintOver;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    const QImage& picture_;
};
