#!/usr/bin/env bash
# End to end: the real program in a private Xvfb, driven with xdotool, read
# back from screenshots with ImageMagick and from the BestTime file it writes.
# After each action the test polls, with a deadline, for the picture it expects;
# each poll takes one screenshot and reads every region a check needs from it
# in one ImageMagick process.
# Usage: e2e.sh PROGRAM ART_PNG_DIR
set -euo pipefail

program=$(realpath "$1")
art=$(cd "$2" && pwd)
source "$(dirname "$0")/xserver.sh"
work=$(mktemp -d)
source "$(dirname "$0")/screen.sh"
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
trap "exit 1" INT TERM

# ---- A private X server -------------------------------------------------------
start_xvfb 800x600x24
unset QT_QPA_PLATFORM

mkdir "$work/home"
cd "$work/home"
# Deal 16 first: its bottom row starts with 5D and 8H, a pair.
TREZELLE_SEED=16 "$program" >"$work/app.log" 2>&1 &
app_pid=$!
wid=
find_window() {
    wid=$(xdotool search --onlyvisible --class trezelle 2>/dev/null | head -n1) || true
    [ -n "$wid" ]
}
poll 10 find_window || { echo "FAIL!  : the window did not appear"; cat "$work/app.log"; exit 1; }

grab_screen() { screen=x:root; }
top=

key() {
    xdotool windowfocus --sync "$wid" key --delay 50 "$@" 2>/dev/null || xdotool key --delay 50 "$@"
}
click() { xdotool mousemove "$1" "$((top + $2))" click 1; }
rest() { xdotool mousemove 300 "$((top + 200))"; }
shown() { :; }

poll 10 find_top || { echo "FAIL!  : no table on the screen"; cat "$work/app.log"; exit 1; }
echo "table top at y = $top"

start_and_pair_from_keys

deals_stock_and_undo

# ---- Hover ---------------------------------------------------------------------
# The caption is compared with the picture before the pointer came: the icon's
# own bottom rows reach into the caption's place.
state
add_compare lit same 85 55 5 5 "$icons" 255 0
add_since caption differ 33 11 30 60 "$work/calm.miff"
xdotool mousemove 40 "$((top + 30))"
settle 5 lit caption
check "the pointer on the new-deal icon lights it up" holds lit
check "and writes its caption" holds caption

state
add_compare unlit same 85 55 5 5 "$icons" 170 0
add_green cleared 33 11 30 60 # icon rows included: the caption's clearing takes them
xdotool mousemove 300 "$((top + 200))"
settle 5 unlit cleared
check "moving off restores the icon" holds unlit
check "and clears the caption below it" holds cleared
keep calm

# ---- The clock -------------------------------------------------------------------
# The press on the stock started the clock; a new deal stops it and blanks its
# place. Then the clock's place is compared with the picture before the press on
# the table, and with its own first showing: a time that never shows, or a clock
# that stops, fails.
# (The toolbar is not repainted by a deal: the new-deal icon keeps the rows its
# caption's clearing took.)
state
add_green stopped 55 20 185 20
add_since new differ 460 80 60 255 "$work/deal3.miff"
key F2
settle 5 stopped new
stopped=${result[stopped]:-fail}
keep calm
state
add_since clock differ 55 20 185 20 "$work/calm.miff"
click 600 200
settle 2 clock
clock_shows() { [ "$stopped" = pass ] && holds clock; }
check "after a press on the table the clock shows within two seconds" clock_shows
keep clock1
state
add_since ticking differ 55 20 185 20 "$work/clock1.miff"
settle 3 ticking
check "and keeps counting" holds ticking

# ---- Dialogs ---------------------------------------------------------------------
dialog_shown() { # dialog_shown TITLE_PATTERN: sets dlg
    dlg=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1) || true
    [ -n "$dlg" ]
}
dialog_gone() { [ -z "$(xdotool search --onlyvisible --name "$1" 2>/dev/null)" ]; }
dialog_opens_and_closes() { # dialog_opens_and_closes MENU KEY TITLE_PATTERN
    key "alt+$1" "$2"
    local dlg
    poll 5 dialog_shown "$3" || return 1
    xdotool windowfocus --sync "$dlg" key Return 2>/dev/null
    poll 5 dialog_gone "$3"
}
check "the rules open from the keyboard and close with Enter" dialog_opens_and_closes a r "gles du jeu"
check "the game help opens and closes with Enter" dialog_opens_and_closes a j "Le Jeu"
check "the about box opens and closes with Enter" dialog_opens_and_closes a p "A Propos"

# The folder as it stands: its names, and the statistics that play has
# written so far.
folder_state() { ls -A; cat Statistics 2>/dev/null; }
look_writes_nothing() { # look_writes_nothing KEY TITLE_PATTERN
    [ ! -e BestTime ] || return 1
    local before
    before=$(folder_state)
    dialog_opens_and_closes f "$1" "$2" || return 1
    # Only looked at: nothing is written, no file is made.
    sleep 0.5
    [ "$(folder_state)" = "$before" ] && [ ! -e BestTime ]
}
check "the best times, opened and closed, write nothing" look_writes_nothing m "Meilleurs Temps"
check "the statistics, opened and closed, write nothing" look_writes_nothing s "Statistiques"

# ---- Quitting ----------------------------------------------------------------------
check "Alt+F, Q ends the program with status 0" quits

echo "$((checks - failures)) passed, $failures failed"
[ "$failures" = 0 ]
