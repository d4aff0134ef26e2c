#pragma once

#include <QSize>

class QWidget;

// Gives a framed top-level window the outer size `outer`, in the screen's own
// pixels, with its frame's top-left corner at the screen's (0, 0); with an
// `insideFactor`, the inside is that many times what `outer` leaves inside
// the frame (the window of a table shown twice or three times as large).
// With `place` false the window keeps its place and only its size changes.
//
// Qt sizes and places windows in its scaled pixels, and the frame the window
// manager draws is a whole number of screen pixels that the scale need not
// divide: at a scale of 2 a frame 25 pixels high leaves an inside of an odd
// height, which no size in scaled pixels gives. So the inside is asked for in
// screen pixels, from the frame the window manager announces. Returns false
// where that cannot be done (not on X11, or no frame announced yet).
bool setOuterGeometryInScreenPixels(QWidget* window, QSize outer, int insideFactor = 1,
                                    bool place = true);
