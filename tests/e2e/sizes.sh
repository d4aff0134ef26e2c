#!/usr/bin/env bash
# End to end, the table's sizes (menu Affichage) in the real program under a
# private Xvfb, with openbox framing the window and with no window manager,
# on a desktop of scale 1 and 2 (QT_SCALE_FACTOR):
#   - at Taille normale the outer size is 640 × 480 times the scale; Ctrl++
#     twice and Ctrl+0 give an inside (menu included) of 2, 3 and 1 times the
#     normal inside, and each screenshot of the table is the normal one
#     enlarged pixel for pixel;
#   - the choice is read back at the next start;
#   - with Ajuster à la fenêtre, the window maximised by openbox (a double
#     click on its title) on screens of 1920 × 1080 and 1280 × 1024, or sized
#     by hand without a window manager, shows the table at the largest whole
#     factor that fits, centred, enlarged pixel for pixel.
# Usage: sizes.sh PROGRAM
set -euo pipefail

program=$(realpath "$1")
source "$(dirname "$0")/xserver.sh"
source "$(dirname "$0")/wm.sh"

export XDG_CONFIG_HOME=$work/config
settings=$XDG_CONFIG_HOME/trezelle/trezelle.ini
export TREZELLE_SEED=7 # the same deal at every start
mkdir "$work/home"
cd "$work/home"

stop_xvfb() {
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=
    rm -f "$work/display"
    rm -rf "$XDG_RUNTIME_DIR"
}

check() { # check NAME STATUS [DETAIL]
    if [ "$2" = 0 ]; then
        echo "PASS   : $1 ${3:-}"
    else
        echo "FAIL!  : $1 ${3:-}"
        failures=$((failures + 1))
    fi
}

start_program() { # start_program SCALE: the window's id in $wid
    QT_SCALE_FACTOR=$1 "$program" >"$work/app.log" 2>&1 &
    app_pid=$!
    poll 10 has_window ||
        { echo "FAIL!  : the window did not appear"; cat "$work/app.log"; exit 1; }
    wid=$(xdotool search --onlyvisible --class trezelle 2>/dev/null | head -n 1)
    # Under a window manager, once it has framed the window.
    [ -z "$wm_pid" ] || poll 10 outer "$wid" >/dev/null || true
}
has_window() { [ -n "$(xdotool search --onlyvisible --class trezelle 2>/dev/null)" ]; }
stop_program() {
    kill "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
    app_pid=
}

inside() { # "WIDTH HEIGHT" of the window's inside
    xwininfo -id "$1" | awk '/^ *Width:/ {w = $NF} /^ *Height:/ {h = $NF} END {print w, h}'
}
inside_is() { [ "$(inside "$1")" = "$2" ]; }

