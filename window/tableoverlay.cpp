/*
 * Draws the focus frame and the hint over the table and gathers the parts of the table that need
 * repainting. focusFrame settles where a frame goes and how thick its lines are; painting and the
 * bounds used for repainting both rest on it. Each change of focus or hint adds the old and the
 * new place to one shared region, which takeChangedRegion hands over and empties. The setters only
 * record, and nothing is drawn until paint is called.
 */
#include "window/tableoverlay.h"

#include <QFontMetrics>
#include <QPainter>
#include <QWidget>
#include <algorithm>

#include "game/layout.h"
#include "window/hintplace.h"

namespace {

constexpr int FrameLine = 2; // each of the frame's two colours, in table pixels

// Draws a ring `width` pixels wide along the inside of `r`.
void Ring(QPainter& painter, const QRect& r, int width, const QColor& colour) {
    painter.fillRect(QRect(r.left(), r.top(), r.width(), width), colour);
    // QRect::bottom() is the last row inside, hence the + 1: for top 0, height 20 and width 2 it
    // is 19, and the lower strip covers rows 18 and 19.
    painter.fillRect(QRect(r.left(), r.bottom() - width + 1, r.width(), width), colour);
    painter.fillRect(QRect(r.left(), r.top(), width, r.height()), colour);
    painter.fillRect(QRect(r.right() - width + 1, r.top(), width, r.height()), colour);
}

} // namespace

FocusFrame focusFrame(const QRect& item, const std::vector<QRect>& keepClear) {
    constexpr int Width = 2 * FrameLine;
    // An item that reaches under something to keep clear (the quit icon
    // under the signature) is framed where it shows.
    QRect area = item;
    // Only the width is trimmed: an item over columns 100 to 139 with a clear part starting at 130
    // is framed up to 129. A clear part that spans the item's whole width trims nothing. Each cut
    // works on what the earlier ones left.
    for (const QRect& clear : keepClear)
        if (clear.intersects(area)) {
            if (clear.left() > area.left())
                area.setRight(std::min(area.right(), clear.left() - 1));
            else if (clear.right() < area.right())
                area.setLeft(std::max(area.left(), clear.right() + 1));
        }
    FocusFrame frame{area.adjusted(-Width, -Width, Width, Width),
                     QMargins(FrameLine, FrameLine, FrameLine, FrameLine)};
    // The band each side takes outside the item, corners left out.
    const QRect left(area.left() - Width, area.top(), Width, area.height());
    const QRect right(area.right() + 1, area.top(), Width, area.height());
    const QRect top(area.left(), area.top() - Width, area.width(), Width);
    const QRect bottom(area.left(), area.bottom() + 1, area.width(), Width);
    // The bands leave the corners out, so a neighbour that would touch only a corner of the frame
    // does not pull a side in. A side that is pulled in stops at the item's edge with lines of one
    // pixel each, while the other sides keep their four pixels outside.
    for (const QRect& clear : keepClear) {
        if (left.intersects(clear)) {
            frame.outer.setLeft(area.left());
            frame.lines.setLeft(FrameLine / 2);
        }
        if (right.intersects(clear)) {
            frame.outer.setRight(area.right());
            frame.lines.setRight(FrameLine / 2);
        }
        if (top.intersects(clear)) {
            frame.outer.setTop(area.top());
            frame.lines.setTop(FrameLine / 2);
        }
        if (bottom.intersects(clear)) {
            frame.outer.setBottom(area.bottom());
            frame.lines.setBottom(FrameLine / 2);
        }
    }
    return frame;
}

QRect focusFrameBounds(const QRect& area, const std::vector<QRect>& keepClear) {
    return focusFrame(area, keepClear).outer;
}

void paintFocusFrame(QPainter& painter, const QRect& area, const std::vector<QRect>& keepClear) {
    const FocusFrame frame = focusFrame(area, keepClear);
    // Taking the margins off twice gives the edge between the colours and then the inner edge, so
    // sides of different thickness still meet at the corners.
    const QRect middle = frame.outer - frame.lines;
    const QRect inner = middle - frame.lines;
    for (const QRect& r : QRegion(frame.outer) - QRegion(middle))
        painter.fillRect(r, QColor(255, 255, 0));
    for (const QRect& r : QRegion(middle) - QRegion(inner))
        painter.fillRect(r, Qt::black);
}

// ---- The focus frame ------------------------------------------------------------

// Where the frame was and where it is now are to be repainted.
void TableOverlay::setFocusFrame(const QRect& area) {
    // The bounds are taken with nothing to keep clear, which is the largest the frame can be;
    // whatever paint then trims or pulls in still lies inside the repainted part. The old area
    // must be added before it is overwritten.
    if (!focusArea_.isEmpty())
        changed_ += focusFrameBounds(focusArea_);
    focusArea_ = area;
    if (!focusArea_.isEmpty())
        changed_ += focusFrameBounds(focusArea_);
}

void TableOverlay::paint(QPainter& painter) const {
    // Asked at each paint, so the frame follows the items as they stand then. Calling an unset
    // std::function would throw, hence the test.
    const auto clearOf = [this](const QRect& area) {
        return keepClear ? keepClear(area) : std::vector<QRect>();
    };
    if (!focusArea_.isEmpty())
        paintFocusFrame(painter, focusArea_, clearOf(focusArea_));
    // The text alone decides whether a hint is on show, so frames are never painted without words.
    if (hintText_.isEmpty())
        return;
    for (const QRect& area : hintAreas_)
        paintFocusFrame(painter, area, clearOf(area));
    // The text on black inside the frame's yellow, so it reads on the green
    // and over cards alike.
    const QRect box = hintTextArea();
    painter.fillRect(box, Qt::black);
    Ring(painter, box, FrameLine, QColor(255, 255, 0));
    painter.setPen(QColor(255, 255, 0));
    painter.setFont(table_.font());
    painter.drawText(box, Qt::AlignCenter, hintText_);
}

QRegion TableOverlay::takeChangedRegion() {
    QRegion region;
    std::swap(region, changed_);
    return region;
}

// ---- The hint -------------------------------------------------------------------

void TableOverlay::showHint(const std::vector<QRect>& areas, const QString& text,
                            const std::vector<QRect>& occupied) {
    // Must come first: it marks the old hint's place for repainting while its areas and box are
    // still known.
    clearHint();
    hintAreas_ = areas;
    hintText_ = text;
    std::vector<QRect> framed;
    for (const QRect& area : hintAreas_)
        framed.push_back(focusFrameBounds(area));
    const QFontMetrics metrics(table_.font());
    // Leaves 6 pixels at each side of the words and 4 above and below, of which the yellow ring
    // takes 2.
    const QSize size(metrics.horizontalAdvance(hintText_) + 12, metrics.height() + 8);
    hintBox_ = hintBoxPlace(size, framed, occupied, QRect(0, 0, TableWidth, TableHeight));
    for (const QRect& frame : framed)
        changed_ += frame;
    changed_ += hintBox_;
}

void TableOverlay::clearHint() {
    // With no hint on show there is nothing to repaint, so calling this again adds nothing to the
    // changed region.
    if (hintText_.isEmpty())
        return;
    for (const QRect& area : hintAreas_)
        changed_ += focusFrameBounds(area);
    changed_ += hintBox_;
    hintAreas_.clear();
    hintText_.clear();
    hintBox_ = QRect();
}
