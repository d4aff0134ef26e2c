#!/usr/bin/env bash
# End to end, where the window system places the windows: the real program in a
# private Xvfb, with openbox framing its windows and with no window manager at
# all, on a screen of scale 1, 2 and 3 (QT_SCALE_FACTOR). At every scale the
# main window's outer size, frame included, is 640 × 480 times the scale at the
# screen's top-left corner, and a dialog is centred on the screen by its frame.
# Geometry is read from the X server (xwininfo for the inside,
# _NET_FRAME_EXTENTS for the frame around it; no frame without a window manager).
# Usage: e2e_wm.sh PROGRAM
set -euo pipefail

program=$(realpath "$1")
source "$(dirname "$0")/xserver.sh"
source "$(dirname "$0")/wm.sh"

# ---- A private X server -------------------------------------------------------
# Large enough for the window at scale 3 (1920 × 1440).
screen_w=2048
screen_h=1536
start_xvfb ${screen_w}x${screen_h}x24 -noreset

mkdir "$work/home"
cd "$work/home"

report() { # report NAME: PASS or FAIL from the status of the last check
    if [ "$2" = 0 ]; then
        echo "PASS   : $1 ($(cat "$work/last"))"
    else
        echo "FAIL!  : $1 (last seen: $(cat "$work/last" 2>/dev/null || echo none))"
        failures=$((failures + 1))
    fi
}

# The first visible window whose title matches NAME_PATTERN (the X server is
# private: every window on it is the program's or the window manager's).
find_window() {
    xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1
}

has_window() { [ -n "$(find_window "$1")" ]; }

# The menu "Aide", then "Le Jeu...". A busy machine can lose keys sent before
# the window has the focus: try again, closing any open menu first.
open_help() {
    xdotool windowactivate --sync "$1" >/dev/null 2>&1 || xdotool windowfocus --sync "$1" || true
    xdotool key --clearmodifiers Escape alt+a
    xdotool key --clearmodifiers j
    local deadline=$((SECONDS + 3))
    until has_window 'Le Jeu'; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

# check_placement SCALE PLACE: the program started on a screen of that scale,
# its window and a dialog checked, the program ended. PLACE names the setting.
check_placement() {
    local scale=$1 place=$2 wid dialog status
    QT_SCALE_FACTOR=$scale "$program" >"$work/app.log" 2>&1 &
    app_pid=$!
    poll 10 has_window '^Tr.*zelle$' ||
        { echo "FAIL!  : the window did not appear ($place)"; cat "$work/app.log"; exit 1; }
    wid=$(find_window '^Tr.*zelle$')

    # ---- The main window: 640 × 480 outside, at (0, 0), in screen pixels of the scale
    status=0
    poll 10 outer_is "$wid" "x == 0 && y == 0 && w == 640 * $scale && h == 480 * $scale" ||
        status=$?
    report "$place: main window outer $((640 * scale)) x $((480 * scale)) at (0, 0)" "$status"


    # ---- A dialog: centred on the screen by its frame
    for _ in 1 2 3 4 5; do open_help "$wid" && break; done
    dialog=$(find_window 'Le Jeu')
    status=0
    if [ -z "$dialog" ]; then
        echo "none" >"$work/last"
        status=1
    else
        # The frame's centre at the screen's, to a pixel of the scale.
        poll 10 outer_is "$dialog" "w >= 344 * $scale && h >= 214 * $scale &&
            (2 * x + w - $screen_w) ^ 2 <= 4 * $scale ^ 2 &&
            (2 * y + h - $screen_h) ^ 2 <= 4 * $scale ^ 2" || status=$?
    fi
    report "$place: game-help dialog centred on the screen" "$status"

    kill "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
    app_pid=
}

for scale in 1 2 3; do
    start_wm
    check_placement "$scale" "openbox, scale $scale"
    stop_wm
    check_placement "$scale" "no window manager, scale $scale"
done

if [ "$failures" -gt 0 ]; then
    echo "FAIL!  : $failures check(s) failed"
    exit 1
fi
echo "PASS   : all checks, with and without a window manager"
