#include "window/hintplace.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "game/layout.h"

namespace {

constexpr int Clearance = 2; // bare pixels kept between the box and anything else
constexpr int Step = 2;      // the box is tried every this many pixels

QRect fromTable(const TableRect& r) {
    return QRect(r.left, r.top, r.width(), r.height());
}

QRect fromSpot(const HotSpot& s) {
    return QRect(s.left, s.top, s.right - s.left, s.bottom - s.top);
}

// The gap between two rectangles, counted along both axes.
long gapSquared(const QRect& a, const QRect& b) {
    const long dx = std::max({0, b.left() - a.right() - 1, a.left() - b.right() - 1});
    const long dy = std::max({0, b.top() - a.bottom() - 1, a.top() - b.bottom() - 1});
    return dx * dx + dy * dy;
}

} // namespace

std::vector<QRect> tableOccupied(const TableState& table) {
    std::vector<QRect> taken;
    for (const auto& column : table.pyramid)
        for (const CardPlace& place : column)
            if (place.card != 0)
                taken.emplace_back(cellLeft(place.column), cellTop(place.row), CardWidth,
                                   CardHeight);
    if (table.rowFirst != 0)
        taken.emplace_back(slotLeft(table.rowFirst), RowTop,
                           slotLeft(table.rowLast) - slotLeft(table.rowFirst) + CardWidth,
                           CardHeight);
    // The stock's backs, or the place they leave, and its count above them:
    // "31 cartes" in the table font fits x 10..59 and 11 pixels of height.
    taken.push_back(fromTable(StockArea));
    taken.emplace_back(StockCountAt.x, StockCountAt.y, 50, 11);
    if (table.removedCount > 0)
        taken.push_back(fromTable(DiscardArea));
    taken.push_back(fromTable(ClockArea));
    for (const HotSpot& spot : {DealSpot, UndoSpot, QuitSpot})
        taken.push_back(fromSpot(spot));
    for (const Caption& caption : {DealCaption, UndoCaption, QuitCaption})
        taken.push_back(fromTable(caption.clear));
    taken.push_back(fromTable(SignatureArea));
    return taken;
}

QRect hintBoxPlace(QSize size, const std::vector<QRect>& framed, const std::vector<QRect>& occupied,
                   const QRect& table) {
    QRect target;
    for (const QRect& r : framed)
        target |= r;
    // Words alone go to the middle of the pyramid's space.
    const bool alone = target.isEmpty();
    if (alone)
        target = QRect(table.center().x(), table.height() / 3, 1, 1);
    // What the box may not cover: what the table shows, less the framed
    // cards, and the frames themselves.
    std::vector<QRect> blocked;
    for (const QRect& r : occupied) {
        bool named = false;
        for (const QRect& f : framed)
            named = named || f.contains(r);
        if (!named)
            blocked.push_back(r.adjusted(-Clearance, -Clearance, Clearance, Clearance));
    }
    for (const QRect& f : framed)
        blocked.push_back(f.adjusted(-Clearance, -Clearance, Clearance, Clearance));

    QRect best;
    long bestGap = LONG_MAX;
    long bestLevel = LONG_MAX;
    for (int y = table.top(); y + size.height() - 1 <= table.bottom(); y += Step)
        for (int x = table.left(); x + size.width() - 1 <= table.right(); x += Step) {
            const QRect box(QPoint(x, y), size);
            bool free = true;
            for (const QRect& b : blocked)
                if (b.intersects(box)) {
                    free = false;
                    break;
                }
            if (!free)
                continue;
            // The nearest first; between two as near, the one whose middle
            // is more level with the frames', so it reads beside them.
            const long gap = gapSquared(box, target);
            const long level = std::abs(box.center().y() - target.center().y());
            if (gap < bestGap || (gap == bestGap && level < bestLevel)) {
                best = box;
                bestGap = gap;
                bestLevel = level;
            }
        }
    if (!best.isNull())
        return best;
    // No bare place: over the framed cards, inside the table.
    QRect box(QPoint(), size);
    box.moveCenter(target.center());
    box.moveLeft(std::clamp(box.left(), table.left(), table.right() - size.width() + 1));
    box.moveTop(std::clamp(box.top(), table.top(), table.bottom() - size.height() + 1));
    return box;
}
