#include "window/nativeframe.h"

#include <QGuiApplication>
#include <QWidget>

#ifdef TREZELLE_HAVE_XCB
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace {

xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, std::strlen(name), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// The frame a window manager drew around the window: left, right, top, bottom.
bool frameExtents(xcb_connection_t* connection, xcb_window_t window, std::uint32_t extents[4]) {
    const xcb_atom_t property = atomNamed(connection, "_NET_FRAME_EXTENTS");
    if (property == XCB_ATOM_NONE)
        return false;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, XCB_ATOM_CARDINAL, 0, 4),
        nullptr);
    if (!reply)
        return false;
    const bool whole = reply->format == 32 && xcb_get_property_value_length(reply) == 16;
    if (whole)
        std::memcpy(extents, xcb_get_property_value(reply), 16);
    std::free(reply);
    return whole && extents[0] + extents[1] + extents[2] + extents[3] > 0;
}

// On a scaled screen Qt asks the window manager for sizes in steps of the
// scale (the resize increment of WM_NORMAL_HINTS), so that the inside is
// always a whole number of scaled pixels. The outer size needs a step of one
// screen pixel, so the step is taken down to one. Qt then rounds the inside to
// scaled pixels: at a scale of 3 its picture may stop one screen pixel short of
// the right or bottom edge, which in this window lies in the green around the
// table, away from the table and the menu.
void allowAnySize(xcb_connection_t* connection, xcb_window_t window) {
    constexpr std::uint32_t ResizeIncrementGiven = 1u << 6; // PResizeInc
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, window, XCB_ATOM_WM_NORMAL_HINTS,
                                                XCB_ATOM_WM_SIZE_HINTS, 0, 18),
                               nullptr);
    if (!reply)
        return;
    std::uint32_t hints[18] = {};
    if (reply->format == 32 && xcb_get_property_value_length(reply) == int(sizeof hints)) {
        std::memcpy(hints, xcb_get_property_value(reply), sizeof hints);
        if (hints[0] & ResizeIncrementGiven) {
            hints[9] = hints[10] = 1; // width and height increments
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS,
                                XCB_ATOM_WM_SIZE_HINTS, 32, 18, hints);
        }
    }
    std::free(reply);
}

} // namespace

bool setOuterGeometryInScreenPixels(QWidget* window, QSize outer, int insideFactor, bool place) {
    // Only the X11 platform's windows are X windows (the offscreen platform
    // also answers to X11's interface, for its own use).
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !window->internalWinId())
        return false;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    const auto id = static_cast<xcb_window_t>(window->internalWinId());
    std::uint32_t frame[4];
    if (!frameExtents(connection, id, frame))
        return false;
    const auto [left, right, top, bottom] = frame;
    if (outer.width() <= int(left + right) || outer.height() <= int(top + bottom))
        return false;
    allowAnySize(connection, id);
    // Qt asks for its windows with static gravity: x and y place the inside.
    const std::uint32_t values[] = {left, top, (outer.width() - left - right) * insideFactor,
                                    (outer.height() - top - bottom) * insideFactor};
    const std::uint16_t size = XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT;
    if (place)
        xcb_configure_window(connection, id, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | size,
                             values);
    else
        xcb_configure_window(connection, id, size, values + 2);
    xcb_flush(connection);
    return true;
}

#else

bool setOuterGeometryInScreenPixels(QWidget*, QSize, int, bool) {
    return false;
}

#endif
