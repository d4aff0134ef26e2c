#!/usr/bin/env bash
# End to end: the real program in a private Xvfb, driven with xdotool, read
# back from screenshots with ImageMagick and from the BestTime file it writes.
# Usage: e2e.sh PROGRAM ART_PNG_DIR
set -euo pipefail

program=$(realpath "$1")
art=$(cd "$2" && pwd)
work=$(mktemp -d)
failures=0
checks=0
xvfb_pid=
app_pid=

cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

check() { # check NAME COMMAND...
    local name=$1
    shift
    checks=$((checks + 1))
    if "$@"; then
        echo "PASS   : $name"
    else
        echo "FAIL!  : $name"
        failures=$((failures + 1))
    fi
}

# ---- A private X server -------------------------------------------------------
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display")
export XDG_RUNTIME_DIR=$work/xdg && mkdir -m 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM

mkdir "$work/home"
cd "$work/home"
"$program" >"$work/app.log" 2>&1 &
app_pid=$!
wid=
for _ in $(seq 100); do
    wid=$(xdotool search --onlyvisible --class trezelle 2>/dev/null | head -n1) || true
    [ -n "$wid" ] && break
    sleep 0.1
done
[ -n "$wid" ] || { echo "FAIL!  : the window did not appear"; cat "$work/app.log"; exit 1; }
sleep 0.5

# ---- Reading the screen ---------------------------------------------------------
shot() { import -window root "$work/shot.png"; }
# The table starts at the first green pixel below the menu bar.
table_top() {
    convert "$work/shot.png" -crop 1x80+320+0 +repage txt:- |
        awk -F'[,:]' '/#008000/ { print $2; exit }'
}
# crop FILE W H X Y: a part of the table (table coordinates) into FILE.
crop() { convert "$work/shot.png" -crop "$2x$3+$4+$((top + $5))" +repage "$1"; }
# Pixels that differ between two pictures of the same size.
differ() { compare -metric AE "$1" "$2" null: 2>&1 || true; }
same_as() { # same_as W H X Y REFERENCE_PNG RX RY: a table part equals a part of a picture
    crop "$work/a.png" "$1" "$2" "$3" "$4"
    convert "$5" -crop "$1x$2+$6+$7" +repage "$work/b.png"
    [ "$(differ "$work/a.png" "$work/b.png")" = 0 ]
}
all_green() { # all_green W H X Y
    crop "$work/a.png" "$@"
    [ "$(convert "$work/a.png" -format '%k %[hex:p{0,0}]' info:)" = "1 008000" ]
}
has_ink() { # has_ink W H X Y: some pixel that is not table green
    crop "$work/a.png" "$@"
    [ "$(convert "$work/a.png" -format '%k' info:)" != 1 ]
}
key() { xdotool windowfocus --sync "$wid" 2>/dev/null || true; xdotool key --delay 150 "$@"; sleep 0.6; }
click() { xdotool mousemove "$1" "$((top + $2))" click 1; sleep 0.5; }

back=$art/B_back.png
blank=$art/B_vierge.png
icons=$art/ImageLst.png

# The table as a deal leaves it.
dealt_table() {
    same_as 85 60 5 5 "$icons" 170 0 &&      # new deal, icon 2
        same_as 85 60 90 5 "$icons" 0 0 &&   # undo, icon 0
        same_as 48 60 560 5 "$icons" 340 0 && # quit, icon 4, left of the signature
        for row in 1 2 3 4 5; do
            for a in $(seq "$row"); do
                same_as 60 50 $((80 * a - 40 * row + 220)) $((50 * row - 45)) "$back" 0 0 || return 1
            done
        done &&
        for a in 1 2 3 4 5 6; do
            same_as 60 2 $((80 * a - 20)) 255 "$blank" 0 0 || return 1 # a face's top edge
            ! same_as 60 80 $((80 * a - 20)) 255 "$back" 0 0 || return 1
        done &&
        same_as 60 80 10 347 "$back" 0 0 && same_as 60 2 8 345 "$back" 0 0 &&
        has_ink 48 13 10 326 &&  # "31 cartes"
        all_green 558 86 75 347 && # the drawn row is empty
        all_green 100 115 450 5    # and so is the discard pile
}

