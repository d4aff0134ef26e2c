#pragma once

#include <QRect>
#include <QSize>
#include <vector>

#include "game/tablestate.h"

// Where the hint's chance box goes, in table pixels. Everything here is a
// plain function of rectangles, so it holds at every scale: whatever draws
// the hint maps the answer to the screen as it maps the frames.

// What the table shows that a box must not hide, in table pixels: every card
// of the pyramid (covered ones too), the drawn row, the stock and its count,
// the discard pile, the clock, the toolbar icons with their captions and the
// signature.
std::vector<QRect> tableOccupied(const TableState& table);

// The place of a box of `size` for a hint that frames `framed` (the frames'
// outer bounds; empty for words alone): on bare table, inside `table`, as
// near the frames as it can be (beside them rather than above or below when
// both are as near), never over anything of `occupied` but the framed cards
// themselves, and a few pixels clear of everything. With no frames it is as
// near the middle of the pyramid's space as it can be. Where no bare place is
// big enough, the box goes over the framed cards, which it then names.
QRect hintBoxPlace(QSize size, const std::vector<QRect>& framed, const std::vector<QRect>& occupied,
                   const QRect& table);
