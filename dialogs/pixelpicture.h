#pragma once

#include <QImage>
#include <QLabel>

// A label showing pixel art. On a scaled screen Qt would enlarge its picture
// with smoothing and blur every pixel edge; this one is enlarged by the whole
// factor nearest to the screen's (1.5 is taken as 2), each pixel of the art
// becoming a square block of screen pixels, as the cards of the table are.
// pixmap() is the picture at 1:1, which also gives the label its size.
// A picture that lies on the table grows with it: setZoom enlarges it by the
// table's factor on top of the screen's.
class PixelPicture : public QLabel {
    Q_OBJECT
  public:
    explicit PixelPicture(const QImage& picture, QWidget* parent = nullptr);

    // The picture as the screen shows it at a device pixel ratio: enlarged by
    // `zoom` times the nearest whole factor (at least 1), nearest neighbour,
    // that factor set as its ratio.
    static QPixmap enlarged(const QImage& picture, qreal devicePixelRatio, int zoom = 1);

    // Shows each pixel of the picture as a zoom × zoom block of the widget's
    // pixels (1 at first); the label's size is left to its owner.
    void setZoom(int zoom);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage picture_;
    int zoom_ = 1;
    QPixmap shown_; // enlarged for the ratio it was last painted at
};
