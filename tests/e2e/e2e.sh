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

# ---- Reading the screen ---------------------------------------------------------
# A state is a list of regions, each in a named group. A region is a part of the
# table (table coordinates: the table starts at y = $top) that must equal, or
# differ from, a part of a reference picture, be all table green, or hold ink.
# One ImageMagick process measures every region of a screenshot, and a group
# holds when all its regions do.
top=
shot=$work/shot.miff
declare -a region_args=() region_group=() region_want=()
declare -A refs=() result=()
state() { region_args=() region_group=() region_want=() refs=() result=(); }
ref_name() { # ref_name FILE: sets r to the in-memory name of a reference picture
    [ -n "${refs[$1]:-}" ] || refs[$1]=r${#refs[@]}
    r=${refs[$1]}
}
add_compare() { # add_compare GROUP same|differ W H X Y REFERENCE RX RY
    local r
    ref_name "$7"
    region_group+=("$1")
    region_want+=("$2")
    region_args+=("(" "(" mpr:shot -crop "$3x$4+$5+$((top + $6))" +repage ")"
        "(" "mpr:$r" -crop "$3x$4+$8+$9" +repage ")" -compose difference -composite ")")
}
# As above against the same part of an earlier screenshot.
add_since() { add_compare "$1" "$2" "$3" "$4" "$5" "$6" "$7" "$5" "$((top + $6))"; }
add_green() { # add_green GROUP W H X Y
    region_group+=("$1")
    region_want+=(green)
    region_args+=("(" mpr:shot -crop "$2x$3+$4+$((top + $5))" +repage ")")
}
add_ink() { # add_ink GROUP W H X Y: some pixel that is not table green
    add_green "$@"
    region_want[-1]=ink
}
# measure: one screenshot (kept in $shot), every region read from it, all in one
# process; fills result[GROUP].
measure() {
    result=()
    local loads=() file g i line want ok
    for file in "${!refs[@]}"; do loads+=("$file" -alpha off -write "mpr:${refs[$file]}" +delete); done
    # For each region: its number of colours and its first pixel. A difference
    # picture of equal parts is all black; a green part is all 008000.
    mapfile -t lines < <(convert x:root -depth 8 -write "$shot" -alpha off -write mpr:shot +delete "${loads[@]}" \
        "${region_args[@]}" -format '%k %[hex:p{0,0}]\n' info:) || return 1
    [ ${#lines[@]} = ${#region_want[@]} ] || { echo "measured ${#lines[@]} of ${#region_want[@]} regions"; return 1; }
    result=()
    for g in "${region_group[@]}"; do result[$g]=pass; done
    for i in "${!lines[@]}"; do
        line=${lines[$i]}
        want=${region_want[$i]}
        case $want in
            same) [ "$line" = "1 000000" ] && ok=1 || ok= ;;
            differ) [ "$line" != "1 000000" ] && ok=1 || ok= ;;
            green) [ "$line" = "1 008000" ] && ok=1 || ok= ;;
            ink) [ "$line" != "1 008000" ] && ok=1 || ok= ;;
        esac
        [ -n "$ok" ] || result[${region_group[$i]}]=fail
    done
}
holds() { # holds GROUP...: each group held in the last measure
    local g
    for g in "$@"; do [ "${result[$g]:-}" = pass ] || return 1; done
}
# settle SECONDS GROUP...: screenshots until every group holds, or the deadline.
settle() {
    local seconds=$1
    shift
    settle_groups=("$@")
    poll "$seconds" measure_holds || true
}
measure_holds() { measure && holds "${settle_groups[@]}"; }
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
keep() { cp "$shot" "$work/$1.miff"; } # keep NAME: the last screenshot, for later states

key() {
    xdotool windowfocus --sync "$wid" key --delay 50 "$@" 2>/dev/null || xdotool key --delay 50 "$@"
}
click() { xdotool mousemove "$1" "$((top + $2))" click 1; }

back=$art/card_back.png
blank=$art/blank_face.png
icons=$art/toolbar.png