shot
top=$(table_top)
echo "table top at y = $top"
check "start-up shows the toolbar, the dealt pyramid, the stock and its counter" dealt_table

pyramid_before=$work/p1.png
crop "$pyramid_before" 460 80 60 255
key alt+f d
shot
check "Alt+F, D deals again with the layout intact" dealt_table
crop "$work/p2.png" 460 80 60 255
key F2
shot
check "F2 deals again with the layout intact" dealt_table
crop "$work/p3.png" 460 80 60 255
new_deals() { [ "$(differ "$pyramid_before" "$work/p2.png")" != 0 ] || [ "$(differ "$work/p2.png" "$work/p3.png")" != 0 ]; }
check "the deals are new games" new_deals

# ---- Drawing from the stock and undo ---------------------------------------------
crop "$work/count1.png" 50 13 10 326
click 30 380
shot
crop "$work/count2.png" 50 13 10 326
check "a press on the stock lays a face-up card into slot 1" same_as 60 2 96 347 "$blank" 0 0
counter_changed() { [ "$(differ "$work/count1.png" "$work/count2.png")" != 0 ]; }
check "the stock counter changes" counter_changed
click 130 30
xdotool mousemove 300 "$((top + 200))"
sleep 0.4
shot
check "a press on the undo icon takes the card back" all_green 558 86 75 347

# ---- Hover ---------------------------------------------------------------------
xdotool mousemove 40 "$((top + 30))"
sleep 0.4
shot
check "the pointer on the new-deal icon lights it up" same_as 85 55 5 5 "$icons" 255 0
check "and writes its caption" has_ink 33 11 30 60
xdotool mousemove 300 "$((top + 200))"
sleep 0.4
shot
check "moving off restores the icon" same_as 85 55 5 5 "$icons" 170 0
check "and clears the caption below it" all_green 33 6 30 65

# ---- The clock -------------------------------------------------------------------
click 600 200
clock_runs() {
    for _ in $(seq 25); do
        shot
        has_ink 55 20 185 20 && return 0
        sleep 0.1
    done
    return 1
}
check "after a press on the table the clock shows within two seconds" clock_runs

# ---- Dialogs ---------------------------------------------------------------------
dialog_opens_and_closes() { # dialog_opens_and_closes MENU KEY TITLE_PATTERN
    key "alt+$1" "$2"
    local dlg
    dlg=$(xdotool search --onlyvisible --name "$3" 2>/dev/null | head -n1) || true
    [ -n "$dlg" ] || return 1
    xdotool windowfocus --sync "$dlg" 2>/dev/null || true
    xdotool key Return
    sleep 0.6
    [ -z "$(xdotool search --onlyvisible --name "$3" 2>/dev/null)" ]
}
check "the rules open from the keyboard and close with Enter" dialog_opens_and_closes a r "gles du jeu"
check "the game help opens and closes with Enter" dialog_opens_and_closes a j "Le Jeu"
check "the about box opens and closes with Enter" dialog_opens_and_closes a p "A Propos"

best_times_file() {
    [ ! -e BestTime ] || return 1
    dialog_opens_and_closes f m "Meilleurs Temps" || return 1
    printf ' Toto Lapinou__600\r\n Toto Lapinou__600\r\n Toto Lapinou__600\r\n' >"$work/expected"
    cmp -s BestTime "$work/expected"
}
check "the best times, opened and closed, write the 60-byte default table" best_times_file

# ---- Quitting ----------------------------------------------------------------------
quits() {
    key alt+f q
    local status=0
    for _ in $(seq 50); do
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.1
    done
    wait "$app_pid" || status=$?
    app_pid=
    [ "$status" = 0 ] || { echo "exit status $status"; tail -n 20 "$work/app.log"; return 1; }
}
check "Alt+F, Q ends the program with status 0" quits

echo "$((checks - failures)) passed, $failures failed"
[ "$failures" = 0 ]
