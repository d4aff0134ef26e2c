#pragma once

#include <QMargins>
#include <QRect>
#include <QRegion>
#include <QString>
#include <functional>
#include <vector>

class QPainter;
class QWidget;

// The focus frame around `area` (table pixels): two pixels of black just
// around the item inside two of yellow, so that one of them stands out on the
// green, on a white face or strip, on a card back and on an inverted card.
//
// focusFrame is the one place of the frame's geometry. Where a side of the
// frame would cover any of `keepClear` (the neighbouring items, whose index
// would be hidden, and the signature), that side is drawn inside the item
// instead, one pixel of yellow on the item's edge and one of black inside it,
// so that it hides no more of the item's own index than its edge.
struct FocusFrame {
    QRect outer;    // the part the frame covers
    QMargins lines; // how wide each colour is on each side
};
FocusFrame focusFrame(const QRect& area, const std::vector<QRect>& keepClear = {});
// The part the frame covers at most, whatever it must keep clear.
QRect focusFrameBounds(const QRect& area, const std::vector<QRect>& keepClear = {});
void paintFocusFrame(QPainter& painter, const QRect& area,
                     const std::vector<QRect>& keepClear = {});

// What is drawn over the table picture on the screen, never into it: the
// keyboard's focus frame, and a hint's frames with its chance in a box beside
// them. Everything here is in table pixels; the table widget paints it through
// its transform, so it grows with the table. Where anything was and is goes
// into the changed region, which the window takes after every event with the
// painter's (MainWindow::showChanges).
class TableOverlay {
  public:
    // `table` gives the font of the hint's words.
    explicit TableOverlay(const QWidget& table) : table_(table) {}

    // The focus frame around `area`; none for an empty one.
    void setFocusFrame(const QRect& area);

    // A hint on show: a frame around each of `areas` with `text` in a box
    // beside them, on bare table where it can (never over anything of
    // `occupied` but the framed cards, hintplace.h), or the text alone when
    // there is no area.
    void showHint(const std::vector<QRect>& areas, const QString& text,
                  const std::vector<QRect>& occupied = {});
    void clearHint();
    bool hintShown() const { return !hintText_.isEmpty(); }
    const std::vector<QRect>& hintAreas() const { return hintAreas_; }
    QString hintText() const { return hintText_; }
    // Where the hint's text is painted.
    QRect hintTextArea() const { return hintBox_; }

    // Paints everything on show, in table pixels.
    void paint(QPainter& painter) const;

    // The part of the table where anything was or is, since the last call,
    // which it forgets.
    QRegion takeChangedRegion();

    // What a frame around an area must leave clear (the keyboard's focus
    // knows the items around it); nothing by default.
    std::function<std::vector<QRect>(const QRect&)> keepClear;

  private:
    const QWidget& table_;
    QRect focusArea_;
    QRegion changed_;
    std::vector<QRect> hintAreas_;
    QString hintText_;
    QRect hintBox_;
};