# The table as a deal leaves it.
add_dealt_table() {
    local g=dealt row a
    add_compare $g same 85 60 5 5 "$icons" 170 0   # new deal, icon 2
    add_compare $g same 85 60 90 5 "$icons" 0 0    # undo, icon 0
    add_compare $g same 48 60 560 5 "$icons" 340 0 # quit, icon 4, left of the signature
    for row in 1 2 3 4 5; do
        for ((a = 1; a <= row; a++)); do
            add_compare $g same 60 50 $((80 * a - 40 * row + 220)) $((50 * row - 45)) "$back" 0 0
        done
    done
    for a in 1 2 3 4 5 6; do
        add_compare $g same 60 2 $((80 * a - 20)) 255 "$blank" 0 0 # a face's top edge
        add_compare $g differ 60 80 $((80 * a - 20)) 255 "$back" 0 0
    done
    add_compare $g same 60 80 10 347 "$back" 0 0
    add_compare $g same 60 2 8 345 "$back" 0 0
    add_ink $g 48 13 10 326     # "31 cartes"
    add_green $g 558 86 75 347  # the drawn row is empty
    add_green $g 100 115 450 5  # and so is the discard pile
}

# The table starts at the first green pixel below the menu bar.
find_top() {
    top=$(convert x:root -crop 1x80+320+0 +repage -depth 8 txt:- | awk -F'[,:]' '/#008000/ { print $2; exit }')
    [ -n "$top" ]
}
poll 10 find_top || { echo "FAIL!  : no table on the screen"; cat "$work/app.log"; exit 1; }
echo "table top at y = $top"

state
add_dealt_table
settle 10 dealt
check "start-up shows the toolbar, the dealt pyramid, the stock and its counter" holds dealt
keep deal1

# ---- A pair from the keyboard ------------------------------------------------------
# The first arrow frames the first card of the bottom row; Enter selects it, and
# the card to its right completes the pair. Where the 5 lay, the table turns
# green; the discard pile gets its backs; the focus goes to the card above, now
# face up, and its frame (yellow outside) shows left of it on the green.
state
add_green gone 36 80 60 255 # the frame lies at x 98 and 99
add_ink discard 100 115 450 5
add_ink frame 1 40 98 215
add_since above differ 60 50 100 205 "$work/deal1.miff"
key Right Return Right Return
settle 5 gone discard frame above
check "arrows and Enter remove a pair of the bottom row" holds gone discard above
check "and the focus frame moves to the card they uncovered" holds frame
state
add_green noframe 1 40 98 215
key Escape
settle 5 noframe
check "Escape takes the frame away" holds noframe

# A new deal turns up new faces in the bottom row.
state
add_dealt_table
add_since new differ 460 80 60 255 "$work/deal1.miff"
key alt+f d
settle 5 dealt new
check "Alt+F, D deals again with the layout intact" holds dealt
new1=${result[new]}
keep deal2

state
add_dealt_table
add_since new differ 460 80 60 255 "$work/deal2.miff"
key F2
settle 5 dealt new
check "F2 deals again with the layout intact" holds dealt
new_deals() { [ "$new1" = pass ] && holds new; }
check "the deals are new games" new_deals
keep deal3

# ---- Drawing from the stock and undo ---------------------------------------------
state
add_compare slot same 60 2 96 347 "$blank" 0 0
add_since counter differ 50 13 10 326 "$work/deal3.miff"
click 30 380
settle 5 slot counter
check "a press on the stock lays a face-up card into slot 1" holds slot
check "the stock counter changes" holds counter

state
add_green undone 558 86 75 347
add_compare settled same 85 55 90 5 "$icons" 0 0 # the undo icon no longer lit
click 130 30
xdotool mousemove 300 "$((top + 200))"
settle 5 undone settled
check "a press on the undo icon takes the card back" holds undone
keep calm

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
ended() { ! kill -0 "$app_pid" 2>/dev/null; }
quits() {
    key alt+f q
    local status=0
    poll 5 ended || true
    wait "$app_pid" || status=$?
    app_pid=
    [ "$status" = 0 ] || { echo "exit status $status"; tail -n 20 "$work/app.log"; return 1; }
}
check "Alt+F, Q ends the program with status 0" quits

echo "$((checks - failures)) passed, $failures failed"
[ "$failures" = 0 ]