# The window's inside as the screen shows it, once it has stayed the same for
# a moment (the repaint after a resize done).
shoot() { # shoot WID FILE
    local last=
    for _ in 1 2 3 4 5 6 7 8 9 10; do
        sleep 0.3
        import -window "$1" "$2" 2>/dev/null || continue
        local sum
        sum=$(md5sum <"$2")
        [ "$sum" = "$last" ] && return 0
        last=$sum
    done
}
# The height of the menu bar: the first row of the table's green in column 0.
menu_height() { # menu_height FILE
    convert "$1" -crop 1x400+0+0 +repage txt:"$work/column.txt"
    awk -F'[,:]' '/#008000/ {print $2; exit}' "$work/column.txt"
}
# The number of pixels of the table in FILE (at X Y, FACTOR times the
# reference's size) that differ from REFERENCE enlarged FACTOR times.
differing() { # differing FILE X Y FACTOR REFERENCE
    local size
    size=$(identify -format '%wx%h' "$5")
    local w=${size%x*} h=${size#*x}
    convert "$1" -crop "$((w * $4))x$((h * $4))+$2+$3" +repage "$work/crop.png"
    convert "$5" -scale "$((w * $4))x$((h * $4))!" "$work/big.png"
    compare -metric AE "$work/crop.png" "$work/big.png" null: 2>&1 || true
}

focus_window() {
    xdotool windowactivate --sync "$1" >/dev/null 2>&1 || xdotool windowfocus --sync "$1" || true
}
# Keeps the pointer off the table, so no icon lights up.
park_pointer() { xdotool mousemove "$((screen_w - 1))" "$((screen_h - 1))"; }

# ---- The fixed sizes --------------------------------------------------------------

# check_sizes SCALE PLACE: the normal window, then Ctrl++ twice (or once on a
# scaled desktop, where three times would not fit the screen) and Ctrl+0.
check_sizes() {
    local scale=$1 place=$2 normal nw nh menu steps k status count
    rm -rf "$XDG_CONFIG_HOME"
    start_program "$scale"
    park_pointer
    status=0
    poll 10 outer_is "$wid" "x == 0 && y == 0 && w == 640 * $scale && h == 480 * $scale" ||
        status=$?
    check "$place: Taille normale, outer $((640 * scale)) x $((480 * scale))" "$status" \
        "($(cat "$work/last"))"
    normal=$(inside "$wid")
    nw=${normal% *} nh=${normal#* }
    shoot "$wid" "$work/normal.png"
    menu=$(menu_height "$work/normal.png")
    # The reference: the table at the normal size on a desktop of scale 1.
    convert "$work/normal.png" -crop "$((633 * scale))x$((433 * scale))+0+$menu" +repage \
        "$work/table-$scale.png"
    if [ "$scale" = 1 ]; then
        cp "$work/table-1.png" "$work/reference.png"
    else
        count=$(differing "$work/normal.png" 0 "$menu" "$scale" "$work/reference.png")
        check "$place: the normal table is the scale-1 table in $scale x $scale blocks" \
            "$([ "$count" = 0 ] && echo 0 || echo 1)" "($count pixels differ)"
    fi

    steps="2:ctrl+plus"
    [ "$scale" = 1 ] && steps="$steps 3:ctrl+plus"
    for step in $steps 1:ctrl+0; do
        k=${step%%:*}
        focus_window "$wid"
        park_pointer
        xdotool key --clearmodifiers "${step#*:}"
        status=0
        poll 10 inside_is "$wid" "$((nw * k)) $((nh * k))" || status=$?
        check "$place: ${step#*:} gives an inside of $k x the normal one" "$status" \
            "($(inside "$wid"), normal $nw $nh)"
        shoot "$wid" "$work/size-$k.png"
        count=$(differing "$work/size-$k.png" 0 "$menu" "$((k * scale))" "$work/reference.png")
        check "$place: the table at $k x is the normal one enlarged pixel for pixel" \
            "$([ "$count" = 0 ] && echo 0 || echo 1)" "($count pixels differ)"
        cp "$work/size-$k.png" "${TREZELLE_SHOTS:-$work}/$(tr ' ,' '__' <<<"$place")-x$k.png"
    done
    stop_program

    # The last choice was Taille normale; Taille double is kept for the next start.
    printf '[view]\ntableSize=double\n' >"$settings"
    start_program "$scale"
    status=0
    poll 10 inside_is "$wid" "$((nw * 2)) $((nh * 2))" || status=$?
    check "$place: Taille double read back at the start" "$status" "($(inside "$wid"))"
    stop_program
}

# ---- Fitted to the window ----------------------------------------------------------

# check_fit PLACE: with Ajuster à la fenêtre kept, the window maximised (or
# sized by hand without a window manager): the table at the largest factor
# that fits, centred on the green.
check_fit() {
    local place=$1 size w h menu k x y count status
    mkdir -p "$(dirname "$settings")"
    printf '[view]\ntableSize=fit\n' >"$settings"
    start_program 1
    park_pointer
    if [ -n "$wm_pid" ]; then
        # A double click on the title maximises.
        local top
        top=$(xprop -id "$wid" _NET_FRAME_EXTENTS | awk -F', ' '{print $3}')
        xdotool mousemove 200 "$((top / 2))" click --repeat 2 --delay 80 1
        poll 10 bash -c "xprop -id $wid _NET_WM_STATE | grep -q MAXIMIZED_HORZ" || true
    else
        xdotool windowsize "$wid" "$((screen_w - 20))" "$((screen_h - 20))"
    fi
    park_pointer
    sleep 1
    shoot "$wid" "$work/fit.png"
    size=$(inside "$wid")
    w=${size% *} h=${size#* }
    status=0
    [ "$w" -ge "$((screen_w - 20))" ] && [ "$h" -ge "$((screen_h - 60))" ] || status=1
    check "$place: the window fills the screen" "$status" "($size)"
    menu=$(menu_height "$work/fit.png")
    k=$(((w / 633) < ((h - menu) / 433) ? (w / 633) : ((h - menu) / 433)))
    x=$(((w - 633 * k) / 2))
    y=$((menu + (h - menu - 433 * k) / 2))
    count=$(differing "$work/fit.png" "$x" "$y" "$k" "$work/reference.png")
    check "$place: the table at $k x, centred at ($x, $y), pixel for pixel" \
        "$([ "$count" = 0 ] && echo 0 || echo 1)" "($count pixels differ)"
    cp "$work/fit.png" "${TREZELLE_SHOTS:-$work}/$(tr ' ,' '__' <<<"$place")-fit.png"
    stop_program
}

# Large enough for the window at 3 times (1920 × 1440 and a frame), and at
# twice on a desktop of scale 2.
screen_w=2600
screen_h=2000
start_xvfb ${screen_w}x${screen_h}x24 -noreset
for scale in 1 2; do
    start_wm
    check_sizes "$scale" "openbox, scale $scale"
    stop_wm
    check_sizes "$scale" "no window manager, scale $scale"
done
check_fit "no window manager, ${screen_w} x ${screen_h}"
stop_xvfb

for screen in 1920x1080 1280x1024; do
    screen_w=${screen%x*} screen_h=${screen#*x}
    start_xvfb "${screen}x24" -noreset
    start_wm
    check_fit "openbox, maximised on $screen"
    stop_wm
    stop_xvfb
done

if [ "$failures" -gt 0 ]; then
    echo "FAIL!  : $failures check(s) failed"
    exit 1
fi
echo "PASS   : all checks of the table's sizes"
